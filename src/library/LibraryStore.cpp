#include "library/LibraryStore.h"

#include "analysis/SSGData.h"
#include "app/Database.h"
#include "framework/Dialogs.h"
#include "framework/Values.h"
#include "library/LibraryFiles.h"
#include "library/LibraryQuery.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <functional>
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
    // A failed BEGIN and COMMIT keep SQLite's own code and text for the message.
    explicit Transaction(QSqlDatabase& db) : m_db(db), m_begun(BeginTransaction(db)) { m_open = !m_begun.isValid(); }
    ~Transaction() {
        if (m_open) m_db.rollback();
    }
    bool Ok() const { return m_open; }
    bool Commit(QSqlError* err) {
        if (!m_open) return fail(err, m_begun);
        if (const QSqlError e = CommitTransaction(m_db); e.isValid()) return fail(err, e);
        m_open = false;
        return true;
    }
    bool Fail(QSqlError* err, const QSqlError& e) { return fail(err, e); }
    // A transaction that did not begin: nothing may be written outside it.
    bool NotBegun(QSqlError* err) const {
        if (m_open) return false;
        if (err) *err = m_begun;
        return true;
    }

private:
    static bool fail(QSqlError* err, const QSqlError& e) {
        if (err) *err = e;
        return false;
    }
    QSqlDatabase& m_db;
    QSqlError m_begun;
    bool m_open = false;
};

// Runs a statement with bound values; false with the error in *err. Texts are bound as
// text, a null one too.
bool run(QSqlQuery& q, const QString& sql, std::initializer_list<QVariant> values, QSqlError* err) {
    if (!q.prepare(sql)) {
        if (err) *err = q.lastError();
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v.typeId() == QMetaType::QString ? QVariant(SqlText(v.toString())) : v);
    if (!q.exec()) {
        if (err) *err = q.lastError();
        return false;
    }
    return true;
}

PortfolioTable tableOf(const ShownRow& row) {
    return row.kind == ShownRow::Kind::InvestPortfolio ? PortfolioTable::Investments : PortfolioTable::Portfolios;
}

// Inside an open transaction: true when every row still holds what was shown; else false,
// with the rows told in *changed and no error, or with the error that kept them from being read.
bool stillShown(QSqlDatabase& db, const QVector<ShownRow>& rows, QStringList* changed, QSqlError* err) {
    QStringList found;
    if (!ChangedRows(db, rows, &found, err)) return false;
    if (found.isEmpty()) return true;
    if (changed) *changed = found;
    if (err) *err = QSqlError();
    return false;
}

bool readList(QSqlDatabase& db, PortfolioTable t, qint64 id, QString* list, bool* found, QSqlError* err) {
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT IDlist FROM %1 WHERE ID = ?").arg(tableName(t)), {id}, err)) return false;
    *found = q.next();
    if (!*found && RowsCutShort(q, err)) return false;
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

bool readIds(QSqlDatabase& db, const QString& table, QSet<qint64>* ids, QSqlError* err) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!run(q, QStringLiteral("SELECT ID FROM %1").arg(table), {}, err)) return false;
    while (q.next()) ids->insert(q.value(0).toLongLong());
    return !RowsCutShort(q, err);
}

// The items of a member list that are IDs for which `gone` holds; other items stay.
QSet<QString> goneItems(const QString& list, const std::function<bool(qint64)>& gone) {
    QSet<QString> out;
    for (const QString& item : list.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = item.toLongLong(&ok);
        if (ok && gone(id)) out.insert(item);
    }
    return out;
}

