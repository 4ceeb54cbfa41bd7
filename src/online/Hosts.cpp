/*
 * Answers look-ups of service names from one table that is built on the first call and then kept.
 * The built-in rows go in first and the lines of the ARBELO_HOSTS file after them, so the file
 * wins where both have a name. HostURL and HostNames both reach the data through table(), and the
 * state they share is the optional held by cache(). ReloadHosts only empties that optional; the
 * work of building again falls to the next look-up.
 */
#include "online/Hosts.h"

#include "framework/Files.h"

#include <QRegularExpression>
#include <QHash>
#include <optional>

namespace online {
namespace {

// Both fields are read as Latin-1 when the table is built, so a row must keep to that character
// set.
struct HostEntry { const char* name; const char* url; };

// The built-in hosts. Names are what the code asks for; ARBELO_HOSTS uses the same names.
const HostEntry kHosts[] = {
    // Data services, quotes, free-data pages and price charts:
    //   betterinvesting    the SSG file service (/ssgfile)
    //   stockcentral       the SSG data feed (/datafeed/download.aspx)
    //   stockcentral-key   the data feed's access key (a value, not an address)
    //   yahoo-quotes       quotes CSV (/d/quotes.csv)
    //   yahoo-finance      company events (/q/ce) and quote pages (/q)
    //   yahoo-charts       chart images (/c/1y/..., /z)
    //   bigcharts          chart images (/kaavio.Webhost/charts/big.chart)
    //   google-finance     company pages (/finance)
    //   msn-money          investment pages (/investments/...)
    //   msn-money-classic  the older investor pages (/investor/invsub/...)
    //   barchart           ratio pages (/profile.php)
    {"betterinvesting", "http://www.betterinvesting.org"},
    {"stockcentral", "http://www.stockcentral.com"},
    {"stockcentral-key", "FEEDKEY"},
    {"yahoo-quotes", "http://download.finance.yahoo.com"},
    {"yahoo-finance", "http://finance.yahoo.com"},
    {"yahoo-charts", "http://chart.finance.yahoo.com"},
    {"bigcharts", "http://bigcharts.marketwatch.com"},
    {"google-finance", "http://www.google.com"},
    {"msn-money", "http://www.msn.com/en-us/money"},
    {"msn-money-classic", "http://moneycentral.msn.com"},
    {"barchart", "http://www.barchart.com"},


    // The update server and the maker's web site.
    {"update", "http://www.velkosoftware.com"},
    {"maker-website", "https://www.velkosoftware.com"},


    // Web window pages, research pages and news feeds.
    {"web-bigcharts", "http://bigcharts.marketwatch.com"},
    {"web-yahoo-chart", "http://chart.finance.yahoo.com"},
    {"web-stockcharts", "http://stockcharts.com"},
    {"web-freestockcharts", "http://www.freestockcharts.com"},
    {"web-yahoo-finance", "http://finance.yahoo.com"},
    {"web-yahoo-screener", "http://screener.finance.yahoo.com"},
    {"web-google-finance", "http://finance.google.com"},
    {"web-google", "http://www.google.com"},
    {"web-411stocks", "http://www.411stocks.com"},
    {"web-barchart", "http://www.barchart.com"},
    {"web-bloomberg", "http://www.bloomberg.com"},
    {"web-businessweek", "http://www.businessweek.com"},
    {"web-businessweek-investing", "http://investing.businessweek.com"},
    {"web-clearstation", "http://clearstation.etrade.com"},
    {"web-cnbc", "http://www.cnbc.com"},
    {"web-cnnmoney", "http://money.cnn.com"},
    {"web-dailymarkets", "http://www.dailymarkets.com"},
    {"web-valueline", "http://www.valueline.com"},
    {"web-forbes", "http://www.forbes.com"},
    {"web-investorguide", "http://www.investorguide.com"},
    {"web-investors", "http://www.investors.com"},
    {"web-investopedia", "http://www.investopedia.com"},
    {"web-marketwatch", "http://www.marketwatch.com"},
    {"web-morningstar", "http://quote.morningstar.com"},
    {"web-morningstar-quicktake", "http://quicktake.morningstar.com"},
    {"web-morningstar-screen", "http://screen.morningstar.com"},
    {"web-msnmoney", "http://moneycentral.msn.com"},
    {"web-fool", "http://www.fool.com"},
    {"web-fool-quotes", "http://quotes.fool.com"},
    {"web-fool-caps", "http://caps.fool.com"},
    {"web-nasdaq", "http://www.nasdaq.com"},
    {"web-reuters", "http://www.reuters.com"},
    {"web-schaeffers", "http://www.schaeffersresearch.com"},
    {"web-seekingalpha", "http://seekingalpha.com"},
    {"web-smartmoney", "http://www.smartmoney.com"},
    {"web-stockpickr", "http://www.stockpickr.com"},
    {"web-thestreet", "http://www.thestreet.com:80"},
    {"web-usatoday", "http://www.usatoday.com"},
    {"web-wallstreetsource", "http://www.wallstreetsource.com"},
    {"web-sec", "http://www.sec.gov"},
    {"web-finviz", "http://finviz.com"},
    {"web-magicformula", "http://www.magicformulainvesting.com"},
    {"web-piotroski", "http://www.aaii.com/stock-screens"},
    {"web-stocktrak", "http://www.stocktrak.com"},
    {"web-stockcentral", "http://www.stockcentral.com"},
    {"web-wikinvest", "http://www.wikinvest.com"},
    {"web-zacks", "http://www.zacks.com"},
    {"web-zacks-feeds", "http://www.zacks.com"},
    {"web-betterinvesting", "http://www.betterinvesting.org"},
    {"web-manifestinvesting", "http://www.manifestinvesting.com"},
    {"web-velko", "http://www.velkosoftware.com"},
    {"web-velko-blog", "http://www.velkosoftware.com/blog"},


};

// The hash answers look-ups but has no order of its own, so the list keeps the order for
// HostNames. A name must enter both together. A built-in name written twice would be listed twice,
// while its later address would win.
struct Table {
    QStringList names;
    QHash<QString, QString> urls;
};

// An empty optional means not built yet. As a local static it is constructed on first use, so a
// look-up made while other statics are still being set up finds it ready.
std::optional<Table>& cache() { static std::optional<Table> t; return t; }

QString trimmedUrl(QString url) {
    url = url.trimmed();
    while (url.endsWith('/')) url.chop(1);
    return url;
}

// The reference holds only until ReloadHosts empties the cache, so copy out what is needed, as
// HostURL and HostNames do, and do not store it.
const Table& table() {
    auto& t = cache();
    if (t) return *t;
    Table built;
    for (const auto& e : kHosts) {
        const QString name = QString::fromLatin1(e.name);
        // This test covers built-in rows only; a line of the override file with such a name is
        // taken like any other.
        if (name.startsWith("placeholder-")) continue;
        built.names << name;
        built.urls.insert(name, trimmedUrl(QString::fromLatin1(e.url)));
    }
    // Unset and empty count the same. A file that cannot be read is passed over without a message,
    // and the built-in addresses stand.
    const QString overrides = qEnvironmentVariable("ARBELO_HOSTS");
    if (!overrides.isEmpty()) {
        QString text;
        if (ReadTextFile(overrides, text)) {
            // A line ended by CR+LF yields an empty piece between the two characters, which the
            // test for empty lines drops.
            for (const QString& read : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
                const QString line = read.trimmed();
                if (line.isEmpty() || line.startsWith('#')) continue;
                const qsizetype sp = line.indexOf(QRegularExpression("\\s"));
                if (sp <= 0) continue;
                const QString name = line.left(sp);
                // This must come before the insert, after which the hash would hold every name and
                // a new one would never be listed. An overridden name keeps its place, a new one
                // goes to the end, and of repeated lines the last wins.
                if (!built.urls.contains(name)) built.names << name;
                built.urls.insert(name, trimmedUrl(line.mid(sp + 1)));
            }
        }
    }
    t = std::move(built);
    return *t;
}

}

// Names are matched with their case, so "Update" does not find "update".
QString HostURL(const QString& name) { return table().urls.value(name); }

QStringList HostNames() { return table().names; }

void ReloadHosts() { cache().reset(); }

}
