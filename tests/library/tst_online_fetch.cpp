// Fetching a stock's SSG data set into the library, and re-downloading the checked stocks
// while keeping the user's own lines, against the loopback server.
#include "../online/OnlineFixture.h"
#include "LibraryFailure.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "app/App.h"
#include "framework/Dialogs.h"
#include "Waiting.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace libtest;

Q_DECLARE_METATYPE(TestHttpServer::Answer)

namespace {

struct Dialogs {
    QStringList shown;
    DialogAnswer answer = DialogAnswer::Yes;
    Dialogs() {
        SetDialogHook([this](const DialogRequest& r) {
            shown << r.text;
            DialogReply reply;
            reply.answer = r.kind == QStringLiteral("question") ? answer : DialogAnswer::OK;
            return reply;
        });
    }
    ~Dialogs() { SetDialogHook({}); }
};

void useService(const QString& service) {
    App* a = app();
    a->DataService = service;
    a->email = "me@example.com";
    a->password = "p&w=1";
    a->email2 = "me";
    a->password2 = "secret";
}

// The user's own lines of the stored stocks, and what a fresh download carries there.
const QMap<int, QString> kUserLines = {{111, "18.5"}, {112, "9.2"}, {126, "0.12"}, {148, "40.0"}, {242, "J. Doe"}};

QString downloaded(const QString& ticker, const QString& date, const QString& description = QString()) {
    return makeSSG(ticker, "Fresh " + ticker,
                   {{1, "61.25"}, {91, "77.00"}, {111, "99"}, {112, "99"}, {126, "0.99"}, {202, ""}, {240, date},
                    {242, "Service"}, {250, description}});
}

TestHttpServer::Answer page(const QString& body) {
    TestHttpServer::Answer a;
    a.body = body.toUtf8();
    a.headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/plain"));
    return a;
}

QString tickerOf(const TestHttpServer::Request& r) {
    return QUrlQuery(QUrl(QString::fromUtf8(r.target)).query()).queryItemValue("ticker", QUrl::FullyDecoded);
}

}  // namespace