// Inside an open transaction: takes the stocks for which `stockGone` holds out of every
// portfolio's list and clears every holding's link to them, and takes the holdings for
// which `holdingGone` holds (when given) out of every investment portfolio's list. Only
// rows that change are written.
bool dropLinks(QSqlDatabase& db, const std::function<bool(qint64)>& stockGone,
               const std::function<bool(qint64)>& holdingGone, QSqlError* err) {
    auto lists = [&](PortfolioTable t, const std::function<bool(qint64)>& gone) {
        QSqlQuery q(db);
        if (!run(q, QStringLiteral("SELECT ID, IDlist FROM %1").arg(tableName(t)), {}, err)) return false;
        QVector<QPair<qint64, QString>> changed;
        while (q.next()) {
            const QString list = q.value(1).toString();
            const QSet<QString> drop = goneItems(list, gone);
            if (!drop.isEmpty()) changed.append({q.value(0).toLongLong(), RemoveFromIDList(list, drop)});
        }
        if (RowsCutShort(q, err)) return false;
        q.finish();
        for (const auto& [id, list] : changed)
            if (!writeList(db, t, id, list, err)) return false;
        return true;
    };
    if (!lists(PortfolioTable::Portfolios, stockGone)) return false;
    if (holdingGone && !lists(PortfolioTable::Investments, holdingGone)) return false;
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT ID, SSGid FROM Investments"), {}, err)) return false;
    QVector<qint64> unlinked;
    while (q.next()) {
        const QString link = q.value(1).toString();
        if (link.isEmpty()) continue;
        bool ok = false;
        const qint64 id = link.toLongLong(&ok);
        if (!ok || stockGone(id)) unlinked << q.value(0).toLongLong();
    }
    if (RowsCutShort(q, err)) return false;
    q.finish();
    if (unlinked.isEmpty()) return true;
    if (!q.prepare(QStringLiteral("UPDATE Investments SET SSGid = '' WHERE ID = ?"))) {
        if (err) *err = q.lastError();
        return false;
    }
    for (qint64 h : unlinked) {
        q.addBindValue(h);
        if (!q.exec()) {
            if (err) *err = q.lastError();
            return false;
        }
    }
    return true;
}

// The stock into the portfolio's member list, inside an open transaction; a member already
// there stays once.
bool addMember(QSqlDatabase& db, qint64 portfolioId, qint64 stockId, QSqlError* err) {
    const QString sid = QString::number(stockId);
    return editList(db, PortfolioTable::Portfolios, portfolioId, [&](const QString& l) {
        return IDListItems(l).contains(stockId) ? l : AppendToIDList(l, sid);
    }, err);
}

// A holding of the stock into the investment portfolio, inside an open transaction. False
// with an invalid error when the stock is not in the library.
bool addHolding(QSqlDatabase& db, qint64 investId, qint64 stockId, qint64* holdingId, QSqlError* err) {
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT CAST(SSG AS BLOB), Price, PriceDate FROM Stocks WHERE ID = ?"), {stockId}, err))
        return false;
    if (!q.next()) {
        // Not in the library, unless its row could not be read.
        if (!RowsCutShort(q, err) && err) *err = QSqlError();
        return false;
    }
    const QStringList lines = ssg::Parse(StoredText(q.value(0)));
    // The price the stock's row shows, with the date it shows beside it.
    const ssg::PriceQuote price = RowPrice({q.value(1).toString(), q.value(2).toString()}, ssg::Line(lines, 91),
                                           ssg::Line(lines, 240));
    q.finish();
    auto line = [&](int n) { return ssg::Line(lines, n); };
    // No cost has been entered yet: the empty text.
    if (!run(q, QStringLiteral("INSERT INTO Investments (StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {line(237), line(236), QStringLiteral("0"), QString(), SqlText(price.price),
              SqlText(price.price.isEmpty() ? QString() : ssg::ListDate(price.date)),
              QString::number(stockId)},
             err))
        return false;
    const qint64 h = q.lastInsertId().toLongLong();
    if (!editList(db, PortfolioTable::Investments, investId,
                  [&](const QString& l) { return AppendToIDList(l, QString::number(h)); }, err))
        return false;
    if (holdingId) *holdingId = h;
    return true;
}
}  // namespace

bool NewPortfolioRow(QSqlDatabase& db, PortfolioTable table, qint64* newId, QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("INSERT INTO %1 (PortfolioName, IDlist) VALUES (?, ?)").arg(tableName(table)),
             {QStringLiteral("Untitled"), QString("")}, err))
        return false;
    if (newId) *newId = q.lastInsertId().toLongLong();
    return tx.Commit(err);
}

bool RenamePortfolio(QSqlDatabase& db, const ShownRow& portfolio, const QString& name, QStringList* changed,
                     QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    const PortfolioTable table = tableOf(portfolio);
    QString stored;
    if (!PortfolioName(db, table, portfolio.id, &stored, err)) return false;
    if (!stored.isNull() && stored == name) return true;   // named so already: nothing to store
    if (!stillShown(db, {portfolio}, changed, err)) return false;
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("UPDATE %1 SET PortfolioName = ? WHERE ID = ?").arg(tableName(table)),
             {name, portfolio.id}, err))
        return false;
    return tx.Commit(err);
}

