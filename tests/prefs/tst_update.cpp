// The update check against a loopback update server, the version comparison, and the
// About box.

#include "PrefsFixture.h"
#include "TestHttpServer.h"
#include "TestMain.h"
#include "online/Hosts.h"
#include "prefs/AboutWindow.h"
#include "prefs/UpdateCheck.h"
#include "prefs/UpdateWindow.h"
#include "Waiting.h"

#include <QTcpServer>
#include <QTimer>
#include <QtTest>

using namespace prefstest;

namespace {

// Given to the hosts file without a trailing slash, while the rows that open the website expect
// kWebsite + "/" in the browser.
const QString kWebsite = QStringLiteral("https://site.example");

// Points the update host at `base` for the rest of the run.
void pointUpdateHostAt(const QString& base) {
    // The file lies in the test's home folder and is truncated on every call, so the newest call's
    // server address replaces the earlier one.
    const QString file = arbelotest::homePath() + QStringLiteral("/hosts.txt");
    QFile f(file);
    // QVERIFY returns from the function it stands in, so this helper has to return void. A failure
    // here marks the test as failed, but the calling test function still runs on.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(("update " + base + "\nmaker-website " + kWebsite + "\n").toUtf8());
    // Closing flushes the buffered text to the disk, which has to happen before the hosts are
    // reloaded from it.
    f.close();
    qputenv("ARBELO_HOSTS", file.toUtf8());
    online::ReloadHosts();
}

// The values go into the XML unescaped, so a caller passes text without markup characters. The
// default description is the "Fixes." that ends the full notices in outcomes_data().
QByteArray feed(const QString& version, const QString& free, const QString& url, const QString& description = "Fixes.") {
    return ("<?xml version=\"1.0\"?><Update><CurrentVersion>" + version + "</CurrentVersion><Description>" +
            description + "</Description><Free>" + free + "</Free><DownloadURLOSX>" + url +
            "</DownloadURLOSX></Update>").toUtf8();
}

QString version(int major, int minor, int bug) { return QString("%1.%2.%3").arg(major).arg(minor).arg(bug); }

// Runs one check to its end, as Help > Check for Updates does.
void runCheck() {
    UpdateWindow* w = updateWindow();
    // The window is the timer's context object: if it is destroyed before the ten seconds are up,
    // the timer never fires and the lambda cannot touch a dead window.
    QTimer::singleShot(10000, w, [w] { w->close(); });   // a hung check fails instead of blocking
    // Switched on for this one ShowModal() and off again after it, so that later windows in the
    // run do not inherit the setting.
    Window::SetModalLoopsWithoutDisplay(true);
    w->ShowModal();
    Window::SetModalLoopsWithoutDisplay(false);
}

const char* const kCurrent = "You are using the current version. No update is available.";
// Ends inside the bracket: each expected text appends its code and the closing one, as in
// QString(kError) + "404)".
const char* const kError = "There was a communication error with the website. Please try again later. (Code: ";

}  // namespace

// QtTest runs each slot that has a _data partner once for every row. The tests of a whole check
// share one order: prepare the answer, point the update host at it, create the DialogRecorder,
// call runCheck(), then read from the recorder which boxes were shown and which address was
// opened. The recorder has to exist before the check runs, since the check's dialogs are over when
// runCheck() returns.
class TestUpdate : public QObject {
    Q_OBJECT
private slots:
    void compareVersion_data() {
        QTest::addColumn<QString>("served");
        QTest::addColumn<int>("expected");
        // Every row is compared with 3.1.0, the version that compareVersion() passes in.
        QTest::newRow("same") << "3.1.0" << 0;
        QTest::newRow("two fields: 3.1 is 3.1.0") << "3.1" << 0;
        QTest::newRow("fourth field ignored") << "3.1.0.7" << 0;
        QTest::newRow("bug number higher") << "3.1.1" << 1;
        // Read as a decimal, 3.10 would equal 3.1; field by field, 10 is greater than 1.
        QTest::newRow("minor compared as a number") << "3.10.0" << 1;
        QTest::newRow("major alone") << "4" << 1;
        QTest::newRow("older minor") << "3.0.9" << -1;
        // The first field that differs decides: 2 is below 3, so the two 99s no longer count.
        QTest::newRow("older major, higher rest") << "2.99.99" << -1;
    }
    void compareVersion() {
        QFETCH(QString, served);
        QFETCH(int, expected);
        const int got = updatecheck::CompareVersion(served, 3, 1, 0);
        // Only the sign is checked, so CompareVersion may return any negative or positive number.
        QCOMPARE(got < 0 ? -1 : got > 0 ? 1 : 0, expected);
    }

