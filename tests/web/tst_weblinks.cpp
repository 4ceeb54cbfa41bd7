// The chart, news and research addresses the web window builds for a ticker, the chart
// copy's file name and the address bar's prefixing.

#include "TestMain.h"
#include "online/Hosts.h"
#include "web/WebLinks.h"

#include <QtTest>

using namespace weblinks;

// Checks the weblinks builders as plain text: captions, tickers and typed addresses go in, and the
// returned strings are compared without opening a window. Qt Test runs a slot once per row of the
// slot with the same name plus _data, and fetches the columns by name, so column names and types
// must match on both sides. Expected addresses are put together from online::HostURL plus a
// literal rest, which ties them to the host table rather than to fixed host names. The class has
// no fields, so the tests don't depend on their order.
class tst_WebLinks : public QObject {
    Q_OBJECT
private slots:
    void pageAddresses_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("ticker");
        // A key for online::HostURL, not a host name; left empty, the row expects no address at
        // all.
        QTest::addColumn<QString>("host");
        // Compared literally after the host, so the ticker must be written here already encoded.
        QTest::addColumn<QString>("rest");
        const QString big = "/kaavio.Webhost/charts/big.chart?symb=";
        QTest::newRow("5 days") << "chart" << "5 Days" << "IBM" << "web-bigcharts" << big + "IBM&freq=7&time=3";
        QTest::newRow("1 year has no suffix") << "chart" << "1 Year" << "IBM" << "web-bigcharts" << big + "IBM";
        QTest::newRow("letter case ignored") << "chart" << "all data" << "IBM" << "web-bigcharts" << big + "IBM&freq=2&time=20";
        QTest::newRow("country form encoded") << "chart" << "1 Day" << "CA:RY" << "web-bigcharts" << big + "CA%3ARY&freq=9&time=1";
        QTest::newRow("empty ticker") << "chart" << "10 Days" << "" << "web-bigcharts" << big + "&freq=7&time=18";
        QTest::newRow("moving average") << "chart" << "200 Day MA" << "IBM" << "web-yahoo-chart" << "/z?s=IBM&t=1y&q=l&l=on&z=m&p=m200&a=";
        QTest::newRow("charting home page") << "chart" << "StockCharts" << "" << "web-stockcharts" << "";
        QTest::newRow("chart divider") << "chart" << "----------" << "IBM" << "" << "";
        QTest::newRow("chart empty row") << "chart" << "" << "IBM" << "" << "";
        QTest::newRow("ticker appended") << "news" << "Bloomberg" << "IBM" << "web-bloomberg" << "/apps/quote?ticker=IBM";
        // Left raw, the slash would split the ticker into two path segments.
        QTest::newRow("ticker inside path, slash encoded") << "news" << "TheStreet" << "BRK/B" << "web-thestreet" << "/quote/BRK%2FB.html";
        QTest::newRow("ampersand cannot add a field") << "news" << "Seeking Alpha" << "A&B" << "web-seekingalpha" << "/symbol/A%26B";
        QTest::newRow("empty first query field kept") << "news" << "StockPickr" << "IBM" << "web-stockpickr" << "/symbol/?&s=IBM";
        QTest::newRow("caption in capitals") << "news" << "MORNINGSTAR" << "IBM" << "web-morningstar" << "/Quote.html?pgid=hetopquote&ticker=IBM";
        QTest::newRow("fixed root page") << "news" << "CNBC" << "IBM" << "web-cnbc" << "/";
        QTest::newRow("fixed page without path") << "news" << "Forbes" << "" << "web-forbes" << "";
        QTest::newRow("news empty row") << "news" << "" << "IBM" << "" << "";
        QTest::newRow("ticker between path parts") << "research" << "Earnings Transcripts" << "BRK.B" << "web-seekingalpha" << "/symbol/BRK.B/transcripts";
        // Both places must get the encoded ticker, and the doubled ampersands are part of the
        // expected text.
        QTest::newRow("ticker twice, blank encoded") << "research" << "Press Releases" << "A B" << "web-smartmoney"
            << "/eqsnaps/index.cfm?story=news&symbol=A%20B&&type=ticker&&SearchBox=A%20B&&page=pr";
        QTest::newRow("row added on open") << "research" << "Manifest Investing PAR" << "IBM" << "web-manifestinvesting" << "/dashimport/?symbol_1=IBM";
        QTest::newRow("research empty row") << "research" << "" << "IBM" << "" << "";
    }
    void pageAddresses() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, ticker);
        QFETCH(QString, host);
        QFETCH(QString, rest);
        // Anything but "chart" or "news" falls through to ResearchURL, so a misspelt menu in a row
        // would test the wrong builder.
        const QString url = menu == "chart" ? ChartURL(caption, ticker)
                          : menu == "news"  ? NewsURL(caption, ticker)
                                            : ResearchURL(caption, ticker);
        QCOMPARE(url, host.isEmpty() ? QString() : online::HostURL(host) + rest);
    }

    // Every row that loads a page names a host the table holds.
    void everyRowHasItsHost() {
        QVERIFY(online::HostURL("web-thestreet").endsWith(":80"));
        // Neither row is built from caption and ticker alone: one needs the user's login, the
        // other the company's stored web site.
        const QStringList special{"StkCntrl Community", "Company Website"};
        auto check = [&](const QStringList& rows, auto build) {
            for (const QString& caption : rows) {
                if (caption.isEmpty() || caption == kDivider || special.contains(caption)) continue;
                QVERIFY2(build(caption).startsWith("http://"), qPrintable(caption));
            }
        };
        check(ChartMenuRows(), [](const QString& c) { return ChartURL(c, "IBM"); });
        check(NewsMenuRows(), [](const QString& c) { return NewsURL(c, "IBM"); });
        // The added rows are kept in a list of their own, so they are joined on here and not
        // counted in the 30 below.
        check(ResearchMenuRows() + ResearchAddedRows(), [](const QString& c) { return ResearchURL(c, "IBM"); });
        // The loop above passes on an empty list, so the sizes are pinned too; they include the
        // rows it skips.
        QCOMPARE(ChartMenuRows().size(), 27);
        QCOMPARE(NewsMenuRows().size(), 36);
        QCOMPARE(ResearchMenuRows().size(), 30);
    }

    void chartCopy_data() {
        QTest::addColumn<QString>("ticker");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("copied");
        QTest::newRow("plain") << "IBM" << "IBMbigchart.gif" << true;
        QTest::newRow("country form") << "CA:RY" << "CA_RYbigchart.gif" << true;
        // The leading dot and the slash each become an underscore while the second dot stays:
        // "../x" gives "_._x", a plain name that cannot climb out of a folder.
        QTest::newRow("path characters") << "../x" << "_._xbigchart.gif" << true;
        QTest::newRow("empty") << "" << "bigchart.gif" << true;
    }
    void chartCopy() {
        QFETCH(QString, ticker);
        QFETCH(QString, name);
        QFETCH(bool, copied);
        QCOMPARE(ChartCopyName(ticker), name);
        bool copy = false;
        ChartURL("5 Day MA", ticker, &copy);
        QCOMPARE(copy, copied);
        // The flag still holds true from the call before, so this passes only if ChartURL also
        // writes false.
        ChartURL("FreeStockCharts", ticker, &copy);
        QVERIFY(!copy);
    }

    void communityLoginIsEncoded() {
        // Unencoded, the & would end the password field early and the # would cut off the rest as
        // a fragment; + becomes %2B because servers commonly read a bare + as a blank.
        QCOMPARE(CommunityURL("IBM", "me+you@x.com", "p&ss word#1"),
                 online::HostURL("web-stockcentral")
                     + "/community/ToolkitLogin/tabid/192/Default.aspx?ticker=IBM&username=me%2Byou%40x.com"
                       "&password=p%26ss%20word%231");
    }

    void addressBar_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("no scheme") << "www.example.com/a" << "http://www.example.com/a";
        QTest::newRow("http in capitals") << "HTTP://EXAMPLE.COM" << "HTTP://EXAMPLE.COM";
        QTest::newRow("https") << "https://example.com" << "https://example.com";
        // Only web schemes count as a scheme here, so ftp is treated like any other text.
        QTest::newRow("other scheme gets the prefix") << "ftp://example.com" << "http://ftp://example.com";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one blank") << " " << "";
    }
    void addressBar() {
        QFETCH(QString, typed);
        QFETCH(QString, loaded);
        QCOMPARE(AddressBarURL(typed), loaded);
    }
};

ARBELO_TEST(tst_WebLinks)
#include "tst_weblinks.moc"