bool PortfolioName(QSqlDatabase& db, PortfolioTable table, qint64 id, QString* name, QSqlError* err) {
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT CAST(PortfolioName AS BLOB) FROM %1 WHERE ID = ?").arg(tableName(table)), {id},
             err))
        return false;
    if (!q.next()) {
        if (RowsCutShort(q, err)) return false;
        *name = QString();
        return true;
    }
    *name = SqlText(StoredText(q.value(0)));
    return true;
}

bool ReadPortfolioIDList(QSqlDatabase& db, PortfolioTable table, qint64 id, QString* list, QSqlError* err) {
    bool found = false;
    return readList(db, table, id, list, &found, err);
}

bool AddStockToPortfolio(QSqlDatabase& db, const ShownRow& portfolio, const ShownRow& stock, QStringList* changed,
                         QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    if (!stillShown(db, {portfolio, stock}, changed, err)) return false;
    if (!addMember(db, portfolio.id, stock.id, err)) return false;
    return tx.Commit(err);
}

bool RemoveStocksFromPortfolio(QSqlDatabase& db, const ShownRow& portfolio, const QVector<ShownRow>& stocks,
                               QStringList* changed, QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    if (!stillShown(db, QVector<ShownRow>{portfolio} + stocks, changed, err)) return false;
    QSet<QString> gone;
    for (const ShownRow& s : stocks) gone.insert(QString::number(s.id));
    if (!editList(db, PortfolioTable::Portfolios, portfolio.id,
                  [&](const QString& l) { return RemoveFromIDList(l, gone); }, err))
        return false;
    return tx.Commit(err);
}

bool DeletePortfolio(QSqlDatabase& db, const ShownRow& portfolio, QStringList* changed, QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    if (!stillShown(db, {portfolio}, changed, err)) return false;
    if (!deleteRow(db, QStringLiteral("PortfolioList"), portfolio.id, err)) return false;
    return tx.Commit(err);
}

bool AddHolding(QSqlDatabase& db, const ShownRow& invest, const ShownRow& stock, qint64* holdingId,
                QStringList* changed, QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    if (!stillShown(db, {invest, stock}, changed, err)) return false;
    if (!addHolding(db, invest.id, stock.id, holdingId, err)) return false;
    return tx.Commit(err);
}

bool RemoveHoldings(QSqlDatabase& db, const ShownRow& invest, const QVector<ShownRow>& holdings, QStringList* changed,
                    QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    if (!stillShown(db, QVector<ShownRow>{invest} + holdings, changed, err)) return false;
    QSet<QString> gone;
    for (const ShownRow& h : holdings) gone.insert(QString::number(h.id));
    if (!editList(db, PortfolioTable::Investments, invest.id,
                  [&](const QString& l) { return RemoveFromIDList(l, gone); }, err))
        return false;
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("DELETE FROM Investments WHERE ID = ?"))) return tx.Fail(err, q.lastError());
    for (const ShownRow& h : holdings) {
        q.addBindValue(h.id);
        if (!q.exec()) return tx.Fail(err, q.lastError());
    }
    return tx.Commit(err);
}

bool DeleteInvestPortfolio(QSqlDatabase& db, const ShownRow& invest, QStringList* changed, QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    if (!stillShown(db, {invest}, changed, err)) return false;
    QString list;
    bool found = false;
    if (!readList(db, PortfolioTable::Investments, invest.id, &list, &found, err)) return false;
    if (!deleteRow(db, QStringLiteral("InvestList"), invest.id, err)) return false;
    for (qint64 h : IDListItems(list))
        if (!deleteRow(db, QStringLiteral("Investments"), h, err)) return false;
    return tx.Commit(err);
}

bool WriteHolding(QSqlDatabase& db, const ShownRow& holding, const QString& name, const QString& shares,
                  const QString& cost, const QString& price, const QString& priceDate, QStringList* changed,
                  QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    if (!stillShown(db, {holding}, changed, err)) return false;
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("UPDATE Investments SET Name = ?, Shares = ?, Cost = ?, Price = ?, PriceDate = ? "
                               "WHERE ID = ?"),
             {name, shares, cost, price, priceDate, holding.id}, err))
        return false;
    return tx.Commit(err);
}

