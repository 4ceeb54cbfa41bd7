// The stock library and the stock symbol list: App.ConnectToDB and its helpers.

#include "app/Database.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Resources.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Values.h"
#include "library/LibraryStore.h"
#include "library/LibraryWindow.h"
#include "prefs/PrefsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <functional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

const char* const kCreateStocks =
    "create table Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate varchar, "
    "Price varchar, PriceDate varchar, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
    "HighPrice varchar, LowPrice varchar, Yield varchar, website varchar)";
const char* const kCreatePortfolioList =
    "create table PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)";
const char* const kCreateInvestments =
    "create table Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, Shares varchar, "
    "Cost varchar, Price varchar, PriceDate varchar, SSGid varchar)";
const char* const kCreateInvestList =
    "create table InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)";
const char* const kCreateSymbolsList = "create table SymbolsList (StockSymbol varchar, CompanyName varchar)";

const QString kNotLibrary = QStringLiteral("it is not a library database");

QStringList LibraryCreateStatements() {
    return {QString::fromLatin1(kCreateStocks), QString::fromLatin1(kCreatePortfolioList),
            QString::fromLatin1(kCreateInvestments), QString::fromLatin1(kCreateInvestList)};
}

QString LibraryName(const QString& path) {
    if (path.isEmpty()) return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString DefaultLibraryPath() {
    return QDir(DocumentsFolder()).filePath(QStringLiteral("StockLibrary.rsd"));
}

QString SymbolsPath() {
    return QDir(DocumentsFolder()).filePath(QStringLiteral("StockSymbols.rsd"));
}

namespace {
// The file at `path` as a URI with the SQLite open mode given ("ro", "rw"). Encoded, so that no
// "?" or "#" of the path is read as an option.
QString FileUri(const QString& path, const char* mode) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           QStringLiteral("?mode=") + QLatin1String(mode);
}
}  // namespace

QString ReadOnlyFileName(const QString& path) { return FileUri(path, "ro"); }

QString MakeFileReference(const QString& path) {
    return QString::fromLatin1(QFileInfo(path).absoluteFilePath().toUtf8().toBase64());
}

namespace {
// Why no file can be at `path` for want of its folder, for a sentence; "" when the folder is
// there. A file where the folder, or a folder above it, should be is named as such: no
// folder will appear there by itself.
QString NoFolderReason(const QString& path) {
    QFileInfo up(QFileInfo(path).absolutePath());
    if (up.isDir()) return QString();
    for (; !up.isRoot(); up = QFileInfo(up.absolutePath()))
        if (up.exists()) {
            if (up.isDir()) break;
            return QStringLiteral("a file stands where its folder should be (\"") +
                   QDir::toNativeSeparators(up.absoluteFilePath()) + QStringLiteral("\")");
        }
    return QStringLiteral("its folder does not exist");
}

QString DecodedReference(const QString& stored) {
    QString compact = stored;
    compact.remove(QLatin1Char('\r'));
    compact.remove(QLatin1Char('\n'));
    return DecodeBase64(compact);
}
}  // namespace

QString ResolveFileReference(const QString& stored, QString* why) {
    const QString path = DecodedReference(stored);
    auto refuse = [why](const char* reason) {
        if (why) *why = QString::fromLatin1(reason);
        return QString();
    };
    // A NUL would end the path where the file system reads it: another file than named.
    if (path.isEmpty() || path.contains(QChar(0)) || !QDir::isAbsolutePath(path))
        return refuse("the stored location names no file");
    const QFileInfo info(path);
    if (info.isDir()) return refuse("it is a folder");
    if (const QString noFolder = NoFolderReason(path); !noFolder.isEmpty()) {
        if (why) *why = noFolder;
        return QString();
    }
    return info.absoluteFilePath();
}

QString StoredReferencePath(const QString& stored) {
    const QString resolved = ResolveFileReference(stored);
    if (!resolved.isEmpty()) return resolved;
    // Shown, never opened: a NUL is shown as what it is, not as the end of the text.
    return DecodedReference(stored).replace(QChar(0), QChar(QChar::ReplacementCharacter));
}

bool ExecSQL(QSqlDatabase& db, const QString& sql, QString* error) {
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    if (error) *error = q.lastError().text();
    return false;
}

QVector<QPair<QString, QString>> LookupSymbols(const QSqlDatabase& db, const QString& typed) {
    QVector<QPair<QString, QString>> found;
    if (!db.isOpen()) return found;
    // Names are stored with single quotes doubled, so the text is matched in that form.
    QString text = DoubleQuotes(typed.toUpper());
    const int length = text.size();
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('%'), QLatin1String("\\%"));
    text.replace(QLatin1Char('_'), QLatin1String("\\_"));
    QSqlQuery q(db);
    if (length <= 4) {
        q.prepare(QStringLiteral("SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE ? ESCAPE '\\'"));
        q.addBindValue(text + QLatin1Char('%'));
    } else {
        q.prepare(QStringLiteral("SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE ? ESCAPE '\\' "
                                 "OR UPPER(CompanyName) LIKE ? ESCAPE '\\'"));
        q.addBindValue(text + QLatin1Char('%'));
        q.addBindValue(QLatin1Char('%') + text + QLatin1Char('%'));
    }
    if (!q.exec()) return found;
    while (q.next()) found.append({q.value(0).toString(), q.value(1).toString()});
    // Matches cut short are none, as where the list cannot be read at all.
    if (RowsCutShort(q)) found.clear();
    return found;
}

namespace {

int g_connectionSerial = 0;

// The library's four tables with their creation statements, in creation order.
struct LibraryTable {
    QString name;
    const char* create;
};
const LibraryTable kLibraryTables[] = {{QStringLiteral("Stocks"), kCreateStocks},
                                       {QStringLiteral("PortfolioList"), kCreatePortfolioList},
                                       {QStringLiteral("Investments"), kCreateInvestments},
                                       {QStringLiteral("InvestList"), kCreateInvestList}};
// The one column a library's Stocks may lack: files made before it existed get it.
const QString kLaterColumn = QStringLiteral("website");

// A fresh connection for a file, replacing (and closing) the one held in `held`.
QSqlDatabase Reconnect(QSqlDatabase& held, const QString& prefix, const QString& path) {
    const QString old = held.connectionName();
    held.close();
    held = QSqlDatabase();
    if (!old.isEmpty()) QSqlDatabase::removeDatabase(old);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                prefix + QString::number(++g_connectionSerial));
    db.setDatabaseName(path);
    held = db;
    return db;
}

// SQLite opens any file lazily; a first read tells whether it is a database at all.
bool Probe(QSqlDatabase& db, QSqlError& error) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) return true;
    error = q.lastError();
    return false;
}

// Whether the table of the connection has a column of that name, letter case ignored. False,
// with the error in *error where given, when its columns cannot be read.
bool HasColumn(QSqlDatabase& db, const QString& table, const QString& column, QSqlError* error = nullptr) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info ('") + QString(table).replace(QLatin1Char('\''), QLatin1String("''")) +
                QStringLiteral("')"))) {
        if (error) *error = q.lastError();
        return false;
    }
    const QString wanted = column.toLower();
    while (q.next())
        if (q.value(1).toString().toLower() == wanted) return true;
    RowsCutShort(q, error);
    return false;
}

