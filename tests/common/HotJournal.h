#pragma once
// A database file as SQLite leaves it when the program writing it is stopped midway (killed,
// the machine off): pages of a write not yet committed already in the file, and beside it the
// journal that sets them back. SQLite calls that journal hot; the first connection that may
// write rolls it back, and a read-only one cannot read the file at all.

#include "app/Database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

namespace arbelotest {

// The first answer to `sql` from the file at `path`, on a connection of its own opened with the
// options given; "" and *error where there is none.
inline QString FirstAnswer(const QString& path, const QString& sql, QSqlError* error,
                           const QString& options = QString()) {
    const QString name = QStringLiteral("answer_") + path;
    QString value;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(options);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec(sql) && q.next()) value = q.value(0).toString();
        *error = db.isOpen() ? q.lastError() : db.lastError();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return value;
}

// What the stocks of the library file at `path` from ID `first` on hold, in one text.
inline QString StocksHeld(const QString& path, int first = 1) {
    QSqlError error;
    return FirstAnswer(path,
                       QStringLiteral("SELECT group_concat(StockTicker || Name || SSG) FROM (SELECT * FROM Stocks "
                                      "WHERE ID >= %1 ORDER BY ID)")
                           .arg(first),
                       &error);
}

// Leaves the database at `path` so: `change` is begun on a copy of it with a page cache of one
// page, so that its pages reach the file before any commit; the copy and its journal then take
// the file's place while the write is still open, as a kill at that moment leaves them (nothing
// holds them afterwards). "" once the file is so, with `read` giving another answer (or none)
// from the file without its journal; else what is not.
inline QString LeaveHotJournal(const QString& path, const QString& change, const QString& read) {
    const QString writing = path + QStringLiteral(".writing"), alone = path + QStringLiteral(".alone");
    const QString journal = QStringLiteral("-journal");
    QSqlError error;
    const QString committed = FirstAnswer(path, read, &error);
    if (committed.isEmpty()) return QStringLiteral("the file reads nothing: ") + error.text();
    for (const QString& f : {writing, writing + journal, alone, path + journal}) QFile::remove(f);
    if (!QFile::copy(path, writing)) return QStringLiteral("no copy to write");
    QString failed;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hot_writing"));
        db.setDatabaseName(writing);
        QSqlQuery q(db);
        if (!db.open() || !q.exec(QStringLiteral("PRAGMA cache_size = 1")) || !q.exec(QStringLiteral("BEGIN")) ||
            !q.exec(change))
            failed = QStringLiteral("the write did not begin: ") + q.lastError().text();
        else if (!QFile::remove(path) || !QFile::copy(writing, path) || !QFile::copy(writing + journal, path + journal))
            failed = QStringLiteral("the file and its journal could not be copied");
        q.exec(QStringLiteral("ROLLBACK"));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hot_writing"));
    for (const QString& f : {writing, writing + journal}) QFile::remove(f);
    if (!failed.isEmpty()) return failed;
    // Without its journal the file holds the write cut short, not what was committed.
    if (!QFile::copy(path, alone)) return QStringLiteral("no copy of the file alone");
    const QString cut = FirstAnswer(alone, read, &error);
    QFile::remove(alone);
    if (cut == committed) return QStringLiteral("no page of the write reached the file");
    // SQLITE_READONLY_ROLLBACK: a read-only connection meets the journal and can do nothing.
    FirstAnswer(path, read, &error, QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (error.nativeErrorCode() != QLatin1String("776"))
        return QStringLiteral("the journal is not hot: ") + error.nativeErrorCode() + u' ' + error.text();
    return QString();
}

// A new library file at `path` holding `stocks` stocks, "C0" to "C<stocks - 1>", each with a
// study text of 2,000 letters, in which a write to every stock is then cut short
// (LeaveHotJournal). What its stocks hold as saved (StocksHeld), or "" with *why where the
// file could not be made so.
inline QString MakeLibraryCutShort(const QString& path, int stocks, QString* why) {
    QFile::remove(path);
    QSqlError error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("cut_making"));
        db.setDatabaseName(path);
        QSqlQuery q(db);
        bool made = db.open() && db.transaction();
        for (const QString& sql : LibraryCreateStatements()) made = made && q.exec(sql);
        made = made && q.prepare(QStringLiteral("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES (?, ?, ?)"));
        for (int i = 0; made && i < stocks; ++i) {
            q.addBindValue(QStringLiteral("C%1").arg(i));
            q.addBindValue(QStringLiteral("Cut %1").arg(i));
            q.addBindValue(QString(2000, QChar(u'a' + i % 26)));
            made = q.exec();
        }
        if (!made || !db.commit()) error = q.lastError().isValid() ? q.lastError() : db.lastError();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("cut_making"));
    if (error.isValid()) {
        *why = QStringLiteral("the library was not made: ") + error.text();
        return QString();
    }
    const QString saved = StocksHeld(path);
    *why = LeaveHotJournal(path, QStringLiteral("UPDATE Stocks SET StockTicker = 'CUT', SSG = ''"),
                           QStringLiteral("SELECT group_concat(StockTicker || SSG) FROM Stocks"));
    return why->isEmpty() ? saved : QString();
}

}  // namespace arbelotest
