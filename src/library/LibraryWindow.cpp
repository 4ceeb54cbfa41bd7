#include "library/LibraryWindow.h"

#include "app/App.h"
#include "app/Menus.h"

LibraryWindow::LibraryWindow() {
    setObjectName(QStringLiteral("LibraryWindow"));
    SetTitle(QStringLiteral("Stock Analysis Library"));
    InstallMenuBar(this);   // first, so the size below is the content's
    SetSize(850, 600);
    setMinimumSize(795, 580);
    Open();
}

void LibraryWindow::Event_Open() {
    ListWindow(this, Title());
    ApplyStoredSize();
}

void LibraryWindow::Event_Activate() {
    ApplyStoredSize();
}

void LibraryWindow::ApplyStoredSize() {
    App* a = app();
    if (a && a->winwidth > 0 && a->winheight > 0) SetSize(a->winwidth, a->winheight);
}

bool LibraryWindow::Event_CancelClose(bool appQuitting) {
    if (appQuitting) return false;
    // Closing the library window ends the program: the other windows are asked first,
    // and one that refuses (unsaved changes, Cancel) keeps the library window open too.
    App* a = app();
    if (a && !a->Quit(0, this)) return true;
    return false;
}

void LibraryWindow::UpdateLibraryList() {}

void LibraryWindow::UpdatePortfolioList() {}