const QString kInUse = QStringLiteral("it is in use by another program");
const QString kNotSymbolList = QStringLiteral("it is not a symbol list database");

// Whether a file can be made in the folder now: tried, with a file of its own that goes at once,
// since the folder's mode does not tell (a read-only disk, a process that may pass over modes).
// Named for this process, so that one left by a process stopped meanwhile is known for a
// leftover (ClearLeftovers).
bool CanWriteIn(const QString& folder) {
    QTemporaryFile probe(OwnHiddenPath(folder, kProbeTail));
    return probe.open();
}

// Why the file at `path` cannot be written, as far as the file system tells it, for a sentence;
// "" where it may be.
QString WhyNotWritable(const QString& path) {
    const QFileInfo info(path);
    if (!CanWriteIn(info.absolutePath())) return QStringLiteral("its folder cannot be written");
    QFile file(path);
    if (info.exists() && !file.open(QIODevice::ReadWrite))
        return QStringLiteral("it may not be written (") + file.errorString() + u')';
    return QString();
}

// SQLITE_READONLY_ROLLBACK: a read-only connection met a write to the file that was cut short.
constexpr int kCutShortWrite = 776;

// Why a write to the file at `path` that was cut short cannot be rolled back, for a sentence; ""
// where nothing the file system tells stands in the way. Rolling back writes the file, and
// removes SQLite's journal beside it, which it reads and may write.
QString WhyNoRollBack(const QString& path) {
    if (const QString why = WhyNotWritable(path); !why.isEmpty()) return why;
    const QString journal = path + QStringLiteral("-journal");
    QFile file(journal);
    if (QFileInfo::exists(journal) && !file.open(QIODevice::ReadWrite))
        return QStringLiteral("the file \"") + QDir::toNativeSeparators(journal) +
               QStringLiteral("\" beside it may not be written (") + file.errorString() + u')';
    return QString();
}

// Why the database cannot be at `path`, for a sentence; "" when a file there may be looked at,
// or, where there is none, one can be made. A link is never written through: what it leads to
// may be on a drive that is not there now, and a file made in its place would take the saves
// meant for the one there. No folder is made.
QString WhyNoDatabaseAt(const QString& path) {
    const QFileInfo info(path);
    if (info.exists()) {
        if (info.isDir()) return QStringLiteral("it is a folder");
        return info.isFile() ? QString() : QStringLiteral("it is not an ordinary file");
    }
    if (info.isSymLink()) {
        const QString target = info.symLinkTarget();
        return QStringLiteral("it is a link to \"") + QDir::toNativeSeparators(target) +
               (QFileInfo(target).absoluteDir().exists() ? QStringLiteral("\", which is not there")
                                                         : QStringLiteral("\", whose folder does not exist"));
    }
    if (const QString noFolder = NoFolderReason(path); !noFolder.isEmpty()) return noFolder;
    if (!CanWriteIn(info.absolutePath())) return QStringLiteral("its folder cannot be written");
    return QString();
}

// Whether anything stands at the path: a file, a folder, a link (wherever it leads).
bool Something(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Whether nothing stands at the path, not even a link, its folder there or not: a database
// there would have been made, not opened. A text that names no place (not a whole path)
// names no file either.
bool NothingAt(const QString& path) { return !QDir::isAbsolutePath(path) || !Something(path); }

}  // namespace

QString FileFailure(const QString& path, const QSqlError& error, const QString& notDatabase, bool writing) {
    const int code = PrimaryErrorCode(error);
    // SQLITE_READONLY_DBMOVED: the file the connection has open is no longer at its path.
    if (error.nativeErrorCode().toInt() == 1032) return QStringLiteral("it was moved or removed while in use");
    // Left so by RollBackCutShortWrite only where the roll-back could not write what it needs.
    if (error.nativeErrorCode().toInt() == kCutShortWrite) {
        const QString why = WhyNoRollBack(path);
        return QStringLiteral("a write to it was cut short, and it cannot be set back because ") +
               (why.isEmpty() ? QStringLiteral("it could not be written") : why);
    }
    switch (code) {
    case 5:                                  // SQLITE_BUSY
    case 6: return kInUse;                   // SQLITE_LOCKED
    case 26: return notDatabase;             // SQLITE_NOTADB
    case 11: return QStringLiteral("it is damaged (part of it is missing or unreadable)");   // SQLITE_CORRUPT
    case 13: return QStringLiteral("the disk is full");   // SQLITE_FULL
    default: break;
    }
    // SQLITE_PERM, SQLITE_READONLY, SQLITE_IOERR, SQLITE_CANTOPEN, SQLITE_AUTH: the file system's
    // rights, as far as it tells them.
    if (code == 3 || code == 8 || code == 10 || code == 14 || code == 23) {
        const QFileInfo info(path);
        QFile file(path);
        if (info.exists() && !file.open(QIODevice::ReadOnly))
            return QStringLiteral("it could not be read (") + file.errorString() + u')';
        file.close();
        if (writing)
            if (const QString why = WhyNotWritable(path); !why.isEmpty()) return why;
    }
    const QString why = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    return (writing ? QStringLiteral("it could not be written (") : QStringLiteral("it could not be read (")) + why +
           u')';
}

bool RollBackCutShortWrite(const QString& path, QSqlError* error) {
    if (error->nativeErrorCode().toInt() != kCutShortWrite) return false;
    const QString name = QStringLiteral("RollBack_") + QString::number(++g_connectionSerial);
    QSqlError failed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
        // A file gone meanwhile is not made again.
        db.setDatabaseName(FileUri(path, "rw"));
        // The first read of a connection that may write rolls the write back.
        if (!db.open()) failed = db.lastError();
        else Probe(db, failed);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!failed.isValid()) return true;
    // What stopped it is told as such, unless it was the file system's refusal to write the
    // file, its folder or the journal: the write cut short is then what the user is told of.
    if (WhyNoRollBack(path).isEmpty()) *error = failed;
    return false;
}

