/*
 * Builds the addresses of web requests as text and sends nothing itself. A request function joins
 * a host from HostURL, a fixed path and its arguments, which go through QueryValue before they
 * enter the query. The chart functions share one constant table, kPeriods: the two lookups return
 * pointers into it, and PriceChartRequest uses the row it finds to choose the chart service and
 * the end of the address. PriceChartFileName starts from the same encoding to make a file name
 * from a symbol.
 */
#include "online/Requests.h"

#include "online/Hosts.h"
#include "online/ProviderSymbols.h"

#include <iterator>

namespace online {
namespace {

// The paths appended to the result bring their own leading slash, so a new path has to begin with
// one too.
QString host(const char* name) { return HostURL(QLatin1String(name)); }
QString q(const QString& v) { return QueryValue(v); }

// A row's code is its own index written as text, so a new row in the middle would shift the
// meaning of stored preference codes. The suffix depends on the service: for BigCharts it is a
// ready piece of query that is appended without encoding, for the moving averages a bare number
// that PriceChartRequest puts behind "p=m". The dashed rows are separators and carry the Yahoo
// one-year service, so choosing one still gives a chart.
const ChartPeriod kPeriods[] = {
    {"0", "Charts", ChartService::YahooOneYear, ""},
    {"1", "----------", ChartService::YahooOneYear, ""},
    {"2", "1 Day", ChartService::BigCharts, "&freq=9&time=1"},
    {"3", "5 Days", ChartService::BigCharts, "&freq=7&time=3"},
    {"4", "10 Days", ChartService::BigCharts, "&freq=7&time=18"},
    {"5", "----------", ChartService::YahooOneYear, ""},
    {"6", "1 Month", ChartService::BigCharts, "&time=4"},
    {"7", "2 Months", ChartService::BigCharts, "&freq=1&time=5"},
    {"8", "3 Months", ChartService::BigCharts, "&freq=1&time=6"},
    {"9", "6 Months", ChartService::BigCharts, "&freq=1&time=7"},
    {"10", "YTD", ChartService::BigCharts, "&freq=1&time=19"},
    {"11", "1 Year", ChartService::BigCharts, ""},
    {"12", "2 Years", ChartService::BigCharts, "&freq=1&time=9"},
    {"13", "3 Years", ChartService::BigCharts, "&freq=2&time=10"},
    {"14", "4 Years", ChartService::BigCharts, "&freq=2&time=11"},
    {"15", "5 Years", ChartService::BigCharts, "&freq=2&time=12"},
    {"16", "10 Years", ChartService::BigCharts, "&freq=2&time=13"},
    {"17", "All Data", ChartService::BigCharts, "&freq=2&time=20"},
    {"18", "----------", ChartService::YahooOneYear, ""},
    {"19", "5 Day MA", ChartService::YahooMovingAverage, "5"},
    {"20", "10 Day MA", ChartService::YahooMovingAverage, "10"},
    {"21", "20 Day MA", ChartService::YahooMovingAverage, "20"},
    {"22", "50 Day MA", ChartService::YahooMovingAverage, "50"},
    {"23", "100 Day MA", ChartService::YahooMovingAverage, "100"},
    {"24", "200 Day MA", ChartService::YahooMovingAverage, "200"},
};

}

// Returned as configured, without encoding; StockCentralDataFeedRequest encodes it when it enters
// the query.
QString FeedKey() { return host("stockcentral-key"); }

QString BetterInvestingSSGFileRequest(const QString& email, const QString& password, const QString& ticker) {
    return host("betterinvesting") + QStringLiteral("/ssgfile?email=") + q(email) + QStringLiteral("&password=") +
           q(password) + QStringLiteral("&ticker=") + q(ticker);
}

QString StockCentralDataFeedRequest(const QString& user, const QString& password, const QString& ticker) {
    // The feed expects the empty first pair: the query begins "?&".
    return host("stockcentral") + QStringLiteral("/datafeed/download.aspx?&key=") + q(FeedKey()) +
           QStringLiteral("&username=") + q(user) + QStringLiteral("&password=") + q(password) +
           QStringLiteral("&ticker=") + q(ticker);
}

QString YahooQuoteRequest(const QString& symbol) {
    return host("yahoo-quotes") + QStringLiteral("/d/quotes.csv?f=l1jkd1&s=") + q(symbol);
}

QString YahooEarningsDateRequest(const QString& symbol) {
    return host("yahoo-finance") + QStringLiteral("/q/ce?s=") + q(symbol);
}

QString YahooQuotePageRequest(const QString& ticker) { return host("yahoo-finance") + QStringLiteral("/q?s=") + q(ticker); }

QString GoogleFinanceCompanyRequest(const QString& symbol) {
    return host("google-finance") + QStringLiteral("/finance?q=") + q(symbol);
}

QString MSNGrowthEstimatesRequest(const QString& ticker) {
    return host("msn-money-classic") + QStringLiteral("/investor/invsub/analyst/earnest.asp?Page=EarningsGrowthRates&Symbol=") +
           q(ticker);
}

QString MSNFinancialStatementsRequest(const QString& symbol) {
    return host("msn-money") + QStringLiteral("/investments/financial-statements?symbol=") + q(symbol);
}

QString MSNBalanceSheetRequest(const QString& symbol) {
    return host("msn-money") + QStringLiteral("/investments/stock-balance-sheet?symbol=") + q(symbol);
}

QString MSNFinancialResultsRequest(const QString& symbol) {
    return host("msn-money") + QStringLiteral("/investments/financial-results/?symbol=") + q(symbol);
}

QString BarchartRatiosRequest(const QString& ticker) {
    return host("barchart") + QStringLiteral("/profile.php?view=ratios&sym=") + q(ticker);
}

QString MSNEarningsEstimatesRequest(const QString& symbol) {
    return host("msn-money") + QStringLiteral("/investments/earnings-estimates?symbol=") + q(symbol);
}

// Differs from MSNIncomeStatementRequest only by stmtView=Qtr, which asks the same page for
// quarters.
QString MSNQuarterlyIncomeRequest(const QString& symbol) {
    return host("msn-money") + QStringLiteral("/investments/stock-income-statement/?stmtView=Qtr&symbol=") + q(symbol);
}

QString MSNIncomeStatementRequest(const QString& symbol) {
    return host("msn-money") + QStringLiteral("/investments/stock-income-statement/?symbol=") + q(symbol);
}

// The first year is nine before the last because both ends count: "2012" gives 2003, which makes
// ten years. Text that is no number counts as 0 and would ask for a first year of -9, so the
// caller has to pass a plain year.
QString MSNPriceHistoryRequest(const QString& ticker, const QString& lastYear) {
    const QString firstYear = QString::number(lastYear.trimmed().toInt() - 9);
    return host("msn-money") + QStringLiteral("/investments/equity-historical-price/?symbol=") + q(ticker) +
           QStringLiteral("&compsyms=&D4=1&DD=1&D5=0&DCS=2&MA0=0&MA1=0&CP=1&C5=1&C5D=1&C6=") + q(firstYear) +
           QStringLiteral("&C7=12&C7D=31&C8=") + q(lastYear) +
           QStringLiteral("&C9=3&CF=0&D7=&D6=&showchartbt=Redraw+chart&PT=4&SZ=0&nocookie=1");
}

// The count may be null when the caller doesn't need it. The table is static, so the pointer stays
// valid for the whole run and must not be freed.
const ChartPeriod* ChartPeriodTable(int* count) {
    if (count) *count = int(std::size(kPeriods));
    return kPeriods;
}

// Compares the text exactly: "5" finds a row, "05" or "5 " finds none.
const ChartPeriod* ChartPeriodByCode(const QString& code) {
    for (const ChartPeriod& p : kPeriods)
        if (code == QLatin1String(p.code)) return &p;
    return nullptr;
}

// The first match wins. Captions are unique apart from the dashed separators, which all lead to
// the row with code "1".
const ChartPeriod* ChartPeriodByCaption(const QString& caption) {
    for (const ChartPeriod& p : kPeriods)
        if (caption == QLatin1String(p.caption)) return &p;
    return nullptr;
}

// Takes the symbol unencoded and encodes it once for all three address forms. For example, code
// "6" ends the BigCharts address with "&time=4", and code "22" gives a Yahoo address ending in
// "&p=m50&a=".
QString PriceChartRequest(const QString& chartSymbol, const QString& chartpref) {
    const ChartPeriod* p = ChartPeriodByCode(chartpref);
    // An unknown code falls back to YahooOneYear. This also protects the switch: the two cases
    // that read p->suffix are reached only when a row was found.
    const ChartService service = p ? p->service : ChartService::YahooOneYear;
    const QString sym = q(chartSymbol);
    switch (service) {
    case ChartService::BigCharts:
        return host("bigcharts") + QStringLiteral("/kaavio.Webhost/charts/big.chart?symb=") + sym + QLatin1String(p->suffix);
    case ChartService::YahooMovingAverage:
        return host("yahoo-charts") + QStringLiteral("/z?s=") + sym + QStringLiteral("&t=1y&q=l&l=on&z=m&p=m") +
               QLatin1String(p->suffix) + QStringLiteral("&a=");
    case ChartService::YahooOneYear:
        break;
    }
    return host("yahoo-charts") + QStringLiteral("/c/1y/q/") + sym;
}

// Each remaining odd character is replaced by exactly one "_", so the length of the encoded symbol
// is kept. "BRK/B" becomes "BRK%2FBpricechart.gif"; the percent sign has to stay allowed, or the
// escapes would be lost.
QString PriceChartFileName(const QString& chartSymbol) {
    // Percent-encoding already turns "/" and "\" into escapes; what is left that is not a
    // plain name character becomes "_", so ".." can only ever be part of a name.
    QString name = q(chartSymbol);
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('%') || c == QLatin1Char('-') || c == QLatin1Char('_') ||
              c == QLatin1Char('.')))
            c = QLatin1Char('_');
    return name + QStringLiteral("pricechart.gif");
}

}
