// The analysis window's downloads against the loopback server: what each press sends,
// what the answers change, and that every failure leaves the document as it was, says so
// where the window speaks, and stops its wheel.
#include "OnlineFixture.h"

#include "AnalysisTestSupport.h"
#include "app/Menus.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/Clock.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "framework/Values.h"
#include "Waiting.h"

#include <QBuffer>
#include <functional>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QtTest>

using Answer = TestHttpServer::Answer;

namespace {

QString dataSet(const QMap<int, QString>& changes = {}) {
    QFile f(arbelotest::dataPath(QStringLiteral("steady-grower.ssg")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    for (auto it = changes.begin(); it != changes.end(); ++it) l[it.key() - 1] = it.value();
    return l.join(QStringLiteral("\r\n"));
}

// The free-data pages: where each is served, its fixture, and the places only it writes.
struct FreePage {
    const char* name;     // as the fetch's message names it
    const char* target;   // path, or path and query
    const char* file;
    std::function<QStringList(ssWindow*)> probe;
    const char* shapeless = nullptr;   // the page without figures, where digits alone are not all
};

QStringList cells(ssWindow* w, int column, int first, int last) {
    QStringList c;
    for (int r = first; r <= last; ++r) c << w->lbAnnualData()->Cell(r, column);
    return c;
}
QStringList lines(ssWindow* w, const QList<int>& numbers) {
    QStringList c;
    for (int n : numbers) c << w->ssgdata[n];
    return c;
}
QList<int> range(int first, int last) {
    QList<int> r;
    for (int n = first; n <= last; ++n) r << n;
    return r;
}

const QList<FreePage>& freePages() {
    static const QList<FreePage> pages = {
        {"quote", "/d/quotes.csv", "quote.csv",
         [](ssWindow* w) {
             return QStringList{w->efCurrentPrice()->Text(), w->efYearLow()->Text(), w->efYearHigh()->Text(),
                                w->efQuoteDate()->Text()} + lines(w, {91, 96, 97});
         }},
        {"financial statements", "/investments/financial-statements", "statements.html",
         [](ssWindow* w) {
             return QStringList{w->efFiscalYear()->Text(), w->efDebt()->Text()} + lines(w, {94, 232}) +
                    cells(w, 6, 0, 9) + cells(w, 7, 0, 9) + cells(w, 8, 0, 9);
         }},
        {"balance sheet", "/investments/stock-balance-sheet", "balance.html",
         [](ssWindow* w) { return cells(w, 9, 5, 9); }},
        {"company page", "/finance", "company.html",
         [](ssWindow* w) {
             return QStringList{w->efDescription()->Text(), w->website, QString::number(w->pmExchange()->ListIndex())};
         },
         "<html><body><td>Company Website:</td><td>none</td><div class=companySummary\"><div class=more>more</div>"
         "<tr><td>Exchange</td>:--</b></td></tr><tr><td>Shares Outstanding</td><td>N/A</td></tr>"
         "<tr><td>Market Capitalization</td><td>--</td></tr></body></html>"},
        {"financial results", "/investments/financial-results/", "results.html",
         [](ssWindow* w) {
             return QStringList{w->efCompanyName()->Text(), w->efDividend()->Text()} +
                    lines(w, range(202, 217) + range(410, 413) + range(422, 425) + QList<int>{255});
         }},
        {"ratios", "/profile.php", "ratios.html", [](ssWindow* w) { return cells(w, 5, 4, 9); }},
        {"earnings estimates", "/investments/earnings-estimates", "estimates.html",
         [](ssWindow* w) { return QStringList{w->efACEestimate()->Text()} + lines(w, {229}); }},
        {"quarterly income statement", "/investments/stock-income-statement/?stmtView=Qtr&symbol=XYZ", "qtr-income.html",
         [](ssWindow* w) { return lines(w, range(221, 225)); }},
        {"income statement", "/investments/stock-income-statement/?symbol=XYZ", "income.html",
         [](ssWindow* w) { return cells(w, 4, 5, 9); }},
        {"price history", "/investments/equity-historical-price/", "history.html",
         [](ssWindow* w) { return cells(w, 1, 0, 9) + cells(w, 2, 0, 9); }},
    };
    return pages;
}

// A page with its markers in place and no figure in it: every digit a dash, the company's
// link gone.
QByteArray misshapen(const char* file) {
    QByteArray b = onlinePage(file);
    for (char& c : b)
        if (c >= '0' && c <= '9') c = '-';
    return b.replace("company-report", "elsewhere");
}

enum Failure { CutShort, OverCap, Misshapen, ErrorStatus, Garbage };

// How a page fails: its good body cut short, too large, without figures, on an error
// status, or bytes of no kind.
Answer failing(Failure how, const QByteArray& good, const QByteArray& shapeless) {
    switch (how) {
    case CutShort: return TestHttpServer::cutShort(good);
    case OverCap: return TestHttpServer::oversized(5 * 1024 * 1024, false);
    case Misshapen: return Answer{200, {}, shapeless};
    case ErrorStatus: return Answer{500, {}, good};
    case Garbage: return Answer{200, {}, TestHttpServer::garbage(3000)};
    }
    return {};
}

struct Messages {
    QStringList shown;
    Messages() {
        SetDialogHook([this](const DialogRequest& r) {
            if (r.kind == QLatin1String("message")) shown << r.text;
            return DialogReply{};
        });
    }
    ~Messages() { SetDialogHook({}); }
};

}

class tst_WindowDownloads : public QObject {
    Q_OBJECT
    std::unique_ptr<App> m_app;
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<HostsOnServer> m_hosts;

    std::unique_ptr<ssWindow> window(const QString& document = QString()) {
        m_app->streamin = document;
        auto w = std::make_unique<ssWindow>();
        w->RequestTimeoutMs = 3000;
        w->show();
        QTest::qWait(document.isEmpty() ? 50 : 300);   // a document asks for its chart as it opens
        m_server->clearRequests();
        return w;
    }
    QStringList targets() const {
        QStringList t;
        for (const auto& r : m_server->requests()) t << QString::fromUtf8(r.target);
        return t;
    }
    bool sent(const QString& target) const { return targets().contains(target); }
    static void type(ssWindow* w, const QString& ticker) { w->efTickerSymbol()->SetText(ticker); }
    static bool wheel(ssWindow* w) { return w->progresswheel2()->isVisibleTo(w); }

private slots:
    void init() {
        m_app = std::make_unique<App>();
        RegisterApp(m_app.get());
        m_server = std::make_unique<TestHttpServer>();
        m_hosts = std::make_unique<HostsOnServer>(m_server->url());
        QVERIFY(HTTPSocket::NetworkAvailable());
    }
    void cleanup() {
        m_hosts.reset();
        m_server.reset();
        RegisterApp(nullptr);
        m_app.reset();
    }

    void fetchSSGRequest_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("ticker");
        QTest::addColumn<QString>("target");    // "" for none
        QTest::addColumn<QString>("message");
        QTest::newRow("BetterInvesting") << "NAIC" << "me@x.org" << "p&ss+w:rd" << "XYZ"
                                         << "/ssgfile?email=me%40x.org&password=p%26ss%2Bw%3Ard&ticker=XYZ" << "";
        QTest::newRow("Stock Central") << "StockCentral" << "me" << "pw" << "CA:BCE"
                                       << "/datafeed/download.aspx?&key=FEEDKEY&username=me&password=pw&ticker=CA%3ABCE"
                                       << "";
        const QString login = "You must enter your Data Service account information in Preferences";
        QTest::newRow("no BetterInvesting password") << "NAIC" << "me@x.org" << "" << "XYZ" << "" << login;
        QTest::newRow("no Stock Central user") << "StockCentral" << "" << "pw" << "XYZ" << "" << login;
        QTest::newRow("no ticker") << "NAIC" << "me@x.org" << "pw" << "" << ""
                                   << "Enter stock ticker symbol before fetching SSG data";
    }
    void fetchSSGRequest() {
        QFETCH(QString, service);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, ticker);
        QFETCH(QString, target);
        QFETCH(QString, message);
        m_app->DataService = service;
        (service == "NAIC" ? m_app->email : m_app->email2) = user;
        (service == "NAIC" ? m_app->password : m_app->password2) = password;
        m_server->setAnswer("/ssgfile", Answer{200, {}, "Email Not In Database", 400});
        m_server->setAnswer("/datafeed/download.aspx", Answer{200, {}, "Email Not In Database", 400});
        Messages messages;
        auto w = window();
        type(w.get(), ticker);
        w->pbFetchSSG()->Push();
        if (target.isEmpty()) {
            QCOMPARE(messages.shown, QStringList{message});
            QVERIFY(!wheel(w.get()));
            QTest::qWait(1300);   // neither the description nor the chart is asked for
            QCOMPARE(targets(), QStringList());
            return;
        }
        QVERIFY(wheel(w.get()));   // spins while the service has not answered
        const QString path = target.section('?', 0, 0);
        QTRY_VERIFY(!targets().filter(path).isEmpty());
        QCOMPARE(targets().filter(path), QStringList{target});
        for (const auto& r : m_server->requests())
            if (r.path == path.toUtf8()) QCOMPARE(r.method, QByteArray("POST"));
        // The description (a second later) and the price chart go out beside it.
        QTRY_VERIFY(!targets().filter("/finance?q=").isEmpty());
        QVERIFY(targets().filter("/c/1y/q/").size() == (ticker.contains(':') ? 0 : 1));
        QTRY_VERIFY(!wheel(w.get()));
    }