namespace {

// What the symbol list could not be, and what the ticker look-up does meanwhile.
enum class SymbolsStep { Open, Make, Build, Update };

void TellSymbolsUnusable(const QString& path, SymbolsStep step, const QString& why) {
    static const char* const done[] = {"opened", "made", "built", "updated"};
    MsgBox(QStringLiteral("The stock symbol list \"") + QDir::toNativeSeparators(path) +
           QStringLiteral("\" could not be ") + QLatin1String(done[int(step)]) + QStringLiteral(": ") + why +
           (step == SymbolsStep::Update ? QStringLiteral(". The ticker look-up goes on with the symbols it holds.")
                                        : QStringLiteral(". The ticker look-up finds no symbols until it can be.")));
}

// The symbol list that could not be read or written: another program's lock in one
// sentence for every step that meets it (the list is a file of its own, not the library),
// any other failure naming the file and why. Rolled back first, so that nothing of the step
// holds the file while the user reads why.
void ReportSymbolsError(QSqlDatabase& db, bool rollback, const QSqlError& given, SymbolsStep step) {
    const QSqlError error = given.isValid() ? given : db.lastError();
    if (rollback) db.rollback();
    if (IsLockError(error)) {
        MsgBox(QStringLiteral("The stock symbol list is in use by another program. Nothing was changed; the ticker "
                              "look-up may miss symbols until the next start."));
        return;
    }
    const QString path = db.databaseName();
    TellSymbolsUnusable(path, step, FileFailure(path, error, kNotSymbolList, step != SymbolsStep::Open));
}

bool HasTable(QSqlDatabase& db, const QString& table) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

// The columns a creation statement declares, in order.
QStringList DeclaredColumns(const QString& create) {
    const qsizetype open = create.indexOf(QLatin1Char('(')), close = create.lastIndexOf(QLatin1Char(')'));
    QStringList columns;
    for (const QString& part : create.mid(open + 1, close - open - 1).split(QLatin1Char(',')))
        columns << part.trimmed().section(QLatin1Char(' '), 0, 0);
    return columns;
}

// What a look at a file's tables found.
struct LibraryShape {
    bool foreign = false;     // another program's file: nothing of the library goes into it
    QStringList lacking;      // the creation statements of the library tables it has not
    bool lacksLaterColumn = false;
    bool Whole() const { return lacking.isEmpty() && !lacksLaterColumn; }
};

// Whether the library table of that name, as the file holds it, is one the program can read
// and write: every column the program uses (the later one aside) and the integer ID key it
// finds rows by, which is the row's own number. False with the error when the table cannot
// be read.
bool IsLibraryTable(QSqlDatabase& db, const LibraryTable& table, bool* fits, bool* lacksLaterColumn,
                    QSqlError* error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info ('") + table.name + QStringLiteral("')"))) {
        *error = q.lastError();
        return false;
    }
    QSet<QString> have;
    int keys = 0;
    bool idKey = false;
    while (q.next()) {
        const QString name = q.value(1).toString().toLower();
        have.insert(name);
        if (q.value(5).toInt() > 0) {
            ++keys;
            // Only a key declared "integer" is the row's own number, given to every new row.
            idKey = name == QLatin1String("id") && q.value(2).toString().compare(QLatin1String("integer"),
                                                                                Qt::CaseInsensitive) == 0;
        }
    }
    if (RowsCutShort(q, error)) return false;
    q.finish();
    // A key declared "integer" is the row's number only in a table that numbers its rows: one
    // WITHOUT ROWID (or a key declared DESC on its column) keeps it in an index of its own and
    // gives a new row none, so no row could be added.
    if (keys == 1 && idKey) {
        if (!q.exec(QStringLiteral("PRAGMA index_list ('") + table.name + QStringLiteral("')"))) {
            *error = q.lastError();
            return false;
        }
        while (q.next())
            if (q.value(3).toString() == QLatin1String("pk")) idKey = false;
        if (RowsCutShort(q, error)) return false;
    }
    *fits = keys == 1 && idKey;
    *lacksLaterColumn = false;
    for (const QString& column : DeclaredColumns(QString::fromLatin1(table.create))) {
        if (have.contains(column.toLower())) continue;
        if (table.name == kLibraryTables[0].name && column == kLaterColumn) *lacksLaterColumn = true;
        else *fits = false;
    }
    return true;
}

// Looks at what an open SQLite file holds, by content, not by names alone: an object of a
// library table's name that is no table, or a library table without the library's columns,
// makes it another program's file; so do tables of its own with none of the library's. A
// file without tables is a new library. False with the error when it cannot be read.
bool LookAtTables(QSqlDatabase& db, LibraryShape* shape, QSqlError* error) {
    *shape = LibraryShape();
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
        *error = q.lastError();
        return false;
    }
    QSet<const LibraryTable*> held;
    bool others = false;
    while (q.next()) {
        const QString type = q.value(0).toString(), name = q.value(1).toString();
        const LibraryTable* table = nullptr;
        for (const LibraryTable& t : kLibraryTables)
            if (name.compare(t.name, Qt::CaseInsensitive) == 0) table = &t;
        if (!table) others = true;
        else if (type != QLatin1String("table")) shape->foreign = true;   // an index, view or trigger
        else held.insert(table);
    }
    if (RowsCutShort(q, error)) return false;
    q.finish();
    if (held.isEmpty() && others) shape->foreign = true;
    for (const LibraryTable& table : kLibraryTables) {
        if (shape->foreign) break;
        if (!held.contains(&table)) {
            shape->lacking << QString::fromLatin1(table.create);
            continue;
        }
        bool fits = false, lacks = false;
        if (!IsLibraryTable(db, table, &fits, &lacks, error)) return false;
        if (!fits) shape->foreign = true;
        shape->lacksLaterColumn = shape->lacksLaterColumn || lacks;
    }
    return true;
}

// Looks at the file on a read-only connection of its own, so that a file that is not the
// program's is left as it was: `look` reads it once it is known for a database. A write to it
// that was cut short is rolled back first, as by any program that opens the file to write.
// Without `waitForLock`, another program's lock fails the look at once.
bool LookReadOnly(const QString& path, const std::function<bool(QSqlDatabase&, QSqlError*)>& look, QSqlError* error,
                  bool waitForLock = true) {
    const auto lookOnce = [&] {
        const QString name = QStringLiteral("Look_") + QString::number(++g_connectionSerial);
        bool read = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setConnectOptions(waitForLock ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI")
                                             : QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0"));
            db.setDatabaseName(ReadOnlyFileName(path));
            if (!db.open()) *error = db.lastError();
            else read = Probe(db, *error) && look(db, error);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return read;
    };
    return lookOnce() || (RollBackCutShortWrite(path, error) && lookOnce());
}

bool LookAtFile(const QString& path, LibraryShape* shape, QSqlError* error, bool waitForLock = true) {
    return LookReadOnly(path, [shape](QSqlDatabase& db, QSqlError* e) { return LookAtTables(db, shape, e); }, error,
                        waitForLock);
}

qint64 RowCount(QSqlDatabase& db, const QString& table) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !q.next()) return -1;
    return q.value(0).toLongLong();
}

// Whether the file is a whole library that holds nothing: its four tables alone, without a
// row. A start killed before the preferences named a new library leaves one; it is taken
// again as the new library rather than passed over.
bool IsUnusedLibrary(const QString& path) {
    QSqlError error;
    return LookReadOnly(
        path,
        [](QSqlDatabase& db, QSqlError* e) {
            LibraryShape shape;
            if (!LookAtTables(db, &shape, e) || shape.foreign || !shape.Whole()) return false;
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next() ||
                q.value(0).toInt() != int(std::size(kLibraryTables)))
                return false;
            q.finish();
            for (const LibraryTable& table : kLibraryTables)
                if (RowCount(db, table.name) != 0) return false;
            return true;
        },
        &error);
}

