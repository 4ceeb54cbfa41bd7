// Free data for a new library stock against the loopback server: the requests a fetch
// sends, the row its pages build, where the row goes, and what happens when the pages do
// not come, the network is down, or a second fetch is asked for while the first is open.
#include "../online/OnlineFixture.h"
#include "LibraryFailure.h"
#include "FreePages.h"
#include "LibraryFixture.h"

#include "analysis/SSGData.h"
#include "framework/Dialogs.h"
#include "framework/HTTPSocket.h"
#include "framework/Timer.h"
#include "Waiting.h"

#include <QtTest>

using namespace libtest;
using Answer = TestHttpServer::Answer;

namespace {

struct Dialogs {
    QStringList messages, questions;
    DialogAnswer answer = DialogAnswer::Yes;
    Dialogs() {
        SetDialogHook([this](const DialogRequest& r) {
            (r.kind == QLatin1String("question") ? questions : messages) << r.text;
            DialogReply reply;
            reply.answer = answer;
            return reply;
        });
    }
    ~Dialogs() { SetDialogHook({}); }
};

QStringList ssgLines(const QString& text) {
    QStringList l = text.split(QStringLiteral("\r\n"));
    l.prepend(QString());   // line n at index n
    return l;
}

}  // namespace

class tst_FreeData : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<HostsOnServer> m_hosts;

    QStringList targets() const {
        QStringList t;
        for (const auto& r : m_server->requests()) t << QString::fromUtf8(r.target);
        return t;
    }
    static LibraryWindow* open(LibraryFixture& f, int saveAfterMs = 1500) {
        LibraryWindow* w = f.start();
        app()->DataService = QStringLiteral("Free");
        w->TimerSaveFreeData()->SetPeriod(saveAfterMs);
        return w;
    }
    static void fetch(LibraryWindow* w, const QString& ticker) {
        w->efTickerSymbol()->SetText(ticker);
        w->FetchSSGButton()->Action();
    }
    static bool wheel(LibraryWindow* w) { return w->ProgressWheel1()->isVisibleTo(w); }

