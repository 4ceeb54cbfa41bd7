/*
 * Keeps the application object and routes what menus and windows ask of it. A menu command goes
 * first to the front window, then to the handlers bound through AddMenuHandler under lower-case
 * names. Quit works in two passes: the open windows are all asked, and only when none refuses are
 * they closed. The database connections that ConnectToDB sets up are released in the destructor.
 */
#include "app/App.h"

#include "app/Menus.h"
#include "framework/Dialogs.h"
#include "framework/Window.h"
#include "library/LibraryWindow.h"
#include "online/StockQuote.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"
#include "prefs/UpdateCheck.h"
#include "prefs/UpdateWindow.h"
#include "web/helpWindowWeb.h"
#include "framework/Controls.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace {
App* g_app = nullptr;
}  // namespace

App* app() {
    return g_app;
}

// The pointer is not owned. The destructor clears it only while it still points at the object
// being destroyed, so a later registration survives.
void RegisterApp(App* a) {
    g_app = a;
}

App::App() {
    setObjectName(QStringLiteral("App"));
    // The front window is the last of our windows to become active.
    if (auto* qa = qobject_cast<QApplication*>(QCoreApplication::instance()))
        connect(qa, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // Focus leaving the program arrives as null, and m_front then keeps its last value; as
            // a QPointer it turns null when its window is deleted.
            if (!now) return;
            if (auto* w = qobject_cast<Window*>(now->window())) m_front = w;
        });
}

App::~App() {
    if (g_app == this) g_app = nullptr;
    // The names are read first because an emptied handle no longer has one. removeDatabase expects
    // no QSqlDatabase to be using the connection, so both members are closed and reset before it.
    const QString stocks = StocksDB.connectionName();
    const QString symbols = SymbolsDB.connectionName();
    StocksDB.close();
    SymbolsDB.close();
    StocksDB = QSqlDatabase();
    SymbolsDB = QSqlDatabase();
    if (!stocks.isEmpty()) QSqlDatabase::removeDatabase(stocks);
    if (!symbols.isEmpty()) QSqlDatabase::removeDatabase(symbols);
}

// ---------------------------------------------------------------------------------------
// Application events

void App::Event_Activate() {}

bool App::Event_CancelClose() {
    quitting = true;
    return false;
}

void App::Event_Close() {
    if (Window* w = FrontWindow()) CloseThisWindow(w);
}

void App::Event_EnableMenuItems() {
    ::FileImportSSG()->Enable();
    ::FileNew()->Enable();
    if (!OpenMenuToggle) ::FileImportSSG()->Disable();
    ::ImportSSG()->Enable();
    ::FileQuit()->Enable();
    ::HelpARBHelp()->Enable();
    ::HelpVelkoWebsite()->Enable();
    ::HelpCheckforUpdates()->Enable();
    // The library's commands act from every window while there is a library window to
    // carry them out, as it allows them.
    if (L) {
        L->EnableLibraryCommands();
    } else {
        // With no library window to do the work, a command is left enabled only if the front
        // window has its own handler for it.
        const Window* front = FrontWindow();
        for (const QString& item : LibraryCommands())
            if (MenuItem* m = menu()->FindItem(item); m && !(front && front->HasMenuHandler(m->Name())))
                m->Disable();
    }
}

// ---------------------------------------------------------------------------------------
// Menu handlers

bool App::_FileAboutArbelo_Action() {
    aboutWindow()->ShowModal();
    return false;
}

bool App::_FileClose_Action() {
    // The front window closes as by its close box (the library window's close ends the program).
    Window* w = FrontWindow();
    if (!w) return false;
    w->CloseWindow();
    return true;
}

bool App::_FileExportSSG_Action() {
    return false;
}

bool App::_FilePageSetup_Action() {
    return false;
}

bool App::_FileSaveAs_Action() {
    return false;
}

bool App::_HelpCheckforUpdates_Action() {
    updateWindow()->ShowModal();
    return true;
}

bool App::_HelpVelkoWebsite_Action() {
    ShowURL(updatecheck::WebsiteURL());
    return true;
}

bool App::_HelpARBHelp_Action() {
    // "helpfiles" beside the folder of the executable.
    QString folder = HelpFolder;
    if (folder.isEmpty()) {
        // An executable in /opt/arbelo/bin gives /opt/arbelo/helpfiles.
        QDir dir(QCoreApplication::applicationDirPath());
        dir.cdUp();
        folder = dir.filePath(QStringLiteral("helpfiles"));
    }
    if (helpViewer()->helpShow(folder)) return true;
    const QString text = QStringLiteral("Arbelo Help cannot be shown: its folder \"%1\" is missing. Installing "
                                        "Arbelo again puts it back; the installer is on the Velko Software website.")
                             .arg(QDir::toNativeSeparators(folder));
    if (AskButtons(text, {QStringLiteral("Go to Website"), QStringLiteral("Cancel")}, 0, 1) == 0)
        _HelpVelkoWebsite_Action();
    return true;
}

bool App::_HelpEmailVelkoSoftware_Action() {
    ShowURL(LibraryWindow::SupportMailURL());
    return true;
}

bool App::_HelpStockQuote_Action() {
    StockQuoteWindow();
    return true;
}