// What a symbol list file holds: nothing of the list yet (no table, or one without rows),
// the list, or another program's database (tables of its own and no list, or an object of
// the list's name that is no table of its columns).
enum class SymbolsShape { Unbuilt, Built, Foreign };

bool LookAtSymbols(QSqlDatabase& db, SymbolsShape* shape, QSqlError* error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))) {
        *error = q.lastError();
        return false;
    }
    bool list = false, others = false, foreign = false;
    while (q.next()) {
        if (q.value(1).toString().compare(QLatin1String("SymbolsList"), Qt::CaseInsensitive) != 0) others = true;
        else if (q.value(0).toString() != QLatin1String("table")) foreign = true;
        else list = true;
    }
    if (RowsCutShort(q, error)) return false;
    q.finish();
    if (foreign || (!list && others)) {
        *shape = SymbolsShape::Foreign;
        return true;
    }
    if (!list) {
        *shape = SymbolsShape::Unbuilt;
        return true;
    }
    for (const QString& column : DeclaredColumns(QString::fromLatin1(kCreateSymbolsList))) {
        QSqlError unread;
        if (HasColumn(db, QStringLiteral("SymbolsList"), column, &unread)) continue;
        if (unread.isValid()) {
            *error = unread;
            return false;
        }
        *shape = SymbolsShape::Foreign;
        return true;
    }
    if (!q.exec(QStringLiteral("SELECT count(*) FROM SymbolsList")) || !q.next()) {
        *error = q.lastError();
        return false;
    }
    *shape = q.value(0).toLongLong() > 0 ? SymbolsShape::Built : SymbolsShape::Unbuilt;
    return true;
}

// Adds what the library lacks in one transaction, looked at again inside it: a failure
// leaves the file as it was. An invalid error when it is whole; *foreign when the file
// turned out to be another program's meanwhile (nothing added).
QSqlError CompleteLibrary(QSqlDatabase& db, bool* foreign) {
    *foreign = false;
    if (const QSqlError begun = BeginTransaction(db); begun.isValid()) return begun;
    LibraryShape shape;
    QSqlError failed;
    if (LookAtTables(db, &shape, &failed) && !shape.foreign) {
        QStringList steps = shape.lacking;
        if (shape.lacksLaterColumn) steps << QStringLiteral("Alter Table Stocks Add website varchar");
        for (const QString& s : steps) {
            QSqlQuery q(db);
            if (!q.exec(s)) {
                failed = q.lastError();
                break;
            }
        }
        if (!failed.isValid()) failed = CommitTransaction(db);
        if (!failed.isValid()) return failed;
    }
    *foreign = shape.foreign;
    db.rollback();
    return failed;
}

// Whether two paths name one file. QFileInfo takes any two missing files for the same one.
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo x(a), y(b);
    if (x.exists() && y.exists()) return x == y;
    return QDir::cleanPath(x.absoluteFilePath()) == QDir::cleanPath(y.absoluteFilePath());
}

// Rebuilds one table into its current declaration, keeping every row and key. Runs inside
// the caller's transaction; false at the first failing step.
bool RebuildTable(QSqlDatabase& db, const QString& table, const QString& create) {
    if (HasTable(db, QStringLiteral("temp_table"))) return false;   // never take stale rows for current ones
    const qint64 before = RowCount(db, table);
    if (before < 0) return false;
    const QStringList steps = {
        QStringLiteral("create table temp_table as select * from ") + table,
        QStringLiteral("drop table ") + table,
        create,
        QStringLiteral("insert into ") + table + QStringLiteral(" select * from temp_table"),
    };
    for (const QString& s : steps)
        if (!ExecSQL(db, s)) return false;
    if (RowCount(db, table) != before) return false;
    return ExecSQL(db, QStringLiteral("drop table temp_table"));
}

// The table and all its rows in one transaction, so that an interrupted build leaves no
// list that looks finished. Records end with "#" and CR; fields are separated by TAB.
bool BuildSymbolsList(QSqlDatabase& db, const QString& text) {
    if (const QSqlError begun = BeginTransaction(db); begun.isValid()) {
        ReportSymbolsError(db, false, begun, SymbolsStep::Build);
        return false;
    }
    QSqlError failed;
    QSqlQuery create(db);
    if (!HasTable(db, QStringLiteral("SymbolsList")) && !create.exec(QString::fromLatin1(kCreateSymbolsList)))
        failed = create.lastError();
    QSqlQuery q(db);
    if (!failed.isValid() && !q.prepare(QStringLiteral("INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES (?, ?)")))
        failed = q.lastError();
    const QStringList records = failed.isValid() ? QStringList() : text.split(QStringLiteral("#\r"));
    for (const QString& record : records) {
        const int tab = record.indexOf(QLatin1Char('\t'));
        const QString symbol = tab < 0 ? record : record.left(tab);
        QString name;
        if (tab >= 0) {
            const int next = record.indexOf(QLatin1Char('\t'), tab + 1);
            name = next < 0 ? record.mid(tab + 1) : record.mid(tab + 1, next - tab - 1);
        }
        q.bindValue(0, symbol.toUpper());
        const QString stored = DoubleQuotes(name);
        q.bindValue(1, stored.isNull() ? QStringLiteral("") : stored);   // empty text, not NULL
        if (!q.exec()) {
            failed = q.lastError();
            break;
        }
    }
    if (!failed.isValid()) failed = CommitTransaction(db);
    if (failed.isValid()) {
        ReportSymbolsError(db, true, failed, SymbolsStep::Build);
        return false;
    }
    return true;
}

}  // namespace

QString OtherFileInPlace(const QString& reason) {
    return QStringLiteral("another file was put in its place, which cannot be used: ") + reason;
}

QString WhyNoLongerTheLibrary(const QString& path) {
    LibraryShape shape;
    QSqlError error;
    if (!LookAtFile(path, &shape, &error, false))
        return IsDamageError(error) ? FileFailure(path, error, kNotLibrary, false) : QString();
    if (shape.foreign) return OtherFileInPlace(kNotLibrary);
    // The library in use had every table: a file without them is not it (an empty one, a file
    // cut to nothing), whatever a library made anew there would be.
    if (shape.lacking.size() == qsizetype(std::size(kLibraryTables))) return OtherFileInPlace(QStringLiteral("it is empty"));
    if (!shape.lacking.isEmpty()) return OtherFileInPlace(QStringLiteral("it lacks tables of the library"));
    return QString();
}

QSqlError BeginTransaction(QSqlDatabase& db, bool forWriting) {
    // Nothing more goes into a library found unusable: whatever would write there fails here,
    // and is told as such a library is (UnreadLibraryText).
    if (const App* a = app();
        forWriting && a && a->LibraryUnusable() && db.connectionName() == a->StocksDB.connectionName())
        return UnusableLibraryError();
    // QSqlDatabase::transaction() reports a failed BEGIN without SQLite's code (error 0);
    // the statement's own error carries it, as for a commit.
    QSqlQuery q(db);
    if (q.exec(forWriting ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))) return QSqlError();
    return q.lastError();
}

