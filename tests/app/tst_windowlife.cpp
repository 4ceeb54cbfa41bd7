// An analysis window that closes is gone: deleted however it was closed (File > Close, its
// close button, quitting), its Window-menu entry with it, and nothing of it is touched
// later, by a page that answers after the close or by the code that was showing one of
// its dialogs when it closed.

#include "AppFixture.h"
#include "TestMain.h"
#include "../online/OnlineFixture.h"

#include "analysis/StockSplitDialog.h"
#include "app/AnalysisWindows.h"
#include "analysis/ssWindow.h"
#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "Waiting.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace apptest;

namespace {

QStringList windowMenuTexts() {
    QStringList out;
    for (int i = 0; i < WindowMenu()->Count(); ++i) out << WindowMenu()->Item(i)->Text();
    return out;
}

// A study as File > New makes it, shown and active.
QPointer<ssWindow> newStudy(App* a) {
    a->_FileNew_Action();
    auto* entry = qobject_cast<WindowMenuItem*>(WindowMenu()->Item(WindowMenu()->Count() - 1));
    QPointer<ssWindow> w = entry ? qobject_cast<ssWindow*>(entry->BoundWindow()) : nullptr;
    if (w) {
        w->raise();
        w->activateWindow();
        if (!arbelotest::waitActive(w)) return nullptr;
    }
    return w;
}

void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Runs a local event loop for `ms`, as a dialog does, with `during` called from inside it.
void spinLoop(const std::function<void()>& during, int ms = 50) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, during);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

