#include "library/LibraryFiles.h"
#include "library/LibraryQuery.h"

#include "analysis/SSGData.h"
#include "app/Database.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QSqlQuery>
#include <QUuid>

namespace library {

namespace {

// The thirteen columns a stock carries from one library file to another (all but ID).
const char* const kStockColumns =
    "StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, Description, Notes, HighPrice, LowPrice, Yield, "
    "website";

const char* const kExportTables[] = {
    "create table Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate date, "
    "Price varchar, PriceDate date, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
    "HighPrice varchar, LowPrice varchar, Yield varchar, website varchar)",
    "create table PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
    "create table Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, Shares varchar, "
    "Cost varchar, Price varchar, PriceDate date, SSGid varchar)",
    "create table InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)",
};

QString copyStatement(const char* where) {
    // A NULL of the other file arrives as the empty text, as every stock's texts are stored.
    QStringList values;
    for (const QString& c : QString::fromLatin1(kStockColumns).split(QStringLiteral(", ")))
        values << QStringLiteral("IFNULL(%1, '')").arg(c);
    return QStringLiteral("INSERT INTO Stocks (%1) SELECT %2 FROM db2.Stocks%3")
        .arg(QLatin1String(kStockColumns), values.join(QStringLiteral(", ")), QLatin1String(where));
}

bool attach(QSqlDatabase& db, const QString& file, QSqlError* err) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS db2"));
    q.addBindValue(file);
    if (q.exec()) return true;
    if (err) *err = q.lastError();
    return false;
}

void detach(QSqlDatabase& db) { QSqlQuery(db).exec(QStringLiteral("DETACH DATABASE db2")); }

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

// Fills the new file through its own connection; the caller has made sure it is empty.
// *failure receives the error of the step that failed, and *fromLibrary whether it was the
// library that could not be read rather than the new file written.
ExportStatus fillExportFile(const QString& file, const QString& libraryFile, const QVector<qint64>& ids,
                            QSqlError* failure, bool* fromLibrary) {
    const QString name = QStringLiteral("arbelo-export-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ExportStatus status = ExportStatus::Done;
    auto fail = [&](ExportStatus s, const QSqlError& e) {
        *failure = e;
        status = s;
    };
    {
        QSqlDatabase out = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        out.setDatabaseName(file);
        if (!out.open()) fail(ExportStatus::CannotCreate, out.lastError());
        for (const char* sql : kExportTables) {
            if (status != ExportStatus::Done) break;
            QSqlQuery q(out);
            if (!q.exec(QString::fromLatin1(sql))) fail(ExportStatus::CannotCreate, q.lastError());
        }
        if (status == ExportStatus::Done) {
            QSqlError e;
            if (!attach(out, libraryFile, &e)) {
                fail(ExportStatus::Failed, e);
                *fromLibrary = true;
            }
        }
        if (status == ExportStatus::Done) {
            out.transaction();
            QSqlQuery q(out);
            // The new file's tables were made here a moment ago: a statement that cannot be
            // made reads the library (no Stocks there, another program's file in its place).
            if (!q.prepare(copyStatement(" WHERE ID = ?"))) {
                fail(ExportStatus::Failed, q.lastError());
                *fromLibrary = true;
            }
            for (qint64 id : ids) {
                if (status != ExportStatus::Done) break;
                q.addBindValue(id);
                if (!q.exec()) {
                    fail(ExportStatus::Failed, q.lastError());
                    // The new file was made here a moment ago: a damaged file, or none, is the library.
                    const int code = PrimaryErrorCode(q.lastError());
                    *fromLibrary = code == 11 || code == 26;   // SQLITE_CORRUPT, SQLITE_NOTADB
                    break;
                }
            }
            q.finish();
            if (status == ExportStatus::Done && !out.commit()) fail(ExportStatus::Failed, out.lastError());
            if (status != ExportStatus::Done) out.rollback();
            detach(out);
        }
        out.close();
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

}  // namespace

namespace {
// The columns of a stored stock, its texts as stored bytes (StoredText), from column `from` on.
constexpr const char* kStoredStockColumns = "CAST(SSG AS BLOB), CAST(Description AS BLOB), CAST(Notes AS BLOB), "
                                            "Projection, Price, PriceDate";
StoredBytes storedBytes(const QSqlQuery& q, int from) {
    return {q.value(from).toByteArray(), q.value(from + 1).toByteArray(), q.value(from + 2).toByteArray(),
            q.value(from + 3).toString(), {q.value(from + 4).toString(), q.value(from + 5).toString()}};
}
}  // namespace

StoredStock StoredBytes::Decode() const {
    const auto stored = [](const QByteArray& bytes) { return DecodeText(bytes, ByteOrderMark::Kept); };
    return {true, stored(ssg), stored(description), stored(notes), projection, price};
}

bool ReadStoredStock(QSqlDatabase& db, qint64 id, StoredStock* stock, QSqlError* err) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT %1 FROM Stocks WHERE ID = ?").arg(QLatin1String(kStoredStockColumns)));
    q.addBindValue(id);
    if (!ExecOneRow(q)) {
        if (err) *err = q.lastError();
        return false;
    }
    *stock = q.isValid() ? storedBytes(q, 0).Decode() : StoredStock{};
    return true;
}

bool ReadStoredStocks(QSqlDatabase& db, const QVector<qint64>& ids, QHash<qint64, StoredBytes>* rows, QSqlError* err) {
    QHash<qint64, StoredBytes>& out = *rows;
    out.clear();
    out.reserve(ids.size());
    // A few hundred at a time: one statement each instead of one per stock.
    constexpr int kChunk = 400;
    for (int from = 0; from < ids.size(); from += kChunk) {
        const int n = int(qMin<qsizetype>(kChunk, ids.size() - from));
        QStringList marks;
        for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT ID, %1 FROM Stocks WHERE ID IN (%2)")
                      .arg(QLatin1String(kStoredStockColumns), marks.join(u',')));
        for (int i = 0; i < n; ++i) q.addBindValue(ids[from + i]);
        if (q.exec())
            while (q.next()) out.insert(q.value(0).toLongLong(), storedBytes(q, 1));
        if (RowsCutShort(q, err)) return false;
    }
    return true;
}

QString DisplayForm(const QString& stored) { return UndoubleQuotes(stored); }

QString RowEntry(const QString& line, const QString& column) {
    const QString typed = DisplayForm(column);
    return typed.isEmpty() ? ssg::EntryText(line) : typed;
}

void CarryRowEntries(QStringList& lines, const QString& descriptionColumn, const QString& notesColumn) {
    ssg::EnsureSize(lines);
    for (auto [n, column] : {std::pair{ssg::kDescriptionLine, &descriptionColumn}, {ssg::kNotesLine, &notesColumn}})
        if (!column->isEmpty()) lines[n] = ssg::EntryLine(DisplayForm(*column));
}

QStringList RowStudy(const StoredStock& stored, ssg::PriceQuote* price) {
    QStringList lines = ssg::Parse(stored.ssg);
    CarryRowEntries(lines, stored.description, stored.notes);
    const ssg::PriceQuote shown = CarryRowPrice(lines, stored.price);
    if (price) *price = shown;
    return lines;
}

QString SSGFileText(const StoredStock& stored) { return ssg::Join(RowStudy(stored)); }

ExportStatus ExportLibraryFile(QSqlDatabase& library, const QString& path, const QVector<qint64>& ids,
                               QString* error, QSqlError* sqlError, bool* libraryFailed) {
    if (libraryFailed) *libraryFailed = false;
    const QString libraryFile = library.databaseName();
    // Replacing the library with an export of itself would lose it.
    if (sameFile(path, libraryFile)) {
        if (error) *error = QStringLiteral("the chosen file is the library itself");
        return ExportStatus::Failed;
    }
    // The new file is made beside the chosen one and takes its place in one step once it is
    // complete: whatever stops the program, the chosen path holds the old file or the new.
    FileReplacement replacement(path);
    QString why;
    if (!replacement.Create(&why)) {
        if (error) *error = why;
        return ExportStatus::CannotCreate;
    }
    QSqlError failure;
    bool fromLibrary = false;
    const ExportStatus status = fillExportFile(replacement.Made(), libraryFile, ids, &failure, &fromLibrary);
    if (libraryFailed) *libraryFailed = status != ExportStatus::Done && fromLibrary;
    if (status != ExportStatus::Done) {
        if (error)
            *error = fromLibrary ? QStringLiteral("the library \"") + QFileInfo(libraryFile).fileName() +
                                       QStringLiteral("\" could not be read: ") +
                                       FileFailure(libraryFile, failure, kNotLibrary, false)
                                 : FileFailure(replacement.Made(), failure, kNotLibrary, true);
        if (sqlError) *sqlError = failure;
        return status;
    }
    if (!replacement.Commit(&why)) {
        if (error) *error = why;
        return ExportStatus::CannotCreate;
    }
    return ExportStatus::Done;
}

namespace {
// The chosen file as a message names it.
QString named(const QString& path) { return QStringLiteral("The file \"") + QDir::toNativeSeparators(path) + u'"'; }

// What went wrong with the chosen file, from SQLite's own code.
QString fileProblem(const QString& path, const QSqlError& e) {
    return named(path) + QStringLiteral(" cannot be used: ") + FileFailure(path, e, kNotLibrary, false) + u'.';
}

// Whether every stock of the attached file can be read whole, every text of it fetched as the
// copy fetches it; false with the error when any cannot.
bool readsWhole(QSqlDatabase& db, QSqlError* err) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT %1 FROM db2.Stocks").arg(QLatin1String(kStockColumns)))) {
        *err = q.lastError();
        return false;
    }
    while (q.next()) {}
    return !RowsCutShort(q, err);
}