    void feedAndLinks() {
        updatecheck::Feed f;
        QVERIFY(updatecheck::ReadFeed(feed("3.2", "Yes", "http://dl.example/a.dmg", ""), f));
        QCOMPARE(f.version, QString("3.2"));
        QVERIFY(f.free);
        QCOMPARE(f.description, QString());
        QCOMPARE(f.downloadURL, QString("http://dl.example/a.dmg"));
        // The same f is filled again, so free has to change from true to false: "yes" in lower
        // case does not count as free. An empty download address still makes a valid feed.
        QVERIFY(updatecheck::ReadFeed(feed("3.2", "yes", ""), f));
        QVERIFY(!f.free);
        // No version, no feed: an error page, an empty or unfinished element.
        for (const char* bad : {"<html>Not here</html>", "<CurrentVersion></CurrentVersion>",
                                "<CurrentVersion>3.2", "<CurrentVersion>beta</CurrentVersion>", ""})
            QVERIFY2(!updatecheck::ReadFeed(bad, f), bad);
        // With a repeated element the first one wins.
        QCOMPARE(updatecheck::ReturnValue("<a>1</a><a>2</a>", "a"), QString("1"));
        // A closing tag ahead of the opening one must not end the search or give an empty value.
        QCOMPARE(updatecheck::ReturnValue("</a><a>x</a>", "a"), QString("x"));

        // The scheme is matched regardless of case.
        for (const char* ok : {"http://dl.example/a.dmg", "https://dl.example/", "HTTPS://DL.EXAMPLE/x"})
            QVERIFY2(updatecheck::IsWebAddress(ok), ok);
        for (const char* no : {"javascript:alert(1)", "file:///etc/passwd", "www.example.com/a", "http://", "",
                               "mailto:a@b.c"})
            QVERIFY2(!updatecheck::IsWebAddress(no), no);
    }

    // The three outcomes, each with its texts, buttons and the address it opens.
    void outcomes_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // An index into the buttons Download, Go to Website, Cancel. It has no effect in rows
        // without a notice.
        QTest::addColumn<int>("button");          // pressed in the update notice
        QTest::addColumn<QString>("message");     // the one message box, "" for none
        QTest::addColumn<QString>("notice");      // the update notice, as a start; "" for none
        QTest::addColumn<QString>("opened");      // the address handed to the browser, "" for none

