// Documents from the desktop, File > Open... and File > New, and the Window menu.

#include "app/AnalysisWindows.h"
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Menus.h"
#include "analysis/SSGData.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Values.h"
#include "framework/Window.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace {

// Position of a window's entry in the Window menu, -1 when it has none.
int WindowMenuIndex(MenuItem* menu, Window* w) {
    const int n = menu->Count();
    for (int i = 0; i < n; ++i) {
        auto* entry = qobject_cast<WindowMenuItem*>(menu->Item(i));
        if (entry && entry->IsWindow(w)) return i;
    }
    return -1;
}

// The whole file into App.streamin, as stored; line ends are the parser's business. A file
// that is no regular file, cannot be read or holds no study opens nothing: the beep and
// "Import Error" say so, and streamin stays empty.
bool ReadDocument(App* a, const QString& path) {
    a->streamin.clear();
    QString text;
    if (!ReadTextFile(path, text) || !ssg::IsStudy(text)) {
        ShowImportError();
        return false;
    }
    a->streamin = text;
    return true;
}

void ApplyStoredSize(App* a, Window* w) {
    if (a->winwidth > 0 && a->winheight > 0) {
        w->SetSizeOnScreen(a->winwidth, w->Height());
        w->SetSizeOnScreen(w->Width(), a->winheight);
    }
}

// Steps shared by Open from the desktop and File > Open... into a new window. A window
// named by its file takes no number: NumberofWindows counts only the untitled windows, so
// the first of them is "Untitled 1" whatever was opened before it.
void ShowNewDocumentWindow(App* a, Window* w, const QString& path) {
    w->SetTitle(QFileInfo(path).fileName());
    SetAnalysisDocument(w, path);
    SetAnalysisSSGdataLoaded(w, true);
    w->show();
    a->windowclosed = false;
    ListWindow(w, w->Title());
}

}  // namespace

void ShowImportError() {
    QApplication::beep();
    const QString eol = EndOfLine();
    MsgBox(QStringLiteral("Import Error") + eol + eol + QStringLiteral("There was an error when opening the  file."));
}

void App::Event_OpenDocument(const QString& path) {
    if (path.isEmpty() || !ReadDocument(this, path)) return;
    Window* w = NewAnalysisWindow();
    ApplyStoredSize(this, w);
    ShowNewDocumentWindow(this, w, path);
}

bool App::_FileImportSSG_Action() {
    const QString path = GetOpenFilePath(QString(), FileTypes::DialogFilter(QStringLiteral("application/text;application/ssg")));
    if (path.isEmpty() || !ReadDocument(this, path)) return false;

    Window* front = FrontWindow();
    if (!windowclosed && WindowMenu()->Count() > 0 && front && IsAnalysisWindow(front)) {
        front->SetTitle(QFileInfo(path).fileName());
        ChangeMenuItem(front);
        ListWindow(front, QFileInfo(path).fileName());
        windowclosed = false;
        // The load starts the window over as a new document (no library row, no file);
        // then the window belongs to the imported file.
        ReloadAnalysisWindow(front, path);
        SetAnalysisDocument(front, path);
        SetAnalysisSSGdataLoaded(front, true);
        return false;
    }

    // A front window that is not an analysis window (the library, say) gets a new one.
    Window* w = NewAnalysisWindow();
    ShowNewDocumentWindow(this, w, path);
    return false;
}

bool App::_FileNew_Action() {
    streamin.clear();
    NumberofWindows += 1;
    Window* w = NewAnalysisWindow();
    w->SetTitle(QStringLiteral("Untitled ") + QString::number(NumberofWindows));
    ApplyStoredSize(this, w);
    w->show();
    windowclosed = false;
    ListWindow(w, w->Title());
    ::FileImportSSG()->Enable();
    return false;
}

void App::ChangeMenuItem(Window* w) {
    MenuItem* menu = WindowMenu();
    const int i = WindowMenuIndex(menu, w);
    if (i >= 0) menu->Remove(i);
}

void App::CloseThisWindow(Window* w) {
    MenuItem* menu = WindowMenu();
    const int n = menu->Count();
    const int i = WindowMenuIndex(menu, w);
    // With two entries, passing over the other one on the way (or not finding the
    // window at all) means the last document window is going.
    if (n == 2 && (i < 0 || i > 0)) windowclosed = true;
    if (i >= 0) menu->Remove(i);
}
