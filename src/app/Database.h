#pragma once
// The library and symbol-list files: creation statements, the stored file reference of a
// chosen library file, and the ticker look-up. App (App.h) opens, creates and repairs them.

#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVector>

class QSqlQuery;

// The four library tables, in creation order.
extern const char* const kCreateStocks;
extern const char* const kCreatePortfolioList;
extern const char* const kCreateInvestments;
extern const char* const kCreateInvestList;
extern const char* const kCreateSymbolsList;
QStringList LibraryCreateStatements();
// What a file that is no library is not, for a sentence: "it is not a library database".
extern const QString kNotLibrary;

// A library file as the program names it: its path with links and "." or ".." resolved
// where the file is there, else the path made absolute and clean.
QString LibraryName(const QString& path);

// The library file's default place: "StockLibrary.rsd" in the Documents folder.
QString DefaultLibraryPath();
// "StockSymbols.rsd" in the Documents folder.
QString SymbolsPath();

// A stored reference to a chosen library file: base64 of its absolute path. It resolves
// while the file's folder exists (the file itself may be gone: it is then created); when it
// does not, "" and, in *why, the reason for a sentence ("its folder does not exist", or a
// file standing where the folder should be).
QString MakeFileReference(const QString& path);
QString ResolveFileReference(const QString& stored, QString* why = nullptr);
// The path a stored reference names, for the user to read, whether or not it resolves.
QString StoredReferencePath(const QString& stored);

// The name under which SQLite opens or attaches the file at `path` only to read it (a URI
// with mode=ro): nothing of the file changes, not even a WAL beside it folded into it, as a
// connection that may write does when it lets the file go. Taken as a URI by a connection
// opened with QSQLITE_OPEN_URI (and by ATTACH on one), as the library's is.
QString ReadOnlyFileName(const QString& path);

// Where `error` is a read-only connection's refusal of the file at `path` because a write to
// it was cut short (the program or the machine stopped midway, SQLite's journal left beside
// it, which only a connection that may write can roll back), rolls the write back on a
// connection of its own, as any program that opens the file to write does: true when it was,
// and the file may be read again. False for any other error, left as it is, and where the
// roll-back fails: *error is then why, or stays the refusal where the file, its folder or the
// journal cannot be written (FileFailure tells that in words).
bool RollBackCutShortWrite(const QString& path, QSqlError* error);

// Ticker look-up for the ticker fields: up to four characters match the start of the
// symbol; longer text also matches anywhere in the company name. Values are bound, never
// spliced into the statement. Returns (symbol, company name as stored) pairs.
QVector<QPair<QString, QString>> LookupSymbols(const QSqlDatabase& db, const QString& typed);

// Begins a transaction; an invalid error on success, otherwise SQLite's own error with
// its code. One that will write takes the file for writing at once: another program's lock
// is then waited out at its start, rather than met by a write after a read, which SQLite
// fails at once. A read-only one takes nothing until it reads. One that would write into the
// library in use once it was found unusable is refused (UnusableLibraryError).
QSqlError BeginTransaction(QSqlDatabase& db, bool forWriting = true);

// Whether the rows of a query were cut short: asked once next() has given false, or has given
// no row where at most one was looked for. True where reading them failed rather than reached
// their end (a damaged page, a disk that fails, another program's lock), with the error in
// *error where given; then the rows read before it are not all there are, and nothing is
// written from them or shown as whole. Also true where the statement itself failed. Asked once
// after the rows, never for each of them.
bool RowsCutShort(const QSqlQuery& q, QSqlError* error = nullptr);
// Runs a query that looks for one row: true with the query on that row, or on none where there
// is none (isValid() false); false where the statement or the read of its row failed (the
// error in q.lastError()), which tells nothing of whether the row is there.
bool ExecOneRow(QSqlQuery& q);

// Commits the open transaction; an invalid error on success, otherwise SQLite's own
// error with its code (the transaction is then still open, for the caller to roll back).
QSqlError CommitTransaction(QSqlDatabase& db);

