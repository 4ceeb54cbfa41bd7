// The web window with the real browser engine, against the loopback server: the start
// page, a typed address, a link, and a back step.

#include "TestHttpServer.h"
#include "TestMain.h"
#include "WebTestSupport.h"
#include "framework/Controls.h"
#include "web/WebWindow.h"
#include "Waiting.h"

#include <QtTest>

class tst_WebEngine : public QObject {
    Q_OBJECT
private slots:
    void browsesAndGoesBack() {
        TestHttpServer server;
        server.setAnswer("/blog", "<html><head><title>Blog</title></head><body>start</body></html>");
        server.setAnswer("/one", "<html><head><title>One</title></head><body><script>document.title='Scripted'</script></body></html>");
        server.setAnswer("/two", "<html><head><title>Two</title></head><body>two</body></html>");
        HostOverride hosts({"web-velko-blog"}, server.url("/blog"));

        WebWindow w;
        w.show();
        QStringList titles;
        w.HTML()->TitleChanged = [&](const QString& t) { titles << t; };
        QTRY_COMPARE_WITH_TIMEOUT(w.urlcache.size(), 1, 30000);   // the start page, from the timer
        QCOMPARE(w.urlcache.first(), server.url("/blog"));
        w.efURLAddressbar()->SetText(server.url("/one"));
        w.efURLAddressbar_KeyDown("\r");
        QTRY_COMPARE_WITH_TIMEOUT(w.urlcache.size(), 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(titles.contains("Scripted"), 30000);   // the engine runs the page's scripts
        w.efURLAddressbar()->SetText(server.url("/two"));
        w.efURLAddressbar_KeyDown("\r");
        QTRY_COMPARE_WITH_TIMEOUT(w.urlcache.size(), 3, 30000);
        QVERIFY(!w.isloading);

        server.clearRequests();
        w.btnBackButton_Action();
        QTRY_VERIFY_WITH_TIMEOUT(!w.BackbuttonPushed, 30000);   // the back-loaded page is in
        QCOMPARE(w.urlcache, QStringList({server.url("/blog"), server.url("/one")}));
        QTRY_COMPARE_WITH_TIMEOUT(titles.last(), QString("Scripted"), 30000);   // page one again
    }
};

ARBELO_TEST(tst_WebEngine)
#include "tst_webengine.moc"