    void goodDataSetReplacesDocument() {
        m_app->DataService = "NAIC";
        m_app->email = "me";
        m_app->password = "pw";
        m_app->Preparer = "Pat Doe";
        m_server->setAnswer("/ssgfile", dataSet().toUtf8(), 200, "text/plain");
        m_server->setFileAnswer("/d/quotes.csv", arbelotest::dataPath("online/quote.csv"), "text/csv");
        Messages messages;
        auto w = window();
        type(w.get(), "hbri");
        w->pbFetchSSG()->Push();
        QTRY_COMPARE(w->ssgdata[237], QStringLiteral("HBRI"));
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(w->ssgdata[236], QStringLiteral("Harbor Instruments Inc"));
        QCOMPARE(w->ssgdata[242], QStringLiteral("Pat Doe"));
        QCOMPARE(w->efTickerSymbol()->Text(), QStringLiteral("HBRI"));
        QCOMPARE(w->lbAnnualData()->Cell(9, 0), QStringLiteral("2023"));
        QCOMPARE(w->Title(), QStringLiteral("*Harbor Instruments Inc"));
        QVERIFY(w->TextHasChanged && w->SSGdataLoaded && !wheel(w.get()));
        QTRY_VERIFY(sent("/d/quotes.csv?f=l1jkd1&s=HBRI"));
        QTRY_VERIFY(sent("/q/ce?s=HBRI"));
        QTRY_VERIFY(sent("/finance?q=HBRI"));

        // A second data set: the user is asked to review first. "not found" in the
        // description is the company's text, not the service's answer; a data set without a
        // fiscal year is taken as a file of it is opened.
        m_server->clearRequests();
        m_server->setAnswer("/ssgfile", dataSet({{237, "BRK.B"}, {250, "Parts not found elsewhere."}, {94, ""}}).toUtf8(),
                            200, "text/plain");
        type(w.get(), "BRK.B");
        w->pbFetchSSG()->Push();
        QTRY_COMPARE(w->ssgdata[237], QStringLiteral("BRK.B"));
        QCOMPARE(messages.shown, QStringList{"Please review your growth and judgement selections"});
        QCOMPARE(w->efDescription()->Text(), QStringLiteral("Parts not found elsewhere."));
        QCOMPARE(w->ssgdata[94], QString());
        QTRY_VERIFY(sent("/d/quotes.csv?f=l1jkd1&s=BRK-B"));
        QTRY_VERIFY(sent("/q/ce?s=BRK-B"));
        QTRY_VERIFY(sent("/finance?q=BRK.B"));
    }

    // Nothing but the data set of the ticker asked for, whole, on a page that came with a
    // success status, replaces the document.
    void failedFetchChangesNothing_data() {
        QTest::addColumn<QString>("body");
        // 0 answer, 1 dead host, 2 time-out, 3 cut transfer, 4 over the cap, 5 status 500, 6 no length, closed early
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const QString check = EndOfLine() + "Check preferences settings";
        QTest::newRow("e-mail") << "Email Not In Database" << 0 << "Better Investing Username not found" + check;
        QTest::newRow("password") << "Password Does Not Match" << 0
                                  << "Better Investing password does not match username" + check;
        QTest::newRow("subscriber") << "You are not a stockcentral.example subscriber" << 0
                                    << "StockCentral username or password is not valid" + check;
        QTest::newRow("ticker") << "Ticker not found" << 0 << "Ticker Symbol QQQX Not Found";
        const QString unreadable = "No SSG data was received for QQQX.";
        const QString connection = "Internet Connection Error, Please Try Again.";
        const QString asked = dataSet({{237, "QQQX"}});
        QTest::newRow("empty") << "" << 0 << unreadable;
        QTest::newRow("short data set") << asked.left(900) << 0 << unreadable;
        QTest::newRow("cut transfer") << asked << 3 << connection;
        // Without a length the close looks like the end: line 537 "118.42" would land as "118".
        QTest::newRow("no length, cut inside the last line")
            << asked.chopped(5) << 6 << "The SSG data received for QQQX was cut short. It was not stored.";
        QTest::newRow("over the cap") << QString() << 4 << connection;
        QTest::newRow("error page") << "<html><body>Service Unavailable</body></html>" << 0 << unreadable;
        QTest::newRow("data set on an error status") << asked << 5 << unreadable;
        QTest::newRow("another stock's data set") << dataSet() << 0
                                                  << "The SSG data received for QQQX is that of HBRI. It was not stored.";
        QTest::newRow("600 lines of a number") << QString("12.5\r\n").repeated(600) << 0 << unreadable;
        QTest::newRow("too many lines") << asked + QString("1\r\n").repeated(3) << 0 << unreadable;
        QTest::newRow("garbage") << QString::fromLatin1(TestHttpServer::garbage(20000)) << 0 << unreadable;
        QTest::newRow("unreachable host") << "" << 1 << connection;
        QTest::newRow("time-out") << asked << 2 << connection;
    }
    void failedFetchChangesNothing() {
        QFETCH(QString, body);
        QFETCH(int, kind);
        QFETCH(QString, message);
        m_app->DataService = "NAIC";
        m_app->email = "me";
        m_app->password = "pw";
        Answer a{kind == 5 ? 500 : 200, {}, body.toUtf8()};
        if (kind == 2) a.delayMs = 2000;
        if (kind == 3) a = TestHttpServer::cutShort(a.body);
        if (kind == 4) a = TestHttpServer::oversized(5 * 1024 * 1024, false);
        a.noLength = kind == 6;
        m_server->setAnswer("/ssgfile", a);
        if (kind == 1) {
            TestHttpServer dead;
            const QString url = dead.url();
            m_hosts.reset();
            m_hosts = std::make_unique<HostsOnServer>(url);   // nobody listens there any more
        }
        auto w = window(dataSet());
        w->SetTitle("HBRI.ssg");
        const QStringList before = w->ssgdata;
        Messages messages;
        if (kind == 2) w->RequestTimeoutMs = 500;
        type(w.get(), "QQQX");
        w->ssgdata = before;   // the ticker field's own edit is not what is tested here
        w->TextHasChanged = false;
        w->pbFetchSSG()->Push();
        QTRY_VERIFY(!messages.shown.isEmpty());
        QCOMPARE(messages.shown, QStringList{message});
        QCOMPARE(w->ssgdata, before);
        QCOMPARE(w->Title(), QStringLiteral("HBRI.ssg"));
        QVERIFY(!w->TextHasChanged);
        QVERIFY(!wheel(w.get()));
    }