// While it lives, a statement on the connection that meets another program's lock on the
// file fails at once instead of waiting out the connection's own wait: for what the program
// does by itself (the work-out of older rows), which tries again later rather than hold the
// window. What the user asks for keeps the wait. Scopes may nest.
class NoLockWait {
public:
    explicit NoLockWait(QSqlDatabase& db);
    ~NoLockWait();
    NoLockWait(const NoLockWait&) = delete;
    NoLockWait& operator=(const NoLockWait&) = delete;

private:
    QSqlDatabase& m_db;
    int m_ms = -1;   // the connection's own wait, -1 when it could not be read
};

// While it lives, the connection's page cache holds up to `kib` KiB (where it held less): for
// a run that reads many rows over several frames and writes them together (Update $, the
// work-out of older rows), so that each row's pages are still at hand for its write rather
// than read again from the file, which makes a write take about twice as long. Set back as it was when
// it goes, which gives the memory back; nothing is done to a connection closed or replaced
// meanwhile.
class RoomInPageCache {
public:
    explicit RoomInPageCache(const QSqlDatabase& db, int kib = 32 * 1024);
    ~RoomInPageCache();
    RoomInPageCache(const RoomInPageCache&) = delete;
    RoomInPageCache& operator=(const RoomInPageCache&) = delete;
    // Whether it was made for this connection to this file.
    bool Covers(const QSqlDatabase& db) const {
        return db.connectionName() == m_connection && db.databaseName() == m_file;
    }

private:
    QString m_connection, m_file;
    QString m_was;   // the cache_size as read, empty when it was left as it was
};

// Whether the error shows the database damaged: what SQLite read of it makes no sense
// (SQLITE_CORRUPT), or it is no database (SQLITE_NOTADB).
bool IsDamageError(const QSqlError& error);

// Why the file at the path of the library in use is not that library any more, for a
// sentence, as a look at it on a connection of its own finds it: another program's database
// or a file that is no library database put in its place ("another file was put in its place,
// which cannot be used: it is not a library database"), one without the library's tables (an
// empty database, a file cut to nothing: "... it is empty"), one damaged where its tables are
// told of. "" while it holds the library's tables, and where it cannot be looked at now
// (another program's lock is not waited for). A file put in a library's place, or written over
// it in place (a copy onto it keeps the file's identity), is judged by this alone.
QString WhyNoLongerTheLibrary(const QString& path);
// "another file was put in its place, which cannot be used: <reason>".
QString OtherFileInPlace(const QString& reason);

// What a write into the library in use meets once the library was found unusable
// (App::LibraryUnusable): no statement is run.
QSqlError UnusableLibraryError();

// SQLite's primary result code of the error (the low byte of the extended code the driver
// gives), -1 where it gives none.
int PrimaryErrorCode(const QSqlError& error);

// Whether the error is another connection's lock on the database (SQLite's BUSY or LOCKED):
// one that clears by itself.
bool IsLockError(const QSqlError& error);

// Why SQLite could not read (or, `writing`, write) the database file at `path`, for a
// sentence ("it is damaged (...)", "the disk is full", "it is in use by another program"):
// what the user can mend where the file system tells it (a file that may not be read, a
// folder or a file that may not be written), else SQLite's own reason. `notDatabase` says
// what a file that is no database is not (kNotLibrary). The one reason of every database
// file that fails: the library, the symbol list, a library file exported or imported.
QString FileFailure(const QString& path, const QSqlError& error, const QString& notDatabase, bool writing);

// What the user is told of a read or a write (`writing`) of the library in use that failed,
// once for the command that needed it: another program's lock in the same words whatever the
// command (it clears by itself, the command changed nothing, and it can be given again), any
// other failure naming the library file and why (FileFailure), then what was kept: `kept`,
// or "Nothing was changed." (every command reads and writes in one transaction that a
// failure rolls back). A library found unusable (damaged, or a file that is no library in
// its place: App::LibraryUnusable, which a damage error marks) is told by why, what was kept
// and what the user may do, whatever the error that met it.
QString UnreadLibraryText(const QSqlError& error, bool writing = false, const QString& kept = QString());