bool DeleteStocks(QSqlDatabase& db, const QVector<ShownRow>& stocks, QStringList* changed, QSqlError* err) {
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    if (!stillShown(db, stocks, changed, err)) return false;
    // A few hundred rows a statement: a deletion of thousands costs no statement a row.
    constexpr int kChunk = 500;
    QSet<qint64> gone;
    gone.reserve(stocks.size());
    QVector<qint64> ids;
    ids.reserve(stocks.size());
    for (const ShownRow& s : stocks)
        if (!gone.contains(s.id)) {
            gone.insert(s.id);
            ids << s.id;
        }
    QSqlQuery q(db);
    for (qsizetype from = 0; from < ids.size(); from += kChunk) {
        const qsizetype n = std::min<qsizetype>(kChunk, ids.size() - from);
        if (from == 0 || n < kChunk) {   // prepared once for each size of chunk
            const QStringList marks(n, QStringLiteral("?"));
            if (!q.prepare(QStringLiteral("DELETE FROM Stocks WHERE ID IN (%1)").arg(marks.join(u','))))
                return tx.Fail(err, q.lastError());
        }
        for (qsizetype k = from; k < from + n; ++k) q.bindValue(int(k - from), ids[k]);
        if (!q.exec()) return tx.Fail(err, q.lastError());
    }
    q.finish();
    if (!dropLinks(db, [&](qint64 id) { return gone.contains(id); }, {}, err)) return false;
    return tx.Commit(err);
}

bool ClearStaleLinks(QSqlDatabase& db, QSqlError* err) {
    // Read in the transaction that writes: no stock or holding comes or goes between, and a
    // read that fails leaves nothing to write.
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    QSet<qint64> stocks, holdings;
    if (!readIds(db, QStringLiteral("Stocks"), &stocks, err) || !readIds(db, QStringLiteral("Investments"), &holdings, err))
        return false;
    if (!dropLinks(db, [&](qint64 id) { return !stocks.contains(id); }, [&](qint64 id) { return !holdings.contains(id); },
                   err))
        return false;
    return tx.Commit(err);
}

bool InsertStudy(QSqlDatabase& db, const ssg::StoredStudy& study, const StudyEntries& entries, qint64* newId,
                 QSqlError* err, const std::optional<ShownRow>& into, QStringList* changed) {
    const QStringList lines = ssg::Parse(study.text());
    const ssg::RowFigures& figures = study.figures();
    // A study brought in without a window keeps its own description and notes in the columns
    // too, as a window's save stores them.
    auto entry = [&](const QString& given, int line) {
        return given.isEmpty() ? DoubleQuotes(ssg::EntryText(ssg::Line(lines, line))) : given;
    };
    Transaction tx(db);
    if (tx.NotBegun(err)) return false;
    if (into && !stillShown(db, {*into}, changed, err)) return false;
    QSqlQuery q(db);
    if (!run(q,
             QStringLiteral("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, "
                            "Description, Notes, HighPrice, LowPrice, Yield, website) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {ssg::Line(lines, 237), ssg::Line(lines, 236), ssg::ListDate(ssg::Line(lines, 240)),
              ssg::Line(lines, 91), ssg::NewRowPriceDate(lines, entries.quoteDate), study.text(), entries.projection,
              entry(entries.description, ssg::kDescriptionLine), entry(entries.notes, ssg::kNotesLine),
              figures.highPrice, figures.lowPrice, figures.yield, entries.website},
             err))
        return false;
    // Only a committed row is the caller's: the ID of a rolled-back insert is handed out again.
    const qint64 id = q.lastInsertId().toLongLong();
    q.finish();
    if (into && !(into->kind == ShownRow::Kind::Portfolio ? addMember(db, into->id, id, err)
                                                           : addHolding(db, into->id, id, nullptr, err)))
        return false;
    if (!tx.Commit(err)) return false;
    if (newId) *newId = id;
    return true;
}

