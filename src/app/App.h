#pragma once
// The application object: the program-wide state every window reads and writes
// directly (settings, graph colours, log-ins, the two databases, the library window,
// window counters, the document hand-over text), and the application's own events
// and menu commands.
//
// Reaching it: the class and its accessor would share one name, so the accessor is
// the free function `app()`. It returns the one registered object, or nullptr until
// start-up has registered it (and after it is gone):
//     if (App* a = app()) a->sColor ...;      or, where start-up is long done,
//     app()->NumberofWindows += 1;
//
// Colours are quint32 packed as 0xRRGGBB (0 = unset), the same packing as
// framework/Graphics.h RGBColor()/ColorToRGB(); convert with RGBColor(app()->sColor).

#include "framework/Files.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <functional>

class LibraryWindow;
class OpenedLibrary;
class Window;

class App : public QObject {
    Q_OBJECT
public:
    App();
    ~App() override;

    // ---- Properties, all public, zero at construction ----
    quint32 CARcolor = 0;          // comparison highlight; 0 means the window uses 0xFFFF88
    quint32 cColor = 0;            // cash-flow line
    QString chartpref;             // price-chart period: list index as decimal text
    bool checkupdates = false;
    QString DataService;           // "NAIC", "StockCentral" or "Free"
    QString dblocation;            // "Default" or base64 of a saved reference to the library file
    quint32 eColor = 0;            // EPS line
    QString HelpFolder;            // the help pages ("": "helpfiles" beside the program's folder)
    QString email;
    QString email2;
    bool FreeData = false;
    QPointer<LibraryWindow> L;     // the one library window
    bool MyHelpTag = false;
    qint32 NumberofStocks = 0;
    qint32 NumberofWindows = 0;    // "Untitled N" counter
    bool OpenMenuToggle = false;
    QString password;
    QString password2;
    quint32 pColor = 0;            // pretax-profit line
    bool PlotCashFlow = false;
    QString Preparer;
    bool quitting = false;
    quint32 sColor = 0;            // sales line
    QSqlDatabase StocksDB;         // "StockLibrary.rsd" (invalid until ConnectToDB)
    QString streamin;              // document text handed to the next analysis window
    QSqlDatabase SymbolsDB;        // "StockSymbols.rsd"
    bool updatequote = false;
    bool UseDottedLine = false;
    bool windowclosed = false;
    qint32 winheight = 0;
    qint32 winwidth = 0;
    QString ZoningPref;
    // The program's own version: the SSG version stamp and the update check read it.
    static constexpr qint32 MajorVersion = 3;
    static constexpr qint32 MinorVersion = 0;
    static constexpr qint32 BugVersion = 0;

    // ---- Application events ----
    void Event_Activate();
    bool Event_CancelClose();
    void Event_Close();
    void Event_EnableMenuItems();
    void Event_Open();
    void Event_OpenDocument(const QString& path);

    // ---- Menu handlers (true: handled) ----
    bool _FileAboutArbelo_Action();
    bool _FileClose_Action();
    bool _FileExportSSG_Action();
    bool _FileImportSSG_Action();
    bool _FileNew_Action();
    bool _FilePageSetup_Action();
    bool _FileSaveAs_Action();
    bool _HelpCheckforUpdates_Action();
    bool _HelpVelkoWebsite_Action();
    bool _HelpARBHelp_Action();
    bool _HelpEmailVelkoSoftware_Action();
    bool _HelpStockQuote_Action();
    bool _Preferences_Action();
    // The library's commands (Import .ssg, New Portfolio, the database's import and export)
    // chosen in another window: the library window comes forward and carries them out.
    bool LibraryCommand(const QString& itemName);
    // The items LibraryCommand carries out.
    static const QStringList& LibraryCommands();

