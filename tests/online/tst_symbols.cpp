// Provider symbol forms and the request addresses built from them.
#include "OnlineFixture.h"

#include "online/ProviderSymbols.h"
#include "online/Requests.h"

#include <QtTest>

using namespace online;

// Checks how a typed ticker is turned into each provider's symbol form, how provider answers are
// turned back, and how request addresses and chart file names are built from the results. Qt Test
// runs each private slot as a test and feeds a slot from the table in its "_data" partner, once
// per row. The expected values are literal strings, so a change in a rewriting or encoding rule
// shows up as a named row. The address tests put a HostsOnServer on the stack first, and their
// expected addresses start with the host given to it.
class tst_ProviderSymbols : public QObject {
    Q_OBJECT
private slots:
    // Values in a row are streamed in the order of the addColumn calls and must match their types,
    // so a new column needs a value in every row.
    void forms_data() {
        QTest::addColumn<QString>("ticker");
        QTest::addColumn<QString>("yahooRewritten");
        QTest::addColumn<QString>("yahooPlain");
        QTest::addColumn<QString>("google");
        QTest::addColumn<bool>("australian");
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("plain") << "MSFT" << "MSFT" << "MSFT" << "MSFT" << false << "MSFT" << "MSFT";
        QTest::newRow("canada, lower case") << "ca:bce" << "bce.TO" << "bce.TO" << "TSE:bce" << false << "" << "ca%3Abce";
        // An unlisted country code is dropped from the Yahoo form but kept in the Google form.
        QTest::newRow("code in no row") << "XX:ABC" << "ABC" << "ABC" << "XX:ABC" << false << "" << "XX%3AABC";
        // The symbol keeps its own period before the suffix: "XY." plus ".L" gives "XY..L".
        QTest::newRow("symbol ending in a period") << "GB:XY." << "XY..L" << "XY..L" << "LON:XY." << false << ""
                                                   << "GB%3AXY.";
        QTest::newRow("australia") << "AU:ABC" << "ABC.AX" << "ABC.AX" << "asx:ABC" << true << "" << "AU%3AABC";
        QTest::newRow("share class BRKB") << "BRKB" << "BRK-B" << "BRKB" << "BRKB" << false << "BRKB" << "BRKB";
        QTest::newRow("share class BRK.B") << "BRK.B" << "BRK-B" << "BRK.B" << "BRK.B" << false << "BRK.B" << "BRK.B";
        QTest::newRow("RCI.B.TO typed") << "RCI.B.TO" << "RCI-B.TO" << "RCI.B.TO" << "RCI.B.TO" << false << "CA:RCI.B"
                                        << "RCI.B.TO";
        // With the prefix, "RCI.B" keeps its period even when rewriting is on, while the typed
        // "RCI.B.TO" above becomes "RCI-B.TO".
        QTest::newRow("internal form is not rewritten") << "CA:RCI.B" << "RCI.B.TO" << "RCI.B.TO" << "TSE:RCI.B" << false
                                                        << "" << "CA%3ARCI.B";
        QTest::newRow("TSX suffix") << "BCE.TO" << "BCE.TO" << "BCE.TO" << "BCE.TO" << false << "CA:BCE" << "BCE.TO";
        QTest::newRow("venture suffix") << "ABC.V" << "ABC.V" << "ABC.V" << "ABC.V" << false << "CA:ABC" << "ABC.V";
        QTest::newRow("empty") << "" << "" << "" << "" << false << "" << "";
    }
    void forms() {
        QFETCH(QString, ticker);
        QTEST(YahooForm(ticker, true), "yahooRewritten");
        QTEST(YahooForm(ticker, false), "yahooPlain");
        QFETCH(bool, australian);
        // Starts as the opposite of the expected value, so a GoogleForm that leaves the flag
        // untouched fails in both the true and the false rows.
        bool au = !australian;
        QTEST(GoogleForm(ticker, &au), "google");
        QCOMPARE(au, australian);
        QTEST(ChartForm(ticker), "chart");
        QTEST(EncodedForm(ticker), "encoded");
    }