bool UpdateStudy(QSqlDatabase& db, qint64 id, const ssg::StoredStudy& study, QByteArrayView stored, QSqlError* err,
                 const std::optional<StudyDates>& dates) {
    const ssg::RowFigures& f = study.figures();
    const QVariant text = StudyBytes(stored, study.text());
    QSqlQuery q(db);
    if (!dates)
        return run(q,
                   QStringLiteral("UPDATE Stocks SET SSG = CAST(? AS TEXT), HighPrice = ?, LowPrice = ?, Yield = ? "
                                  "WHERE ID = ?"),
                   {text, f.highPrice, f.lowPrice, f.yield, id}, err);
    return run(q,
               QStringLiteral("UPDATE Stocks SET UpdateDate = ?, Price = ?, PriceDate = ?, SSG = CAST(? AS TEXT), "
                              "HighPrice = ?, LowPrice = ?, Yield = ? WHERE ID = ?"),
               {SqlText(dates->updateDate), SqlText(dates->price.price), SqlText(dates->price.date), text, f.highPrice,
                f.lowPrice, f.yield, id},
               err);
}

bool ReadRowState(QSqlDatabase& db, const QString& id, const QString& holdingId, RowState* state, QSqlError* err) {
    RowState s;
    s.id = id;
    s.holdingId = holdingId;
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT ID, Price, PriceDate, CAST(SSG AS BLOB), CAST(Description AS BLOB), "
                               "CAST(Notes AS BLOB), Projection, CAST(StockTicker AS BLOB), CAST(Name AS BLOB) "
                               "FROM Stocks WHERE ID = ?"),
             {id}, err))
        return false;
    if (q.next() && q.value(0).toString() == id) {
        s.found = true;
        s.price = {q.value(1).toString(), q.value(2).toString()};
        s.study = StoredText(q.value(3));
        s.description = StoredText(q.value(4));
        s.notes = StoredText(q.value(5));
        s.projection = q.value(6).toString();
        s.tickerColumn = StoredText(q.value(7));
        s.nameColumn = StoredText(q.value(8));
    }
    if (RowsCutShort(q, err)) return false;
    q.finish();
    if (!holdingId.isEmpty()) {
        if (!run(q, QStringLiteral("SELECT Price, PriceDate, SSGid, CAST(StockTicker AS BLOB), CAST(Name AS BLOB) "
                                   "FROM Investments WHERE ID = ?"),
                 {holdingId}, err))
            return false;
        if (q.next()) {
            s.holdingPrice = {q.value(0).toString(), q.value(1).toString()};
            s.holdingOfRow = s.found && q.value(2).toString().trimmed() == id;
            s.holdingTicker = StoredText(q.value(3));
            s.holdingName = StoredText(q.value(4));
        }
        if (RowsCutShort(q, err)) return false;
    }
    *state = std::move(s);
    return true;
}

StockOfRow RowStock(const RowState& state) {
    const QStringList lines = ssg::Parse(state.study);
    auto either = [&](int line, const QString& column) {
        const QString held = ssg::Line(lines, line);
        return held.trimmed().isEmpty() ? column : held;
    };
    return {either(237, state.tickerColumn), either(236, state.nameColumn)};
}

bool SameStock(const StockOfRow& a, const StockOfRow& b) {
    auto same = [](const QString& x, const QString& y) {
        return x == y || x.simplified().compare(y.simplified(), Qt::CaseInsensitive) == 0;
    };
    if (!a.ticker.trimmed().isEmpty() || !b.ticker.trimmed().isEmpty()) return same(a.ticker, b.ticker);
    return same(a.name, b.name);
}

ShownRow ShownStock(qint64 id, const QString& ticker, const QString& name) {
    return {ShownRow::Kind::Stock, id, ticker, name, QString(), true};
}

ShownRow ShownPortfolio(PortfolioTable table, qint64 id, const QString& name) {
    return {table == PortfolioTable::Investments ? ShownRow::Kind::InvestPortfolio : ShownRow::Kind::Portfolio, id,
            QString(), name, QString(), true};
}

ShownRow ShownHolding(qint64 id, const QString& stock, const QString& ticker, const QString& name) {
    return {ShownRow::Kind::Holding, id, ticker, name, stock, true};
}

ShownRow UnseenRow(ShownRow::Kind kind, qint64 id) { return {kind, id, QString(), QString(), QString(), false}; }

QString StockNamed(const QString& ticker, const QString& name) {
    const QString t = ticker.trimmed(), n = name.trimmed();
    if (t.isEmpty()) return n.isEmpty() ? QStringLiteral("a stock without ticker or name") : n;
    return n.isEmpty() ? t : t + QStringLiteral(" (") + n + QLatin1Char(')');
}

