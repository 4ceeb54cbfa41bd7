#include "library/LibraryStore.h"

#include "analysis/SSGData.h"
#include "library/LibraryQuery.h"

#include <QSqlQuery>
#include <QVariant>
#include <initializer_list>

namespace library {

namespace {
QString tableName(PortfolioTable t) {
    return t == PortfolioTable::Portfolios ? QStringLiteral("PortfolioList") : QStringLiteral("InvestList");
}

// One transaction: begun on construction, rolled back unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase& db) : m_db(db) { m_open = m_db.transaction(); }
    ~Transaction() {
        if (m_open) m_db.rollback();
    }
    bool Ok() const { return m_open; }
    bool Commit(QSqlError* err) {
        if (!m_open) return fail(err, m_db.lastError());
        if (!m_db.commit()) return fail(err, m_db.lastError());
        m_open = false;
        return true;
    }
    bool Fail(QSqlError* err, const QSqlError& e) { return fail(err, e); }

private:
    static bool fail(QSqlError* err, const QSqlError& e) {
        if (err) *err = e;
        return false;
    }
    QSqlDatabase& m_db;
    bool m_open = false;
};

// Runs a statement with bound values; false with the error in *err.
bool run(QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values, QSqlError* err) {
    if (!q.prepare(sql)) {
        if (err) *err = q.lastError();
        return false;
    }
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) {
        if (err) *err = q.lastError();
        return false;
    }
    return true;
}

bool readList(QSqlDatabase& db, PortfolioTable t, qint64 id, QString* list, bool* found, QSqlError* err) {
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT IDlist FROM %1 WHERE ID = ?").arg(tableName(t)), {id}, err)) return false;
    *found = q.next();
    *list = *found ? q.value(0).toString() : QString();
    return true;
}

bool writeList(QSqlDatabase& db, PortfolioTable t, qint64 id, const QString& list, QSqlError* err) {
    QSqlQuery q(db);
    return run(q, QStringLiteral("UPDATE %1 SET IDlist = ? WHERE ID = ?").arg(tableName(t)), {list, id}, err);
}

// Reads, edits and writes one member list inside an open transaction.
template <class Edit>
bool editList(QSqlDatabase& db, PortfolioTable t, qint64 id, Edit edit, QSqlError* err) {
    QString list;
    bool found = false;
    if (!readList(db, t, id, &list, &found, err)) return false;
    if (!found) return true;
    const QString changed = edit(list);
    return changed == list || writeList(db, t, id, changed, err);
}

bool deleteRow(QSqlDatabase& db, const QString& table, qint64 id, QSqlError* err) {
    QSqlQuery q(db);
    return run(q, QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), {id}, err);
}
}  // namespace

bool NewPortfolioRow(QSqlDatabase& db, PortfolioTable table, qint64* newId, QSqlError* err) {
    Transaction tx(db);
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("INSERT INTO %1 (PortfolioName, IDlist) VALUES (?, ?)").arg(tableName(table)),
             {QStringLiteral("Untitled"), QString("")}, err))
        return false;
    if (newId) *newId = q.lastInsertId().toLongLong();
    return tx.Commit(err);
}

bool RenamePortfolio(QSqlDatabase& db, PortfolioTable table, qint64 id, const QString& name, QSqlError* err) {
    Transaction tx(db);
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("UPDATE %1 SET PortfolioName = ? WHERE ID = ?").arg(tableName(table)),
             {name.isNull() ? QString("") : name, id}, err))
        return false;
    return tx.Commit(err);
}

QString PortfolioName(QSqlDatabase& db, PortfolioTable table, qint64 id) {
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT PortfolioName FROM %1 WHERE ID = ?").arg(tableName(table)), {id}, nullptr) ||
        !q.next())
        return QString();
    const QString name = q.value(0).toString();
    return name.isNull() ? QString("") : name;
}

QString PortfolioIDList(QSqlDatabase& db, PortfolioTable table, qint64 id) {
    QString list;
    bool found = false;
    readList(db, table, id, &list, &found, nullptr);
    return list;
}

bool AddStockToPortfolio(QSqlDatabase& db, qint64 portfolioId, qint64 stockId, QSqlError* err) {
    Transaction tx(db);
    const QString sid = QString::number(stockId);
    if (!editList(db, PortfolioTable::Portfolios, portfolioId, [&](const QString& l) {
            return IDListItems(l).contains(stockId) ? l : AppendToIDList(l, sid);
        }, err))
        return false;
    return tx.Commit(err);
}