bool RowsCutShort(const QSqlQuery& q, QSqlError* error) {
    // The driver leaves a failed step's error on the query, where next() then gives false; the
    // query's next exec or prepare clears it.
    const QSqlError failed = q.lastError();
    if (!failed.isValid()) return false;
    if (error) *error = failed;
    return true;
}

bool ExecOneRow(QSqlQuery& q) { return q.exec() && (q.next() || !RowsCutShort(q)); }

QSqlError CommitTransaction(QSqlDatabase& db) {
    // QSqlDatabase::commit() keeps only the message of a failed commit; the statement's own
    // error carries SQLite's code as well.
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("COMMIT"))) return QSqlError();
    return q.lastError();
}

NoLockWait::NoLockWait(QSqlDatabase& db) : m_db(db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA busy_timeout")) || !q.next()) return;
    m_ms = q.value(0).toInt();
    q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
}

NoLockWait::~NoLockWait() {
    if (m_ms >= 0) QSqlQuery(m_db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(m_ms));
}

RoomInPageCache::RoomInPageCache(const QSqlDatabase& db, int kib)
    : m_connection(db.connectionName()), m_file(db.databaseName()) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA cache_size")) || !q.next()) return;
    // A positive size counts pages, a negative one KiB.
    const qint64 was = q.value(0).toLongLong();
    q.finish();
    if (was < 0 ? -was >= kib : was * 1024 >= qint64(kib)) return;
    if (q.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kib))) m_was = QString::number(was);
}

RoomInPageCache::~RoomInPageCache() {
    if (m_was.isEmpty()) return;
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (db.isOpen() && db.databaseName() == m_file) QSqlQuery(db).exec(QStringLiteral("PRAGMA cache_size = ") + m_was);
}

int PrimaryErrorCode(const QSqlError& error) {
    // The driver gives SQLite's extended codes: the primary code is their low byte.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? code & 0xff : -1;
}

bool IsLockError(const QSqlError& error) {
    const int code = PrimaryErrorCode(error);
    return code == 5 || code == 6;   // SQLITE_BUSY, SQLITE_LOCKED
}

bool IsDamageError(const QSqlError& error) {
    const int code = PrimaryErrorCode(error);
    return code == 11 || code == 26;   // SQLITE_CORRUPT, SQLITE_NOTADB
}

namespace {
const QString kUnusableCode = QStringLiteral("unusable");
const QString kWayOn = QStringLiteral(
    " Nothing more is written into it: to go on, choose another library in Preferences, or put a whole copy of it "
    "back in its place.");

// Why the library in use failed, for a sentence, and, once it is found unusable (a failure
// that shows it damaged marks it so), what the user may do: told with these words.
struct LibraryFailure {
    QString why, wayOn;
};
LibraryFailure FailureOfLibrary(App* a, const QString& path, const QSqlError& error, bool writing) {
    if (a) a->NoteLibraryFailure(error);
    if (!a || !a->LibraryUnusable()) return {FileFailure(path, error, kNotLibrary, writing), QString()};
    a->SetUnusableTold();
    return {a->UnusableReason(), kWayOn};
}
}  // namespace

QSqlError UnusableLibraryError() {
    return QSqlError(QStringLiteral("the library is not written into"), QString(), QSqlError::StatementError,
                     kUnusableCode);
}

QString UnreadLibraryText(const QSqlError& error, bool writing, const QString& kept) {
    // Every command reads and writes inside one transaction that a failure rolls back: what
    // the lock stopped changed nothing.
    App* a = app();
    const QString path = a ? a->LibraryInUse() : QString();
    if (IsLockError(error))
        return LibraryInUseText(path) + QStringLiteral(" Nothing was changed. Try again in a moment.");
    const LibraryFailure failure = FailureOfLibrary(a, path, error, writing);
    return QStringLiteral("The Stock Library \"") + QDir::toNativeSeparators(path) +
           QStringLiteral("\" could not be used: ") + failure.why + QStringLiteral(". ") +
           (kept.isEmpty() ? QStringLiteral("Nothing was changed.") : kept) + failure.wayOn;
}

QString LibraryInUseText(const QString& path) {
    return QStringLiteral("The Stock Library \"") + QDir::toNativeSeparators(path) +
           QStringLiteral("\" is in use by another program.");
}

void ReportUnreadLibrary(const QSqlError& error, bool writing, const QString& kept) {
    MsgBox(UnreadLibraryText(error, writing, kept));
}

void ReportUnreadLibraryOnce(const QSqlError& error) {
    const App* a = app();
    if (a && a->LibraryUnusable() && a->UnusableTold() && !IsLockError(error)) return;
    ReportUnreadLibrary(error);
}

QString UnreadAfterWritingText(const QString& done, const QSqlError& error) {
    App* a = app();
    const QString path = a ? a->LibraryInUse() : QString();
    if (IsLockError(error))
        return done + u' ' + LibraryInUseText(path) + QStringLiteral(" The list of stocks was not brought up to date.");
    const LibraryFailure failure = FailureOfLibrary(a, path, error, false);
    return done + QStringLiteral(" The Stock Library \"") + QDir::toNativeSeparators(path) +
           QStringLiteral("\" could not be read again: ") + failure.why +
           QStringLiteral(". The list of stocks was not brought up to date.") + failure.wayOn;
}

namespace {

// A new library is made under a hidden name in its folder that names the process making it,
// ".arbelo-<process>.making": no longer than most names, so that a library at a path as long
// as SQLite takes can be made too.
QString MakingPath(const QString& path) {
    return OwnHiddenPath(QFileInfo(path).absolutePath(), kMakingTail);
}

// Puts the file `made` at `path` in one step, never over a file that came there meanwhile: 0,
// or the system's error (EEXIST for a file there).
int PutInPlace(const QString& made, const QString& path) {
    const QByteArray from = QFile::encodeName(made), to = QFile::encodeName(path);
#ifdef Q_OS_LINUX
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
#ifdef Q_OS_UNIX
    // A file system that cannot rename so: a second name, then the first one gone. Stopped
    // between them, the hidden name is a leftover like any other.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
#endif
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) return EEXIST;
    return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Makes a new library at `path` whole: its tables are made under a hidden name beside it, and
// the file is then put in place in one step, so that whatever stops the program the path holds
// no file or the whole library. *there when a file came to the path meanwhile (nothing made).
QSqlError MakeLibraryFile(const QString& path, bool* there) {
    *there = false;
    // This process makes one library at a time: a file of its name is a run's before it.
    const QString making = MakingPath(path);
    for (const QString& f : {making, making + QStringLiteral("-journal")}) QFile::remove(f);
    const QString name = QStringLiteral("LibraryMaking_") + QString::number(++g_connectionSerial);
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(making);
        error = App::CreateDatabaseFile(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!error.isValid()) {
        const int failed = PutInPlace(making, path);
        *there = failed == EEXIST;
        if (failed != 0) error = QSqlError(QString(), qt_error_string(failed), QSqlError::ConnectionError);
    }
    if (error.isValid())
        for (const QString& f : {making, making + QStringLiteral("-journal")}) QFile::remove(f);
    return error;
}

}  // namespace

