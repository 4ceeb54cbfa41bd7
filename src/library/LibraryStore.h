#pragma once
// The library window's writes to the library database: portfolios, their members, holdings
// and deletions. Every value is bound, never spliced into a statement. Each operation is
// one transaction: it either commits everything or rolls back and leaves the data as it
// was, returning false with the database's error.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace library {

enum class PortfolioTable { Portfolios, Investments };   // PortfolioList, InvestList

// A new portfolio "Untitled" with no members; its ID in *newId.
bool NewPortfolioRow(QSqlDatabase& db, PortfolioTable table, qint64* newId, QSqlError* err);
bool RenamePortfolio(QSqlDatabase& db, PortfolioTable table, qint64 id, const QString& name, QSqlError* err);
// The stored name, or a null string when there is no such portfolio.
QString PortfolioName(QSqlDatabase& db, PortfolioTable table, qint64 id);
// The member list as stored ("" when the portfolio has none or does not exist).
QString PortfolioIDList(QSqlDatabase& db, PortfolioTable table, qint64 id);

bool AddStockToPortfolio(QSqlDatabase& db, qint64 portfolioId, qint64 stockId, QSqlError* err);
bool RemoveStockFromPortfolio(QSqlDatabase& db, qint64 portfolioId, qint64 stockId, QSqlError* err);
bool DeletePortfolio(QSqlDatabase& db, qint64 portfolioId, QSqlError* err);

// A holding of the stock (ticker, name, price and date from its SSG lines, no shares) added
// to the investment portfolio. False with an invalid error when the stock is not in the library.
bool AddHolding(QSqlDatabase& db, qint64 investId, qint64 stockId, qint64* holdingId, QSqlError* err);
bool RemoveHolding(QSqlDatabase& db, qint64 investId, qint64 holdingId, QSqlError* err);
bool DeleteInvestPortfolio(QSqlDatabase& db, qint64 investId, QSqlError* err);
// The stored fields of a holding as the user edited them.
bool WriteHolding(QSqlDatabase& db, qint64 holdingId, const QString& name, const QString& shares,
                  const QString& cost, const QString& price, const QString& priceDate, QSqlError* err);

// The stock's row, and its ID in every portfolio's member list.
bool DeleteStock(QSqlDatabase& db, qint64 stockId, QSqlError* err);

// "SELECT COUNT(*) from Stocks", 0 when it cannot be read.
int CountStocks(QSqlDatabase& db);

}  // namespace library