bool RemoveStockFromPortfolio(QSqlDatabase& db, qint64 portfolioId, qint64 stockId, QSqlError* err) {
    Transaction tx(db);
    const QString sid = QString::number(stockId);
    if (!editList(db, PortfolioTable::Portfolios, portfolioId,
                  [&](const QString& l) { return RemoveFromIDList(l, sid); }, err))
        return false;
    return tx.Commit(err);
}

bool DeletePortfolio(QSqlDatabase& db, qint64 portfolioId, QSqlError* err) {
    Transaction tx(db);
    if (!deleteRow(db, QStringLiteral("PortfolioList"), portfolioId, err)) return false;
    return tx.Commit(err);
}

bool AddHolding(QSqlDatabase& db, qint64 investId, qint64 stockId, qint64* holdingId, QSqlError* err) {
    Transaction tx(db);
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"), {stockId}, err)) return false;
    if (!q.next()) {
        if (err) *err = QSqlError();
        return false;
    }
    const QStringList lines = ssg::Parse(q.value(0).toString());
    q.finish();
    auto line = [&](int n) { return ssg::Line(lines, n); };
    if (!run(q, QStringLiteral("INSERT INTO Investments (StockTicker, Name, Shares, Price, PriceDate, SSGid) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
             {line(237), line(236), QStringLiteral("0"), line(91), line(240), QString::number(stockId)}, err))
        return false;
    const qint64 h = q.lastInsertId().toLongLong();
    if (!editList(db, PortfolioTable::Investments, investId,
                  [&](const QString& l) { return AppendToIDList(l, QString::number(h)); }, err))
        return false;
    if (holdingId) *holdingId = h;
    return tx.Commit(err);
}

bool RemoveHolding(QSqlDatabase& db, qint64 investId, qint64 holdingId, QSqlError* err) {
    Transaction tx(db);
    const QString hid = QString::number(holdingId);
    if (!editList(db, PortfolioTable::Investments, investId,
                  [&](const QString& l) { return RemoveFromIDList(l, hid); }, err))
        return false;
    if (!deleteRow(db, QStringLiteral("Investments"), holdingId, err)) return false;
    return tx.Commit(err);
}

bool DeleteInvestPortfolio(QSqlDatabase& db, qint64 investId, QSqlError* err) {
    Transaction tx(db);
    QString list;
    bool found = false;
    if (!readList(db, PortfolioTable::Investments, investId, &list, &found, err)) return false;
    if (!deleteRow(db, QStringLiteral("InvestList"), investId, err)) return false;
    for (qint64 h : IDListItems(list))
        if (!deleteRow(db, QStringLiteral("Investments"), h, err)) return false;
    return tx.Commit(err);
}

bool WriteHolding(QSqlDatabase& db, qint64 holdingId, const QString& name, const QString& shares,
                  const QString& cost, const QString& price, const QString& priceDate, QSqlError* err) {
    Transaction tx(db);
    QSqlQuery q(db);
    auto text = [](const QString& s) { return s.isNull() ? QString("") : s; };
    if (!run(q, QStringLiteral("UPDATE Investments SET Name = ?, Shares = ?, Cost = ?, Price = ?, PriceDate = ? "
                               "WHERE ID = ?"),
             {text(name), text(shares), text(cost), text(price), text(priceDate), holdingId}, err))
        return false;
    return tx.Commit(err);
}

bool DeleteStock(QSqlDatabase& db, qint64 stockId, QSqlError* err) {
    Transaction tx(db);
    if (!deleteRow(db, QStringLiteral("Stocks"), stockId, err)) return false;
    // A later stock may be given the same ID: no portfolio may still name this one.
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT ID, IDlist FROM PortfolioList"), {}, err)) return false;
    QVector<QPair<qint64, QString>> lists;
    while (q.next()) lists.append({q.value(0).toLongLong(), q.value(1).toString()});
    q.finish();
    const QString sid = QString::number(stockId);
    for (const auto& [id, list] : lists) {
        if (!IDListItems(list).contains(stockId)) continue;
        if (!writeList(db, PortfolioTable::Portfolios, id, RemoveFromIDList(list, sid), err)) return false;
    }
    return tx.Commit(err);
}

int CountStocks(QSqlDatabase& db) {
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("SELECT COUNT(*) from Stocks")) && q.next()) return q.value(0).toInt();
    return 0;
}

}  // namespace library