// Another program's lock on the library at `path`, in the words every command and the start
// use: "The Stock Library "<path>" is in use by another program."
QString LibraryInUseText(const QString& path);
void ReportUnreadLibrary(const QSqlError& error, bool writing = false, const QString& kept = QString());
// For reads nobody asked for by a command (the list shown anew as the user types a search,
// the side list, the start): a library found unusable is told once, and such a read says
// nothing more of it. Any other failure is told as ReportUnreadLibrary tells it.
void ReportUnreadLibraryOnce(const QSqlError& error);
// What the user is told when the library a command has just written to cannot be read back:
// what was written (`done`, in a sentence of its own), then why the library could not be
// read again (another program's lock in the words every command uses), and that the list of
// stocks was not brought up to date; a library found unusable by it, what the user may do.
QString UnreadAfterWritingText(const QString& done, const QSqlError& error);

// A library file opened on a connection of its own and brought to the current form, while
// the library in use stays as it is: the program takes it (App::UseLibrary) only once it is
// good. Untaken, it is closed when it goes, and a file made for it is removed.
class OpenedLibrary {
public:
    OpenedLibrary() = default;
    ~OpenedLibrary() { Drop(); }
    OpenedLibrary(const OpenedLibrary&) = delete;
    OpenedLibrary& operator=(const OpenedLibrary&) = delete;

    // Opens the file at `path`, or makes it with the four tables when there is none: whole,
    // under a hidden name beside it, then put in place in one step, so that nothing stopped
    // midway leaves a file there that is less than a library. A folder there, a link to no
    // file (nothing is made through it) or a place where no file can be made (its folder gone
    // or not writable) is refused with its reason. A file there
    // is first looked at read-only (a write to it cut short rolled back first, as by any
    // program that opens it: RollBackCutShortWrite): another program's database (tables of its
    // own and none of the library's, or an object of a library table's name that is no table of
    // the library's columns or gives its rows no number of their own) is refused untouched. A
    // library lacking tables (an empty file included) gets them in one transaction, or is
    // refused as it was. False when it is not taken; Reason() then says why.
    bool Open(const QString& path);
    // Not opened at all, for the reason given: the file at `path` cannot be the library.
    void Refuse(const QString& path, const QString& reason);
    bool IsOpen() const { return m_db.isOpen(); }
    QString Path() const { return m_path; }
    QSqlError Error() const { return m_error; }
    // Why the file was not taken, for a sentence: "it is in use by another program".
    QString Reason() const;
    // Whether nothing stood at the path (no file, folder or link; its folder there or not, or
    // a file in its folder's place): a library was to be made there, not opened.
    bool NothingThere() const { return m_nothingThere; }
    // The sentence: "The library "<path>" could not be opened: <reason>.", or "could not be
    // made" where nothing was there: "opened" is said only of what stands there.
    QString NotOpened() const;
    // The connection, now the caller's; nothing is removed any more.
    QSqlDatabase Take();
    void Drop();

private:
    QSqlDatabase m_db;
    QString m_path;
    QSqlError m_error;
    QString m_refusal;   // why the file was not taken, where SQLite reported nothing
    QString m_completion;   // what could not be added to a library that lacks it (m_error says why)
    bool m_created = false;
    bool m_creationFailed = false;
    bool m_nothingThere = false;
};

// The value to bind for a text column: the empty text where the text is null. Qt binds a
// null QString as NULL, and a row whose ticker and name are NULL is in no list.
inline QString SqlText(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Runs one statement; false (and the error in *error) when it fails.
bool ExecSQL(QSqlDatabase& db, const QString& sql, QString* error = nullptr);