class TestWindowLife : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        SplitWindow::SetModalHook({});
        arbelotest::restoreDialogHook();
    }

    void closedWindowIsDeleted_data() {
        QTest::addColumn<QString>("how");
        for (const char* how : {"File > Close", "QWidget::close", "close event", "title bar", "quit"}) QTest::newRow(how) << how;
    }
    void closedWindowIsDeleted() {
        QFETCH(QString, how);
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> kept = newStudy(app());
        QPointer<ssWindow> w = newStudy(app());
        QVERIFY(kept && w);
        QCOMPARE(windowMenuTexts(), (QStringList{"Stock Analysis Library", "Untitled 1", "Untitled 2"}));

        if (how == "File > Close") {
            QCOMPARE(a->FrontWindow(), static_cast<Window*>(w.data()));
            a->HandleMenuCommand("FileClose");
            QVERIFY(w);   // deleted later, never under the feet of the code that closed it
        } else if (how == "QWidget::close") {
            QVERIFY(w->close());
            QVERIFY(w);
        } else if (how == "close event") {
            QCloseEvent e;
            QCoreApplication::sendEvent(w, &e);
            QVERIFY(e.isAccepted());
            QVERIFY(w);
        } else if (how == "title bar") {
            QVERIFY(w->windowHandle()->close());   // as the desktop asks when its button is pressed
            QVERIFY(w);
        } else {
            // Quitting ends the event loop, as File > Quit does in the running program.
            bool quit = false, alive = false;
            QTimer::singleShot(0, qApp, [&] {
                quit = a->Quit(0);
                alive = !w.isNull();
            });
            QTimer stuck;
            stuck.setSingleShot(true);
            connect(&stuck, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
            stuck.start(10000);
            QCOMPARE(QCoreApplication::exec(), 0);
            QVERIFY(quit);
            QVERIFY(alive);
        }
        runDeferredDeletes();
        QVERIFY(!w);
        if (how == "quit") {
            QVERIFY(!kept);
            QCOMPARE(windowMenuTexts(), QStringList{"Stock Analysis Library"});
        } else {
            QVERIFY(kept && kept->isVisible());
            QCOMPARE(windowMenuTexts(), (QStringList{"Stock Analysis Library", "Untitled 1"}));
            QCOMPARE(qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1))->BoundWindow(), static_cast<Window*>(kept.data()));
        }
    }

    // A window that goes without closing (deleted outright) takes its Window-menu entry
    // along, and a refused close deletes nothing.
    void windowMenuFollowsTheWindow() {
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> w = newStudy(app());
        QVERIFY(w);
        w->MarkChanged();
        SetDialogHook([](const DialogRequest&) { return DialogReply{DialogAnswer::Cancel, {}, 2}; });
        QVERIFY(!w->close());
        runDeferredDeletes();
        QVERIFY(w && w->isVisible());
        QCOMPARE(windowMenuTexts(), (QStringList{"Stock Analysis Library", "Untitled 1"}));

        delete w.data();
        QCOMPARE(windowMenuTexts(), QStringList{"Stock Analysis Library"});
    }

    // A quote the server answers only after the window closed reaches nothing.
    void lateQuoteAfterClose() {
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        bool answered = false;
        server.handler = [&](const TestHttpServer::Request& r) {
            TestHttpServer::Answer answer;
            answer.status = 0;   // the table: 404
            if (!r.path.endsWith("quotes.csv")) return answer;
            answer.status = 200;
            answer.body = onlinePage("quote.csv");
            answer.headers = {{"Content-Type", "text/csv"}};
            answer.delayMs = 300;
            answered = true;
            return answer;
        };
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> w = newStudy(app());
        QVERIFY(w);
        w->efTickerSymbol()->SetText("BRKB");
        w->UpdateQuote();
        QTRY_VERIFY(answered);
        QVERIFY(w->HTTPquote()->IsBusy());
        QVERIFY(w->close());
        runDeferredDeletes();
        QVERIFY(!w);
        QTest::qWait(600);   // the answer comes and finds no window
        QCOMPARE(windowMenuTexts(), QStringList{"Stock Analysis Library"});
    }

    // The window closes (the program quits, say) while one of its dialogs waits in a loop
    // of its own: the command that showed the dialog finishes on a living window, which
    // goes once the command is done.
    void closedWhileItsDialogRuns_data() {
        QTest::addColumn<QString>("dialog");
        for (const char* d : {"stock split", "print", "message"}) QTest::newRow(d) << d;
    }
    void closedWhileItsDialogRuns() {
        QFETCH(QString, dialog);
        FreshApp a;
        a->ConnectToDB();
        a->streamin = QString::fromUtf8([] {
            QFile f(arbelotest::dataPath("steady-grower.ssg"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        QVERIFY(!a->streamin.isEmpty());
        QPointer<ssWindow> w = qobject_cast<ssWindow*>(NewAnalysisWindow());
        QVERIFY(w);
        w->show();
        const auto closeInLoop = [&] { spinLoop([&] { if (w) w->close(); }); };
        bool ran = false;
        if (dialog == "stock split") {
            SplitWindow::SetModalHook([&](SplitWindow& d) {
                closeInLoop();
                d.efNewShares()->SetText("2");
                d.PushButton2()->Push();
                ran = true;
            });
            w->_DataStockSplit_Action();
        } else if (dialog == "print") {
            const QString pdf = arbelotest::homePath() + "/closing.pdf";
            SetDialogHook([&](const DialogRequest& r) {
                DialogReply reply;
                if (r.kind == "print") {
                    closeInLoop();
                    reply.path = pdf;
                    ran = true;
                }
                return reply;
            });
            w->PrintCompanyData();
            QVERIFY(QFileInfo(pdf).size() > 0);
        } else {
            SetDialogHook([&](const DialogRequest& r) {
                if (r.kind == "message") {
                    closeInLoop();
                    ran = true;
                }
                return DialogReply{};
            });
            w->efTickerSymbol()->SetText(QString());
            w->UpdateQuote();   // asks for a ticker first
        }
        QVERIFY(ran);
        QVERIFY(w);
        runDeferredDeletes();
        QVERIFY(!w);
    }
};

ARBELO_TEST(TestWindowLife)
#include "tst_windowlife.moc"
