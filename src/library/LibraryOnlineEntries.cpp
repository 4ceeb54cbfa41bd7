// Toolbar commands whose work lives with the downloads and the web windows.
#include "library/LibraryWindow.h"

#include "web/ReaderWindow.h"
#include "web/WebWindow.h"

void LibraryWindow::OpenWebBrowser() { OpenWebWindow(); }
void LibraryWindow::OpenNewsReader() { ::OpenNewsReader(); }
void LibraryWindow::RequestQuotes() { UpdateQuotes(); }