    void quoteRefresh() {
        m_server->setFileAnswer("/d/quotes.csv", arbelotest::dataPath("online/quote.csv"), "text/csv");
        m_server->setFileAnswer("/q/ce", arbelotest::dataPath("online/events.html"));
        auto w = window();
        type(w.get(), "BRKB");
        w->UpdateQuote();
        QVERIFY(wheel(w.get()));
        QTRY_COMPARE(w->efQuoteDate()->Text(), QStringLiteral("06/03/2008"));
        QTRY_COMPARE(w->stEarnings()->Text(), QStringLiteral("Earnings Announcement: Jul-21-08"));
        QCOMPARE(targets().filter("quotes.csv"), QStringList{"/d/quotes.csv?f=l1jkd1&s=BRK-B"});
        QCOMPARE(targets().filter("/q/ce"), QStringList{"/q/ce?s=BRK-B"});
        QCOMPARE(w->efCurrentPrice()->Text(), QStringLiteral("35.12"));
        QCOMPARE(w->efYearLow()->Text(), QStringLiteral("28.50"));
        QCOMPARE(w->efYearHigh()->Text(), QStringLiteral("40.00"));
        QCOMPARE(w->ssgdata[91], QStringLiteral("35.12"));
        QCOMPARE(w->ssgdata[96], QStringLiteral("40.00"));
        QCOMPARE(w->ssgdata[97], QStringLiteral("28.50"));
        QVERIFY(!wheel(w.get()));

        // An error page at the earnings request leaves the label as it was.
        m_server->clearRequests();
        m_server->setAnswer("/q/ce", onlinePage("events.html").replace("Jul-21-08", "Aug-01-08"), 500);
        w->UpdateQuote();
        QTRY_VERIFY(sent("/q/ce?s=BRK-B"));
        QTRY_VERIFY(!wheel(w.get()));
        QTest::qWait(100);
        QCOMPARE(w->stEarnings()->Text(), QStringLiteral("Earnings Announcement: Jul-21-08"));

        // An error page in place of the CSV changes no price; a country ticker gets its
        // Yahoo suffix and no earnings request, and keeps its earnings label.
        m_server->clearRequests();
        m_server->setAnswer("/d/quotes.csv", onlinePage("quote-error.html"), 404);
        type(w.get(), "CA:RY");
        w->UpdateQuote();
        QTRY_VERIFY(!wheel(w.get()));
        QCOMPARE(targets(), QStringList{"/d/quotes.csv?f=l1jkd1&s=RY.TO"});
        QCOMPARE(w->efCurrentPrice()->Text(), QStringLiteral("35.12"));
        QCOMPARE(w->ssgdata[91], QStringLiteral("35.12"));
        QCOMPARE(w->efQuoteDate()->Text(), QStringLiteral("06/03/2008"));
        QCOMPARE(w->stEarnings()->Text(), QStringLiteral("Earnings Announcement: Jul-21-08"));
    }

