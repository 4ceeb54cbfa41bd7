// The web window hands its print to the browser engine, which prints after the print
// dialog has closed and calls back into the printer and the page when it is done. Closed
// while its print dialog waits, or right after Print, the window goes only once the print
// is done: the program runs on, and the PDF is whole (or absent, never half). A second
// print asked for while the first is still being made says so and spoils nothing.

#include "TestHttpServer.h"
#include "TestMain.h"
#include "WebTestSupport.h"
#include "framework/Dialogs.h"
#include "web/WebWindow.h"
#include "Waiting.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// A page of several sheets, so that the engine is busy printing for a while.
QByteArray longPage() {
    QByteArray body;
    for (int i = 0; i < 400; ++i)
        body += "<p>Paragraph " + QByteArray::number(i) + " of the page, with <b>bold</b> words to lay out.</p>";
    return "<html><head><title>Long</title></head><body>" + body + "</body></html>";
}

// The pages pdfinfo reads from a whole PDF; -1 when it cannot read one.
int pdfPages(const QString& path) {
    QProcess p;
    p.start("pdfinfo", {path});
    if (!p.waitForFinished(20000) || p.exitCode() != 0) return -1;
    const auto m = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The desktop's close box on the window.
void closeBox(QWidget* w) {
    if (w && w->windowHandle()) w->windowHandle()->close();
}

}  // namespace

class tst_WebClosing : public QObject {
    Q_OBJECT
private slots:
    void init() { arbelotest::endPendingQuit(); }
    void cleanup() { arbelotest::restoreDialogHook(); }

    void closedDuringItsPrint_data() {
        QTest::addColumn<int>("closeAfterMs");   // -1: while the print dialog waits
        QTest::newRow("while the print dialog waits") << -1;
        QTest::newRow("right after Print") << 0;
        QTest::newRow("200 ms after Print") << 200;
    }
    void closedDuringItsPrint() {
        QFETCH(int, closeAfterMs);
        TestHttpServer server;
        server.setAnswer("/long", longPage());
        HostOverride hosts({"web-velko-blog"}, server.url("/long"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath("page.pdf");

        QPointer<WebWindow> w = new WebWindow();
        w->show();
        QVERIFY(arbelotest::waitExposed(w));
        QTRY_COMPARE_WITH_TIMEOUT(w->urlcache.size(), 1, 30000);   // the start page is in

        QStringList messages;
        bool asked = false;
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "message") messages << r.text;
            if (r.kind != "print") return reply;
            asked = true;
            if (closeAfterMs < 0) {
                // The close comes while the dialog's loop runs.
                QEventLoop loop;
                QTimer::singleShot(0, &loop, [&] { closeBox(w); });
                QTimer::singleShot(50, &loop, &QEventLoop::quit);
                loop.exec();
            }
            reply.path = pdf;
            return reply;
        });
        bool closed = false;
        connect(w, &Window::windowClosed, this, [&] { closed = true; });
        QVERIFY(w->HandleMenu("FilePrintPage"));
        QVERIFY(asked);
        if (closeAfterMs == 0) closeBox(w);
        else if (closeAfterMs > 0) QTimer::singleShot(closeAfterMs, w, [w] { closeBox(w); });
        QTRY_VERIFY(closed);
        // Closed, the window waits for its print and goes once it is done.
        QTRY_VERIFY_WITH_TIMEOUT(!w, 60000);
        QTest::qWait(200);   // nothing of the print comes after the window went

        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        QVERIFY(QFileInfo::exists(pdf));
        QVERIFY(pdfPages(pdf) >= 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"page.pdf"});   // no part left beside it
    }

    void secondPrintWhileTheFirstRuns() {
        TestHttpServer server;
        server.setAnswer("/long", longPage());
        HostOverride hosts({"web-velko-blog"}, server.url("/long"));
        QTemporaryDir dir;
        QPointer<WebWindow> w = new WebWindow();
        w->show();
        QVERIFY(arbelotest::waitExposed(w));
        QTRY_COMPARE_WITH_TIMEOUT(w->urlcache.size(), 1, 30000);

        QStringList messages, asked;
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "message") messages << r.text;
            if (r.kind != "print") return reply;
            reply.path = dir.filePath(QString("page-%1.pdf").arg(asked.size() + 1));
            asked << reply.path;
            return reply;
        });
        QVERIFY(w->HandleMenu("FilePrintPage"));
        QCOMPARE(asked.size(), 1);
        QVERIFY(!QFileInfo::exists(asked[0]));   // still being made
        QVERIFY(w->HandleMenu("FilePrintPage"));
        // Not asked for a printer it could not print on: told, at once, why nothing prints.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(messages, QStringList{"This page is still being printed. Print it again once that print is done."});

        QTRY_VERIFY_WITH_TIMEOUT(pdfPages(asked[0]) >= 2, 60000);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"page-1.pdf"});
        // Once it is done, the page prints again.
        messages.clear();
        QVERIFY(w->HandleMenu("FilePrintPage"));
        QCOMPARE(asked.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(pdfPages(asked[1]) >= 2, 60000);
        QTest::qWait(100);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        delete w.data();
    }
};

ARBELO_TEST(tst_WebClosing)
#include "tst_webclosing.moc"
