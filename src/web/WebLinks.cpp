/*
 * Turns a menu caption and a ticker into a web address. News and research pages are rows of
 * constant tables, and the same rows supply both the menu texts and the lookup, so a caption
 * picked in a menu finds its own page. Chart rows come from the shared chart-period table and are
 * built by service instead. An empty string is the common answer for a caption that has no page,
 * and callers test for it rather than for an error. Nothing here keeps state between calls.
 */
#include "web/WebLinks.h"

#include "online/Hosts.h"
#include "online/Requests.h"

#include <QRegularExpression>
#include <QUrl>

#include <span>

namespace weblinks {
namespace {

// A page: a host of the table and the rest of the address, "{t}" standing for the ticker.
struct Link { const char* caption; const char* host; const char* path; };

// Row order is menu order, and captions must stay unique within one table because the lookup stops
// at the first match. A path without {t} gives the same page for every ticker, and an empty path
// gives the host's address alone.
const Link kNews[] = {
    {"Yahoo! News", "web-yahoo-finance", "/q?s={t}"},
    {"Google Finance Page", "web-google-finance", "/finance?q={t}"},
    {"Google Co. News", "web-google", "/finance?morenews=10&rating=1&q={t}"},
    {"411 Stocks", "web-411stocks", "/quote.asp?symbol={t}"},
    {"Barchart", "web-barchart", "/quote.asp?sym={t}"},
    {"Bloomberg", "web-bloomberg", "/apps/quote?ticker={t}"},
    {"Business Week", "web-businessweek", "/"},
    {"ClearStation", "web-clearstation", "/cgi-bin/details?Symbol={t}"},
    {"CNBC", "web-cnbc", "/"},
    {"CNN Money", "web-cnnmoney", "/quote/quote.html?symb={t}"},
    {"Daily Markets", "web-dailymarkets", "/"},
    {"Economic Calendar", "web-valueline", "/news/calendar.html"},
    {"Forbes", "web-forbes", ""},
    {"Forbes Video", "web-forbes", "/video"},
    {"Investor Guide", "web-investorguide", "/stock.cgi?ticker={t}"},
    {"Investors", "web-investors", ""},
    {"Investors CANSLIM", "web-investors", "/StockResearch/ScreenCenter/default.aspx?screen=1216"},
    {"Investopedia", "web-investopedia", "/"},
    {"MarketWatch News", "web-marketwatch", "/tools/quotes/news.asp?symb={t}"},
    {"Marketwrap Video", "web-investors", "/MediaCenter/?MediaID=734&t=V"},
    {"Market Indices", "web-cnnmoney", "/data/markets/dow/"},
    {"MorningStar", "web-morningstar", "/Quote.html?pgid=hetopquote&ticker={t}"},
    {"MSN MoneyCentral", "web-msnmoney", "/scripts/webquote.dll?ipage=qd&Symbol={t}"},
    {"Motley Fool", "web-fool", "/search/search.htm?query={t}"},
    {"NASDAQ", "web-nasdaq", "/asp/SummaryQuote_new.asp?symbol={t}"},
    {"Quarterly Economics", "web-valueline", "/news/vlvquarterly.html"},
    {"Reuters Stocks", "web-reuters", "/finance/stocks/overview?symbol={t}"},
    {"Schaeffer's Research", "web-schaeffers", ""},
    {"Seeking Alpha", "web-seekingalpha", "/symbol/{t}"},
    {"SmartMoney News", "web-smartmoney", "/eqsnaps/index.cfm?story=snapshot&symbol={t}"},
    {"StockPickr", "web-stockpickr", "/symbol/?&s={t}"},
    {"TheStreet", "web-thestreet", "/quote/{t}.html"},
    {"USAToday Money", "web-usatoday", "/money/default.htm"},
    {"Value Line Dow 30", "web-valueline", "/dow30/index.aspx"},
    {"Wall Street Source", "web-wallstreetsource", ""},
};

// "Motley Fool" is also a news caption with another page. The two do not clash, because NewsURL
// and ResearchURL search different tables.
const Link kResearch[] = {
    {"5yr EPS Estimates", "web-msnmoney", "/investor/invsub/analyst/earnest.asp?Page=EarningsGrowthRates&Symbol={t}"},
    {"Businessweek Snapshot", "web-businessweek-investing", "/research/stocks/snapshot/snapshot.asp?bridgesymbol={t}"},
    {"Company Profile", "web-marketwatch", "/investing/stock/{t}"},
    {"Competitors", "web-smartmoney", "/eqsnaps/index.cfm?story=competition&symbol={t}"},
    {"Earnings Transcripts", "web-seekingalpha", "/symbol/{t}/transcripts"},
    {"Income Statement", "web-yahoo-finance", "/q/is?s={t}&&annual"},
    {"Morningstar Snapshot", "web-morningstar-quicktake", "/stocknet/Snapshot.aspx?Country=USA&stocktab=snapshot&Symbol={t}"},
    {"Motley Fool", "web-fool-quotes", "/summary.aspx?s={t}"},
    {"Motley Fool caps", "web-fool-caps", "/Ticker.aspx?ticker={t}"},
    {"MSN Research Wizard", "web-msnmoney", "/investor/research/wizards/srwfund.asp?Symbol={t}"},
    {"MSN Stock Rating", "web-msnmoney", "/investor/srs/srsmain.asp?symbol={t}"},
    {"New Highs List", "web-barchart", "/high.asp"},
    {"New Lows List", "web-barchart", "/low.asp"},
    {"Percent Advances", "web-barchart", "/padvance.asp"},
    {"Percent Declines", "web-barchart", "/pdecline.asp"},
    {"Press Releases", "web-smartmoney", "/eqsnaps/index.cfm?story=news&symbol={t}&&type=ticker&&SearchBox={t}&&page=pr"},
    {"SEC Filings", "web-sec", "/cgi-bin/browse-idea?company=&match=&filenum=&State=&Country=&SIC=&owner=exclude&Find=Find+Companies&action=getcompany&CIK={t}"},
    {"Stock Ownership", "web-msnmoney", "/investor/invsub/ownership/ownership.asp?Symbol={t}"},
    {"Finviz Screening", "web-finviz", "/screener.ashx"},
    {"MagicFormula Screen", "web-magicformula", ""},
    {"MorningStar Screen", "web-morningstar-screen", "/StockSelector.html"},
    {"Piotroski Screening", "web-piotroski", ""},
    {"Yahoo Screening", "web-yahoo-screener", "/stocks.html"},
    {"Stock Trak", "web-stocktrak", "/quotes/?Submit=Get+Quotes&client=stocktrak&tab=Detail&sym={t}"},
    {"Take Stock Lite", "web-stockcentral", "/Default.aspx?TabId=158&language=en-US&ts_state=2&ticker={t}"},
    {"What's Hot", "web-barchart", "/whotupd.asp"},
    {"Wikinvest", "web-wikinvest", "/wiki/{t}"},
    {"Yahoo EPS Estimates", "web-yahoo-finance", "/q/ae?s={t}"},
    {"Zack's Estimates", "web-zacks", "/research/report.php?t={t}&&type=estimates&x=7&y=6"},
};

// These rows are kept apart from kResearch because the menu gets them in a second step, below a
// divider. ResearchURL searches them after kResearch, so a caption repeated here would lose to the
// earlier table.
const Link kResearchAdded[] = {
    {"Better Investing", "web-betterinvesting", ""},
    {"Velko Software", "web-velko", ""},
    {"Manifest Investing PAR", "web-manifestinvesting", "/dashimport/?symbol_1={t}"},
    {"StockCentral", "web-stockcentral", ""},
    {"StockCentral Links", "web-stockcentral", "/Administration/StockCentralResearch/tabid/155/Default.aspx?ticker={t}"},
};

// The chart periods are the price-chart table's rows, less its leading title and divider
// rows (the one-year chart the window never offers as a row of its own).
std::span<const online::ChartPeriod> chartPeriods() {
    int count = 0;
    const online::ChartPeriod* table = online::ChartPeriodTable(&count);
    // Counts the leading YahooOneYear rows. With two of them first ends at 2 and the span starts
    // at the third row; if every row were of that kind, first would reach count and the span would
    // be empty. A later row of the same kind stays in the span and serves as a divider.
    int first = 0;
    while (first < count && table[first].service == online::ChartService::YahooOneYear) ++first;
    return {table + first, table + count};
}

bool same(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Fills every {t} in the path, which matters for "Press Releases", where the ticker appears twice.
// The ticker is encoded before it goes in, so BRK/B in "/quote/{t}.html" becomes
// "/quote/BRK%2FB.html" and its slash does not start a new path segment.
QString address(const Link& l, const QString& ticker) {
    QString path = QString::fromLatin1(l.path);
    path.replace(QLatin1String("{t}"), Encode(ticker));
    return online::HostURL(QString::fromLatin1(l.host)) + path;
}

// The array is taken by reference so that its length is deduced, and a table can grow without a
// count to update. Case is ignored in the comparison. The menus' empty first row and the divider
// text match no caption and give an empty address.
template <size_t N>
QString find(const Link (&table)[N], const QString& caption, const QString& ticker) {
    for (const Link& l : table)
        if (same(caption, l.caption)) return address(l, ticker);
    return {};
}

template <size_t N>
QStringList captions(const Link (&table)[N]) {
    QStringList out;
    for (const Link& l : table) out << QString::fromLatin1(l.caption);
    return out;
}

}  // namespace

QStringList ChartMenuRows() {
    // The blank row comes first because the window selects row 0 at the start, which leaves the
    // menu showing no page.
    QStringList rows{QString()};
    for (const online::ChartPeriod& p : chartPeriods()) rows << QString::fromLatin1(p.caption);
    rows << kDivider << QStringLiteral("StockCharts") << QStringLiteral("FreeStockCharts");
    return rows;
}

QStringList NewsMenuRows() { return QStringList{QString()} + captions(kNews); }
QStringList ResearchMenuRows() { return QStringList{QString()} + captions(kResearch); }

QStringList ResearchAddedRows() {
    // "StkCntrl Community" and "Company Website" have no table row, so ResearchURL returns empty
    // for them. WebWindow::pmDataMenu_Change recognises both by their exact wording, so a change
    // of text here must be made there too.
    return QStringList{kDivider} + captions(kResearchAdded)
        + QStringList{QStringLiteral("StkCntrl Community"), kDivider, QStringLiteral("Company Website")};
}

QString Encode(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString ChartURL(const QString& caption, const QString& ticker, bool* copy) {
    // Cleared before the search, so each path that returns no chart picture leaves it false, even
    // if the caller passed in true.
    if (copy) *copy = false;
    for (const online::ChartPeriod& p : chartPeriods()) {
        if (!same(caption, p.caption)) continue;
        // Both chart services put the ticker in the middle of the address and the row's own suffix
        // after it, so the suffix has to carry any separator it needs. A divider row leaves the
        // switch and the search goes on to the fixed captions below, where it ends with an empty
        // address.
        switch (p.service) {
        case online::ChartService::BigCharts:
            if (copy) *copy = true;
            return online::HostURL(QStringLiteral("web-bigcharts")) + QStringLiteral("/kaavio.Webhost/charts/big.chart?symb=")
                + Encode(ticker) + QString::fromLatin1(p.suffix);
        case online::ChartService::YahooMovingAverage:
            if (copy) *copy = true;
            return online::HostURL(QStringLiteral("web-yahoo-chart")) + QStringLiteral("/z?s=") + Encode(ticker)
                + QStringLiteral("&t=1y&q=l&l=on&z=m&p=m") + QString::fromLatin1(p.suffix) + QStringLiteral("&a=");
        case online::ChartService::YahooOneYear:
            break;   // a divider
        }
    }
    if (same(caption, "StockCharts")) return online::HostURL(QStringLiteral("web-stockcharts"));
    if (same(caption, "FreeStockCharts")) return online::HostURL(QStringLiteral("web-freestockcharts"));
    return {};
}

QString ChartCopyName(const QString& ticker) {
    // Only letters, digits, dots and hyphens: a ticker never names a folder or a hidden file.
    QString safe = ticker;
    // BRK/B gives "BRK_Bbigchart.gif", while BF.B keeps its dot. An empty ticker passes through
    // unchanged and gives plain "bigchart.gif".
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]")), QStringLiteral("_"));
    if (safe.startsWith('.')) safe[0] = '_';
    return safe + QStringLiteral("bigchart.gif");
}

QString NewsURL(const QString& caption, const QString& ticker) { return find(kNews, caption, ticker); }

QString ResearchURL(const QString& caption, const QString& ticker) {
    // An empty result from the first table is what sends the search on to the second, so both
    // tables act as one list for the caller.
    const QString url = find(kResearch, caption, ticker);
    return url.isEmpty() ? find(kResearchAdded, caption, ticker) : url;
}

// Each value is encoded by itself, so a password such as a&b travels as a%26b and does not end its
// parameter early. The result holds the log-in in readable form, which is why the web window loads
// it through LoadUnrecorded and keeps it out of the history.
QString CommunityURL(const QString& ticker, const QString& user, const QString& password) {
    return online::HostURL(QStringLiteral("web-stockcentral"))
        + QStringLiteral("/community/ToolkitLogin/tabid/192/Default.aspx?ticker=") + Encode(ticker)
        + QStringLiteral("&username=") + Encode(user) + QStringLiteral("&password=") + Encode(password);
}

QString StartPageURL() { return online::HostURL(QStringLiteral("web-velko-blog")); }

QString AddressBarURL(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return text;
    return QStringLiteral("http://") + text;
}

}
