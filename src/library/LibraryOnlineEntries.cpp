// Library commands whose work belongs to the online and web windows. Each is the single
// place the library window reaches its command through; the quote request, the batch
// re-download, the web browser and the news reader fill them in.
#include "library/LibraryWindow.h"

#include <QSet>

namespace {
void notYet(const char* what) {
    static QSet<QByteArray> said;
    if (!said.contains(what)) {
        said.insert(what);
        qInfo("LibraryWindow::%s: not available in this build", what);
    }
}
}  // namespace

void LibraryWindow::RequestQuotes() { notYet("RequestQuotes"); }
void LibraryWindow::BatchUpdateSSGdata() { notYet("BatchUpdateSSGdata"); }
void LibraryWindow::OpenWebBrowser() { notYet("OpenWebBrowser"); }
void LibraryWindow::OpenNewsReader() { notYet("OpenNewsReader"); }