    // ---- Methods ----
    void ChangeMenuItem(Window* w);                   // drops w's Window-menu entry
    bool CheckForField(const QString& table, const QString& column);
    void CloseThisWindow(Window* w);                  // drops a closing window's entry
    // At start: opens the library dblocation names (a held one offers to try again or to
    // quit, a chosen one that cannot be opened gives way to the default, told in one
    // message, and a default one that cannot serve offers another way on: a new library
    // beside it, one chosen elsewhere, or to quit). Later:
    // takes the library dblocation names only when it opens, else keeps the one in use and
    // says why.
    void ConnectToDB();
    // Creates the file of the connection with the four library tables; the error when it
    // cannot.
    static QSqlError CreateDatabaseFile(QSqlDatabase& db);
    // The library file `location` names ("Default" or a stored file reference): "" and, in
    // *why, the reason when the reference no longer resolves.
    static QString LibraryPath(const QString& location, QString* why = nullptr);
    // Opens the library `location` names on a connection of its own; the one in use stays.
    // False, with the reason in `library`, when it cannot be opened, its reference no longer
    // resolves included: no other library is opened in its place.
    bool OpenLibrary(const QString& location, OpenedLibrary& library);
    // What the user is told of a library that was not taken: which, why, and which is in use.
    QString LibraryRefusal(const OpenedLibrary& library) const;
    // Makes an opened library the one the program works on: the one in use closed, the
    // symbol list opened, the stocks counted, the library window opened or refilled.
    void UseLibrary(OpenedLibrary& library);
    void CreateSymbolsDB();
    // Rolls the library back when asked, then tells its last error as every failed write of
    // the library is told (UnreadLibraryText): the library file, why, and what was kept
    // (`kept`, else "Nothing was changed."). Pass the failing query's error where the
    // connection does not carry it (QSqlQuery::lastError()).
    void DisplayDatabaseError(bool rollback, const QSqlError& error = QSqlError(), const QString& kept = QString());
    // The library in use as windows' rows and messages name it (LibraryName), taken once as
    // it was opened: a link to it or its file moved later leaves the name as it was, so that a
    // row and the library name one file by one rule.
    QString LibraryInUse() const;
    // The library in use found unusable while in use: damaged (what SQLite reads of it makes
    // no sense), or another file that is no library put in its place or written over it. The
    // first failure that finds it tells it, with what the user may do; from then on nothing is
    // written into it (every write of the library in use is refused, BeginTransaction), until
    // another library is taken: one chosen in Preferences, or a copy put in its place.
    void NoteUnusableLibrary(const QString& why);   // `why` for a sentence; the first one stays
    // A failure of the library in use, told or not: one that shows it damaged marks it unusable,
    // and so does any other but another program's lock where the file at its path is no longer
    // the library (WhyNoLongerTheLibrary: another database copied over it, the file cut to
    // nothing).
    void NoteLibraryFailure(const QSqlError& error);
    bool LibraryUnusable() const { return !m_unusable.isEmpty(); }
    QString UnusableReason() const { return m_unusable; }
    // Whether the user has been told (UnreadLibraryText says it) since it was found.
    bool UnusableTold() const { return m_unusableTold; }
    void SetUnusableTold() { m_unusableTold = LibraryUnusable(); }
    // The file as it stood when it was found unusable: a copy put back over it shows as a change.
    FileStamp UnusableFile() const { return m_unusableFile; }
    void UpdateSymbols();

    // ---- Start-up steps of Event_Open, callable one by one ----
    void SetStartValues();        // default colours and library location
    void StartPause();            // waits StartPauseTicks ticks
    void ReadPreferences();       // "ARB3 prefs", or the older files
    void ReadPreferencesText(const QString& text);   // one "ARB3 prefs" text
    void ReadWindowSize();        // "ARB3_window"
    qint32 StartPauseTicks = 80;  // the pause of Event_Open, in ticks (60 a second)

    // ---- The application side of the desktop framework ----
    // Binds a menu item name to an application handler.
    void AddMenuHandler(const QString& itemName, std::function<bool()> handler);
    // A menu command: the front window's handler first, then the application's.
    // Returns whether someone handled it.
    bool HandleMenuCommand(const QString& itemName);
    bool HasMenuHandler(const QString& itemName) const;
    // The front-most of the program's windows (nullptr when none is open).
    Window* FrontWindow() const;
    // Asks to quit: CancelClose, then every window may refuse, then Close.
    // Returns false when a window refused.
    // `closing` is a window already on its way out (the library window asking to quit).
    bool Quit(int status = 0, Window* closing = nullptr);
    bool AutoQuit() const { return m_autoQuit; }
    void SetAutoQuit(bool on);
    // True once a failure ended the program (a database that cannot be opened).
    bool Failed() const { return m_failed; }

signals:
    void quitRequested(int status);

private:
    QHash<QString, std::function<bool()>> m_menuHandlers;
    bool m_autoQuit = false;
    bool m_failed = false;
    bool m_inQuit = false;
    QPointer<Window> m_front;
    QString m_libraryName, m_libraryConnection;   // LibraryInUse, and the connection it names
    QString m_unusable;   // LibraryUnusable: why
    bool m_unusableTold = false;
    FileStamp m_unusableFile;
    void EndProgram();
    bool OpenLibraryAtStart(OpenedLibrary& library);
    // The default library (and the chosen one, given up in `givenUp`; `givenUpThere` when
    // something stands at its path) cannot serve: one box names the file and why, and offers
    // a new, empty library beside it where one can be made, a library file chosen elsewhere or
    // the place for a new one, or to quit. A way that does not open is told and asked again.
    // True with the library opened, named in the preferences from then on; the unusable files
    // are left as they are.
    bool StartOnOtherLibrary(OpenedLibrary& library, const QString& givenUp, bool givenUpThere);
    // Names the library the start went on with in the preferences file, its other lines kept.
    void NameLibraryAtStart(const QString& path);
};

// The registered application object, or nullptr while there is none.
App* app();
// Registers (or, with nullptr, unregisters) the application object.
void RegisterApp(App* a);

// Start-up steps, in the order RunArbelo calls them.
void _InitFileTypes();
App* _NewAppInstance();
void _ApplicationAddMenuHandlers();

// The beep and the "Import Error" message of a file that cannot be read or holds no study.
void ShowImportError();

// Under a file-size limit a write that would pass it fails (as on a full disk) and is
// reported, instead of the system ending the program. The first step of StartArbelo.
void IgnoreFileSizeSignal();

// Opens the documents given on the command line (after start-up).
void OpenDocumentArguments(const QStringList& args);
// Everything before the event loop: the file-size signal, file types, the application
// object, its menu handlers, and Event_Open queued as the loop's first event (then the documents).
void StartArbelo(const QStringList& args);

// The program's entry: start-up, the event loop, and the exit status.
int RunArbelo(int argc, char** argv);