    // A quote is taken as it came. Its price and date go together: a line without a date,
    // or with a price that is no number, changes nothing and says why. A range that did not
    // come (a mark for none, half of it) costs the price nothing: the price and date are
    // taken, the range and its lines stay, and the one message says so. None of these is
    // told as a failed connection.
    void quoteTakenAsItCame_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("told");
        const QString noRange = "The quote received for CA:RY came without its 52-week range (the quote service sent "
                                "%1). Its price and date were taken; the 52-week range stays as it was.";
        const QString refused = "The quote received for CA:RY was not taken: %1 The current price, its date and the "
                                "52-week range stay as they were.";
        QTest::newRow("n/a range") << QByteArray("35.12,n/a,n/a,\"6/3/2008\"\r\n") << true
                                   << noRange.arg("\"n/a\" and \"n/a\"");
        QTest::newRow("-- range") << QByteArray("35.12,--,--,\"6/3/2008\"\r\n") << true
                                  << noRange.arg("\"--\" and \"--\"");
        QTest::newRow("half a range") << QByteArray("35.12,28.50,N/A,\"6/3/2008\"\r\n") << true
                                      << noRange.arg("\"28.50\" and \"N/A\"");
        QTest::newRow("N/A as its date") << QByteArray("35.12,28.50,40.00,\"N/A\"\r\n") << false
                                         << refused.arg("it has no date (the quote service sent \"N/A\").");
        QTest::newRow("only two fields") << QByteArray("35.12,28.50\r\n") << false << refused.arg("it has no date.");
        QTest::newRow("a word for the price") << QByteArray("abc,28.50,40.00,\"6/3/2008\"\r\n") << false
                                              << refused.arg("its current price, \"abc\", is not a number.");
    }
    void quoteTakenAsItCame() {
        QFETCH(QByteArray, answer);
        QFETCH(bool, taken);
        QFETCH(QString, told);
        m_server->setAnswer("/d/quotes.csv", answer, 200, "text/csv");
        m_server->setFileAnswer("/q/ce", arbelotest::dataPath("online/events.html"));
        auto w = window(dataSet({{237, "CA:RY"}, {91, "10.00"}, {96, "12.00"}, {97, "8.00"}, {240, "1/2/2008"}}));
        type(w.get(), "CA:RY");   // a quote request only
        w->efQuoteDate()->SetText("01/02/2008");
        w->TextHasChanged = false;
        const QStringList fields{w->efCurrentPrice()->Text(), w->efYearLow()->Text(), w->efYearHigh()->Text(),
                                 w->efQuoteDate()->Text()};
        QCOMPARE(fields, (QStringList{"10.00", "8.00", "12.00", "01/02/2008"}));
        QStringList expected = w->ssgdata;
        if (taken) expected[91] = "35.12";
        Messages messages;
        w->UpdateQuote();
        QTRY_COMPARE(messages.shown, QStringList{told});
        QVERIFY(!wheel(w.get()));
        QCOMPARE(QStringList({w->efCurrentPrice()->Text(), w->efYearLow()->Text(), w->efYearHigh()->Text(),
                              w->efQuoteDate()->Text()}),
                 taken ? QStringList({"35.12", "8.00", "12.00", "06/03/2008"}) : fields);
        QCOMPARE(w->ssgdata, expected);
        QCOMPARE(w->TextHasChanged, taken);
    }

    void quoteFailures_data() {
        QTest::addColumn<bool>("timeOut");
        QTest::newRow("unreachable") << false;
        QTest::newRow("time-out") << true;
    }
    void quoteFailures() {
        QFETCH(bool, timeOut);
        Answer slow{200, {}, "1,2,3,\"1/1/2009\""};
        slow.delayMs = 2000;
        m_server->setAnswer("/d/quotes.csv", slow);
        if (!timeOut) {
            TestHttpServer dead;
            const QString url = dead.url();
            m_hosts.reset();
            m_hosts = std::make_unique<HostsOnServer>(url);
        }
        auto w = window();
        w->RequestTimeoutMs = 400;
        type(w.get(), "CA:RY");
        w->efCurrentPrice()->SetText("10.00");
        Messages messages;
        w->UpdateQuote();
        QTRY_COMPARE(messages.shown, QStringList{"Internet Connection Error, Please Try Again."});
        QVERIFY(!wheel(w.get()));
        QCOMPARE(w->efCurrentPrice()->Text(), QStringLiteral("10.00"));
        Messages none;
        type(w.get(), "");
        w->UpdateQuote();
        QCOMPARE(none.shown, QStringList{"Enter stock ticker symbol before fetching quote"});
    }

    void freeDataRequests_data() {
        QTest::addColumn<QString>("ticker");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << "XYZ"
                               << QStringList{"/d/quotes.csv?f=l1jkd1&s=XYZ",
                                              "/investments/financial-statements?symbol=XYZ",
                                              "/investments/stock-balance-sheet?symbol=XYZ",
                                              "/finance?q=XYZ",
                                              "/investments/financial-results/?symbol=XYZ",
                                              "/profile.php?view=ratios&sym=XYZ",
                                              "/q/ce?s=XYZ",
                                              "/investments/earnings-estimates?symbol=XYZ",
                                              "/investments/stock-income-statement/?stmtView=Qtr&symbol=XYZ",
                                              "/c/1y/q/XYZ",
                                              // chained on by the statements page's reader
                                              "/investments/stock-income-statement/?symbol=XYZ"};
        QTest::newRow("Canada") << "CA:XYZ"
                                << QStringList{"/d/quotes.csv?f=l1jkd1&s=XYZ.TO",
                                               "/investments/financial-statements?symbol=CA%3AXYZ",
                                               "/investments/stock-balance-sheet?symbol=CA%3AXYZ",
                                               "/finance?q=TSE%3AXYZ",
                                               "/investments/financial-results/?symbol=TSE%3AXYZ",
                                               "/profile.php?view=ratios&sym=CA%3AXYZ",
                                               "/investments/earnings-estimates?symbol=TSE%3AXYZ",
                                               "/investments/stock-income-statement/?stmtView=Qtr&symbol=TSE%3AXYZ",
                                               "/investments/stock-income-statement/?symbol=CA%3AXYZ"};
        QTest::newRow("Australia") << "AU:XYZ"
                                   << QStringList{"/d/quotes.csv?f=l1jkd1&s=XYZ.AX",
                                                  "/investments/financial-statements?symbol=AU%3AXYZ",
                                                  "/investments/stock-balance-sheet?symbol=AU%3AXYZ",
                                                  "/finance?q=asx%3AXYZ",
                                                  "/investments/financial-results/?symbol=AU%3AXYZ",
                                                  "/profile.php?view=ratios&sym=AU%3AXYZ",
                                                  "/investments/earnings-estimates?symbol=AU%3AXYZ",
                                                  "/investments/stock-income-statement/?stmtView=Qtr&symbol=AU%3AXYZ",
                                                  "/investments/stock-income-statement/?symbol=AU%3AXYZ"};
    }
    void freeDataRequests() {
        QFETCH(QString, ticker);
        QFETCH(QStringList, expected);
        m_app->DataService = "Free";
        auto w = window();
        type(w.get(), ticker);
        w->pbFreeData()->Push();
        QTRY_COMPARE(targets().size(), expected.size());
        QTest::qWait(100);
        QStringList got = targets();
        got.sort();
        expected.sort();
        QCOMPARE(got, expected);
        QCOMPARE(w->ssgdata[237], ticker);
        QVERIFY(w->Title().startsWith('*'));   // the ticker is the study's now
    }

    // A free-data fetch makes the study's Data Source "Other" once a page brings the study
    // something. With no page read, or only a quote that was not taken or the earnings date
    // (the window's label, not the study's), the Data Source stays as the study had it, as
    // the message says of what those pages hold.
    void freeDataSourceComesWithAPage_data() {
        QTest::addColumn<QString>("served");
        QTest::addColumn<bool>("other");   // whether the Data Source becomes "Other"
        QTest::newRow("no page") << "" << false;
        QTest::newRow("a quote not taken") << "/d/quotes.csv" << false;
        QTest::newRow("the earnings date") << "/q/ce" << false;
        QTest::newRow("the ratios page") << "/profile.php" << true;
        QTest::newRow("every page") << "every page" << true;
    }
    void freeDataSourceComesWithAPage() {
        QFETCH(QString, served);
        QFETCH(bool, other);
        m_app->DataService = "Free";
        if (served == "every page") serveFreePages(*m_server);
        else if (served == "/d/quotes.csv")
            m_server->setAnswer(served, ("0,28.50,40.00," + DateMDY(Today()) + "\r\n").toUtf8(), 200,
                                "text/csv");
        else if (served == "/q/ce") m_server->setFileAnswer(served, arbelotest::dataPath("online/events.html"));
        else if (served == "/profile.php") m_server->setFileAnswer(served, arbelotest::dataPath("online/ratios.html"));
        auto w = window(dataSet({{237, "XYZ"}}));   // its Data Source BetterInvesting ("BI")
        type(w.get(), "XYZ");
        QCOMPARE(w->pmDataSource()->ListIndex(), 1);
        Messages messages;
        w->pbFreeData()->Push();
        QVERIFY(wheel(w.get()));
        QTRY_VERIFY(!wheel(w.get()));
        QTest::qWait(50);
        QCOMPARE(w->ssgdata[239], other ? QStringLiteral("OTHER") : QStringLiteral("BI"));
        QCOMPARE(w->pmDataSource()->ListIndex(), other ? 3 : 1);
        if (served != "every page") {
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY2(messages.shown[0].contains(" hold was left as it was."), qPrintable(messages.shown[0]));
        }
    }

    // A free-data fetch marks the study changed when a page's figures are taken, not when its
    // requests go out. With every page failing, a study opened from a file keeps its title
    // without "*", closes without asking to be saved, and a save keeps its lines as it held
    // them (a price of 54.8 is no 54.80); with one page read, it is changed and asks.
    void freeDataMarksChangedWhenAPageIsTaken_data() {
        QTest::addColumn<QString>("read");   // the one page answered, or none
        QTest::newRow("every page failing") << "";
        QTest::newRow("the ratios page read") << "/profile.php";
    }
    void freeDataMarksChangedWhenAPageIsTaken() {
        QFETCH(QString, read);
        m_app->DataService = "Free";
        for (const FreePage& p : freePages()) m_server->setAnswer(p.target, Answer{500, {}, onlinePage(p.file)});
        m_server->setAnswer("/q/ce", Answer{500, {}, {}});
        if (!read.isEmpty()) m_server->setFileAnswer(read, arbelotest::dataPath("online/ratios.html"));
        const QString file = arbelotest::homePath() + "/XYZ.ssg", text = dataSet({{237, "XYZ"}, {91, "54.8"}});
        QVERIFY(WriteTextFile(file, text));
        auto w = window(text);   // the file's study, as opening the file shows it
        w->Document = file;
        QCOMPARE(w->ssgdata[91], QStringLiteral("54.8"));
        QCOMPARE(w->efCurrentPrice()->Text(), QStringLiteral("54.80"));
        QVERIFY(!w->Title().startsWith('*') && !w->TextHasChanged);
        const QStringList study = w->ssgdata;
        Messages messages;
        w->pbFreeData()->Push();
        QTRY_VERIFY(!messages.shown.isEmpty() && !wheel(w.get()));
        QTest::qWait(50);
        QCOMPARE(w->Title().startsWith('*'), !read.isEmpty());
        QCOMPARE(bool(w->TextHasChanged), !read.isEmpty());
        if (read.isEmpty()) QCOMPARE(w->ssgdata, study);
        // Saved all the same, the price is the study's as it held it.
        QStringList asked;
        SetDialogHook([&](const DialogRequest& r) {
            if (r.kind == QLatin1String("question")) asked << r.text;
            DialogReply reply;
            reply.answer = DialogAnswer::No;
            return reply;
        });
        w->SaveFile(false);
        QString saved;
        QVERIFY(ReadTextFile(file, saved));
        QCOMPARE(saved.split("\r\n").value(90), QStringLiteral("54.8"));
        if (!read.isEmpty()) w->TextHasChanged = true;   // as it was before the save
        w->close();
        SetDialogHook({});
        QCOMPARE(asked.size(), read.isEmpty() ? 0 : 1);
    }

    // Every free page answered: the readers fill the window, and the statement pages chain
    // on to the income statement and the price history of the fiscal years just read.
    void freeDataFillsWindow() {
        m_app->DataService = "Free";
        serveFreePages(*m_server);
        auto w = window();
        type(w.get(), "XYZ");
        Messages messages;
        w->pbFreeData()->Push();
        const QString history =
            "/investments/equity-historical-price/?symbol=XYZ&compsyms=&D4=1&DD=1&D5=0&DCS=2&MA0=0&MA1=0&CP=1&C5=1"
            "&C5D=1&C6=2001&C7=12&C7D=31&C8=2010&C9=3&CF=0&D7=&D6=&showchartbt=Redraw+chart&PT=4&SZ=0&nocookie=1";
        QTRY_VERIFY(sent(history));
        QTRY_COMPARE(w->lbAnnualData()->Cell(9, 1), QStringLiteral("35.000"));
        QVERIFY(sent("/investments/stock-income-statement/?symbol=XYZ"));
        QTRY_COMPARE(w->efACEestimate()->Text(), QStringLiteral("12.50"));
        QTRY_COMPARE(w->efCompanyName()->Text(), QStringLiteral("Xyz Widgets Inc"));
        QTRY_VERIFY(!w->efDescription()->Text().isEmpty());
        QTRY_COMPARE(w->lbAnnualData()->Cell(9, 5), QStringLiteral("12.10"));
        QTRY_COMPARE(w->ssgdata[225], QStringLiteral(".13"));
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(w->ssgdata[94], QStringLiteral("2010"));
        QCOMPARE(w->efFiscalYear()->Text(), QStringLiteral("6/30/2010"));
        QCOMPARE(w->lbAnnualData()->Cell(9, 6), QStringLiteral("1500"));
        QCOMPARE(w->lbAnnualData()->Cell(9, 4), QStringLiteral(".52"));
        QCOMPARE(w->ssgdata[229], QStringLiteral("0.125"));
        QVERIFY(w->stACEestimate()->Visible());
        QCOMPARE(w->ssgdata[236], QStringLiteral("Xyz Widgets Inc"));
        QCOMPARE(w->ssgdata[91], QStringLiteral("35.12"));
        QCOMPARE(w->website, QStringLiteral("http://www.xyz-widgets.example"));
        QCOMPARE(w->pmExchange()->ListIndex(), 2);
        QCOMPARE(w->efSourceDate()->Text(), w->stDate()->Text());
        QVERIFY(!wheel(w.get()));
    }

    // The fetch's company page dates the study today; the fetch's own quote is weighed
    // against the price the study held before the fetch, not against that date, whichever
    // page comes first.
    void freeDataQuoteWeighedAgainstPriceBefore() {
        m_app->DataService = "Free";
        serveFreePages(*m_server);
        Answer late{200, {{"Content-Type", "text/csv"}}, onlinePage("quote.csv")};
        late.delayMs = 400;   // after the company page
        m_server->setAnswer("/d/quotes.csv", late);
        auto w = window(dataSet({{237, "XYZ"}, {91, "20.00"}, {240, "1/5/2008"}}));
        type(w.get(), "XYZ");
        Messages messages;
        w->pbFreeData()->Push();
        QTRY_VERIFY(!wheel(w.get()));
        QCOMPARE(w->efSourceDate()->Text(), w->stDate()->Text());
        QCOMPARE(w->ssgdata[91], QStringLiteral("35.12"));
        QCOMPARE(w->efCurrentPrice()->Text(), QStringLiteral("35.12"));
        QCOMPARE(w->efQuoteDate()->Text(), QStringLiteral("06/03/2008"));
    }

    // A quote with a price of 0 (a ticker the service does not know) or a word for its price
    // brings no price into the free data: the price, its range and date stay as the fetch
    // found them. A quote without its range brings its price and date, and the range stays
    // as the fetch found it. The other pages fill the window all the same, and the user
    // hears once, in the fetch's one message, what became of the quote, beside any page
    // that could not be read.
    void freeDataQuoteWithoutPrice_data() {
        QTest::addColumn<QString>("study");     // the window's study: "" new, else its ticker
        QTest::addColumn<QString>("quote");     // price, low and high of the quote, dated today
        QTest::addColumn<QString>("unread");    // a page that fails too, or ""
        QTest::addColumn<QString>("told");
        const QString refused = "The quote received for XYZ was not taken: it has no price (the quote service sent a "
                                "price of \"0\"). The current price, its date and the 52-week range ";
        const QString word = "The quote received for XYZ was not taken: its current price, \"abc\", is not a number. "
                             "The current price, its date and the 52-week range ";
        const QString noRange = "The quote received for XYZ came without its 52-week range (the quote service sent "
                                "\"n/a\" and \"n/a\"). Its price and date were taken; the 52-week range ";
        QTest::newRow("new window") << "" << "0,28.50,40.00" << "" << refused + "stay as they were.";
        QTest::newRow("its study, a page unread")
            << "XYZ" << "0,28.50,40.00" << "ratios"
            << refused + "stay as they were." + EndOfLine() + "Some free data could not be read for XYZ: ratios." +
                   EndOfLine() + "What those pages hold was left as it was.";
        QTest::newRow("another stock's study, a page unread")
            << "HBRI" << "0,28.50,40.00" << "ratios"
            << refused + "are left empty." + EndOfLine() + "Some free data could not be read for XYZ: ratios." +
                   EndOfLine() + "Left empty: the book values.";
        QTest::newRow("a word for the price") << "XYZ" << "abc,28.50,40.00" << "" << word + "stay as they were.";
        QTest::newRow("no range, its study") << "XYZ" << "35.12,n/a,n/a" << "" << noRange + "stays as it was.";
        QTest::newRow("no range, another stock's study") << "HBRI" << "35.12,n/a,n/a" << "" << noRange + "is left empty.";
    }
    void freeDataQuoteWithoutPrice() {
        QFETCH(QString, study);
        QFETCH(QString, quote);
        QFETCH(QString, unread);
        QFETCH(QString, told);
        m_app->DataService = "Free";
        serveFreePages(*m_server);
        // Dated today: an older quote would leave the study's own price as it is anyway.
        const QString today = DateMDY(Today());
        m_server->setAnswer("/d/quotes.csv", (quote + "," + today + "\r\n").toUtf8(), 200, "text/csv");
        for (const FreePage& p : freePages())
            if (unread == QLatin1String(p.name)) m_server->setAnswer(p.target, Answer{500, {}, onlinePage(p.file)});
        auto w = window(study.isEmpty() ? QString() : dataSet({{237, study}}));
        type(w.get(), "XYZ");
        QStringList expected = study == "HBRI" ? QStringList(7) : freePages()[0].probe(w.get());
        const QString price = quote.section(',', 0, 0);
        if (HasFigure(price) && Val(price) > 0) {   // taken: its price and date, not its range
            expected[0] = expected[4] = price;
            expected[3] = Today().toString("MM/dd/yyyy");
        }
        Messages messages;
        w->pbFreeData()->Push();
        QTRY_COMPARE(w->efCompanyName()->Text(), QStringLiteral("Xyz Widgets Inc"));
        QTRY_VERIFY(!wheel(w.get()));
        QTest::qWait(50);
        QCOMPARE(messages.shown, QStringList{told});
        QCOMPARE(freePages()[0].probe(w.get()), expected);
    }

    void freeDataNeedsTicker() {
        m_app->DataService = "Free";
        auto w = window(dataSet());
        const QStringList before = w->ssgdata;
        Messages messages;
        type(w.get(), "");
        w->ssgdata = before;
        w->pbFreeData()->Push();
        QCOMPARE(messages.shown, QStringList{"Enter stock ticker symbol before fetching data"});
        QCOMPARE(w->ssgdata, before);
        QTest::qWait(100);
        QCOMPARE(targets(), QStringList());
    }

    void priceChart() {
        m_server->setAnswer("/c/1y/q/XYZ", png(Qt::red, 579, 335), 200, "image/png");
        auto w = window();
        type(w.get(), "XYZ");
        w->GetPriceChart();
        QTRY_VERIFY(!w->Image.IsNull());
        QCOMPARE(w->Image.Width(), 579);
        Canvas* thumb = w->cPriceChart();
        QCOMPARE(thumb->Backdrop().size(), thumb->size());
        QCOMPARE(QColor(thumb->Backdrop().pixel(5, 5)), QColor(Qt::red));
        ElasticCanvas* hover = w->cPriceCharthover();
        QCOMPARE(hover->SourceImage.size(), QSize(579, 335));

        // Neither a page that is no picture nor a redirect replaces the chart.
        for (auto [status, body] : {std::pair{200, QByteArray("<html>Chart not available</html>")},
                                    std::pair{302, png(Qt::blue)}, std::pair{404, png(Qt::blue)}}) {
            m_server->clearRequests();
            m_server->setAnswer("/c/1y/q/XYZ", body, status, "image/png");
            w->GetPriceChart();
            QTRY_VERIFY(!targets().isEmpty());
            QTest::qWait(200);
            QCOMPARE(QColor(w->Image.Image().pixel(1, 1)), QColor(Qt::red));
            QCOMPARE(QColor(thumb->Backdrop().pixel(5, 5)), QColor(Qt::red));
        }

        // The copy is the window's own: a link planted under its name in the shared temporary
        // folder, or at its own path while it downloads, is never written through.
        const QString sym = QString("L%1").arg(QCoreApplication::applicationPid() % 100000);
        const QString victim = arbelotest::homePath() + "/victim.gif";
        QVERIFY(WriteBinaryFile(victim, "precious"));
        const QString shared = QDir(QDir::tempPath()).filePath(sym + "pricechart.gif");
        QFile::remove(shared);
        QVERIFY(QFile::link(victim, shared));
        Answer late;
        late.body = png(Qt::green);
        late.delayMs = 200;
        m_server->setAnswer("/c/1y/q/" + sym, late);
        type(w.get(), sym);
        w->GetPriceChart();
        const QString folder = QFileInfo(w->PriceChartPath).absolutePath();
        QVERIFY(folder != QFileInfo(QDir::tempPath() + "/x").absolutePath());
        QVERIFY(QFile::link(victim, w->PriceChartPath));
        QTRY_COMPARE(QColor(w->Image.Image().pixel(1, 1)), QColor(Qt::green));
        QByteArray bytes;
        QVERIFY(ReadBinaryFile(victim, bytes));
        QCOMPARE(bytes, QByteArray("precious"));
        QFile::remove(shared);

        // A typed path stays a name inside the window's folder; an internal ticker gets no chart.
        type(w.get(), "../../etc/x");
        w->GetPriceChart();
        QCOMPARE(QFileInfo(w->PriceChartPath).absolutePath(), folder);
        QTest::qWait(200);
        m_server->clearRequests();
        type(w.get(), "CA:BCE");
        w->GetPriceChart();
        QTest::qWait(200);
        QCOMPARE(targets(), QStringList());

        // The magnifier sits above and left of the thumbnail and moves by half the mouse's way.
        w->cPriceChart_MouseMove(thumb, 0, 0);
        QCOMPARE(hover->Left(), thumb->Left() - hover->Width() + 20);
        QCOMPARE(hover->Top(), thumb->Top() - hover->Height() + 70);
        QVERIFY(hover->isVisibleTo(w.get()));
        w->cPriceChart_MouseMove(thumb, 11, 7);
        QCOMPARE(hover->Left(), thumb->Left() - hover->Width() + 20 + 5);
        QCOMPARE(hover->Top(), thumb->Top() - hover->Height() + 70 + 3);
        w->cPriceChart_MouseExit(thumb);
        QVERIFY(!hover->isVisibleTo(w.get()));
    }

    void afterOpenRefresh() {
        m_app->updatequote = true;
        m_app->Preparer = "Pat Doe";
        auto w = window(dataSet({{237, "RY.TO"}, {229, ""}, {250, ""}, {242, "SPC"}}));
        w->OpenedFromLibrary = true;
        m_server->clearRequests();
        // The quote was asked for as the study loaded; the refresh asks for the rest, and puts
        // the preferences' preparer in place of "SPC", which changes the study.
        w->TextHasChanged = false;
        w->TimerForWindow_Action(w->TimerForWindow());
        QTRY_COMPARE(targets().size(), 2);
        QStringList got = targets();
        got.sort();
        QCOMPARE(got, (QStringList{"/finance?q=RY.TO",
                                   "/investor/invsub/analyst/earnest.asp?Page=EarningsGrowthRates&Symbol=RY.TO"}));
        QVERIFY(w->TextHasChanged);
        QCOMPARE(w->efPreparer()->Text(), QStringLiteral("Pat Doe"));

        // The description timer asks for the exchange's own form.
        for (auto [ticker, target] : {std::pair{"RY.TO", "/finance?q=TSE%3ARY"}, std::pair{"AU:BHP", "/finance?q=asx%3ABHP"},
                                      std::pair{"GB:BP.", "/finance?q=LON%3ABP."}}) {
            m_server->clearRequests();
            type(w.get(), ticker);
            w->GetDescription_Action(w->GetDescription());
            QTRY_COMPARE(targets(), QStringList{target});
        }

        // A document not from the library is never refreshed.
        auto plain = window(dataSet({{229, ""}}));
        plain->TimerForWindow_Action(plain->TimerForWindow());
        QTest::qWait(200);
        QCOMPARE(targets(), QStringList());
    }

    // After opening, the analysts' estimate is asked for when the study holds none: an empty
    // line, or a word a data service sent for it; an estimate the study holds is not.
    void afterOpenAsksForMissingEstimate_data() {
        QTest::addColumn<QString>("line229");
        QTest::addColumn<bool>("asked");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("n/a") << "n/a" << true;
        QTest::newRow("1e400") << "1e400" << true;
        QTest::newRow("a figure") << ".105" << false;
    }
    void afterOpenAsksForMissingEstimate() {
        QFETCH(QString, line229);
        QFETCH(bool, asked);
        m_app->updatequote = false;
        auto w = window(dataSet({{237, "RY.TO"}, {229, line229}}));
        w->OpenedFromLibrary = true;
        w->TimerForWindow_Action(w->TimerForWindow());
        const QString estimates = "/investor/invsub/analyst/earnest.asp?Page=EarningsGrowthRates&Symbol=RY.TO";
        if (asked) {
            QTRY_VERIFY(sent(estimates));
        } else {
            QTest::qWait(300);
            QVERIFY(!sent(estimates));
        }
    }

    // Every page of a free-data fetch for the stock the window holds, the quote refresh and
    // the description refresh, each failing in each way while every other page answers well:
    // what that page writes stays as it was, and the window says so once.
    void pageFailuresChangeNothing_data() {
        QTest::addColumn<QString>("page");   // a free page's name, or "refresh quote" / "refresh description"
        QTest::addColumn<int>("how");
        const char* ways[] = {"cut short", "over the cap", "misshapen", "error status", "garbage"};
        QStringList kinds{"refresh quote", "refresh description"};
        for (const FreePage& p : freePages()) kinds << QString::fromLatin1(p.name);
        for (const QString& kind : kinds)
            for (int how = CutShort; how <= Garbage; ++how)
                QTest::newRow(qPrintable(kind + ": " + ways[how])) << kind << how;
    }
    void pageFailuresChangeNothing() {
        QFETCH(QString, page);
        QFETCH(int, how);
        const bool refresh = page.startsWith("refresh ");
        const QString name = refresh ? (page.endsWith("quote") ? "quote" : "company page") : page;
        const FreePage* failing_ = nullptr;
        for (const FreePage& p : freePages()) {
            m_server->setFileAnswer(p.target, arbelotest::dataPath(QStringLiteral("online/") + p.file));
            if (name == QLatin1String(p.name)) failing_ = &p;
        }
        QVERIFY(failing_);
        m_server->setFileAnswer("/q/ce", arbelotest::dataPath("online/events.html"));
        const QByteArray good = onlinePage(failing_->file);
        m_server->setAnswer(failing_->target, failing(Failure(how), good,
                                                      failing_->shapeless ? QByteArray(failing_->shapeless)
                                                                          : misshapen(failing_->file)));
        m_app->DataService = refresh ? "NAIC" : "Free";
        auto w = window(dataSet({{237, "XYZ"}}));
        type(w.get(), "XYZ");
        const QStringList before = failing_->probe(w.get());
        Messages messages;
        if (page == "refresh quote") {
            w->UpdateQuote();
        } else if (page == "refresh description") {
            w->RefreshDescrip_MouseDown(w->RefreshDescrip(), 1, 1);
        } else {
            w->pbFreeData()->Push();
        }
        QTRY_VERIFY(!messages.shown.isEmpty());
        QTRY_VERIFY(!wheel(w.get()));
        QTest::qWait(50);
        const QString expected =
            page == "refresh quote"         ? QString("Internet Connection Error, Please Try Again.")
            : page == "refresh description" ? QString("The company description could not be read for XYZ.")
                                            : "Some free data could not be read for XYZ: " + page + "." + EndOfLine() +
                                                  "What those pages hold was left as it was.";
        QCOMPARE(messages.shown, QStringList{expected});
        QCOMPARE(failing_->probe(w.get()), before);
        // The pages that came were read all the same.
        if (!refresh && page != "financial statements") QCOMPARE(w->ssgdata[94], QStringLiteral("2010"));
        if (page == "financial statements") QCOMPARE(w->lbAnnualData()->Cell(9, 5), QStringLiteral("12.10"));
    }

    // The wheel of a free-data fetch spins until the last page has come, not only the quote.
    void freeDataWheelWaitsForEveryPage() {
        m_app->DataService = "Free";
        for (const FreePage& p : freePages())
            m_server->setFileAnswer(p.target, arbelotest::dataPath(QStringLiteral("online/") + p.file));
        m_server->setFileAnswer("/q/ce", arbelotest::dataPath("online/events.html"));
        Answer slow{200, {}, onlinePage("balance.html")};
        slow.delayMs = 1200;
        m_server->setAnswer("/investments/stock-balance-sheet", slow);
        auto w = window();
        type(w.get(), "XYZ");
        Messages messages;
        w->pbFreeData()->Push();
        QTRY_COMPARE(w->efCurrentPrice()->Text(), QStringLiteral("35.12"));
        QTRY_COMPARE(w->lbAnnualData()->Cell(9, 1), QStringLiteral("35.000"));   // the last of the chain
        QVERIFY(wheel(w.get()));
        QTRY_COMPARE(w->lbAnnualData()->Cell(9, 9), QStringLiteral("2.00"));
        QVERIFY(!wheel(w.get()));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join('|')));
    }

    // A ticker set by the program stays whole in the field, the requests and line 237;
    // the field's seven places limit only what is typed.
    void longTickersStayWhole() {
        m_app->DataService = "NAIC";
        m_app->email = "me";
        m_app->password = "pw";
        m_server->setAnswer("/ssgfile", dataSet({{237, "CA:RCI.B"}}).toUtf8(), 200, "text/plain");
        // A stored study's ticker: shown whole, and leaving the field keeps it whole.
        auto w = window(dataSet({{237, "RCI.B.TO"}}));
        QCOMPARE(w->efTickerSymbol()->Text(), QStringLiteral("RCI.B.TO"));
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        w->efTickerSymbol()->SetFocus();
        w->efCompanyName()->SetFocus();
        QCOMPARE(w->efTickerSymbol()->Text(), QStringLiteral("RCI.B.TO"));
        QCOMPARE(w->ssgdata[237], QStringLiteral("RCI.B.TO"));
        m_server->clearRequests();
        w->UpdateQuote();
        QTRY_VERIFY(sent("/d/quotes.csv?f=l1jkd1&s=RCI-B.TO"));

        type(w.get(), "CA:RCI.B");
        w->pbFetchSSG()->Push();
        QTRY_VERIFY(sent("/ssgfile?email=me&password=pw&ticker=CA%3ARCI.B"));
        QTRY_COMPARE(w->ssgdata[237], QStringLiteral("CA:RCI.B"));
        QCOMPARE(w->efTickerSymbol()->Text(), QStringLiteral("CA:RCI.B"));
        QTRY_VERIFY(sent("/finance?q=CA%3ARCI.B"));

        type(w.get(), "");
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        w->efTickerSymbol()->SetFocus();
        QTest::keyClicks(w->efTickerSymbol(), "abcdefghij");
        QCOMPARE(w->efTickerSymbol()->Text(), QStringLiteral("ABCDEFG"));
    }

    // Return that no control takes presses the fetch button on show, once per activation.
    void returnPressesFetch() {
        m_app->DataService = "NAIC";
        m_app->email = "me";
        m_app->password = "pw";
        m_server->setAnswer("/ssgfile", Answer{200, {}, "Ticker not found"});
        auto w = window();
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        Messages messages;
        type(w.get(), "QQQX");
        w->efTickerSymbol()->SetFocus();
        QTest::keyClick(w->efTickerSymbol(), Qt::Key_Return);
        QTRY_COMPARE(messages.shown, QStringList{"Ticker Symbol QQQX Not Found"});
        QCOMPARE(targets().filter("/ssgfile").size(), 1);
        QTest::keyClick(w->efTickerSymbol(), Qt::Key_Return);
        QTest::qWait(200);
        QCOMPARE(targets().filter("/ssgfile").size(), 1);

        // With free data, Return fetches the free pages once the window is active again.
        m_app->DataService = "Free";
        m_app->FreeData = true;
        w->Event_Activate();
        w->efTickerSymbol()->SetFocus();
        QTest::keyClick(w->efTickerSymbol(), Qt::Key_Return);
        QTRY_VERIFY(sent("/investments/financial-statements?symbol=QQQX"));
    }

    // A window closed while its download is on the way is gone before the answer comes:
    // the late answer shows nothing and asks for nothing more.
    void closedWindowIgnoresLateAnswer() {
        m_app->DataService = "NAIC";
        m_app->email = "me";
        m_app->password = "pw";
        Answer late{200, {}, dataSet({{237, "QQQX"}}).toUtf8()};
        late.delayMs = 600;
        m_server->setAnswer("/ssgfile", late);
        QPointer<ssWindow> w = window(dataSet()).release();   // the window owns its end
        type(w, "QQQX");
        Messages messages;
        w->pbFetchSSG()->Push();
        QTRY_VERIFY(sent("/ssgfile?email=me&password=pw&ticker=QQQX"));
        w->TextHasChanged = false;
        QVERIFY(w->close());
        QTest::qWait(1800);   // the answer and the description's second have passed
        QVERIFY(!w);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(targets().filter("/d/quotes.csv") + targets().filter("/q/ce") + targets().filter("/finance"),
                 QStringList());
        MenuItem* menu = WindowMenu();
        for (int i = 0; i < menu->Count(); ++i) {
            auto* entry = qobject_cast<WindowMenuItem*>(menu->Item(i));
            QVERIFY(!entry || entry->BoundWindow());
        }
    }

    // Opening a study without a ticker asks for no quote and says nothing; a study saved as
    // a new library row keeps the quote's date the window shows.
    void openingAndSavingUseTheQuoteShown() {
        m_app->updatequote = true;
        Messages messages;
        auto w = window(dataSet({{237, ""}}));
        QVERIFY(messages.shown.isEmpty());

        QVERIFY(openNewLibrary(m_app->StocksDB, "downloadslib", "downloads.rsd"));
        type(w.get(), "HBRI");
        w->efQuoteDate()->SetText("06/03/2008");
        w->SaveSSGtoLibrary();
        QSqlQuery q(m_app->StocksDB);
        QVERIFY(q.exec("SELECT PriceDate FROM Stocks") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("06/03/2008"));
        q.finish();
        m_app->StocksDB.close();
    }

    // A new library row without a price claims no quote: its PriceDate stays empty, not the
    // data's date (which a free-data fetch sets to today). With a price and no quote date
    // shown, the data's date is the price's.
    void savedWithoutQuoteHasNoPriceDate() {
        m_app->updatequote = false;
        QVERIFY(openNewLibrary(m_app->StocksDB, "noquotelib", "noquote.rsd"));
        auto w = window(dataSet({{91, ""}, {237, "NOQ"}}));
        w->efSourceDate()->SetText(DateMMDDYYYY(Today()));
        QVERIFY(w->efQuoteDate()->Text().isEmpty());
        w->SaveSSGtoLibrary();
        auto w2 = window(dataSet({{91, "35.12"}, {240, "6/30/2023"}, {237, "HASQ"}}));
        w2->SaveSSGtoLibrary();
        QSqlQuery q(m_app->StocksDB);
        QVERIFY(q.exec("SELECT StockTicker || '|' || IFNULL(Price, '') || '|' || PriceDate FROM Stocks ORDER BY ID"));
        QStringList rows;
        while (q.next()) rows << q.value(0).toString();
        QCOMPARE(rows, (QStringList{"NOQ||", "HASQ|35.12|6/30/2023"}));
        q.finish();
        m_app->StocksDB.close();
    }
};

ARBELO_TEST(tst_WindowDownloads)
#include "tst_downloads.moc"