    void wayBack_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("symbols");
        // An unlisted suffix is simply removed, and "XY..L" loses its extra period as well, so
        // "GB:XY." does not survive a round trip.
        QTest::newRow("countries") << "ABC.AX,XYZ.Q,XY..L,BCE.TO" << QStringList{"AU:ABC", "XYZ", "GB:XY", "CA:BCE"};
        QTest::newRow("share classes") << "BRK-B,BRK.B,BRK-A" << QStringList{"BRKB", "BRKB", "BRKA"};
        // The dash stays in "CA:RCI-B", and ".V" comes back without a country although ChartForm
        // maps it to "CA:".
        QTest::newRow("RCI has no way back") << "RCI-B.TO,ABC.V" << QStringList{"CA:RCI-B", "ABC"};
    }
    // The whole answer goes through the share-class way back first, then each symbol alone.
    void wayBack() {
        QFETCH(QString, answer);
        QFETCH(QStringList, symbols);
        QStringList got;
        for (const QString& s : ShareClassRewriteBack(answer).split(QLatin1Char(','))) got << YahooWayBack(s);
        QCOMPARE(got, symbols);
    }

    // User text in a query can neither add keys nor break the address; ":" stays "%3A".
    void queryValuesAreEncoded() {
        HostsOnServer hosts(QStringLiteral("http://h"));
        QCOMPARE(BetterInvestingSSGFileRequest("a+b@x.org", "p&ss=w rd", "FR:ABC"),
                 QStringLiteral("http://h/ssgfile?email=a%2Bb%40x.org&password=p%26ss%3Dw%20rd&ticker=FR%3AABC"));
        // A raw "#" would start the fragment and cut the password and ticker off the query.
        QCOMPARE(StockCentralDataFeedRequest("me", "#1", "BRK.B"),
                 QStringLiteral("http://h/datafeed/download.aspx?&key=FEEDKEY&username=me&password=%231&ticker=BRK.B"));
        QCOMPARE(MSNPriceHistoryRequest("CA:XYZ", "2009"),
                 QStringLiteral("http://h/investments/equity-historical-price/?symbol=CA%3AXYZ&compsyms=&D4=1&DD=1&D5=0"
                                "&DCS=2&MA0=0&MA1=0&CP=1&C5=1&C5D=1&C6=2000&C7=12&C7D=31&C8=2009&C9=3&CF=0&D7=&D6="
                                "&showchartbt=Redraw+chart&PT=4&SZ=0&nocookie=1"));
    }

    void chartRequests_data() {
        QTest::addColumn<QString>("pref");
        QTest::addColumn<QString>("ticker");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("file");
        // Empty, numeric and non-numeric preferences here all lead to the same one-year address.
        for (const char* pref : {"", "0", "1", "5", "18", "25", "x"})
            QTest::addRow("one year '%s'", pref) << pref << "MSFT" << "http://h/c/1y/q/MSFT" << "MSFTpricechart.gif";
        QTest::newRow("1 Year ends with the symbol") << "11" << "MSFT"
                                                     << "http://h/kaavio.Webhost/charts/big.chart?symb=MSFT"
                                                     << "MSFTpricechart.gif";
        QTest::newRow("5 Days") << "3" << "MSFT" << "http://h/kaavio.Webhost/charts/big.chart?symb=MSFT&freq=7&time=3"
                                << "MSFTpricechart.gif";
        QTest::newRow("50 Day MA") << "22" << "MSFT" << "http://h/z?s=MSFT&t=1y&q=l&l=on&z=m&p=m50&a="
                                   << "MSFTpricechart.gif";
        QTest::newRow("TSX") << "" << "BCE.TO" << "http://h/c/1y/q/CA%3ABCE" << "CA%3ABCEpricechart.gif";
        // Periods pass through, but both slash kinds are encoded, so the ticker stays a single
        // path segment and a single file name.
        QTest::newRow("path characters") << "" << "a/../..\\b" << "http://h/c/1y/q/a%2F..%2F..%5Cb"
                                         << "a%2F..%2F..%5Cbpricechart.gif";
    }
    void chartRequests() {
        HostsOnServer hosts(QStringLiteral("http://h"));
        QFETCH(QString, pref);
        QFETCH(QString, ticker);
        // The symbol is converted before use, which is why "BCE.TO" appears as "CA%3ABCE" in both
        // address and file name.
        const QString symbol = ChartForm(ticker);
        QTEST(PriceChartRequest(symbol, pref), "address");
        QTEST(PriceChartFileName(symbol), "file");
        // Holds for every row, whatever its expected file name says.
        QVERIFY(!PriceChartFileName(symbol).contains(QLatin1Char('/')));
    }
};

ARBELO_TEST(tst_ProviderSymbols)
#include "tst_symbols.moc"