bool OpenedLibrary::Open(const QString& path) {
    Drop();
    m_path = path;
    m_error = QSqlError();
    m_refusal.clear();
    m_completion.clear();
    m_creationFailed = false;
    m_nothingThere = false;
    // What a run stopped midway left beside the library goes before anything is looked at.
    if (const QFileInfo folder(QFileInfo(path).absolutePath()); folder.isDir()) ClearLeftovers(folder.filePath());
    if (const QString why = WhyNoDatabaseAt(path); !why.isEmpty()) {
        Refuse(path, why);
        m_nothingThere = NothingAt(path);
        return false;
    }
    if (!QFileInfo::exists(path)) {
        bool there = false;
        m_error = MakeLibraryFile(path, &there);
        m_creationFailed = m_error.isValid() && !there;
        if (m_creationFailed) {
            m_nothingThere = NothingAt(path);
            return false;
        }
        m_error = QSqlError();
        m_created = !there;   // otherwise someone else's file came there: looked at as any other
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                     QStringLiteral("StockLibrary_") + QString::number(++g_connectionSerial));
    // A plain path is read as one; the option lets a file be attached read-only by its URI.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    m_db.setDatabaseName(path);
    if (m_created) {
        if (m_db.open()) return true;
        m_error = m_db.lastError();
        m_creationFailed = true;
        Drop();   // the library made goes with it
        m_nothingThere = NothingAt(path);
        return false;
    }
    // Looked at before anything is written: another program's file is left as it is.
    LibraryShape shape;
    QSqlError error;
    if (!LookAtFile(path, &shape, &error)) {
        m_error = error;
        Drop();
        return false;
    }
    if (shape.foreign) {
        Refuse(path, kNotLibrary);
        return false;
    }
    if (!m_db.open() || !Probe(m_db, error)) {
        m_error = error.isValid() ? error : m_db.lastError();
        Drop();
        return false;
    }
    if (shape.Whole()) return true;
    // An empty database gets the library's tables, an older library what it lacks; when
    // that cannot be made, the file is refused rather than taken without it.
    bool foreign = false;
    m_error = CompleteLibrary(m_db, &foreign);
    if (foreign) {
        Refuse(path, kNotLibrary);
        return false;
    }
    if (!m_error.isValid()) return true;
    m_completion = shape.lacking.isEmpty() ? QStringLiteral("the column website it lacks could not be added")
                                           : QStringLiteral("the library tables it lacks could not be made");
    Drop();
    return false;
}

void OpenedLibrary::Refuse(const QString& path, const QString& reason) {
    Drop();
    m_path = path;
    m_error = QSqlError();
    m_creationFailed = false;
    m_nothingThere = NothingAt(path);
    m_completion.clear();
    m_refusal = reason;
}

QString OpenedLibrary::Reason() const {
    if (!m_refusal.isEmpty()) return m_refusal;
    if (IsLockError(m_error)) return kInUse;
    if (m_creationFailed) return FileFailure(m_path, m_error, kNotLibrary, true);
    const QString why = m_error.databaseText().isEmpty() ? m_error.driverText() : m_error.databaseText();
    if (!m_completion.isEmpty()) return why.isEmpty() ? m_completion : m_completion + QStringLiteral(" (") + why + u')';
    return FileFailure(m_path, m_error, kNotLibrary, false);
}

QString OpenedLibrary::NotOpened() const {
    return QStringLiteral("The library \"") + QDir::toNativeSeparators(m_path) + QStringLiteral("\" could not be ") +
           (m_nothingThere ? QStringLiteral("made: ") : QStringLiteral("opened: ")) + Reason() + QStringLiteral(".");
}

QSqlDatabase OpenedLibrary::Take() {
    QSqlDatabase db = m_db;
    m_db = QSqlDatabase();
    m_created = false;
    return db;
}

void OpenedLibrary::Drop() {
    const QString name = m_db.connectionName();
    if (name.isEmpty()) return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    // Only a file: a link the user made stays, wherever it points.
    const QFileInfo made(m_path);
    if (m_created && made.exists() && !made.isSymLink()) QFile::remove(m_path);
    m_created = false;
}

// ---------------------------------------------------------------------------------------

void App::DisplayDatabaseError(bool rollback, const QSqlError& error, const QString& kept) {
    // The library's own words: a lock is told as every command tells it. Rolled back first,
    // so that nothing of the command holds the file while the file is looked at and the user
    // reads why.
    const QSqlError failed = error.isValid() ? error : StocksDB.lastError();
    if (rollback) StocksDB.rollback();
    MsgBox(UnreadLibraryText(failed, true, kept));
}

void App::NoteUnusableLibrary(const QString& why) {
    if (LibraryUnusable() || why.isEmpty()) return;
    m_unusable = why;
    m_unusableTold = false;
    m_unusableFile = FileStamp::Of(StocksDB.databaseName());
}

void App::NoteLibraryFailure(const QSqlError& error) {
    // Another program's lock clears by itself; a write refused once the library was found
    // unusable says nothing new.
    if (LibraryUnusable() || !error.isValid() || IsLockError(error) ||
        error.nativeErrorCode() == UnusableLibraryError().nativeErrorCode())
        return;
    if (IsDamageError(error)) NoteUnusableLibrary(FileFailure(LibraryInUse(), error, kNotLibrary, false));
    else NoteUnusableLibrary(WhyNoLongerTheLibrary(StocksDB.databaseName()));
}

QString App::LibraryInUse() const {
    // A connection made by other means (a test's) is named as it is asked.
    if (StocksDB.connectionName() == m_libraryConnection && !m_libraryName.isEmpty()) return m_libraryName;
    return LibraryName(StocksDB.databaseName());
}

bool App::CheckForField(const QString& table, const QString& column) { return HasColumn(StocksDB, table, column); }

QSqlError App::CreateDatabaseFile(QSqlDatabase& db) {
    if (!db.open())
        return db.lastError().isValid()
                   ? db.lastError()
                   : QSqlError(QString(), QStringLiteral("unable to open database file"), QSqlError::ConnectionError);
    if (const QSqlError begun = BeginTransaction(db); begun.isValid()) return begun;
    for (const QString& s : LibraryCreateStatements()) {
        QSqlQuery q(db);
        if (!q.exec(s)) {
            const QSqlError failed = q.lastError();
            db.rollback();
            return failed;
        }
    }
    return CommitTransaction(db);
}

QString App::LibraryPath(const QString& location, QString* why) {
    if (location == QLatin1String("Default")) return DefaultLibraryPath();
    return ResolveFileReference(location, why);
}

