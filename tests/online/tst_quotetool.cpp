// The stock quote tool against the loopback server.
#include "OnlineFixture.h"

#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "framework/Timer.h"
#include "online/StockQuote.h"
#include "Waiting.h"

#include <QtTest>

class tst_StockQuoteTool : public QObject {
    Q_OBJECT
private slots:
    void fetch() {
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        server.setFileAnswer("/q", arbelotest::dataPath("online/quotepage.html"));
        StockQuote* tool = StockQuoteWindow();
        QCOMPARE(StockQuoteWindow(), tool);   // one shared window
        QCOMPARE(tool->Title(), QStringLiteral("Stock Quote Tool"));
        QVERIFY(tool->stInternetRqd()->isVisibleTo(tool));
        tool->Timer1()->SetPeriod(100);   // the notice's first seconds, made short
        QTRY_VERIFY(!tool->stInternetRqd()->isVisibleTo(tool));

        tool->ticker()->SetText("ca:bce");
        tool->QuoteText()->SetText("old");
        tool->PushButton1()->Push();
        QCOMPARE(tool->QuoteText()->Text(), QString());
        QVERIFY(tool->progresswheel1()->isVisibleTo(tool));
        QTRY_COMPARE(tool->QuoteText()->Text(), QStringLiteral("35.12"));
        QCOMPARE(tool->efYrRange()->Text(), QStringLiteral("28.50 - 40.00"));
        QCOMPARE(QString::fromUtf8(server.requests().last().target), QStringLiteral("/q?s=ca%3Abce"));
        QVERIFY(!tool->progresswheel1()->isVisibleTo(tool));

        // A page without the quote, or the quote on an error page: the wheel stops either way.
        for (auto [status, body] : {std::pair{404, onlinePage("quotepage.html")}, std::pair{200, QByteArray("Sorry")}}) {
            server.setAnswer("/q", body, status);
            tool->PushButton1()->Push();
            QTRY_COMPARE(tool->QuoteText()->Text(), QStringLiteral("Quote not found"));
            QVERIFY(!tool->progresswheel1()->isVisibleTo(tool));
            QCOMPARE(tool->efYrRange()->Text(), QString());
        }

        // A transfer cut short is no answer: the notice says so, and stays until the next try.
        server.setAnswer("/q", TestHttpServer::cutShort(onlinePage("quotepage.html")));
        tool->PushButton1()->Push();
        QTRY_VERIFY(tool->stInternetRqd()->isVisibleTo(tool));
        QVERIFY(!tool->progresswheel1()->isVisibleTo(tool));
        QCOMPARE(tool->QuoteText()->Text(), QString());
        QTest::qWait(300);
        QVERIFY(tool->stInternetRqd()->isVisibleTo(tool));
        server.setAnswer("/q", "<html>Sorry</html>", 404);
        tool->PushButton1()->Push();
        QVERIFY(!tool->stInternetRqd()->isVisibleTo(tool));
        QTRY_COMPARE(tool->QuoteText()->Text(), QStringLiteral("Quote not found"));

        TestHttpServer::Answer slow{200, {}, "x"};
        slow.delayMs = 3000;
        server.setAnswer("/q", slow);
        tool->TCPSocket1()->SetTimeout(300);
        tool->PushButton1()->Push();
        QTRY_VERIFY(!tool->progresswheel1()->isVisibleTo(tool));
        QCOMPARE(tool->QuoteText()->Text(), QString());
        QVERIFY(tool->stInternetRqd()->isVisibleTo(tool));
        tool->close();
    }

    // A fetch that fails while the opening notice is still on its timer: the notice the
    // failure shows stays, the timer does not take it away.
    void failureInTheFirstSeconds() {
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        server.setAnswer("/q", TestHttpServer::cutShort(onlinePage("quotepage.html")));
        QTest::qWait(50);   // the window of the test before is gone
        StockQuote* tool = StockQuoteWindow();
        QVERIFY(tool->Timer1()->GetMode() != Timer::ModeOff);
        tool->Timer1()->SetPeriod(400);
        tool->ticker()->SetText("IBM");
        tool->PushButton1()->Push();
        QVERIFY(!tool->stInternetRqd()->isVisibleTo(tool));
        QTRY_VERIFY(!tool->progresswheel1()->isVisibleTo(tool));
        QVERIFY(tool->stInternetRqd()->isVisibleTo(tool));
        QTest::qWait(700);
        QVERIFY(tool->stInternetRqd()->isVisibleTo(tool));
        tool->close();
    }
};

ARBELO_TEST(tst_StockQuoteTool)
#include "tst_quotetool.moc"