namespace {
QString named(ShownRow::Kind kind, const QString& ticker, const QString& name) {
    switch (kind) {
    case ShownRow::Kind::Stock: return StockNamed(ticker, name);
    case ShownRow::Kind::Portfolio: return QStringLiteral("the portfolio \"") + name + QLatin1Char('"');
    case ShownRow::Kind::InvestPortfolio: return QStringLiteral("the investment portfolio \"") + name + QLatin1Char('"');
    case ShownRow::Kind::Holding: return QStringLiteral("the holding ") + StockNamed(ticker, name);
    }
    return QString();
}

// A holding's link to its stock as an ID text, "" for none (empty, or not a number).
QString linkText(const QVariant& v) {
    bool ok = false;
    const qint64 id = v.toString().trimmed().toLongLong(&ok);
    return ok ? QString::number(id) : QString();
}
}  // namespace

QString ShownName(const ShownRow& row) { return named(row.kind, row.ticker, row.name); }

QString RowsDoneText(const QVector<ShownRow>& rows, const QString& done) {
    QStringList names;
    for (const ShownRow& r : rows) names << ShownName(r);
    QString text = NameList(names) + (names.size() == 1 ? QStringLiteral(" was ") : QStringLiteral(" were ")) + done +
                   u'.';
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

QString AddedToLibraryText(const QString& ticker, const QString& name, const ShownRow* into) {
    return StockNamed(ticker, name) + QStringLiteral(" was added to the Stock Library") +
           (into && into->seen ? QStringLiteral(" and to ") + ShownName(*into) : QString()) + u'.';
}

bool StillShown(const ShownRow& shown, const RowNow& now) {
    if (!shown.seen) return true;
    if (!now.found) return false;
    switch (shown.kind) {
    case ShownRow::Kind::Stock: return SameStock({now.ticker, now.name}, {shown.ticker, shown.name});
    case ShownRow::Kind::Portfolio:
    case ShownRow::Kind::InvestPortfolio: return now.name == shown.name;
    case ShownRow::Kind::Holding:
        return now.stock == shown.stock && SameStock({now.ticker, now.name}, {shown.ticker, shown.name}) &&
               now.name == shown.name;
    }
    return false;
}

QString RowChange(const ShownRow& shown, const RowNow& now) {
    if (StillShown(shown, now)) return QString();
    const QString was = ShownName(shown);
    if (!now.found) return was + QStringLiteral(" is no longer in the Stock Library");
    const QString is = named(shown.kind, now.ticker, now.name);
    return was + (is == was ? QStringLiteral(" was changed") : QStringLiteral(" is ") + is + QStringLiteral(" now"));
}

bool ReadRowsNow(QSqlDatabase& db, const QVector<ShownRow>& rows, QVector<RowNow>* now, QSqlError* err) {
    // Each kind's rows a few hundred at a time, in one statement each: a deletion of every
    // stock of a large library checks them all without a statement a row.
    constexpr int kChunk = 500;
    QVector<RowNow> out(rows.size());
    // The places of a row shown more than once, each after the one before (-1: no more).
    QVector<qsizetype> nextPlace(rows.size(), -1);
    for (const ShownRow::Kind kind : {ShownRow::Kind::Stock, ShownRow::Kind::Portfolio, ShownRow::Kind::InvestPortfolio,
                                      ShownRow::Kind::Holding}) {
        QHash<qint64, qsizetype> wanted;   // by ID: its first place in `rows`
        QList<qint64> ids;
        for (qsizetype i = rows.size() - 1; i >= 0; --i)
            if (rows[i].seen && rows[i].kind == kind) {
                auto it = wanted.find(rows[i].id);
                if (it == wanted.end()) {
                    wanted.insert(rows[i].id, i);
                    ids << rows[i].id;
                } else {
                    nextPlace[i] = *it;
                    *it = i;
                }
            }
        if (wanted.isEmpty()) continue;
        QString columns, table;
        switch (kind) {
        case ShownRow::Kind::Stock: columns = "CAST(StockTicker AS BLOB), CAST(Name AS BLOB), NULL", table = "Stocks"; break;
        case ShownRow::Kind::Portfolio: columns = "NULL, CAST(PortfolioName AS BLOB), NULL", table = "PortfolioList"; break;
        case ShownRow::Kind::InvestPortfolio: columns = "NULL, CAST(PortfolioName AS BLOB), NULL", table = "InvestList"; break;
        case ShownRow::Kind::Holding: columns = "CAST(StockTicker AS BLOB), CAST(Name AS BLOB), SSGid", table = "Investments"; break;
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        for (qsizetype from = 0; from < ids.size(); from += kChunk) {
            const qsizetype n = std::min<qsizetype>(kChunk, ids.size() - from);
            QStringList marks(n, QStringLiteral("?"));
            if (!q.prepare(QStringLiteral("SELECT ID, %1 FROM %2 WHERE ID IN (%3)").arg(columns, table, marks.join(u',')))) {
                if (err) *err = q.lastError();
                return false;
            }
            for (qsizetype k = from; k < from + n; ++k) q.addBindValue(ids[k]);
            if (!q.exec()) {
                if (err) *err = q.lastError();
                return false;
            }
            while (q.next()) {
                RowNow r{true, StoredText(q.value(1)), StoredText(q.value(2)),
                         kind == ShownRow::Kind::Holding ? linkText(q.value(3)) : QString()};
                for (qsizetype i = wanted.value(q.value(0).toLongLong(), -1); i >= 0; i = nextPlace[i]) out[i] = r;
            }
            if (RowsCutShort(q, err)) return false;
            q.finish();
        }
    }
    *now = std::move(out);
    return true;
}

namespace {
// The places in `rows` of the stocks shown whose stored ticker or name is not, byte for byte,
// the text shown, or that are gone, found by SQLite in one statement; every other row shown
// holds what was shown. Where SQLite has no JSON functions, every stock's place.
// A text as a JSON string.
void appendJsonString(QString& json, const QString& text) {
    json += u'"';
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            json += u'\\';
            json += c;
        } else if (c.unicode() < 0x20) {
            json += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            json += c;
        }
    }
    json += u'"';
}

bool stocksNotAsShown(QSqlDatabase& db, const QVector<ShownRow>& rows, QSet<qsizetype>* places, QSqlError* err) {
    // [[id, ticker, name], ...]
    QString shown;
    shown.reserve(rows.size() * 40);
    shown += u'[';
    QVector<qsizetype> stocks;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].seen && rows[i].kind == ShownRow::Kind::Stock) {
            shown += stocks.isEmpty() ? QStringLiteral("[") : QStringLiteral(",[");
            shown += QString::number(rows[i].id);
            shown += u',';
            appendJsonString(shown, rows[i].ticker);
            shown += u',';
            appendJsonString(shown, rows[i].name);
            shown += u']';
            stocks << i;
        }
    shown += u']';
    if (stocks.isEmpty()) return true;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral(
            "SELECT j.key FROM json_each(?) AS j LEFT JOIN Stocks AS t ON t.ID = j.value ->> 0 WHERE t.ID IS NULL OR "
            "coalesce(CAST(t.StockTicker AS BLOB), X'') <> CAST(j.value ->> 1 AS BLOB) OR "
            "coalesce(CAST(t.Name AS BLOB), X'') <> CAST(j.value ->> 2 AS BLOB)"))) {
        for (qsizetype i : std::as_const(stocks)) places->insert(i);
        return true;
    }
    q.addBindValue(shown);
    if (!q.exec()) {
        if (err) *err = q.lastError();
        return false;
    }
    while (q.next()) places->insert(stocks.value(q.value(0).toLongLong(), -1));
    return !RowsCutShort(q, err);
}
}  // namespace