        // Versions are derived from the running build, so the rows stay right when its number
        // changes. For a build 3.1.0, mine is "3.1.0" and newer is "3.1.1".
        const int M = App::MajorVersion, m = App::MinorVersion, b = App::BugVersion;
        const QString mine = version(M, m, b);
        const QString newer = version(M, m, b + 1);
        const QString dl = "http://dl.example/ARB.dmg";
        QTest::newRow("same version") << 200 << feed(mine, "Yes", dl) << 0 << kCurrent << "" << "";
        QTest::newRow("fourth field ignored") << 200 << feed(mine + ".7", "Yes", dl) << 0 << kCurrent << "" << "";
        // chopped(2) drops the ".0", turning "3.1.0" into "3.1". That equals the build's own
        // version only when its bug number is 0; otherwise it would be an older one.
        if (b == 0)
            QTest::newRow("two fields") << 200 << feed(version(M, m, 0).chopped(2), "Yes", dl) << 0 << kCurrent << ""
                                        << "";
        QTest::newRow("older on the server is no update")
            << 200 << feed(version(M - 1, 99, 99), "Yes", dl) << 0 << kCurrent << "" << "";
        QTest::newRow("newer, free, Download")
            << 200 << feed(newer, "Yes", dl) << 0 << ""
            << "New version available!\n\nVersion " + newer + " is now available. (You are using version " + mine +
                   ".) This is a free upgrade. Would you like to automatically download this update (using your web "
                   "browser)?\n\nFixes."
            << dl;
        QTest::newRow("newer, paid, Go to Website")
            << 200 << feed(newer, "No", dl) << 1 << ""
            << "New version available!\n\nVersion " + newer + " is now available. (You are using version " + mine +
                   ".) This is a paid upgrade. Would you like to automatically download the trial version (using "
                   "your web browser)?\n\nFixes."
            << kWebsite + "/";
        QTest::newRow("newer, Cancel") << 200 << feed(newer, "Yes", dl) << 2 << "" << "New version available!" << "";
        // Download is pressed, but the address fails as a web address, so the website is opened
        // instead.
        QTest::newRow("newer, a download link that is no web address")
            << 200 << feed(newer, "Yes", "file:///etc/passwd") << 0 << "" << "New version available!" << kWebsite + "/";
        // The body is a valid newer feed, which shows that the status alone rules out an offer.
        QTest::newRow("not found") << 404 << feed(newer, "Yes", dl) << 0 << QString(kError) + "404)" << "" << "";
        QTest::newRow("server error") << 503 << QByteArray() << 0 << QString(kError) + "503)" << "" << "";
        // The transfer succeeds but no version can be read, and the error then carries code 0.
        QTest::newRow("an error page") << 200 << QByteArray("<html>Moved</html>") << 0 << QString(kError) + "0)" << ""
                                       << "";
        QTest::newRow("empty answer") << 200 << QByteArray() << 0 << QString(kError) + "0)" << "" << "";
    }
    void outcomes() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, button);
        QFETCH(QString, message);
        QFETCH(QString, notice);
        QFETCH(QString, opened);
        TestHttpServer server;
        server.setAnswer("/updates/update3.xml", body, status, "text/xml");
        pointUpdateHostAt(server.url());
        DialogRecorder dialogs;
        // Only the update notice gets the row's button; other dialogs receive a default reply.
        dialogs.answer = [button](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == QLatin1String("question")) reply.button = button;
            return reply;
        };
        runCheck();
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests()[0].path, QByteArray("/updates/update3.xml"));
        // Comparing whole lists checks the number of boxes as well as the text: a second message
        // would fail too.
        QCOMPARE(dialogs.texts("message"), message.isEmpty() ? QStringList() : QStringList{message});
        const QStringList questions = dialogs.texts("question");
        QCOMPARE(questions.size(), notice.isEmpty() ? 0 : 1);
        if (!notice.isEmpty()) {
            QVERIFY2(questions[0].startsWith(notice), qPrintable(questions[0]));
            for (const DialogRequest& r : dialogs.asked)
                if (r.kind == QLatin1String("question"))
                    QCOMPARE(r.buttons, (QStringList{"Download", "Go to Website", "Cancel"}));
        }
        QCOMPARE(dialogs.texts("url"), opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    // A feed that does not come whole or is no feed: the error, no offer, nothing opened.
    void failedChecks_data() {
        QTest::addColumn<int>("how");   // 0 cut short, 1 over the cap, 2 misshapen, 3 on status 500, 4 garbage
        QTest::addColumn<QString>("code");
        QTest::newRow("cut short") << 0 << "2)";
        QTest::newRow("over the cap") << 1 << "1002)";
        QTest::newRow("misshapen") << 2 << "0)";
        QTest::newRow("a newer feed on an error status") << 3 << "500)";
        QTest::newRow("garbage") << 4 << "0)";
    }
    void failedChecks() {
        QFETCH(int, how);
        QFETCH(QString, code);
        // A higher major version would be offered if the feed were accepted, so the absence of a
        // question below proves its rejection.
        const QByteArray newer = feed(version(App::MajorVersion + 1, 0, 0), "Yes", "http://dl.example/ARB.dmg");
        TestHttpServer::Answer a{how == 3 ? 500 : 200, {}, newer};
        // Cases 0 and 1 replace the whole answer; 2 and 4 change only the body and keep status
        // 200.
        if (how == 0) a = TestHttpServer::cutShort(newer);
        if (how == 1) a = TestHttpServer::oversized(5 * 1024 * 1024, false);
        if (how == 2) a.body = feed("N/A", "Yes", "http://dl.example/ARB.dmg");
        if (how == 4) a.body = TestHttpServer::garbage(4000);
        TestHttpServer server;
        server.setAnswer("/updates/update3.xml", a);
        pointUpdateHostAt(server.url());
        DialogRecorder dialogs;
        runCheck();
        QCOMPARE(dialogs.texts("message"), QStringList{QString(kError) + code});
        QVERIFY(dialogs.texts("question").isEmpty() && dialogs.texts("url").isEmpty());
    }

    // No server at all: the error with the connection's code; the next check starts afresh.
    void unreachableServer() {
        // Listening briefly lets the system pick a free port; once closed, nothing answers there
        // and the connection fails.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        pointUpdateHostAt(QString("http://127.0.0.1:%1").arg(port));
        DialogRecorder dialogs;
        // The QPointer turns null when the window is destroyed, which the last line waits for.
        QPointer<UpdateWindow> first = updateWindow();
        runCheck();
        const QStringList messages = dialogs.texts("message");
        QCOMPARE(messages.size(), 1);
        // The exact code is left open; it only must not be 0, the code of an answer without a
        // readable version.
        QVERIFY2(messages[0].startsWith(kError) && messages[0].endsWith(")") && !messages[0].endsWith("(Code: 0)"),
                 qPrintable(messages[0]));
        // Destruction may need further turns of the event loop, which QTRY_VERIFY keeps running
        // while it waits.
        QTRY_VERIFY(first.isNull());
    }

    void aboutBox() {
        const QString expected = QString("Version %1.%2.%3").arg(App::MajorVersion).arg(App::MinorVersion).arg(App::BugVersion);
        QPointer<AboutWindow> first = aboutWindow();
        QCOMPARE(aboutWindow(), first.data());   // shared while open
        QCOMPARE(first->versionText()->Text(), expected);
        QCOMPARE(first->StaticText1()->Text(), QString("Arbelo"));
        QCOMPARE(first->StaticText2()->Text(), QString("ARB"));
        QVERIFY(!first->Canvas1()->Backdrop().isNull());
        QCOMPARE(first->Width(), 288);
        QCOMPARE(first->Height(), 233);
        first->close();
        // The first window must be gone before aboutWindow() is called again, or the shared one
        // could come back instead of a new one.
        QTRY_VERIFY(first.isNull());
        AboutWindow* second = aboutWindow();
        QCOMPARE(second->versionText()->Text(), expected);
        second->close();
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is defined in a .cpp file.
ARBELO_TEST(TestUpdate)
#include "tst_update.moc"