const QStringList& App::LibraryCommands() {
    static const QStringList items{QStringLiteral("ImportSSG"), QStringLiteral("NewPortfolio"),
                                   QStringLiteral("FileImportDatabase"), QStringLiteral("FileExportDatabase")};
    return items;
}

// False when there is no library window or it is already in front; otherwise the result is that of
// its own handler.
bool App::LibraryCommand(const QString& itemName) {
    LibraryWindow* lib = L;
    // In front, the library window has had the command already (a cancelled dialog passes it
    // on): it is not asked again.
    if (!lib || FrontWindow() == lib) return false;
    lib->show();
    lib->raise();
    lib->activateWindow();
    return lib->HandleMenu(itemName);
}

bool App::_Preferences_Action() {
    auto* p = new PrefsWindow();
    p->cbFreeData()->SetValue(FreeData);
    p->Show();
    return false;
}

// ---------------------------------------------------------------------------------------
// The application side of the framework

void App::AddMenuHandler(const QString& itemName, std::function<bool()> handler) {
    m_menuHandlers.insert(itemName.toLower(), std::move(handler));
}

bool App::HasMenuHandler(const QString& itemName) const {
    return m_menuHandlers.contains(itemName.toLower());
}

bool App::HandleMenuCommand(const QString& itemName) {
    // A window handler that returns false lets the command go on to the application's handler.
    if (Window* w = FrontWindow()) {
        // Windows bind by name; a few bind the lower-case form.
        const QString lower = itemName.toLower();
        if (w->HasMenuHandler(itemName) && w->HandleMenu(itemName)) return true;
        if (lower != itemName && w->HasMenuHandler(lower) && w->HandleMenu(lower)) return true;
    }
    auto it = m_menuHandlers.constFind(itemName.toLower());
    // Calling an empty std::function would throw, so one counts as no handler.
    if (it == m_menuHandlers.constEnd() || !*it) return false;
    return (*it)();
}

Window* App::FrontWindow() const {
    // While no Window is active, as when another program has the focus, the remembered one serves
    // as long as it is visible.
    if (auto* w = qobject_cast<Window*>(QApplication::activeWindow())) return w;
    if (m_front && m_front->isVisible()) return m_front;
    return nullptr;
}

bool App::Quit(int status, Window* closing) {
    // A call made while a quit is under way reports success and leaves the work to the outer one.
    if (m_inQuit) return true;
    m_inQuit = true;
    Event_CancelClose();
    // Every window is asked before any closes, whatever order the platform lists them in:
    // one that refuses (unsaved changes, Cancel) keeps them all, the library window too.
    QList<QPointer<Window>> windows;
    for (QWidget* tw : QApplication::topLevelWidgets()) {
        auto* w = qobject_cast<Window*>(tw);
        if (!w || w == closing) continue;
        if (!w->isVisible() && (!w->IsOpened() || w->WasClosed())) continue;   // gone already
        // Top-level widgets A, library, B end up as B, A, library: prepending keeps the library
        // last wherever it was met.
        if (w == L.data()) windows.append(w);   // asked and closed last
        else windows.prepend(w);
    }
    // A window that agrees may already have taken its entry out of the Window menu.
    struct Entry {
        QPointer<Window> window;
        QString text;
    };
    // A copy of the window entries, so that a refused quit can restore them with their texts and
    // order.
    QVector<Entry> entries;
    MenuItem* windowMenu = WindowMenu();
    for (int i = 0; i < windowMenu->Count(); ++i)
        if (auto* e = qobject_cast<WindowMenuItem*>(windowMenu->Item(i))) entries.append({e->BoundWindow(), e->Text()});
    const bool wasClosed = windowclosed;
    for (int i = 0; i < windows.size(); ++i) {
        // A window deleted meanwhile counts as agreeing. On a refusal, KeepOpen goes to those that
        // had agreed before it: at i = 2, windows 0 and 1.
        if (!windows[i] || windows[i]->AgreeToClose(true)) continue;
        for (int k = 0; k < i; ++k)
            if (windows[k]) windows[k]->KeepOpen();
        // Removal runs from the end because each one shifts the indexes after it.
        for (int k = windowMenu->Count() - 1; k >= 0; --k)
            if (qobject_cast<WindowMenuItem*>(windowMenu->Item(k))) windowMenu->Remove(k);
        for (const Entry& e : entries)
            if (e.window) ListWindow(e.window, e.text);
        windowclosed = wasClosed;
        m_inQuit = false;
        return false;
    }
    for (const QPointer<Window>& w : windows)
        if (w) w->CloseWindow(true);
    Event_Close();
    m_inQuit = false;
    emit quitRequested(status);
    QCoreApplication::exit(status);
    return true;
}

void App::SetAutoQuit(bool on) {
    m_autoQuit = on;
    // UseLibrary turns this on once the library window exists. Without a QApplication only the
    // flag changes.
    if (auto* qa = qobject_cast<QApplication*>(QCoreApplication::instance())) qa->setQuitOnLastWindowClosed(on);
}

void App::EndProgram() {
    // The exit status stays 0, so Failed() is what tells this end from an ordinary one. exit()
    // only asks the event loop to return, which is why ConnectToDB returns right after this call.
    m_failed = true;
    quitting = true;
    QCoreApplication::exit(0);
}
