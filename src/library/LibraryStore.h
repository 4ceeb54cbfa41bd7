#pragma once
// The library window's writes to the library database: portfolios, their members, holdings
// and deletions. Every value is bound, never spliced into a statement. Each operation is
// one transaction: it either commits everything or rolls back and leaves the data as it
// was, returning false with the database's error.

#include "analysis/SSGData.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace library {

enum class PortfolioTable { Portfolios, Investments };   // PortfolioList, InvestList

// A new portfolio "Untitled" with no members; its ID in *newId.
bool NewPortfolioRow(QSqlDatabase& db, PortfolioTable table, qint64* newId, QSqlError* err);
bool RenamePortfolio(QSqlDatabase& db, PortfolioTable table, qint64 id, const QString& name, QSqlError* err);
// The stored name: a null string when there is no such portfolio, and false with the
// error when the library cannot be read.
bool PortfolioName(QSqlDatabase& db, PortfolioTable table, qint64 id, QString* name, QSqlError* err);
// The member list as stored ("" when the portfolio has none or does not exist); false
// with the error when the library cannot be read.
bool ReadPortfolioIDList(QSqlDatabase& db, PortfolioTable table, qint64 id, QString* list, QSqlError* err);

bool AddStockToPortfolio(QSqlDatabase& db, qint64 portfolioId, qint64 stockId, QSqlError* err);
// The stocks out of the portfolio's member list, all in one step.
bool RemoveStocksFromPortfolio(QSqlDatabase& db, qint64 portfolioId, const QVector<qint64>& stockIds, QSqlError* err);
bool DeletePortfolio(QSqlDatabase& db, qint64 portfolioId, QSqlError* err);

// A holding of the stock (ticker, name, price and date from its SSG lines, no shares) added
// to the investment portfolio. False with an invalid error when the stock is not in the library.
bool AddHolding(QSqlDatabase& db, qint64 investId, qint64 stockId, qint64* holdingId, QSqlError* err);
// The holdings out of the investment portfolio's list and out of the library, in one step.
bool RemoveHoldings(QSqlDatabase& db, qint64 investId, const QVector<qint64>& holdingIds, QSqlError* err);
bool DeleteInvestPortfolio(QSqlDatabase& db, qint64 investId, QSqlError* err);
// The stored fields of a holding as the user edited them.
bool WriteHolding(QSqlDatabase& db, qint64 holdingId, const QString& name, const QString& shares,
                  const QString& cost, const QString& price, const QString& priceDate, QSqlError* err);

// The stocks' rows, their IDs in every portfolio's member list and the stock link of every
// holding of them, in one transaction. A later stock may be given a deleted one's ID: no
// portfolio or holding may then take it for the one that went. Such a holding keeps its
// figures and opens nothing.
bool DeleteStocks(QSqlDatabase& db, const QVector<qint64>& stockIds, QSqlError* err);

// The same for links that already point at nothing (a library written before, or by
// another program): member lists lose the IDs of stocks and holdings that do not exist,
// holdings lose the link to a stock that does not exist. Returns false with the error
// when the library cannot be read or written; nothing changes then.
bool ClearStaleLinks(QSqlDatabase& db, QSqlError* err);

// What a new stock row keeps beside its study: the entries of the window it was saved from
// (a study brought in without a window has none), the window's quote date included.
struct StudyEntries {
    QString projection, description, notes, website, quoteDate;
};
// Where a new stock goes besides the library: a portfolio's member list, or an investment
// portfolio as a new holding.
struct StudyTarget {
    PortfolioTable table;
    qint64 id;
};
// The one way a study becomes a new Stocks row, whatever brought it: ticker (line 237),
// name (236), data date (240), price (91) and the price's date, the study's text and row
// figures as worked out together, and the entries; a column it has nothing for holds the
// empty text. Its ID in *newId. With a target, the stock's place there is written in the
// same transaction: the stock is stored with its place, or neither is.
bool InsertStudy(QSqlDatabase& db, const ssg::StoredStudy& study, const StudyEntries& entries, qint64* newId,
                 QSqlError* err, const std::optional<StudyTarget>& into = std::nullopt);

// What a re-download writes beside the study: the date of the data (UpdateDate) and the
// row's price (Price, PriceDate), the one its study was worked out at.
struct StudyDates {
    QString updateDate;
    ssg::PriceQuote price;
};
// A study worked out again into its row, inside the caller's transaction: its text and the
// row's HighPrice, LowPrice and Yield from that one working out, and the dates and price
// when given. `stored`: the row's SSG as it was read (CAST(SSG AS BLOB)); every line the
// working out leaves as it was keeps its bytes (StudyBytes). False with the error when it
// cannot be written.
bool UpdateStudy(QSqlDatabase& db, qint64 id, const ssg::StoredStudy& study, QByteArrayView stored, QSqlError* err,
                 const std::optional<StudyDates>& dates = std::nullopt);

// What a window keeps of its library row, to tell at its save what was changed there after
// it read the row (a quote, a re-download, another window's save): the row's price, its
// study and the entries stored beside it, and the price of the holding it came from.
struct RowState {
    QString id;                  // as the window names the row; empty when it was not read
    QString holdingId;
    bool found = false;          // the row is there (its ID reads as `id`)
    ssg::PriceQuote price;       // Price, PriceDate
    ssg::PriceQuote holdingPrice;
    QString study;               // SSG
    QString description, notes, projection;
    QString tickerColumn, nameColumn;   // StockTicker, Name
    // The holding is there and still belongs to the row's stock (its SSGid is `id`).
    bool holdingOfRow = false;
};
// The stock a row holds, as a study is known: its ticker and company, lines 237 and 236 of
// its study, each the row's column where the line has none.
struct StockOfRow {
    QString ticker, name;
};
StockOfRow RowStock(const RowState& state);
// Whether two name one stock: by ticker (letter case and blanks aside) where either has one,
// else by company name likewise.
bool SameStock(const StockOfRow& a, const StockOfRow& b);
// The row `id` and the holding `holdingId` (none when empty) as they are now. False with the
// error when the library cannot be read; a row that is not there is read with found false.
bool ReadRowState(QSqlDatabase& db, const QString& id, const QString& holdingId, RowState* state, QSqlError* err);
// What was changed in a row's study from `before` to `now`, for the user, each as a phrase
// ("data date 2/15/2012 (was 4/19/2024)", "notes"), a changed ticker or company first;
// empty when nothing was. A new quote (the
// price, the figures it moves and the 52-week range: lines 91, 92, 96, 97, 133, 197, 354),
// and the lines every save writes anew (the version stamp, figures worked out from the
// others), are no change of the study.
QStringList StudyChanges(const RowState& before, const RowState& now);

// "SELECT COUNT(*) from Stocks" into *count; false with the error, *count as it was, when
// the library cannot be read (an empty library is no locked one).
bool CountStocks(QSqlDatabase& db, qint32* count, QSqlError* err = nullptr);

}  // namespace library