// The columns a stock is imported by that the file's Stocks table lacks, in their order;
// false with the error when the table cannot be read.
bool missingColumns(QSqlDatabase& db, QStringList* missing, QSqlError* err) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA db2.table_info('Stocks')"))) {
        *err = q.lastError();
        return false;
    }
    QSet<QString> have;
    while (q.next()) have.insert(q.value(1).toString().toLower());
    if (RowsCutShort(q, err)) return false;
    for (const QString& c : QString::fromLatin1(kStockColumns).split(QStringLiteral(", ")))
        if (!have.contains(c.toLower())) *missing << c;
    return true;
}
}  // namespace

bool ImportLibraryFile(QSqlDatabase& library, const QString& path, int* added, QString* error,
                       QSqlError* libraryError) {
    if (added) *added = 0;
    const QString libraryName = LibraryName(library.databaseName());
    auto fail = [error](const QString& why) {
        if (error) *error = why;
        return false;
    };
    if (!QFileInfo(path).isFile()) return fail(named(path) + QStringLiteral(" cannot be found."));
    // The file is only read: attached read-write, a WAL beside it would be folded into it
    // when it is let go. A write to it that was cut short is rolled back first, as by any
    // program that opens it.
    QSqlError e;
    if (!attach(library, ReadOnlyFileName(path), &e) &&
        !(RollBackCutShortWrite(path, &e) && attach(library, ReadOnlyFileName(path), &e)))
        return fail(fileProblem(path, e));
    // Only a table is copied: a view of that name could yield rows without end (a
    // recursive one of a few bytes fills the disk). Every column a stock is taken by must
    // be there, or nothing is.
    QString why;
    {
        QSqlQuery t(library);
        QStringList missing;
        if (!t.exec(QStringLiteral("SELECT type FROM db2.sqlite_master WHERE lower(name) = 'stocks'")))
            why = fileProblem(path, t.lastError());
        else if (!t.next() && RowsCutShort(t, &e))
            why = fileProblem(path, e);
        else if (!t.isValid() || t.value(0).toString() != QLatin1String("table"))
            why = named(path) + QStringLiteral(" has no Stocks table: it holds no library's stocks.");
        else if (!missingColumns(library, &missing, &e))
            why = fileProblem(path, e);
        else if (!missing.isEmpty())
            why = named(path) + QStringLiteral(" cannot be used: its Stocks table lacks the column") +
                  (missing.size() == 1 ? QStringLiteral(" ") : QStringLiteral("s ")) +
                  NameList(missing) + QStringLiteral(".");
    }
    QSqlError copy;
    if (why.isEmpty()) copy = BeginTransaction(library);
    if (why.isEmpty() && !copy.isValid()) {
        QSqlQuery q(library);
        if (!q.exec(copyStatement("")))
            copy = q.lastError();
        else if (added)
            *added = q.numRowsAffected();
        q.finish();
        if (!copy.isValid()) copy = CommitTransaction(library);
        if (copy.isValid()) {
            library.rollback();
            if (added) *added = 0;
        }
    }
    if (copy.isValid()) {
        // The copy reads the chosen file and writes into the library: a file that cannot be
        // read whole is at fault, else the library is.
        QSqlError unread;
        if (!IsLockError(copy) && !readsWhole(library, &unread)) {
            why = fileProblem(path, unread);
        } else {
            why = QStringLiteral("The stocks of the file \"") + QDir::toNativeSeparators(path) +
                  QStringLiteral("\" could not be added to the Stock Library \"") +
                  QDir::toNativeSeparators(libraryName) + QStringLiteral("\": ") +
                  FileFailure(libraryName, copy, kNotLibrary, true) + u'.';
            if (libraryError) *libraryError = copy;
        }
    }
    detach(library);
    return why.isEmpty() || fail(why);
}

}  // namespace library