private slots:
    void init() {
        m_server = std::make_unique<TestHttpServer>();
        m_hosts = std::make_unique<HostsOnServer>(m_server->url());
        m_server->handler = [](const TestHttpServer::Request& r) {
            Answer a;
            const QString name = freePageFor(r.target);
            if (name.isEmpty()) {
                a.status = 404;
                a.body = "<html>Not found</html>";
            } else {
                a.body = freePage(name);
            }
            return a;
        };
    }
    void cleanup() {
        SetDialogHook({});
        m_hosts.reset();
        m_server.reset();
    }

    // The requests of a fetch, chained ones included, for tickers of several markets and
    // one that would break an address if sent as typed.
    void requests_data() {
        QTest::addColumn<QString>("ticker");
        QTest::addColumn<QStringList>("expected");
        const QString base = "/investor/invsub/results/";
        auto set = [&](const QString& quote, const QString& plain, const QString& exchange) {
            QStringList l;
            if (!quote.isEmpty()) l << "/d/quotes.csv?f=l1jkd1&s=" + quote;
            l << base + "statemnt.aspx?Symbol=" + plain + "&lstStatement=10YearSummary&stmtView=Ann"
              << base + "statemnt.aspx?lstStatement=CashFlow&stmtView=Ann&Symbol=" + plain
              << base + "compare.asp?Page=TenYearSummary&Symbol=" + exchange
              << base + "hilite.asp?Symbol=" + exchange << base + "statemnt.aspx?stmtView=Qtr&Symbol=" + exchange
              << base + "statemnt.aspx?lstStatement=Income&stmtView=Ann&Symbol=" + plain
              << "/investor/charts/chartdl.aspx?PT=10&compsyms=&D4=1&DD=1&D5=0&DCS=2&MA0=0&MA1=0&CF=0&D7=&D6="
                 "&showtablbt=View+price+history+with+dividends%2Fsplits&nocookie=1&SZ=0&symbol=" +
                     plain;
            return l;
        };
        QTest::newRow("US") << "MSFT" << set("MSFT", "MSFT", "MSFT");
        QTest::newRow("Canada") << "CA:RY" << set("", "CA%3ARY", "TSE%3ARY");
        QTest::newRow("Britain") << "GB:BP." << set("", "GB%3ABP.", "LON%3ABP.");
        QTest::newRow("Germany") << "DE:SAP" << set("", "DE%3ASAP", "DE%3ASAP");
        QTest::newRow("query characters") << "A&B=C" << set("A%26B%3DC", "A%26B%3DC", "A%26B%3DC");
    }
    void requests() {
        QFETCH(QString, ticker);
        QFETCH(QStringList, expected);
        LibraryFixture f;
        LibraryWindow* w = open(f);
        Dialogs d;
        fetch(w, ticker);
        QVERIFY(w->PendingFreeData());
        QTRY_COMPARE(targets().size(), expected.size());
        QStringList got = targets(), want = expected;
        got.sort();
        want.sort();
        QCOMPARE(got, want);
    }

    // Every page in before the save: one new row holding what each page gave.
    void buildsRow() {
        LibraryFixture f;
        f.addStock({1, "ABT", "Abbott Laboratories", "", "", {}});
        LibraryWindow* w = open(f);
        Dialogs d;
        fetch(w, "MSFT");
        QVERIFY(wheel(w));
        QTRY_COMPARE(targets().size(), 8);
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
        QVERIFY(d.messages.isEmpty());
        QVERIFY(!wheel(w));
        QVERIFY(!w->PendingFreeData());
        QCOMPARE(w->efTickerSymbol()->Text(), QString());
        QCOMPARE(app()->NumberofStocks, 2);
        QVERIFY(LibraryFixture::column(f.stocks(), 0).contains("MSFT"));

        QCOMPARE(f.value("SELECT StockTicker || '|' || Name || '|' || Price || '|' || UpdateDate || '|' || PriceDate "
                         "FROM Stocks WHERE ID <> 1"),
                 QString("MSFT||45.10|03/04/2011|03/04/2011"));
        const QString ssg = f.value("SELECT SSG FROM Stocks WHERE ID <> 1");
        QCOMPARE(ssg.count("\r\n"), 537);
        const QStringList l = ssgLines(ssg);
        const QMap<int, QString> expected{
            {237, "MSFT"}, {239, "Other"},                                      // the fetch itself
            {91, "45.10"}, {96, "50.25"}, {97, "30.00"},                         // quote
            {30, "1234.5"}, {60, "100.0"}, {98, "12300"}, {184, "12.30"},        // ten-year summary
            {194, "5.00"}, {192, "-.30"}, {90, ".500"}, {94, "2010"}, {232, "12"},   // cash flow and income
            {10, "1234.500"}, {19, "15.500"},                                    // price history (after the income page)
            {70, "0.85"}, {69, "-2.10"},                                         // ten-year compare
            {202, "930.00"}, {412, "910.0"}, {210, "0.40"}, {423, "0.34"},       // highlights
            {322, "1300.5"}, {221, ".11"}, {255, "09/30/2011"},                  // quarterly statement
        };
        for (auto it = expected.begin(); it != expected.end(); ++it) QCOMPARE(l.value(it.key()), it.value());
        QCOMPARE(l.value(236), QString());
        // The columns the pages give nothing for hold the empty text, not NULL.
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE ID <> 1 AND (Projection IS NULL OR Description IS NULL "
                         "OR Notes IS NULL OR HighPrice IS NULL OR LowPrice IS NULL OR Yield IS NULL OR website IS NULL)"),
                 QString("0"));
    }

    // A page that fails on the way (cut short, or on an error status) gives nothing, and
    // the pages chained on to it are still asked for and read.
    void failedPageKeepsTheChain_data() {
        QTest::addColumn<bool>("cut");
        QTest::newRow("cut short") << true;
        QTest::newRow("error status") << false;
    }
    void failedPageKeepsTheChain() {
        QFETCH(bool, cut);
        auto pages = m_server->handler;
        m_server->handler = [pages, cut](const TestHttpServer::Request& r) {
            Answer a = pages(r);
            if (QString::fromUtf8(r.target).contains("lstStatement=CashFlow")) {
                if (cut) a = TestHttpServer::cutShort(a.body);
                else a.status = 500;
            }
            return a;
        };
        LibraryFixture f;
        LibraryWindow* w = open(f);
        Dialogs d;
        fetch(w, "MSFT");
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        const QStringList l = ssgLines(f.value("SELECT SSG FROM Stocks"));
        QCOMPARE(l.value(194), QString("NA"));                              // no cash flow: not known
        QCOMPARE(l.value(90), QString(".500"));                            // the income page did
        QCOMPARE(l.value(94), QString("2010"));
        QCOMPARE(l.value(10), QString("1234.500"));                        // and the price history
        // The user hears of that page alone, once the stock is stored.
        QCOMPARE(d.messages.size(), 1);
        QCOMPARE(d.messages[0].section('\n', 0, 0), QString("Some free data could not be read for MSFT: cash flow."));
        QVERIFY2(d.messages[0].section('\n', 2, 2).startsWith("Left empty: ") &&
                     d.messages[0].section('\n', 2, 2).contains("the cash flow per share"),
                 qPrintable(d.messages[0]));
    }

    // A quote without a price (a price of 0, what the service sends for a ticker it does not
    // know) or with a negative price or 52-week figure is no quote of the stock: the row is
    // stored with what the other pages gave, none of the quote (price, range, date) in it,
    // and the user hears why.
    void refusedQuoteIsNotStored_data() {
        QTest::addColumn<QByteArray>("quote");
        QTest::addColumn<QString>("told");
        QTest::newRow("negative price") << QByteArray("-45.10,30.00,50.25,\"3/4/2011\"\r\n")
                                        << "its current price, \"-45.10\", is negative.";
        QTest::newRow("negative 52-week low") << QByteArray("45.10,-30.00,50.25,\"3/4/2011\"\r\n")
                                              << "its 52-week low, \"-30.00\", is negative.";
        QTest::newRow("price of 0") << QByteArray("0,30.00,50.25,\"3/4/2011\"\r\n")
                                    << "it has no price (the quote service sent a price of \"0\").";
        QTest::newRow("price of 0.00") << QByteArray("0.00,30.00,50.25,\"3/4/2011\"\r\n")
                                       << "it has no price (the quote service sent a price of \"0.00\").";
    }
    void refusedQuoteIsNotStored() {
        QFETCH(QByteArray, quote);
        QFETCH(QString, told);
        auto pages = m_server->handler;
        m_server->handler = [pages, quote](const TestHttpServer::Request& r) {
            Answer a = pages(r);
            if (r.path == "/d/quotes.csv") a.body = quote;
            return a;
        };
        LibraryFixture f;
        LibraryWindow* w = open(f);
        Dialogs d;
        fetch(w, "MSFT");
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        QCOMPARE(d.messages, QStringList{"The quote received for MSFT was not taken: " + told +
                                         " The stock is stored without a price, its date and its 52-week range."});
        const QStringList l = ssgLines(f.value("SELECT SSG FROM Stocks"));
        for (int n : {91, 96, 97, 240}) QCOMPARE(QString("%1: %2").arg(n).arg(l.value(n)), QString("%1: ").arg(n));
        QCOMPARE(f.value("SELECT Price FROM Stocks"), QString());
        QCOMPARE(l.value(30), QString("1234.5"));   // the other pages' figures
    }

    // A stock stored with pages that gave nothing (failed, or on an error status), or with a
    // quote not taken or taken without its range, is told once, after it is stored: which
    // pages could not be read, what the stock was stored with and what was left empty. A
    // range that did not come is stored as nothing, never as 0, and costs the price nothing.
    void toldWhatWasStored_data() {
        QTest::addColumn<QStringList>("failing");   // the requests that fail, by a part of their address
        QTest::addColumn<QByteArray>("quote");      // the quote's answer, or the fixture's
        QTest::addColumn<QStringList>("told");      // the message's lines
        QTest::addColumn<QString>("quoteLines");    // lines 91, 96, 97 and 240 as stored
        const QString allButQuote = "the annual sales, net profit, EPS and tax rates; the debt and the shares; the "
                                    "dividends and the fiscal year; the cash flow per share; the yearly high and low "
                                    "prices; the book values; the quarterly sales and EPS; the quarterly pretax profit "
                                    "and dividends and the quarter's end";
        const QStringList companyPages{"10YearSummary", "CashFlow", "lstStatement=Income", "chartdl", "compare.asp",
                                       "hilite.asp", "stmtView=Qtr"};
        QTest::newRow("quote page fails")
            << QStringList{"quotes.csv"} << QByteArray()
            << QStringList{"Some free data could not be read for MSFT: quote.", "Stored: " + allButQuote + ".",
                           "Left empty: the current price and its date; the 52-week range."}
            << "|||";
        QTest::newRow("company pages fail")
            << companyPages << QByteArray()
            << QStringList{"Some free data could not be read for MSFT: ten-year summary, cash flow, annual income, price "
                           "history, ten-year compare, highlights and quarterly statement.",
                           "Stored: the current price and its date; the 52-week range.", "Left empty: " + allButQuote + "."}
            << "45.10|50.25|30.00|03/04/2011";
        QTest::newRow("quote without its range")
            << QStringList() << QByteArray("45.10,n/a,n/a,\"3/4/2011\"\r\n")
            << QStringList{"The quote received for MSFT came without its 52-week range (the quote service sent \"n/a\" "
                           "and \"n/a\"). The stock is stored with its price and date, without a 52-week range."}
            << "45.10|||03/04/2011";
        QTest::newRow("a word for the price and a page failing")
            << QStringList{"compare.asp"} << QByteArray("abc,30.00,50.25,\"3/4/2011\"\r\n")
            << QStringList{"The quote received for MSFT was not taken: its current price, \"abc\", is not a number.",
                           "Some free data could not be read for MSFT: ten-year compare.",
                           "Stored: the annual sales, net profit, EPS and tax rates; the debt and the shares; the "
                           "dividends and the fiscal year; the cash flow per share; the yearly high and low prices; the "
                           "quarterly sales and EPS; the quarterly pretax profit and dividends and the quarter's end.",
                           "Left empty: the current price and its date; the 52-week range; the book values."}
            << "|||";
    }
    void toldWhatWasStored() {
        QFETCH(QStringList, failing);
        QFETCH(QByteArray, quote);
        QFETCH(QStringList, told);
        QFETCH(QString, quoteLines);
        auto pages = m_server->handler;
        m_server->handler = [pages, failing, quote](const TestHttpServer::Request& r) {
            Answer a = pages(r);
            if (r.path == "/d/quotes.csv" && !quote.isEmpty()) a.body = quote;
            for (const QString& part : failing)
                if (QString::fromUtf8(r.target).contains(part)) a = Answer{404, {}, "<html>Not found</html>"};
            return a;
        };
        LibraryFixture f;
        LibraryWindow* w = open(f);
        Dialogs d;
        fetch(w, "MSFT");
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        QTest::qWait(100);
        QCOMPARE(d.messages.size(), 1);
        QCOMPARE(d.messages[0].split('\n'), told);
        const QStringList l = ssgLines(f.value("SELECT SSG FROM Stocks"));
        QCOMPARE(QStringList({l.value(91), l.value(96), l.value(97), l.value(240)}).join('|'), quoteLines);
        QCOMPARE(f.value("SELECT Price FROM Stocks"), quoteLines.section('|', 0, 0));
    }

    // A ticker of another market gets no quote from free data: the fetch's one message says
    // so and why, beside what the pages gave, whether the stock is stored or not.
    void tickerOfAnotherMarketIsToldWhyItHasNoQuote_data() {
        QTest::addColumn<bool>("pages");   // whether the pages answer
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("told");
        const QString why = "No quote was asked for CA:RY: free data asks for quotes of United States tickers only.";
        QTest::newRow("stored") << true << "1"
                                << QStringList{why + " The stock is stored without a price, its date and its 52-week range."};
        QTest::newRow("nothing came") << false << "0"
                                      << QStringList{why, "No data was received for CA:RY.", "Please try again."};
    }
    void tickerOfAnotherMarketIsToldWhyItHasNoQuote() {
        QFETCH(bool, pages);
        QFETCH(QString, stored);
        QFETCH(QStringList, told);
        if (!pages) m_server->handler = [](const TestHttpServer::Request&) { return Answer{404, {}, "<html>Not found</html>"}; };
        LibraryFixture f;
        LibraryWindow* w = open(f, 800);
        Dialogs d;
        fetch(w, "CA:RY");
        QTRY_VERIFY(!w->PendingFreeData());
        QTest::qWait(100);
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), stored);
        QCOMPARE(d.messages.size(), 1);
        QCOMPARE(d.messages[0].split('\n'), told);
        QVERIFY(targets().filter("quotes.csv").isEmpty());
    }

    // The file-saving timer stores the pending fetch with its quarterly lines tidied and
    // the program's version stamped in, and the save timer then has nothing left to store.
    void saveFileTimer() {
        LibraryFixture f;
        LibraryWindow* w = open(f, 60000);
        Dialogs d;
        fetch(w, "MSFT");
        QTRY_COMPARE(targets().size(), 8);
        QTest::qWait(300);
        w->TimerSaveFile()->SetPeriod(10);
        w->TimerSaveFile()->SetMode(Timer::ModeSingle);
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        QCOMPARE(w->TimerSaveFreeData()->GetMode(), int(Timer::ModeOff));
        const QStringList l = ssgLines(f.value("SELECT SSG FROM Stocks"));
        QCOMPARE(l.value(243), QString("ARB %1.%2.%3").arg(App::MajorVersion).arg(App::MinorVersion).arg(App::BugVersion));
        QCOMPARE(l.value(413), QString());
        QCOMPARE(l.value(412), QString("910.0"));
        QCOMPARE(l.value(321), QString("1200.0"));
        QCOMPARE(app()->NumberofStocks, 1);
        QVERIFY(!wheel(w));
        QVERIFY(d.messages.isEmpty());
    }

    // A second fetch asked for while the first is open waits for the first one's save; the
    // first one's late pages are dropped, never written into the second stock's row.
    void secondFetchWaitsAndStaleAnswers() {
        LibraryFixture f;
        LibraryWindow* w = open(f, 600);
        Dialogs d;
        m_server->handler = [](const TestHttpServer::Request& r) {
            Answer a;
            const QString t = QString::fromUtf8(r.target);
            const bool first = t.contains("AAA");
            if (t.contains("quotes.csv")) {
                a.body = first ? "11.00,10.00,12.00,\"1/3/2011\"\r\n" : "22.00,20.00,24.00,\"1/4/2011\"\r\n";
            } else if (t.contains("lstStatement=CashFlow")) {
                a.body = freePage("cashflow.html");
            } else if (t.contains("lstStatement=Income")) {
                // The first stock's income page comes long after its save.
                a.body = freePage("income.html");
                if (first) a.delayMs = 1500;
            } else if (t.contains("compare.asp") && first) {
                a.body = freePage("compare.html");
                a.delayMs = 1200;
            } else {
                a.status = 404;
            }
            return a;
        };
        fetch(w, "AAA");
        fetch(w, "BBB");
        QCOMPARE(w->QueuedFreeData(), QStringList{"BBB"});
        QTest::qWait(300);
        for (const QString& t : targets()) QVERIFY2(!t.contains("BBB"), qPrintable(t));

        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
        QTest::qWait(1500);   // well past the first stock's late pages
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
        const QStringList aaa = ssgLines(f.value("SELECT SSG FROM Stocks WHERE StockTicker = 'AAA'"));
        const QStringList bbb = ssgLines(f.value("SELECT SSG FROM Stocks WHERE StockTicker = 'BBB'"));
        QCOMPARE(aaa.value(91), QString("11.00"));
        QCOMPARE(bbb.value(91), QString("22.00"));
        QCOMPARE(bbb.value(237), QString("BBB"));
        // Neither the first stock's book values nor its income page reached the second row.
        QCOMPARE(bbb.value(70), QString());
        QCOMPARE(bbb.value(94), QString("2010"));   // the second stock's own income page
        QCOMPARE(aaa.value(70), QString());
        QCOMPARE(aaa.value(94), QString());
        // The first stock's chain ended with its save: no price history was asked for it.
        for (const QString& t : targets()) QVERIFY2(!(t.contains("chartdl") && t.contains("AAA")), qPrintable(t));
        // Each stock is told of the pages it was stored without: the first one's late pages
        // among them, and none of them counted for the second.
        QCOMPARE(d.messages.size(), 2);
        QCOMPARE(d.messages[0].section('\n', 0, 0),
                 QString("Some free data could not be read for AAA: ten-year summary, annual income, price history, "
                         "ten-year compare, highlights and quarterly statement."));
        QCOMPARE(d.messages[1].section('\n', 0, 0),
                 QString("Some free data could not be read for BBB: ten-year summary, price history, ten-year compare, "
                         "highlights and quarterly statement."));
        QVERIFY(!wheel(w));
    }

    // The new stock joins the portfolio or investment portfolio that was selected when the
    // fetch began; a ticker already stored may be linked instead of fetched again.
    void target_data() {
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<int>("answer");   // DialogAnswer to the stored-stock question
        QTest::addColumn<int>("rows");     // Stocks rows afterwards
        QTest::addColumn<QString>("portfolio");
        QTest::addColumn<QString>("holdings");
        QTest::newRow("portfolio") << "Growth" << false << int(DialogAnswer::Yes) << 2 << "2" << "";
        QTest::newRow("investment portfolio") << "Retirement" << false << int(DialogAnswer::Yes) << 2 << "" << "2";
        QTest::newRow("stored, linked instead") << "Growth" << true << int(DialogAnswer::Yes) << 1 << "1" << "";
        QTest::newRow("stored, fetched again") << "Growth" << true << int(DialogAnswer::No) << 2 << "2" << "";
    }
    void target() {
        QFETCH(QString, side);
        QFETCH(bool, stored);
        QFETCH(int, answer);
        QFETCH(int, rows);
        QFETCH(QString, portfolio);
        QFETCH(QString, holdings);
        LibraryFixture f;
        f.addStock({1, "ABT", "Abbott Laboratories", "", "", {}});
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '')");
        LibraryWindow* w = open(f, 800);
        Dialogs d;
        d.answer = DialogAnswer(answer);
        f.side()->SetSelectedIndex(f.rowOf(side));
        fetch(w, stored ? "abt" : "MSFT");
        QCOMPARE(d.questions.size(), stored ? 1 : 0);
        if (stored && DialogAnswer(answer) == DialogAnswer::Yes) {
            QVERIFY(!w->PendingFreeData());
            QTest::qWait(200);
            QVERIFY(targets().isEmpty());
        } else {
            QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString::number(rows));
        }
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString::number(rows));
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 1"), portfolio);
        QCOMPARE(f.value("SELECT group_concat(SSGid) FROM Investments"), holdings);
    }

    // Nothing to store: no network, no page with anything in it, or a database that will
    // not take the row. Each says so once and leaves the library as it was.
    void nothingStored_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("no network") << "network" << "There is no network connection. No data was fetched for XYZ.";
        QTest::newRow("no pages") << "pages" << "No data was received for XYZ.\nPlease try again.";
        QTest::newRow("every page on an error status") << "error status" << "No data was received for XYZ.\nPlease try again.";
        // The one answer is a quote that cannot be taken: told as such, and nothing is stored.
        QTest::newRow("a quote without price alone")
            << "quote of 0" << "The quote received for XYZ was not taken: it has no price (the quote service sent a "
                               "price of \"0\"). No other data was received for XYZ, so nothing was stored.\n"
                               "Please try again.";
        // After the library file's name, which the test's library gives.
        QTest::newRow("insert fails") << "database" << "it could not be written (refused). Nothing was changed.";
        QTest::newRow("no ticker") << "ticker" << "Enter stock ticker symbol before fetching data";
    }
    void nothingStored() {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        LibraryFixture f;
        LibraryWindow* w = open(f, 500);
        Dialogs d;
        if (failure == "network") w->NetworkAvailable = [] { return false; };
        if (failure == "pages" || failure == "quote of 0") m_server->handler = [failure](const TestHttpServer::Request& r) {
            Answer a;
            a.status = 404;
            a.body = "<html>Not found</html>";
            if (failure == "quote of 0" && r.path == "/d/quotes.csv") a = Answer{200, {}, "0,30.00,50.25,\"3/4/2011\"\r\n"};
            return a;
        };
        if (failure == "error status") {   // the pages themselves, with their figures, sent as errors
            auto pages = m_server->handler;
            m_server->handler = [pages](const TestHttpServer::Request& r) {
                Answer a = pages(r);
                a.status = 500;
                return a;
            };
        }
        if (failure == "database")
            f.exec("CREATE TRIGGER refuse BEFORE INSERT ON Stocks BEGIN SELECT RAISE(ABORT, 'refused'); END");
        fetch(w, failure == "ticker" ? QString() : QString("XYZ"));
        QTest::qWait(1200);
        QCOMPARE(d.messages.size(), 1);
        QCOMPARE(d.messages[0],
                 failure == "database" ? arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) + message
                                       : message);
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("0"));
        QVERIFY(!wheel(w));
        QVERIFY(!w->PendingFreeData());
        if (failure == "network" || failure == "ticker") QVERIFY(targets().isEmpty());
        if (failure == "database") QCOMPARE(w->efTickerSymbol()->Text(), QString("XYZ"));
    }
};

ARBELO_TEST(tst_FreeData)
#include "tst_freedata.moc"