bool App::OpenLibrary(const QString& location, OpenedLibrary& library) {
    // A reference that no longer resolves is refused like any library that does not open:
    // the default one in its place would take the user's saves unasked.
    QString why;
    const QString path = LibraryPath(location, &why);
    if (path.isEmpty()) {
        library.Refuse(StoredReferencePath(location), why);
        return false;
    }
    return library.Open(path);
}

QString App::LibraryRefusal(const OpenedLibrary& library) const {
    const QString eol = EndOfLine();
    return library.NotOpened() + eol + eol + QStringLiteral("The Stock Library in use is still \"") +
           QDir::toNativeSeparators(StocksDB.databaseName()) + QStringLiteral("\".");
}

void App::ConnectToDB() {
    OpenedLibrary library;
    if (StocksDB.isOpen()) {
        // A library in use is given up only for one that opens: the user's saves go on into
        // the one they went to.
        if (!OpenLibrary(dblocation, library)) {
            MsgBox(LibraryRefusal(library));
            return;
        }
    } else {
        // The start: what a run stopped midway left beside the preferences, the files kept in
        // Documents (the default library, the symbol list, saves) and in every folder it made
        // a file in goes; beside a library elsewhere as it is opened.
        ClearLeftoversAtStart();
        if (!OpenLibraryAtStart(library)) {
            EndProgram();   // nothing is open yet: no window, nothing typed
            return;
        }
    }
    UseLibrary(library);
}

bool App::OpenLibraryAtStart(OpenedLibrary& library) {
    const QString fallback = DefaultLibraryPath();
    const QString eol = EndOfLine();
    QString givenUp;   // the chosen library that gave way to the default one, and why
    bool givenUpThere = false;   // whether a file (or a link, a folder) stands where it is
    bool opened = OpenLibrary(dblocation, library);
    while (!opened) {
        const QString path = library.Path();
        if (IsLockError(library.Error())) {
            // Another library in its place would take the user's saves: the user waits for
            // this one or quits.
            const QString question = LibraryInUseText(path) + eol + eol +
                                     QStringLiteral("Try again once the other program has let it go, or quit. "
                                                    "Nothing was changed.");
            if (AskButtons(question, {QStringLiteral("Try Again"), QStringLiteral("Quit")}, 0, 1) != 0) return false;
            opened = library.Open(path);
            continue;
        }
        // A chosen file that is no library gives way to the default one, told once the
        // default one is open.
        if (!SameFile(path, fallback)) {
            givenUp = library.NotOpened();
            givenUpThere = Something(path);
            opened = library.Open(fallback);
            continue;
        }
        // A default library that cannot serve is left as it is; the user goes on with another.
        return StartOnOtherLibrary(library, givenUp, givenUpThere);
    }
    // The preferences still name the chosen library: the next start tries it again.
    if (!givenUp.isEmpty())
        MsgBox(givenUp + eol + eol + QStringLiteral("The Stock Library \"") + QDir::toNativeSeparators(fallback) +
               QStringLiteral("\" was opened instead."));
    return true;
}

namespace {
// A path beside `path` that no file uses: "<name> 2.<ext>", "<name> 3.<ext>"... A name whose
// journal or WAL is still there is in use too: SQLite would take them for the new file's. A
// library there that holds nothing (a start stopped before it was named leaves one) is taken
// again rather than passed over.
QString FreeNameBeside(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate =
            info.dir().filePath(info.completeBaseName() + QLatin1Char(' ') + QString::number(n) + suffix);
        bool besides = false;
        for (const char* end : {"-journal", "-wal", "-shm"}) besides = besides || Something(candidate + QLatin1String(end));
        if (!besides && (!Something(candidate) || (QFileInfo(candidate).isFile() && IsUnusedLibrary(candidate))))
            return candidate;
    }
}
}  // namespace

bool App::StartOnOtherLibrary(OpenedLibrary& library, const QString& givenUp, bool givenUpThere) {
    const QString eol = EndOfLine();
    const QString unusable = library.Path(), unusableWhy = library.Reason();
    const QString told = givenUp.isEmpty() ? library.NotOpened()
                                           : givenUp + eol + eol + QStringLiteral("The Stock Library \"") +
                                                 QDir::toNativeSeparators(unusable) + QStringLiteral("\" could not be ") +
                                                 (library.NothingThere() ? QStringLiteral("made") : QStringLiteral("opened")) +
                                                 QStringLiteral(" either: ") + unusableWhy + QStringLiteral(".");
    // Only what is there is said to be left as it was.
    const int left = (givenUpThere ? 1 : 0) + (Something(unusable) ? 1 : 0);
    const QString leftAsItWas = left == 0   ? QString()
                                : left == 1 ? QStringLiteral(" The file that could not be opened is left as it is.")
                                            : QStringLiteral(" The files that could not be opened are left as they are.");
    // A new library beside the unusable one is offered only where one can be made now.
    const QString fresh = FreeNameBeside(unusable);
    QString noFresh = WhyNoDatabaseAt(fresh);
    QString refused;   // the way on tried last that did not open, and why
    const QString choose = QStringLiteral("Choose Library..."), quit = QStringLiteral("Quit"),
                  start = QStringLiteral("Start with New Library");
    for (;;) {
        QString text = refused.isEmpty() ? told : refused + eol + eol + told;
        text += eol + eol;
        QStringList buttons;
        if (noFresh.isEmpty()) {
            buttons << start;
            text += QStringLiteral("You may start with a new, empty library made beside it, \"") +
                    QDir::toNativeSeparators(fresh) +
                    QStringLiteral("\", or choose a library file elsewhere or the place for a new one. ");
        } else {
            if (noFresh != unusableWhy)
                text += QStringLiteral("No new library can be made beside it: ") + noFresh + QStringLiteral(".") + eol + eol;
            text += QStringLiteral("You may choose a library file elsewhere or the place for a new one. ");
        }
        text += QStringLiteral("The library you go on with is named in your preferences from now on. Or you may "
                               "quit.") + leftAsItWas;
        buttons << choose << quit;
        // Without a new library to offer, Quit is the default: a box that no one can answer
        // (no display) ends the start, rather than opening file dialogs without end.
        const int pressed = AskButtons(text, buttons, noFresh.isEmpty() ? 0 : int(buttons.size()) - 1,
                                       int(buttons.size()) - 1);
        const QString answer = pressed >= 0 ? buttons[pressed] : quit;
        if (answer == quit) return false;
        QString path = fresh;
        if (answer == choose) {
            path = GetOpenOrNewFilePath(QStringLiteral("Choose a Stock Library, or the place for a new one"),
                                        FileTypes::DialogFilter(QStringLiteral("application/rsd")), DocumentsFolder(),
                                        QStringLiteral("rsd"));
            if (path.isEmpty()) {
                refused.clear();
                continue;
            }
        }
        if (library.Open(path)) {
            NameLibraryAtStart(path);
            return true;
        }
        // Told, and asked again: a file that does not open is not taken.
        if (answer == start) {
            refused = QStringLiteral("The new library \"") + QDir::toNativeSeparators(fresh) +
                      QStringLiteral("\" could not be made: ") + library.Reason() + QStringLiteral(".");
            noFresh = library.Reason();
        } else {
            refused = library.NotOpened();
        }
    }
}