bool ChangedRows(QSqlDatabase& db, const QVector<ShownRow>& rows, QStringList* changed, QSqlError* err) {
    // A stock whose stored texts are those shown holds what was shown; the others, and every
    // row of another kind, are read and compared as the user knows them (StillShown).
    QSet<qsizetype> differ;
    if (!stocksNotAsShown(db, rows, &differ, err)) return false;
    QVector<ShownRow> read;
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].kind != ShownRow::Kind::Stock || differ.contains(i)) read << rows[i];
    QVector<RowNow> now;
    if (!ReadRowsNow(db, read, &now, err)) return false;
    for (qsizetype i = 0; i < read.size(); ++i)
        if (const QString change = RowChange(read[i], now[i]); !change.isEmpty() && changed) *changed << change;
    return true;
}

QStringList StudyChanges(const RowState& before, const RowState& now) {
    const QStringList was = ssg::Parse(before.study), is = ssg::Parse(now.study);
    QStringList changes;
    // The stock itself first: a study is known by its ticker and company.
    const StockOfRow stockWas = RowStock(before), stockIs = RowStock(now);
    auto named = [](const QString& text) { return text.isEmpty() ? QStringLiteral("none") : text; };
    if (stockIs.ticker != stockWas.ticker)
        changes << QStringLiteral("ticker ") + named(stockIs.ticker) + QStringLiteral(" (was ") + named(stockWas.ticker) +
                       QLatin1Char(')');
    if (stockIs.name != stockWas.name)
        changes << QStringLiteral("company ") + named(stockIs.name) + QStringLiteral(" (was ") + named(stockWas.name) +
                       QLatin1Char(')');
    // The figures the user knows a study by; a change elsewhere is told as such.
    struct Named { int line; const char* name; bool percent; };
    static constexpr Named kNamed[] = {{240, "data date", false},          {94, "latest fiscal year", false},
                                       {126, "estimated EPS growth", true}, {111, "average high P/E", false},
                                       {112, "average low P/E", false},     {148, "average payout", false},
                                       {141, "projected EPS", false},       {151, "forecast high price", false},
                                       {110, "forecast low price", false}};
    // A quote: its price with the figures that move with it, and the 52-week range that came
    // with it. A save takes the newer quote whole, the window's or the row's, and says nothing.
    static const QSet<int> kQuote{91, 92, 96, 97, 133, 197, 354};
    // What every save writes anew and nobody types: the version stamp, and the figures worked
    // out from the study's other lines (the EPS year count, the growth trends, the average
    // P/E, the preferred EPS, the calculated low). A change of what they rest on is told by
    // itself; alone they are only another version's working out.
    static const QSet<int> kRewrittenBySave{ssg::kVersionLine, 95, 131, 132, 140, 143, 145};
    auto shown = [](const QString& line, bool percent) {
        if (line.isEmpty()) return QStringLiteral("none");
        return percent ? Format(Val(line) * 100, QStringLiteral("-#.0")) + QLatin1Char('%') : line;
    };
    // The description and the notes are told of below, the ticker and company above.
    QSet<int> told{ssg::kDescriptionLine, ssg::kNotesLine, 236, 237};
    for (const Named& n : kNamed) {
        told.insert(n.line);
        const QString a = ssg::Line(was, n.line), b = ssg::Line(is, n.line);
        if (a != b)
            changes << QLatin1String(n.name) + QLatin1Char(' ') + shown(b, n.percent) + QStringLiteral(" (was ") +
                           shown(a, n.percent) + QLatin1Char(')');
    }
    for (int n = 1; n <= ssg::kUpperBound; ++n)
        if (!told.contains(n) && !kQuote.contains(n) && !kRewrittenBySave.contains(n) &&
            ssg::Line(was, n) != ssg::Line(is, n)) {
            changes << QStringLiteral("other figures of its study");
            break;
        }
    // The description and notes the row holds (RowEntry), the projection as a window reads it:
    // a save that writes into the lines what the columns held changes nothing.
    auto entry = [](const QStringList& lines, int n, const QString& column) {
        return RowEntry(ssg::Line(lines, n), column);
    };
    if (entry(was, ssg::kDescriptionLine, before.description) != entry(is, ssg::kDescriptionLine, now.description))
        changes << QStringLiteral("description");
    if (entry(was, ssg::kNotesLine, before.notes) != entry(is, ssg::kNotesLine, now.notes))
        changes << QStringLiteral("notes");
    if (ValInt(before.projection) != ValInt(now.projection)) changes << QStringLiteral("projection");
    return changes;
}

bool CountStocks(QSqlDatabase& db, qint32* count, QSqlError* err) {
    QSqlQuery q(db);
    if (!run(q, QStringLiteral("SELECT COUNT(*) from Stocks"), {}, err)) return false;
    if (!q.next()) {
        if (err) *err = q.lastError();
        return false;
    }
    *count = q.value(0).toInt();
    return true;
}

}  // namespace library
