// The news reader against feeds served by the loopback server, and the item page it
// writes for a headline.

#include "TestHttpServer.h"
#include "TestMain.h"
#include "WebTestSupport.h"
#include "app/Resources.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "framework/Values.h"
#include "web/Feeds.h"
#include "web/ReaderWindow.h"
#include "Waiting.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

Q_DECLARE_METATYPE(TestHttpServer::Answer)

namespace {
QString readPage(ReaderWindow& w) {
    QFile f(w.ItemPagePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
QString rows(ListBox* l) {
    QStringList out;
    for (int i = 0; i < l->ListCount(); ++i) out << l->List(i);
    return out.join('|');
}
}

class tst_Reader : public QObject {
    Q_OBJECT
    TestHttpServer m_server;
    std::unique_ptr<HostOverride> m_hosts;

private slots:
    void initTestCase() {
        const QString base = "/commentary/%1/rss";
        QVERIFY(m_server.setFileAnswer(base.arg("AggressiveGrowth"), arbelotest::dataPath("feeds/growth.xml"), "application/rss+xml"));
        QVERIFY(m_server.setFileAnswer(base.arg("GrowthAndIncome"), arbelotest::dataPath("feeds/notitle.xml"), "application/rss+xml"));
        QVERIFY(m_server.setFileAnswer(base.arg("Value"), arbelotest::dataPath("feeds/value.xml"), "application/rss+xml"));
        m_server.setAnswer(base.arg("Zacks1RankTopPerformers"), "<html><body><p>Server error</body></html>", 500);
        TestHttpServer::Answer drop;
        drop.drop = true;
        m_server.setAnswer(base.arg("IndustryRankAnalysis"), drop);
        // IndustryOutlook and BullOfTheDay: not found, with an empty body.
        m_hosts = std::make_unique<HostOverride>(QStringList{"web-zacks-feeds"}, m_server.url());
    }
    void cleanupTestCase() { m_hosts.reset(); }

    // Seven feeds read in turn: the good ones listed by their cleaned channel titles, and
    // what went wrong with the others told once, in one message, after the loading.
    void loadsTheFeeds() {
        ReaderWindow w;
        w.NetworkAvailable = [] { return true; };   // the loopback server needs no network
        QVERIFY(w.ProgressWheel1()->Visible());
        QCOMPARE(w.Timer1()->GetMode(), int(Timer::ModeSingle));
        w.Timer1()->SetMode(Timer::ModeOff);
        TakeDialogLog();
        w.CallData();
        QCOMPARE(rows(w.FeedListBox()), QString("Aggressive Growth|Value Picks"));
        const QStringList log = TakeDialogLog();
        QCOMPARE(log.size(), 1);
        const QStringList lines = log[0].mid(QString("message: ").size()).split('\n');
        QCOMPARE(lines.size(), 4);   // the two answers "not found" are told once
        QCOMPARE(lines[0], QString("The RSS feed does not appear to be well formed."));
        QCOMPARE(lines[1], QString("An error occurred attempting to fetch the url [500]."));
        QVERIFY2(lines[2].startsWith("An error occurred attempting to fetch the url ["), qPrintable(lines[2]));
        QCOMPARE(lines[3], QString("An error occurred attempting to fetch the url [404]."));
        QVERIFY(!w.ProgressWheel1()->Visible());
        QStringList paths;   // a dropped connection is tried twice by the network layer
        for (const auto& r : m_server.requests()) paths << QString::fromLatin1(r.path);
        paths.removeDuplicates();
        QCOMPARE(paths.size(), 7);
        QCOMPARE(paths.first(), QString("/commentary/AggressiveGrowth/rss"));
        QCOMPARE(paths.last(), QString("/commentary/BullOfTheDay/rss"));
    }

    // Every feed answered the same bad way: no feed is listed, and the reader says so once.
    void everyFeedFails_data() {
        QTest::addColumn<TestHttpServer::Answer>("answer");
        QTest::addColumn<QString>("told");
        QFile f(arbelotest::dataPath("feeds/value.xml"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray feed = f.readAll();
        auto answer = [](const QByteArray& body, int status) {
            TestHttpServer::Answer a;
            a.body = body;
            a.status = status;
            return a;
        };
        QTest::newRow("cut short") << TestHttpServer::cutShort(feed, 200, 40) << "fetch the url [2]";
        QTest::newRow("over the cap") << TestHttpServer::oversized(5 * 1024 * 1024) << "fetch the url [1002]";
        QTest::newRow("misshapen") << answer("<rss><channel><item><title>x</title></item></channel></rss>", 200)
                                   << "does not appear to be well formed";
        QTest::newRow("error status with a feed") << answer(feed, 503) << "fetch the url [503]";
        QTest::newRow("garbage") << answer(QByteArray("\x01\xff<<rss\x00", 9), 200) << "adding the RSS feed: ";
        QTest::newRow("no server") << TestHttpServer::Answer{} << "fetch the url [1]";
    }
    void everyFeedFails() {
        QFETCH(TestHttpServer::Answer, answer);
        QFETCH(QString, told);
        m_server.handler = [&](const TestHttpServer::Request&) { return answer; };
        std::shared_ptr<void> restore(nullptr, [this](void*) {
            m_server.handler = nullptr;
            m_hosts.reset();
            m_hosts = std::make_unique<HostOverride>(QStringList{"web-zacks-feeds"}, m_server.url());
        });
        if (QByteArray(QTest::currentDataTag()) == "no server") {
            m_hosts.reset();
            m_hosts = std::make_unique<HostOverride>(QStringList{"web-zacks-feeds"}, QString("http://127.0.0.1:9"));
        }
        ReaderWindow w;
        w.Timer1()->SetMode(Timer::ModeOff);
        w.NetworkAvailable = [] { return true; };
        TakeDialogLog();
        w.CallData();
        QCOMPARE(w.FeedListBox()->ListCount(), 0);
        const QStringList log = TakeDialogLog();
        QCOMPARE(log.size(), 1);
        QVERIFY2(log[0].startsWith("message: No news feed could be loaded.\n"), qPrintable(log[0]));
        QVERIFY2(log[0].contains(told), qPrintable(log[0]));
        QCOMPARE(log[0].count('\n'), 1);
        QVERIFY(!w.ProgressWheel1()->Visible());
    }

    // The connection is asked about before each feed; a feed met without one is passed
    // over with no request, the missing connection is told once at the end, and the
    // loading still ends with the wheel hidden.
    void networkCheckBeforeEachFeed_data() {
        QTest::addColumn<QString>("online");   // the check's answer before feed 1 .. 7
        QTest::addColumn<QStringList>("requested");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QStringList>("told");
        const QStringList offline{"message: There is no network connection."};
        QTest::newRow("no connection") << "0000000" << QStringList() << ""
                                       << QStringList{"message: No news feed could be loaded.\nThere is no network connection."};
        QTest::newRow("lost after the first") << "1000000" << QStringList{"AggressiveGrowth"} << "Aggressive Growth" << offline;
        QTest::newRow("back for the third") << "0010000" << QStringList{"Value"} << "Value Picks" << offline;
        QTest::newRow("first and third") << "1010000" << QStringList{"AggressiveGrowth", "Value"}
                                         << "Aggressive Growth|Value Picks" << offline;
    }
    void networkCheckBeforeEachFeed() {
        QFETCH(QString, online);
        QFETCH(QStringList, requested);
        QFETCH(QString, listed);
        QFETCH(QStringList, told);
        ReaderWindow w;
        w.Timer1()->SetMode(Timer::ModeOff);
        int asked = 0;
        QStringList seenAtCheck;   // what the server had been asked for when each check ran
        w.NetworkAvailable = [&] {
            seenAtCheck << QString::number(m_server.requests().size());
            return online.at(asked++) == QLatin1Char('1');
        };
        m_server.clearRequests();
        TakeDialogLog();
        w.CallData();
        QCOMPARE(asked, 7);
        QStringList paths;
        for (const auto& r : m_server.requests()) paths << QString::fromLatin1(r.path);
        QStringList expected;
        for (const QString& name : requested) expected << "/commentary/" + name + "/rss";
        QCOMPARE(paths, expected);
        // Each check comes before its own feed's request, not after it.
        int sent = 0;
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(seenAtCheck[i].toInt(), sent);
            if (online.at(i) == QLatin1Char('1')) ++sent;
        }
        QCOMPARE(rows(w.FeedListBox()), listed);
        QCOMPARE(w.HeadlinesListBox()->ListCount(), 0);
        QCOMPARE(TakeDialogLog(), told);
        QVERIFY(!w.ProgressWheel1()->Visible());
    }

    // Every item with a title is listed, titles decoded; the arrows step through them.
    void listsEveryHeadline() {
        ReaderWindow w;
        w.Timer1()->SetMode(Timer::ModeOff);
        QCOMPARE(w.ParseAndAddFeed(QString(), QByteArray(
            "<rss><channel><title>T</title>"
            "<item><title>one</title></item><item><title>two</title></item><item><title>three</title></item>"
            "<item><title>four</title></item><item><title>five</title></item></channel></rss>")), QString());
        QFile f(arbelotest::dataPath("feeds/growth.xml"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(w.ParseAndAddFeed(QString(), f.readAll()), QString());
        w.FeedListBox()->SetListIndex(0);
        QCOMPARE(rows(w.HeadlinesListBox()), QString("one|two|three|four|five"));
        w.FeedListBox()->SetListIndex(1);
        QCOMPARE(rows(w.HeadlinesListBox()), QString("Apple's run|AT&T <b>bold</b>|Hostile|Fifth|Sixth"));
        QCOMPARE(w.HeadlinesListBox()->ListIndex(), -1);
        w.PrevHeadline();
        QCOMPARE(w.HeadlinesListBox()->ListIndex(), -1);
        w.NextHeadline();
        QCOMPARE(w.HeadlinesListBox()->ListIndex(), 0);
        QVERIFY(readPage(w).contains("Only the description."));
        auto shown = [&w] { return qobject_cast<QTextBrowser*>(w.ItemViewer()->Engine()->Widget())->toPlainText(); };
        QVERIFY(shown().contains("Only the description."));
        w.NextHeadline();   // the page file is rewritten and shown afresh
        QVERIFY2(shown().contains("The encoded body."), qPrintable(shown()));
        for (int i = 0; i < 5; ++i) w.NextHeadline();
        QCOMPARE(w.HeadlinesListBox()->ListIndex(), 4);
        w.FeedListBox()->SetListIndex(-1);   // deselecting the feed leaves the headlines
        QCOMPARE(w.HeadlinesListBox()->ListCount(), 5);
        w.HeadlinesListBox()->SetListIndex(-1);
        QCOMPARE(readPage(w), blankTemplate());
    }

    // The item page is the window's own file in the program's temporary folder: two readers
    // never share it, and a link planted where it goes is replaced, not written through.
    void itemPageIsTheWindowsOwn() {
        ReaderWindow one, two;
        one.Timer1()->SetMode(Timer::ModeOff);
        two.Timer1()->SetMode(Timer::ModeOff);
        QVERIFY(one.ItemPagePath() != two.ItemPagePath());
        QVERIFY(QFileInfo(one.ItemPagePath()).absolutePath() != QFileInfo(QDir::tempPath()).absoluteFilePath());
        const QString victim = arbelotest::homePath() + "/victim.html";
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("precious");
        v.close();
        QCOMPARE(one.ParseAndAddFeed(QString(), "<rss><channel><title>T</title><item><title>a</title>"
                                                "<description>Body A</description></item></channel></rss>"),
                 QString());
        QVERIFY(QFile::link(victim, one.ItemPagePath()));
        one.FeedListBox()->SetListIndex(0);
        one.HeadlinesListBox()->SetListIndex(0);
        QVERIFY(readPage(one).contains("Body A"));
        QVERIFY(!QFileInfo(one.ItemPagePath()).isSymLink());
        QVERIFY(v.open(QIODevice::ReadOnly));
        QCOMPARE(v.readAll(), QByteArray("precious"));
        two.ViewItem(-1, -1);   // the other window's blank page leaves this one's page alone
        QVERIFY(readPage(one).contains("Body A"));
    }

    // An item page that cannot be written (no room for it) shows nothing in its place, never
    // the item shown before; with room again the item shows.
    void unwrittenItemPageShowsNoOtherItem() {
        ReaderWindow w;
        w.Timer1()->SetMode(Timer::ModeOff);
        QCOMPARE(w.ParseAndAddFeed(QString(), "<rss><channel><title>T</title>"
                                              "<item><title>a</title><description>Body A</description></item>"
                                              "<item><title>b</title><description>Body B</description></item>"
                                              "</channel></rss>"),
                 QString());
        w.FeedListBox()->SetListIndex(0);
        w.HeadlinesListBox()->SetListIndex(0);
        QVERIFY(readPage(w).contains("Body A"));
        // No file of this process may grow past 64 bytes while B is chosen.
        rlimit limit{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = limit;
        small.rlim_cur = 64;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        w.HeadlinesListBox()->SetListIndex(1);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        QVERIFY(!readPage(w).contains("Body A"));
        w.HeadlinesListBox()->SetListIndex(0);
        w.HeadlinesListBox()->SetListIndex(1);
        QVERIFY(readPage(w).contains("Body B"));
    }

    // A link followed from the shown page reaches the desktop with its escapes as written.
    void followedLinkKeepsItsEscapes() {
        ReaderWindow w;
        w.Timer1()->SetMode(Timer::ModeOff);
        QFile f(arbelotest::dataPath("feeds/growth.xml"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(w.ParseAndAddFeed(QString(), f.readAll()), QString());
        w.show();
        QVERIFY(arbelotest::waitExposed(&w));
        w.FeedListBox()->SetListIndex(0);
        w.HeadlinesListBox()->SetListIndex(0);
        auto* page = qobject_cast<QTextBrowser*>(w.ItemViewer()->Engine()->Widget());
        page->setFocus();
        TakeDialogLog();
        QTest::keyClick(page, Qt::Key_Tab);      // to the page's link
        QTest::keyClick(page, Qt::Key_Return);   // and follow it
        QCOMPARE(TakeDialogLog(), QStringList{"url: http://news.test/story%201?a=1&b=2"});
    }

    void itemPage() {
        feeds::Feed feed;
        QString error;
        QFile f(arbelotest::dataPath("feeds/growth.xml"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(feeds::ParseFeed(f.readAll(), feed, error), feeds::ParseResult::Ok);
        QCOMPARE(feed.items.size(), 6);
        const QString tpl = "<a href=\"$$$link$$$\">$$$item$$$</a>";
        const QDate day(2026, 3, 7);
        const QString footer = "<p><p><p><p>Report Date: " + ShortDate(day) + " Using the Arbelo software";

        // content:encoded wins over description; its mark-up becomes text.
        QCOMPARE(feeds::ItemPage(tpl, feed.items[1], day),
                 "<a href=\"http://news.test/two\">The encoded body.<br>Second paragraph.</a>" + footer);
        // The link keeps its escapes and is escaped for the attribute.
        QVERIFY(feeds::ItemPage(tpl, feed.items[0], day).startsWith("<a href=\"http://news.test/story%201?a=1&amp;b=2\">"));
        // Neither link nor body: empty places.
        QCOMPARE(feeds::ItemPage(tpl, feed.items[4], day), "<a href=\"\"></a>" + footer);

        // A hostile item: no mark-up of its own reaches the page, and its script link is dropped.
        const QString hostile = feeds::ItemPage(tpl, feed.items[3], day);
        QVERIFY2(!hostile.contains("<script", Qt::CaseInsensitive), qPrintable(hostile));
        QVERIFY(!hostile.contains("<img", Qt::CaseInsensitive));
        QVERIFY(!hostile.contains("javascript", Qt::CaseInsensitive));
        QVERIFY(!hostile.contains("file:", Qt::CaseInsensitive));
        QVERIFY(hostile.contains("Buy now &quot;quoted&quot;"));
        QCOMPARE(hostile.count('<'), tpl.count('<') + 4);   // the template's tags and the footer's
    }

    // Links go to the desktop as they stand, and only web and mail addresses; local pages load.
    void itemLinks_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("desktop");
        QTest::newRow("web, escapes kept") << "http://news.test/a%20b?x=%2F" << true << "url: http://news.test/a%20b?x=%2F";
        QTest::newRow("secure web") << "https://news.test/" << true << "url: https://news.test/";
        QTest::newRow("mail") << "mailto:desk@news.test" << true << "url: mailto:desk@news.test";
        QTest::newRow("script") << "javascript:alert(1)" << true << "";
        QTest::newRow("other scheme") << "smb://host/share" << true << "";
        QTest::newRow("local page") << "file:///tmp/item.html" << false << "";
    }
    void itemLinks() {
        QFETCH(QString, url);
        QFETCH(bool, cancelled);
        QFETCH(QString, desktop);
        ReaderWindow w;
        w.Timer1()->SetMode(Timer::ModeOff);
        TakeDialogLog();
        QCOMPARE(w.ItemViewer_CancelLoad(url), cancelled);
        QCOMPARE(TakeDialogLog(), desktop.isEmpty() ? QStringList() : QStringList{desktop});
    }
};

ARBELO_TEST(tst_Reader)
#include "tst_reader.moc"
