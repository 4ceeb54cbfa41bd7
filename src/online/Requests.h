#pragma once
// The addresses of the analysis window's requests: service host (Hosts.h), path, query.
// Every query value is percent-encoded here, once: user text (a password with "&", a
// ticker with "/" or a blank) can neither add query keys nor break the address.

#include <QString>

namespace online {

// The data services. The feed's access key is configuration beside the hosts.
QString BetterInvestingSSGFileRequest(const QString& email, const QString& password, const QString& ticker);
QString StockCentralDataFeedRequest(const QString& user, const QString& password, const QString& ticker);
QString FeedKey();

// Quotes and company events (symbols in their provider form, unencoded).
QString YahooQuoteRequest(const QString& symbol);
QString YahooEarningsDateRequest(const QString& symbol);
QString YahooQuotePageRequest(const QString& ticker);

// Company description pages.
QString GoogleFinanceCompanyRequest(const QString& symbol);
QString MSNGrowthEstimatesRequest(const QString& ticker);

// The free-data pages.
QString MSNFinancialStatementsRequest(const QString& symbol);
QString MSNBalanceSheetRequest(const QString& symbol);
QString MSNFinancialResultsRequest(const QString& symbol);
QString BarchartRatiosRequest(const QString& ticker);
QString MSNEarningsEstimatesRequest(const QString& symbol);
QString MSNQuarterlyIncomeRequest(const QString& symbol);
QString MSNIncomeStatementRequest(const QString& symbol);
// Ten fiscal years of prices ending with `lastYear` (line 94 as it reads).
QString MSNPriceHistoryRequest(const QString& ticker, const QString& lastYear);

// The price-chart periods, by the preference code (the index of the preferences' chart
// pop-up) and by caption.
enum class ChartService { YahooOneYear, BigCharts, YahooMovingAverage };
struct ChartPeriod {
    const char* code;
    const char* caption;
    ChartService service;
    const char* suffix;   // BigCharts query suffix, or the moving average's length
};
const ChartPeriod* ChartPeriodTable(int* count);
// The row of a preference code or caption; null for none.
const ChartPeriod* ChartPeriodByCode(const QString& code);
const ChartPeriod* ChartPeriodByCaption(const QString& caption);
// The chart image address for a chart-form symbol and a preference code (no row: the
// Yahoo one-year chart).
QString PriceChartRequest(const QString& chartSymbol, const QString& chartpref);
// The chart file's name in the temporary folder: the encoded symbol + "pricechart.gif",
// with anything that could reach outside the folder made harmless.
QString PriceChartFileName(const QString& chartSymbol);

}
