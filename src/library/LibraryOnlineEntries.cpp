// Library commands whose work belongs to the web windows.
#include "library/LibraryWindow.h"

#include "web/ReaderWindow.h"
#include "web/WebWindow.h"

void LibraryWindow::OpenWebBrowser() { OpenWebWindow(); }
void LibraryWindow::OpenNewsReader() { ::OpenNewsReader(); }

// The quote update and the re-download of the checked stocks.
void LibraryWindow::RequestQuotes() { qInfo("LibraryWindow::RequestQuotes: not available in this build"); }
void LibraryWindow::BatchUpdateSSGdata() { qInfo("LibraryWindow::BatchUpdateSSGdata: not available in this build"); }