void App::NameLibraryAtStart(const QString& path) {
    // From now on the preferences name the library the start went on with; the default one
    // stays named as such.
    const QFileInfo info(path);
    dblocation = SameFile(path, DefaultLibraryPath())
                     ? QStringLiteral("Default")
                     : prefsfile::LocationLines(prefsfile::WrappedBase64(info.absoluteFilePath().toUtf8()));
    QString why;
    if (!prefsfile::SaveLocation(*this, &why)) {
        const QString eol = EndOfLine();
        MsgBox(QStringLiteral("The library \"") + QDir::toNativeSeparators(info.absoluteFilePath()) +
               QStringLiteral("\" is open, but your preferences could not be saved to the file \"ARB3 prefs\" to name "
                              "it: ") +
               why + QStringLiteral(".") + eol + eol +
               QStringLiteral("Choose it in Preferences to have it opened at the next start."));
    }
}

void App::UseLibrary(OpenedLibrary& library) {
    const QString old = StocksDB.connectionName();
    StocksDB.close();
    StocksDB = library.Take();
    if (!old.isEmpty()) QSqlDatabase::removeDatabase(old);
    const QString path = StocksDB.databaseName();
    m_libraryName = LibraryName(path);
    m_libraryConnection = StocksDB.connectionName();
    // Whatever was found of the one before, this one is read anew.
    m_unusable.clear();
    m_unusableTold = false;

    CreateSymbolsDB();

    // A library written by an older version may still name deleted stocks in portfolios
    // and holdings; a stock added later could take such an ID over. A library that cannot
    // be written keeps them: the lists and holdings then still show nothing for them.
    {
        QSqlError stale;
        if (!library::ClearStaleLinks(StocksDB, &stale)) {
            // A library damaged where they are read (the holdings' pages, say) is told now:
            // the lists may well show what else it holds.
            if (IsDamageError(stale)) ReportUnreadLibraryOnce(stale);
            else qWarning("Stale links kept in %s: %s", qPrintable(path), qPrintable(stale.text()));
        }
    }

    // A library that cannot be counted now cannot be listed either: the list says why.
    NumberofStocks = 0;
    library::CountStocks(StocksDB, &NumberofStocks);

    if (L) {
        // Studies open from a library left behind keep their rows there (each window's row
        // names its library file): back in it, their saves update them in place.
        L->UpdateLibraryList();
        L->UpdatePortfolioList();
    } else {
        // Building the window listed the library already; a second refill would only
        // repeat it.
        auto* w = new LibraryWindow();
        w->show();
        L = w;
    }
    // Rows an older library stored get, once, the figures every row now has: queued here,
    // worked out in steps while the window answers.
    L->WorkOutOlderRows();
    SetAutoQuit(true);
}

void App::CreateSymbolsDB() {
    const QString path = SymbolsPath();
    Reconnect(SymbolsDB, QStringLiteral("StockSymbols_"), path);
    // The symbol list only helps typing tickers: when it cannot be opened or built the
    // program goes on, and the look-up finds nothing (it needs an open connection).
    if (const QString why = WhyNoDatabaseAt(path); !why.isEmpty()) {
        TellSymbolsUnusable(path, NothingAt(path) ? SymbolsStep::Make : SymbolsStep::Open, why);
        SymbolsDB.close();
        return;
    }
    const bool existed = QFileInfo::exists(path);
    // A file there is looked at before anything is written: one that is no list (another
    // program's database, a text) is left as it is.
    SymbolsShape shape = SymbolsShape::Unbuilt;
    if (existed) {
        QSqlError error;
        if (!LookReadOnly(path, [&shape](QSqlDatabase& db, QSqlError* e) { return LookAtSymbols(db, &shape, e); },
                          &error)) {
            ReportSymbolsError(SymbolsDB, false, error, SymbolsStep::Open);
            SymbolsDB.close();
            return;
        }
        if (shape == SymbolsShape::Foreign) {
            TellSymbolsUnusable(path, SymbolsStep::Open, kNotSymbolList);
            SymbolsDB.close();
            return;
        }
    }
    if (!SymbolsDB.open()) {
        ReportSymbolsError(SymbolsDB, false, SymbolsDB.lastError(), existed ? SymbolsStep::Open : SymbolsStep::Make);
        SymbolsDB.close();
        return;
    }
    // A list with rows is kept; a new file, or one left without rows (a first start cut
    // short, an emptied file), is built again from the text.
    if (shape == SymbolsShape::Built) {
        UpdateSymbols();
        return;
    }
    if (!BuildSymbolsList(SymbolsDB, symbolsdata())) SymbolsDB.close();
}

void App::UpdateSymbols() {
    for (const QString& symbol : {QStringLiteral("BRK.A"), QStringLiteral("BRK.B")}) {
        QSqlQuery find(SymbolsDB);
        find.prepare(QStringLiteral("SELECT * FROM SymbolsList WHERE UPPER(StockSymbol)=?"));
        find.addBindValue(symbol);
        // A look that failed has not found the symbol missing: it is not added a second time.
        if (!ExecOneRow(find)) {
            ReportSymbolsError(SymbolsDB, false, find.lastError(), SymbolsStep::Update);
            return;
        }
        if (find.isValid()) continue;
        QSqlError failed = BeginTransaction(SymbolsDB);
        if (!failed.isValid()) {
            QSqlQuery add(SymbolsDB);
            add.prepare(QStringLiteral("INSERT INTO SymbolsList (StockSymbol, CompanyName) VALUES (?, ?)"));
            add.addBindValue(symbol);
            add.addBindValue(QStringLiteral("Berkshire Hathaway, Inc."));
            failed = add.exec() ? CommitTransaction(SymbolsDB) : add.lastError();
        }
        if (failed.isValid()) {
            ReportSymbolsError(SymbolsDB, true, failed, SymbolsStep::Update);
            return;
        }
    }

    // Library files written by the export declare their date columns as "date": rebuild
    // Stocks and Investments with the current declarations, in one transaction, so a
    // failure leaves both tables as they were.
    QSqlQuery info(StocksDB);
    if (!info.exec(QStringLiteral("PRAGMA table_info ('Stocks')"))) return;
    QString type;
    for (int row = 0; row < 4 && info.next(); ++row)
        if (row == 3) type = info.value(2).toString();
    info.finish();
    if (type.compare(QLatin1String("date"), Qt::CaseInsensitive) != 0) return;
    if (!StocksDB.transaction()) return;
    if (RebuildTable(StocksDB, QStringLiteral("Stocks"), QString::fromLatin1(kCreateStocks)) &&
        RebuildTable(StocksDB, QStringLiteral("Investments"), QString::fromLatin1(kCreateInvestments)))
        StocksDB.commit();
    else
        StocksDB.rollback();
}