class TestLibraryFetch : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }

    // A fetched data set becomes a new library row and joins the portfolio or investment
    // portfolio on show; the request carries every value percent-encoded.
    void fetchIntoPortfolio_data() {
        QTest::addColumn<QString>("side");
        QTest::newRow("portfolio") << "Growth";
        QTest::newRow("investment portfolio") << "Retirement";
    }
    void fetchIntoPortfolio() {
        QFETCH(QString, side);
        TestHttpServer server;
        // Its description says "not found": a data set is stored all the same.
        server.setAnswer("/ssgfile", downloaded("NEWT", "6/30/2025", "Sales not found in older filings").toUtf8());
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "ABT", "Abbott Laboratories", "", "", {}});
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '')");
        LibraryWindow* w = f.start();
        useService("NAIC");
        Dialogs dialogs;
        f.side()->SetSelectedIndex(f.rowOf(side));
        w->efTickerSymbol()->SetText("NEWT");
        w->FetchSSG_Action();
        QVERIFY(w->ProgressWheel1()->Visible());
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
        QTRY_VERIFY(!w->ProgressWheel1()->Visible());
        QCOMPARE(QString(server.requests().value(0).target),
                 QString("/ssgfile?email=me%40example.com&password=p%26w%3D1&ticker=NEWT"));
        QCOMPARE(server.requests().value(0).method, QByteArray("POST"));
        const QString id = f.value("SELECT ID FROM Stocks WHERE StockTicker = 'NEWT'");
        QCOMPARE(f.value("SELECT Name || '|' || UpdateDate || '|' || Price || '|' || PriceDate FROM Stocks WHERE ID = " + id),
                 QString("Fresh NEWT|6/30/2025|77.00|6/30/2025"));
        // The service's lines as they came; only the figures the Analysis page works out are its own.
        const QStringList sent = downloaded("NEWT", "6/30/2025", "Sales not found in older filings").split("\r\n");
        const QStringList stored = f.value("SELECT SSG FROM Stocks WHERE ID = " + id).split("\r\n");
        QCOMPARE(stored.size(), 538);
        const QSet<int> workedOut{92, 95, 111, 112, 131, 132, 133, 140, 141, 143, 145, 150, 151, 197, 354};
        for (int n = 1; n <= 537; ++n)
            if (!workedOut.contains(n)) QCOMPARE(stored[n - 1], sent[n - 1]);
        if (side == "Growth") {
            QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 1"), "1," + id);
            QVERIFY(LibraryFixture::column(f.stocks(), 0).contains("NEWT"));
        } else {
            QCOMPARE(f.value("SELECT StockTicker || '|' || Shares || '|' || SSGid FROM Investments"), "NEWT|0|" + id);
            QVERIFY(LibraryFixture::column(f.holdings(), 0).contains("NEWT"));
        }
        QCOMPARE(w->efTickerSymbol()->Text(), QString());
        QCOMPARE(app()->NumberofStocks, 2);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The checks before a request, in their order, and the question for a stored ticker.
    void fetchChecks() {
        TestHttpServer server;
        server.setAnswer("/datafeed/download.aspx", downloaded("ABT", "6/30/2025").toUtf8());
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "abt", "Abbott Laboratories", "", "", {}});
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '')");
        LibraryWindow* w = f.start();
        Dialogs dialogs;
        useService("");
        w->FetchSSG_Action();
        QCOMPARE(dialogs.shown, QStringList{"You must enter your Data Service account information in Preferences"});
        useService("StockCentral");
        app()->password2.clear();
        w->FetchSSG_Action();
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown.last(), dialogs.shown.first());
        useService("StockCentral");
        w->FetchSSG_Action();
        QCOMPARE(dialogs.shown.last(), QString("Enter stock ticker symbol before fetching SSG data"));

        // A stored ticker (in any letter case) asked for a portfolio: Yes adds the stored row.
        f.side()->SetSelectedIndex(f.rowOf("Growth"));
        w->efTickerSymbol()->SetText("ABT");
        w->FetchSSG_Action();
        QCOMPARE(dialogs.shown.last(), QString("ABT is currently in your Stock Library. Do you want to add that data "
                                               "file to the portfolio?"));
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 1"), QString("1"));
        QCOMPARE(w->efTickerSymbol()->Text(), QString());
        QVERIFY(!w->Matchlist()->Visible());
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());

        // No downloads it again, as a second row; the feed's key comes last in this request.
        dialogs.answer = DialogAnswer::No;
        w->efTickerSymbol()->SetText("ABT");
        w->FetchSSG_Action();
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
        QCOMPARE(QString(server.requests().value(0).target),
                 QString("/datafeed/download.aspx?username=me&password=secret&ticker=ABT&key=FEEDKEY"));
    }

    // Choosing a match (arrow down, Return: the keys stay in the ticker) or Return in the
    // field fetches.
    void fetchByKeys() {
        TestHttpServer server;
        server.handler = [&](const TestHttpServer::Request& r) { return page(downloaded(tickerOf(r), "6/30/2025")); };
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        LibraryWindow* w = f.start();
        useService("NAIC");
        QSqlQuery q(app()->SymbolsDB);
        q.exec("DELETE FROM SymbolsList");
        q.exec("INSERT INTO SymbolsList VALUES ('QQB', 'Second'), ('QQA', 'First')");
        w->show();
        QVERIFY(arbelotest::waitActive(w));
        w->efTickerSymbol()->SetFocus();
        QTest::keyClicks(w->efTickerSymbol(), "QQ");
        QCOMPARE(LibraryFixture::column(w->Matchlist(), 0), (QStringList{"QQA", "QQB"}));
        QTest::keyClick(w->efTickerSymbol(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), w->efTickerSymbol());
        QCOMPARE(w->Matchlist()->ListIndex(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        QCOMPARE(tickerOf(server.requests().value(0)), QString("QQA"));
        QVERIFY(!w->Matchlist()->Visible());
        QVERIFY(w->efTickerSymbol()->hasFocus());

        QTest::keyClicks(w->efTickerSymbol(), "QQB");
        QTest::keyClick(w->efTickerSymbol(), Qt::Key_Return);
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
        QCOMPARE(tickerOf(server.requests().value(1)), QString("QQB"));
        QVERIFY(!w->Matchlist()->Visible());
    }

    // Error answers, anything that is not the whole data set of the ticker asked for, and
    // no answer at all are reported and store nothing; the wheel stops.
    void fetchFailures_data() {
        QTest::addColumn<QByteArray>("body");
        // 0 as it is, 1 cut short, 2 over the cap, 3 on status 500, 4 no server, 5 no length and closed early
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("message");
        const QString none = "No SSG data was received for ZZZ.";
        const QString cut = "The SSG data received for ZZZ was cut short. It was not stored.";
        const QByteArray asked = downloaded("ZZZ", "6/30/2025").toUtf8();
        QTest::newRow("unknown ticker") << QByteArray("Ticker Not Found") << 0 << "Ticker Symbol ZZZ Not Found";
        QTest::newRow("log-in") << QByteArray("Email Not In Database") << 0 << "NAIC Username not found";
        QTest::newRow("password") << QByteArray("Password Does Not Match") << 0 << "NAIC password does not match username";
        QTest::newRow("refusal") << QByteArray("You are not a stockcentral.com subscriber") << 0
                                 << "StockCentral username or password is not valid";
        QTest::newRow("server error page") << QByteArray("<html><body>Internal error</body></html>") << 0 << none;
        QTest::newRow("another stock's data set") << downloaded("ZZTOP", "6/30/2025").toUtf8() << 0
                                                  << "The SSG data received for ZZZ is that of ZZTOP. It was not stored.";
        QTest::newRow("cut short") << asked << 1 << none;
        // Sent "54.8", stored "54" (the close looks like the end without a length), in lines
        // ended by CR+LF or by LF alone.
        for (const char* eol : {"\r\n", "\n"})
            QTest::addRow("no length, cut inside the last line, ends %s", eol[0] == '\r' ? "CR+LF" : "LF")
                << makeSSG("ZZZ", "Zed", {{537, "54.8"}}, eol).toUtf8().chopped(int(strlen(eol)) + 2) << 5 << cut;
        QTest::newRow("over the cap") << QByteArray() << 2
                                      << "The data service's answer for ZZZ was larger than any SSG data set. It was not stored.";
        QTest::newRow("misshapen") << QByteArray("12.5\r\n").repeated(600) << 0 << none;
        QTest::newRow("data set on an error status") << asked << 3 << none;
        QTest::newRow("garbage") << TestHttpServer::garbage(5000) << 0 << none;
        QTest::newRow("no server") << QByteArray() << 4 << none;
    }
    void fetchFailures() {
        QFETCH(QByteArray, body);
        QFETCH(int, how);
        QFETCH(QString, message);
        TestHttpServer server;
        TestHttpServer::Answer a{how == 3 ? 500 : 200, {}, body};
        if (how == 1) a = TestHttpServer::cutShort(body);
        if (how == 2) a = TestHttpServer::oversized(5 * 1024 * 1024, false);
        a.noLength = how == 5;
        server.setAnswer("/ssgfile", a);
        HostsOnServer hosts(how == 4 ? QString("http://127.0.0.1:9") : server.url());
        LibraryFixture f;
        LibraryWindow* w = f.start();
        useService("NAIC");
        Dialogs dialogs;
        w->efTickerSymbol()->SetText("ZZZ");
        w->FetchSSG_Action();
        QTRY_COMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].startsWith(message), qPrintable(dialogs.shown[0]));
        QVERIFY(!w->ProgressWheel1()->Visible());
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("0"));
    }

    // A library found damaged where only a read of the whole list goes (told when the list
    // could not be read) takes nothing more: each command that would write is refused in one
    // box, before it asks the service or the user anything, and the file keeps every byte.
    void writesIntoALibraryFoundDamagedAreRefused_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Fetch SSG") << "fetch";
        QTest::newRow("Fetch SSG into a portfolio") << "fetch into";
        QTest::newRow("free data") << "free data";
        QTest::newRow("Update Data") << "update";
        QTest::newRow("a stored ticker added to a portfolio") << "link";
        QTest::newRow("delete") << "delete";
        QTest::newRow("remove from a portfolio") << "remove";
        QTest::newRow("new portfolio") << "new portfolio";
        QTest::newRow("delete portfolio") << "delete portfolio";
    }
    void writesIntoALibraryFoundDamagedAreRefused() {
        QFETCH(QString, command);
        TestHttpServer server;
        server.handler = [&](const TestHttpServer::Request& r) { return page(downloaded(tickerOf(r), "6/30/2025")); };
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1,2')");
        f.addStock({1, "AAA", "Alpha", "", "", kUserLines});
        f.addStock({2, "BIG", "Bigco", "", "", {{450, QString(60000, u'Z')}}});
        f.addStock({3, "CCC", "Gamma", "", "", {}});
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        useService("NAIC");
        const bool portfolio = command == "fetch into" || command == "link" || command == "remove" || command == "delete portfolio";
        if (portfolio) f.side()->SetSelectedIndex(f.rowOf("Growth"));
        QCOMPARE(f.stocks()->ListCount(), portfolio ? 2 : 3);
        const QString path = apptest::docsFile("StockLibrary.rsd");
        QVERIFY(damageLongLine(path));
        {
            // Found as the window shows the library again, and told then.
            Dialogs found;
            w->ShowWritesOfOthers();
            QCOMPARE(found.shown.size(), 1);
            QVERIFY2(found.shown[0].endsWith(arbelotest::kWrittenNoMore), qPrintable(found.shown[0]));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        Dialogs dialogs;
        bool done = true;
        if (command.startsWith("fetch")) {
            w->efTickerSymbol()->SetText("NEWT");
            w->FetchSSG_Action();
        } else if (command == "free data") {
            done = w->SaveDatatoDatabase(ssg::Parse(makeSSG("FREE", "Free Co")), QString());
        } else if (command == "update") {
            f.stocks()->SetCellCheck(LibraryFixture::column(f.stocks(), 0).indexOf("AAA"), 0, true);
            w->BatchUpdateSSGdata();
        } else if (command == "link") {
            w->efTickerSymbol()->SetText("CCC");
            w->LinkToSSGinLibrary();
        } else if (command == "delete") {
            w->DeleteSSGRecords({1});
        } else if (command == "remove") {
            w->DeleteSSGsfromPortfolio("1", {1});
        } else if (command == "new portfolio") {
            w->NewPortfolio();
        } else if (command == "delete portfolio") {
            w->DeleteShownPortfolio(w->ShownSourceRow(f.rowOf("Growth")));
        }
        QTest::qWait(100);   // a request sent would be answered by now
        QVERIFY(server.requests().isEmpty());
        if (command == "free data") QVERIFY(!done);
        QVERIFY2(dialogs.shown.size() == 1 &&
                     dialogs.shown[0].startsWith(arbelotest::libraryFailure(path) +
                                                 "it is damaged (part of it is missing or unreadable).") &&
                     dialogs.shown[0].endsWith(arbelotest::kWrittenNoMore),
                 qPrintable(dialogs.shown.join("\n---\n")));
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QVERIFY(again.readAll() == before);
    }

    // Three stocks, the second answered by a web server's error page: one and three take the
    // service's lines and keep the user's, two is not touched, and the user hears of it. A
    // checked study without a ticker is not asked for and not named.
    void batchRedownload() {
        TestHttpServer server;
        QString errorPage = "<html><head><title>500</title></head><body>";
        while (errorPage.size() < 900) errorPage += "Service temporarily unavailable. ";
        errorPage += "</body></html>";
        server.handler = [&](const TestHttpServer::Request& r) {
            const QString t = tickerOf(r);
            if (t == "BBB") return page(errorPage);
            return page(downloaded(t, "6/30/2025"));
        };
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        QMap<int, QString> stored = kUserLines;
        stored.insert(1, "48.10");
        stored.insert(202, "old quarter");
        f.addStock({1, "AAA", "Alpha", "1/15/2024", "10.00", stored}, "\n");   // LF ends: written back as CR+LF
        f.addStock({2, "BBB", "Beta", "1/15/2024", "20.00", stored});
        f.addStock({3, "CCC", "Gamma", "1/15/2024", "30.00", stored});
        f.addStock({4, "DDD", "Delta", "1/15/2024", "40.00", stored});   // not checked
        f.addStock({5, "", "Nameless Study", "1/15/2024", "50.00", stored});   // no ticker to ask for
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());   // the rows worked out first: the run is checked against them
        const QString betaBefore = f.value("SELECT SSG FROM Stocks WHERE ID = 2");
        const QString deltaBefore = f.value("SELECT SSG FROM Stocks WHERE ID = 4");
        const QString namelessBefore = f.value("SELECT SSG FROM Stocks WHERE ID = 5");
        useService("NAIC");
        Dialogs dialogs;
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, f.stocks()->Cell(r, 0) != "DDD");
        w->BatchUpdateSSGdata();

        QCOMPARE(server.requests().size(), 3);
        QCOMPARE(QString(server.requests()[0].target), QString("/ssgfile?email=me%40example.com&password=p%26w%3D1&ticker=AAA"));
        for (int id : {1, 3}) {
            const QString text = f.value(QString("SELECT SSG FROM Stocks WHERE ID = %1").arg(id));
            const QStringList lines = text.split("\r\n");
            QCOMPARE(lines.size(), 538);   // 537 lines, each ended by CR+LF
            QCOMPARE(lines[1 - 1], QString("61.25"));
            QCOMPARE(lines[202 - 1], QString());   // a service line the download leaves empty
            QCOMPARE(lines[240 - 1], QString("6/30/2025"));
            for (auto it = kUserLines.begin(); it != kUserLines.end(); ++it) QCOMPARE(lines[it.key() - 1], it.value());
            QCOMPARE(f.value(QString("SELECT UpdateDate FROM Stocks WHERE ID = %1").arg(id)), QString("6/30/2025"));
            // The data set is newer than the stored price (of 12/1/2023): its price is the row's.
            QCOMPARE(f.value(QString("SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = %1").arg(id)),
                     QString("77.00 6/30/2025"));
            QCOMPARE(lines[91 - 1], QString("77.00"));
        }
        QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 2"), betaBefore);
        QCOMPARE(f.value("SELECT UpdateDate FROM Stocks WHERE ID = 2"), QString("1/15/2024"));
        QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 4"), deltaBefore);
        QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 5"), namelessBefore);
        QCOMPARE(dialogs.shown, QStringList{"No SSG data was received for BBB. Its stored data was kept."});
        QVERIFY(!w->ProgressWheel1()->Visible());
    }

    // A study another program stored as text in Latin-1 (the user's own preparer line, 242,
    // "Jos\xe9 Doe") is updated like any other: the service's lines take the new data, and
    // the user's line reads as its letters and keeps its bytes.
    void batchUpdatesTextThatIsNotUTF8KeepingItsBytes() {
        TestHttpServer server;
        server.handler = [&](const TestHttpServer::Request& r) { return page(downloaded(tickerOf(r), "6/30/2025")); };
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "AAA", "Alpha", "1/15/2024", "10.00", kUserLines});
        f.addStock({2, "BBB", "Beta", "1/15/2024", "20.00", kUserLines});
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        f.exec("UPDATE Stocks SET SSG = CAST(replace(CAST(SSG AS BLOB), CAST('J. Doe' AS BLOB), x'4A6F73E920446F65') "
               "AS TEXT) WHERE ID = 1");
        QVERIFY(f.value("SELECT hex(SSG) FROM Stocks WHERE ID = 1").contains("4A6F73E920446F65"));
        useService("NAIC");
        Dialogs dialogs;
        for (int r = 0; r < 2; ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(server.requests().size(), 2);
        for (int id : {1, 2}) QCOMPARE(f.value(QString("SELECT UpdateDate FROM Stocks WHERE ID = %1").arg(id)), QString("6/30/2025"));
        QCOMPARE(f.value("SELECT typeof(SSG) FROM Stocks WHERE ID = 1"), QString("text"));
        const QByteArray stored = QByteArray::fromHex(f.value("SELECT hex(SSG) FROM Stocks WHERE ID = 1").toLatin1());
        const QList<QByteArray> lines = stored.split('\n');
        QCOMPARE(lines.value(242 - 1), QByteArray("Jos\xe9 Doe\r"));
        QCOMPARE(lines.value(240 - 1), QByteArray("6/30/2025\r"));
        QCOMPARE(lines.value(1 - 1), QByteArray("61.25\r"));
        QVERIFY(dialogs.shown.isEmpty());
    }

    // An answer for another ticker is not merged; no answer at all stops the run and names
    // the stock it stopped at.
    void batchWrongTickerAndDeadServer() {
        TestHttpServer server;
        server.handler = [&](const TestHttpServer::Request& r) {
            return page(downloaded(tickerOf(r) == "AAA" ? "ZZZ" : tickerOf(r), "6/30/2025"));
        };
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "AAA", "Alpha", "", "", kUserLines});
        f.addStock({2, "BBB", "Beta", "", "", kUserLines});
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());   // the rows worked out first: the run is checked against them
        const QString alphaBefore = f.value("SELECT SSG FROM Stocks WHERE ID = 1");
        useService("StockCentral");
        Dialogs dialogs;
        for (int r = 0; r < 2; ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(QString(server.requests().value(0).target),
                 QString("/datafeed/download.aspx?key=FEEDKEY&username=me&password=secret&ticker=AAA"));
        QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 1"), alphaBefore);
        QCOMPARE(f.value("SELECT UpdateDate FROM Stocks WHERE ID = 2"), QString("6/30/2025"));
        QCOMPARE(dialogs.shown, QStringList{"The SSG data received for AAA is that of ZZZ. It was not stored."});

        HostsOnServer dead("http://127.0.0.1:9");
        for (int r = 0; r < 2; ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(dialogs.shown.size(), 2);
        QCOMPARE(dialogs.shown[1], QString("The data service did not answer for AAA. The update stopped there.\n"
                                           "No stock was updated.\nAAA and BBB were not updated."));
        QVERIFY(!w->ProgressWheel1()->Visible());
        QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 1"), alphaBefore);
    }

    // A log-in the service refuses ends the run at the first stock with the service's own
    // message; a stock deleted while the run waits is told as deleted, not as kept, and one
    // another stock took the place of as not updated.
    void batchRefusedAndDeleted() {
        TestHttpServer server;
        LibraryFixture f;
        for (int i = 1; i <= 3; ++i) f.addStock({i, QString("S%1").arg(i), "Stock", "1/15/2024", "", kUserLines});
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());   // the rows worked out first: the run is checked against them
        useService("NAIC");
        Dialogs dialogs;
        server.setAnswer("/ssgfile", page("<p>Password Does Not Match</p>"));
        HostsOnServer hosts(server.url());
        const QString before = f.value("SELECT group_concat(UpdateDate || SSG, '|') FROM Stocks");
        for (int r = 0; r < 3; ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(dialogs.shown, QStringList{"NAIC password does not match username\nCheck preferences settings\n"
                                            "No stock was updated.\nS1, S2 and S3 were not updated."});
        QCOMPARE(f.value("SELECT group_concat(UpdateDate || SSG, '|') FROM Stocks"), before);
        QVERIFY(!w->ProgressWheel1()->Visible());

        dialogs.shown.clear();
        server.handler = [&](const TestHttpServer::Request& r) {
            if (tickerOf(r) == "S2") f.exec("DELETE FROM Stocks WHERE ID = 2");   // meanwhile, elsewhere
            return page(downloaded(tickerOf(r), "6/30/2025"));
        };
        for (int r = 0; r < 3; ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(dialogs.shown, QStringList{"Deleted from the Stock Library during the update: S2."});
        QCOMPARE(f.value("SELECT group_concat(UpdateDate, ' ') FROM (SELECT UpdateDate FROM Stocks ORDER BY ID)"),
                 QString("6/30/2025 6/30/2025"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));

        // Another stock in the place of one while its data set was on its way (the library
        // file replaced meanwhile) takes nothing of it, and the user hears so.
        dialogs.shown.clear();
        server.handler = [&](const TestHttpServer::Request& r) {
            if (tickerOf(r) == "S3")
                f.exec("UPDATE Stocks SET StockTicker = 'ZZ', Name = 'Zed', UpdateDate = '2/2/2022', SSG = '" +
                       makeSSG("ZZ", "Zed", {{240, "2/2/2022"}}) + "' WHERE ID = 3");
            return page(downloaded(tickerOf(r), "7/31/2025"));
        };
        for (int r = 0; r < 2; ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(dialogs.shown, QStringList{"Another stock stands in the place of S3 in the Stock Library now (the library "
                                            "file was replaced or changed during the update). It was not updated, and "
                                            "neither was the other stock."});
        QCOMPARE(f.value("SELECT UpdateDate FROM Stocks WHERE ID = 1"), QString("7/31/2025"));
        QCOMPARE(f.value("SELECT StockTicker || ' ' || UpdateDate FROM Stocks WHERE ID = 3"), QString("ZZ 2/2/2022"));
        QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 3"), makeSSG("ZZ", "Zed", {{240, "2/2/2022"}}));
    }

    // Answers that are no whole data set for the stock asked: nothing is merged, and the
    // user is told (a transfer cut short ends the run, as no answer does).
    void batchBadAnswers_data() {
        QTest::addColumn<TestHttpServer::Answer>("answer");
        QTest::addColumn<QString>("message");
        const QString skipped = "No SSG data was received for AAA. Its stored data was kept.";
        const QString stopped = "The data service did not answer for AAA. The update stopped there.\n"
                                "No stock was updated.\nAAA was not updated.";
        QString sixHundred;
        for (int i = 0; i < 600; ++i) sixHundred += "12.5\r\n";
        TestHttpServer::Answer errorStatus = page(downloaded("AAA", "6/30/2025"));
        errorStatus.status = 500;
        QTest::newRow("cut short") << TestHttpServer::cutShort(downloaded("AAA", "6/30/2025").toUtf8()) << stopped;
        TestHttpServer::Answer noLength = page(makeSSG("AAA", "Alpha", {{537, "54.8"}}).chopped(4));
        noLength.noLength = true;
        QTest::newRow("no length, cut inside the last line")
            << noLength << "The SSG data received for AAA was cut short. It was not stored.";
        QTest::newRow("over the cap") << TestHttpServer::oversized(5 * 1024 * 1024)
                                      << "The data service's answer for AAA was larger than any SSG data set. It was not stored.";
        QTest::newRow("misshapen") << page(sixHundred) << skipped;
        QTest::newRow("error status with a data set") << errorStatus << skipped;
        QByteArray noise(4000, '\0');
        for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
        TestHttpServer::Answer garbage;
        garbage.body = noise;
        QTest::newRow("garbage") << garbage << skipped;
    }
    void batchBadAnswers() {
        QFETCH(TestHttpServer::Answer, answer);
        QFETCH(QString, message);
        TestHttpServer server;
        server.setAnswer("/ssgfile", answer);
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "AAA", "Alpha", "1/15/2024", "", kUserLines});
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());   // the rows worked out first: the run is checked against them
        const QString before = f.value("SELECT UpdateDate || SSG FROM Stocks");
        useService("NAIC");
        Dialogs dialogs;
        f.stocks()->SetCellCheck(0, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(dialogs.shown, QStringList{message});
        QCOMPARE(f.value("SELECT UpdateDate || SSG FROM Stocks"), before);
        QCOMPARE(f.stocks()->Cell(0, 2), QString("1/15/2024"));
        QVERIFY(!w->ProgressWheel1()->Visible());
    }

    // A refused write stops the run, told in one message: the stocks before it stay
    // committed, the one it stopped at is rolled back, the ones after it are not asked for.
    void batchDatabaseError() {
        TestHttpServer server;
        server.handler = [&](const TestHttpServer::Request& r) { return page(downloaded(tickerOf(r), "6/30/2025")); };
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        for (int i = 1; i <= 4; ++i) f.addStock({i, QString("S%1").arg(i), "Stock", "1/15/2024", "", kUserLines});
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());   // the rows worked out first: the run is checked against them
        f.exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Stocks WHEN OLD.ID = 2 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        useService("NAIC");
        Dialogs dialogs;
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0], arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) + "it could not be written (locked). Nothing was changed.\nThe update "
                                         "stopped at S2.\nS1 was updated.\nS2, S3 and S4 were not updated.");
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(f.value("SELECT group_concat(UpdateDate, ' ') FROM (SELECT UpdateDate FROM Stocks ORDER BY ID)"),
                 QString("6/30/2025 1/15/2024 1/15/2024 1/15/2024"));
        QVERIFY(!w->ProgressWheel1()->Visible());
        QVERIFY(app()->StocksDB.transaction());   // none was left open
        app()->StocksDB.rollback();
    }

    // A run the service stops answering part-way says exactly which stocks it updated and
    // which it did not, the stock it stopped at and those after it, in words that fit one
    // stock or many; the stocks it did not update keep their data.
    void batchStopTellsWhatWasUpdated_data() {
        QTest::addColumn<QStringList>("tickers");   // in list order
        QTest::addColumn<QStringList>("answered");  // with a data set; "OLDA" gets none, the rest an error page
        QTest::addColumn<QString>("message");
        QStringList eight;
        for (int i = 1; i <= 8; ++i) eight << QString("A%1").arg(i);
        QTest::newRow("none of the eight before it updated")
            << eight + QStringList{"OLDA", "Z10"} << QStringList{}
            << "The data service did not answer for OLDA. The update stopped there.\nNo stock was updated.\n"
               "No SSG data was received for A1, A2, A3, A4, A5, A6, A7 and A8. Their stored data was kept.\n"
               "OLDA and Z10 were not updated.";
        QTest::newRow("two updated, one skipped")
            << QStringList{"A1", "A2", "A3", "OLDA", "Z5"} << QStringList{"A1", "A2"}
            << "The data service did not answer for OLDA. The update stopped there.\nA1 and A2 were updated.\n"
               "No SSG data was received for A3. Its stored data was kept.\nOLDA and Z5 were not updated.";
        QTest::newRow("one updated, stopped at the last")
            << QStringList{"A1", "OLDA"} << QStringList{"A1"}
            << "The data service did not answer for OLDA. The update stopped there.\nA1 was updated.\n"
               "OLDA was not updated.";
    }
    void batchStopTellsWhatWasUpdated() {
        QFETCH(QStringList, tickers);
        QFETCH(QStringList, answered);
        QFETCH(QString, message);
        TestHttpServer server;
        server.handler = [&](const TestHttpServer::Request& r) {
            const QString t = tickerOf(r);
            if (t == "OLDA") return TestHttpServer::cutShort(downloaded(t, "6/30/2025").toUtf8());
            return page(answered.contains(t) ? downloaded(t, "6/30/2025") : "<html><body>Busy</body></html>");
        };
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        for (int i = 0; i < tickers.size(); ++i) f.addStock({i + 1, tickers[i], "Stock", "1/15/2024", "", kUserLines});
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());   // the rows worked out first: the run is checked against them
        useService("NAIC");
        Dialogs dialogs;
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(dialogs.shown, QStringList{message});
        QStringList dates;
        for (const QString& t : tickers) dates << (answered.contains(t) ? "6/30/2025" : "1/15/2024");
        QCOMPARE(f.value("SELECT group_concat(UpdateDate, ' ') FROM (SELECT UpdateDate FROM Stocks ORDER BY ID)"),
                 dates.join(' '));
        QVERIFY(!w->ProgressWheel1()->Visible());
    }

    // A data set without a fiscal year (line 94 empty) is stored by a fetch as an import of
    // the same file stores it, and merged by a re-download, with no word of missing data.
    void dataSetWithoutFiscalYear() {
        QStringList lines = downloaded("FNFY", "6/30/2025").split("\r\n");
        lines[94 - 1].clear();
        const QString text = lines.join("\r\n");
        TestHttpServer server;
        server.setAnswer("/ssgfile", page(text));
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        const QString file = dir.filePath("fnfy.ssg");
        apptest::writeBytes(file, text.toUtf8());
        LibraryFixture f;
        LibraryWindow* w = f.start();
        useService("NAIC");
        Dialogs dialogs;
        w->efTickerSymbol()->SetText("FNFY");
        w->FetchSSG_Action();
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        QVERIFY(w->ImportSSGFile(file));
        QCOMPARE(dialogs.shown, QStringList());
        const QString row = "SELECT SSG || '|' || HighPrice || '|' || LowPrice || '|' || Yield FROM Stocks WHERE ID = ";
        QCOMPARE(f.value(row + "1"), f.value(row + "2"));
        QCOMPARE(ssg::Line(ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = 1")), 94), QString());

        lines[240 - 1] = "9/30/2025";
        server.setAnswer("/ssgfile", page(lines.join("\r\n")));
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(dialogs.shown, QStringList());
        QCOMPARE(f.value("SELECT group_concat(UpdateDate, ' ') FROM Stocks"), QString("9/30/2025 9/30/2025"));
    }

    // "Working, please wait..." shows from the 21st checked stock on, while the run lasts.
    void batchWorkingLabel_data() {
        QTest::addColumn<int>("checked");
        QTest::addColumn<bool>("label");
        QTest::newRow("20") << 20 << false;
        QTest::newRow("21") << 21 << true;
    }
    void batchWorkingLabel() {
        QFETCH(int, checked);
        QFETCH(bool, label);
        TestHttpServer server;
        LibraryFixture f;
        for (int i = 1; i <= checked; ++i) f.addStock({i, QString("S%1").arg(i, 2, 10, QChar('0')), "Stock", "", "", {}});
        LibraryWindow* w = f.start();
        QList<bool> seen;
        server.handler = [&](const TestHttpServer::Request& r) {
            seen << w->STworking()->Visible();
            return page(downloaded(tickerOf(r), "6/30/2025"));
        };
        HostsOnServer hosts(server.url());
        useService("NAIC");
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(seen.size(), checked);
        QCOMPARE(seen.first(), label);
        QVERIFY(!w->STworking()->Visible());
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE UpdateDate = '6/30/2025'"), QString::number(checked));
    }
};

ARBELO_TEST(TestLibraryFetch)
#include "tst_online_fetch.moc"
