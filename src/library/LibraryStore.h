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

// ---- What the user saw ----

// A row as a list of the library window showed it when the user gave a command on it. A
// write by the row's ID checks, inside its own transaction, that the row still holds what
// was shown: an ID read earlier may name another row now (the library file replaced by
// another library's, a row changed or deleted and its ID given to a new one by another
// program or another copy of this one). Where one does not, the write changes nothing.
struct ShownRow {
    enum class Kind { Stock, Portfolio, InvestPortfolio, Holding };
    Kind kind = Kind::Stock;
    qint64 id = 0;
    QString ticker;   // a stock's or a holding's
    QString name;     // a stock's company, a portfolio's name, a holding's name
    QString stock;    // a holding's stock, the ID it was shown with ("" for none)
    // False for a row named by its ID alone, which no list showed: nothing to check it by.
    bool seen = true;
};
ShownRow ShownStock(qint64 id, const QString& ticker, const QString& name);
ShownRow ShownPortfolio(PortfolioTable table, qint64 id, const QString& name);
ShownRow ShownHolding(qint64 id, const QString& stock, const QString& ticker, const QString& name);
ShownRow UnseenRow(ShownRow::Kind kind, qint64 id);
// A stock as the user knows it from the list: "AAA (Alpha Inc)", its ticker or company alone
// where it has only one, "a stock without ticker or name" where it has neither.
QString StockNamed(const QString& ticker, const QString& name);
// A row as the user knows it: a stock as StockNamed, "the portfolio "Growth"", "the
// investment portfolio "Retirement"", "the holding AAA (Alpha Inc)".
QString ShownName(const ShownRow& row);
// What a command did to rows, for the message that tells it: "AAA (Alpha Inc) was deleted
// from the Stock Library.", "The holding AAA (Alpha Inc) and 3 more were removed from ...";
// `done` is what was done to them ("deleted from the Stock Library").
QString RowsDoneText(const QVector<ShownRow>& rows, const QString& done);
// A stock just stored: "NEWT (Newt Co) was added to the Stock Library." and, when it joined
// a portfolio or an investment portfolio too (`into`), " and to the portfolio "Growth"".
QString AddedToLibraryText(const QString& ticker, const QString& name, const ShownRow* into);
// What a row holds now, as far as a list shows it.
struct RowNow {
    bool found = false;
    QString ticker, name, stock;   // as ShownRow's
};
// The one test of whether a row still holds what a list showed of it: a stock its ticker (its
// company where it has none: SameStock), a portfolio its name, a holding its stock and its name.
bool StillShown(const ShownRow& shown, const RowNow& now);
// For a row that does not hold what was shown, what it is now, for the user: "AAA (Alpha Inc)
// is ZZZ (Zeta Corp) now", "the portfolio "Growth" is no longer in the Stock Library", "the
// holding AAA (Alpha Inc) was changed". Empty when it still does.
QString RowChange(const ShownRow& shown, const RowNow& now);
// The rows as they are now, one for each shown row (an unseen one is read as nothing). False
// with the error when they cannot be read.
bool ReadRowsNow(QSqlDatabase& db, const QVector<ShownRow>& rows, QVector<RowNow>* now, QSqlError* err);
// The rows read inside the caller's transaction, and the RowChange of each that does not hold
// what was shown appended to *changed. False with the error when they cannot be read.
bool ChangedRows(QSqlDatabase& db, const QVector<ShownRow>& rows, QStringList* changed, QSqlError* err);

// The writes below that take shown rows return false with an invalid error and the phrases
// of ChangedRows in *changed when a row does not hold what was shown: nothing is written.

// A new portfolio "Untitled" with no members; its ID in *newId.
bool NewPortfolioRow(QSqlDatabase& db, PortfolioTable table, qint64* newId, QSqlError* err);
// The portfolio's new name; a portfolio that has it already is left as it is.
bool RenamePortfolio(QSqlDatabase& db, const ShownRow& portfolio, const QString& name, QStringList* changed,
                     QSqlError* err);
// The stored name: a null string when there is no such portfolio, and false with the
// error when the library cannot be read.
bool PortfolioName(QSqlDatabase& db, PortfolioTable table, qint64 id, QString* name, QSqlError* err);
// The member list as stored ("" when the portfolio has none or does not exist); false
// with the error when the library cannot be read.
bool ReadPortfolioIDList(QSqlDatabase& db, PortfolioTable table, qint64 id, QString* list, QSqlError* err);

bool AddStockToPortfolio(QSqlDatabase& db, const ShownRow& portfolio, const ShownRow& stock, QStringList* changed,
                         QSqlError* err);
// The stocks out of the portfolio's member list, all in one step.
bool RemoveStocksFromPortfolio(QSqlDatabase& db, const ShownRow& portfolio, const QVector<ShownRow>& stocks,
                               QStringList* changed, QSqlError* err);
bool DeletePortfolio(QSqlDatabase& db, const ShownRow& portfolio, QStringList* changed, QSqlError* err);

// A holding of the stock (ticker, name, price and date from its SSG lines, no shares) added
// to the investment portfolio. False with an invalid error and nothing in *changed when the
// stock is not in the library.
bool AddHolding(QSqlDatabase& db, const ShownRow& invest, const ShownRow& stock, qint64* holdingId,
                QStringList* changed, QSqlError* err);
// The holdings out of the investment portfolio's list and out of the library, in one step.
bool RemoveHoldings(QSqlDatabase& db, const ShownRow& invest, const QVector<ShownRow>& holdings, QStringList* changed,
                    QSqlError* err);
bool DeleteInvestPortfolio(QSqlDatabase& db, const ShownRow& invest, QStringList* changed, QSqlError* err);
// The stored fields of a holding as the user edited them.
bool WriteHolding(QSqlDatabase& db, const ShownRow& holding, const QString& name, const QString& shares,
                  const QString& cost, const QString& price, const QString& priceDate, QStringList* changed,
                  QSqlError* err);

// The stocks' rows, their IDs in every portfolio's member list and the stock link of every
// holding of them, in one transaction. A later stock may be given a deleted one's ID: no
// portfolio or holding may then take it for the one that went. Such a holding keeps its
// figures and opens nothing.
bool DeleteStocks(QSqlDatabase& db, const QVector<ShownRow>& stocks, QStringList* changed, QSqlError* err);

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
// The one way a study becomes a new Stocks row, whatever brought it: ticker (line 237),
// name (236), data date (240), price (91) and the price's date, the study's text and row
// figures as worked out together, and the entries; a column it has nothing for holds the
// empty text. Its ID in *newId. With a target (a portfolio, whose member it becomes, or an
// investment portfolio, as a new holding), the stock's place there is written in the same
// transaction: the stock is stored with its place, or neither is (a target that is not what
// was shown: *changed as ChangedRows gives it).
bool InsertStudy(QSqlDatabase& db, const ssg::StoredStudy& study, const StudyEntries& entries, qint64* newId,
                 QSqlError* err, const std::optional<ShownRow>& into = std::nullopt, QStringList* changed = nullptr);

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
    QString holdingTicker, holdingName;   // the holding's own StockTicker and Name
    // Every field alike: nothing of the row or its holding was written between two readings.
    bool operator==(const RowState&) const = default;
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
