#include "library/LibraryFiles.h"

#include "analysis/SSGData.h"
#include "app/Database.h"

#include <QFile>
#include <QFileInfo>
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

QString errorText(const QSqlError& e) {
    return e.nativeErrorCode().isEmpty() ? e.text() : e.nativeErrorCode() + QStringLiteral(": ") + e.text();
}

bool sameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    if (!fa.exists() || !fb.exists()) return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

// Fills the new file through its own connection; the caller has made sure it is empty.
ExportStatus fillExportFile(const QString& file, const QString& libraryFile, const QVector<qint64>& ids,
                            QString* error) {
    const QString name = QStringLiteral("arbelo-export-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ExportStatus status = ExportStatus::Done;
    {
        QSqlDatabase out = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        out.setDatabaseName(file);
        if (!out.open()) {
            if (error) *error = errorText(out.lastError());
            status = ExportStatus::CannotCreate;
        }
        for (const char* sql : kExportTables) {
            if (status != ExportStatus::Done) break;
            QSqlQuery q(out);
            if (!q.exec(QString::fromLatin1(sql))) {
                if (error) *error = errorText(q.lastError());
                status = ExportStatus::CannotCreate;
            }
        }
        if (status == ExportStatus::Done) {
            QSqlError e;
            if (!attach(out, libraryFile, &e)) {
                if (error) *error = errorText(e);
                status = ExportStatus::Failed;
            }
        }
        if (status == ExportStatus::Done) {
            out.transaction();
            QSqlQuery q(out);
            q.prepare(copyStatement(" WHERE ID = ?"));
            for (qint64 id : ids) {
                q.addBindValue(id);
                if (!q.exec()) {
                    if (error) *error = errorText(q.lastError());
                    status = ExportStatus::Failed;
                    break;
                }
            }
            q.finish();
            if (status == ExportStatus::Done && !out.commit()) {
                if (error) *error = errorText(out.lastError());
                status = ExportStatus::Failed;
            }
            if (status != ExportStatus::Done) out.rollback();
            detach(out);
        }
        out.close();
    }
    QSqlDatabase::removeDatabase(name);
    return status;
}

}  // namespace

StoredStock ReadStoredStock(QSqlDatabase& db, qint64 id) {
    StoredStock s;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT SSG, Description, Notes, Projection FROM Stocks WHERE ID = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) return s;
    s.found = true;
    s.ssg = q.value(0).toString();
    s.description = q.value(1).toString();
    s.notes = q.value(2).toString();
    s.projection = q.value(3).toString();
    return s;
}

QHash<qint64, StoredStock> ReadStoredStocks(QSqlDatabase& db, const QVector<qint64>& ids) {
    QHash<qint64, StoredStock> out;
    out.reserve(ids.size());
    // A few hundred at a time: one statement each instead of one per stock.
    constexpr int kChunk = 400;
    for (int from = 0; from < ids.size(); from += kChunk) {
        const int n = int(qMin<qsizetype>(kChunk, ids.size() - from));
        QStringList marks;
        for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT ID, SSG, Description, Notes, Projection FROM Stocks WHERE ID IN (%1)")
                      .arg(marks.join(u',')));
        for (int i = 0; i < n; ++i) q.addBindValue(ids[from + i]);
        if (!q.exec()) continue;
        while (q.next()) {
            StoredStock s;
            s.found = true;
            s.ssg = q.value(1).toString();
            s.description = q.value(2).toString();
            s.notes = q.value(3).toString();
            s.projection = q.value(4).toString();
            out.insert(q.value(0).toLongLong(), s);
        }
    }
    return out;
}

QString DisplayForm(const QString& stored) { return QString(stored).replace(QStringLiteral("''"), QStringLiteral("'")); }

QString SSGFileText(const QString& stored) { return ssg::Join(ssg::Parse(stored)); }

ExportStatus ExportLibraryFile(QSqlDatabase& library, const QString& path, const QVector<qint64>& ids,
                               QString* error) {
    const QString libraryFile = library.databaseName();
    // Replacing the library with an export of itself would lose it.
    if (sameFile(path, libraryFile)) {
        if (error) *error = QStringLiteral("the chosen file is the library itself");
        return ExportStatus::Failed;
    }
    // The new file is built beside the chosen one and takes its place only when complete.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    const ExportStatus status = fillExportFile(part, libraryFile, ids, error);
    if (status != ExportStatus::Done) {
        QFile::remove(part);
        return status;
    }
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(part);
        if (error) *error = QStringLiteral("the existing file cannot be replaced");
        return ExportStatus::CannotCreate;
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        if (error) *error = QStringLiteral("the file cannot be written");
        return ExportStatus::CannotCreate;
    }
    return ExportStatus::Done;
}

bool ImportLibraryFile(QSqlDatabase& library, const QString& path, int* added, QString* error) {
    if (added) *added = 0;
    QSqlError e;
    if (!QFileInfo(path).isFile() || !attach(library, path, &e)) {
        if (error) *error = e.isValid() ? errorText(e) : QStringLiteral("no such file");
        return false;
    }
    // Only a table is copied: a view of that name could yield rows without end (a
    // recursive one of a few bytes fills the disk).
    bool ok = false;
    {
        QSqlQuery t(library);
        ok = t.exec(QStringLiteral("SELECT type FROM db2.sqlite_master WHERE lower(name) = 'stocks'")) && t.next() &&
             t.value(0).toString() == QLatin1String("table");
        if (!ok && error) *error = QStringLiteral("the file has no table of stocks");
    }
    if (ok) {
        ok = library.transaction();
        if (!ok && error) *error = errorText(library.lastError());
    }
    if (ok) {
        QSqlQuery q(library);
        ok = q.exec(copyStatement(""));
        if (!ok) {
            if (error) *error = errorText(q.lastError());
        } else if (added) {
            *added = q.numRowsAffected();
        }
        q.finish();
        if (ok && !library.commit()) {
            ok = false;
            if (error) *error = errorText(library.lastError());
        }
        if (!ok) {
            library.rollback();
            if (added) *added = 0;
        }
    }
    detach(library);
    return ok;
}

}  // namespace library
