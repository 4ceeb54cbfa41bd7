// Every window shown modally, closed by its close box (or by the program, as the desktop
// session's end closes every window) while its loop waits: the call that showed it returns
// as a Cancel, the next opening is a new window without what was typed into the closed
// one, and windows closed afterwards go as they should. The loops truly run here: the test
// lets them run without a display and drives the dialog from a timer inside the loop.

#include "AppFixture.h"
#include "TestHttpServer.h"
#include "TestMain.h"

#include "analysis/PreferredScreen.h"
#include "analysis/StockSplitDialog.h"
#include "analysis/ssWindow.h"
#include "app/AnalysisWindows.h"
#include "framework/Controls.h"
#include "online/Hosts.h"
#include "prefs/AboutWindow.h"
#include "prefs/UpdateWindow.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using namespace apptest;

namespace {

QString fixtureText(const char* name) {
    QFile f(arbelotest::dataPath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// An analysis window on the steady study, shown.
QPointer<ssWindow> openSteady(App* a) {
    a->streamin = fixtureText("steady-grower.ssg");
    QPointer<ssWindow> w = qobject_cast<ssWindow*>(NewAnalysisWindow());
    if (w) w->show();
    return w;
}

void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Types `text` into a field as the user does: the field gets the focus, its text is
// selected, the keys come, and Tab moves on (the field's LostFocus runs).
void typeInto(TextField* f, const QString& text) {
    f->setFocus(Qt::TabFocusReason);
    f->selectAll();
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Tab);
}

// Points the update check, and every service a study asks as it opens (its quote), at the
// server for as long as it lives.
class HostsOn {
public:
    explicit HostsOn(const QString& base) {
        m_file.open();
        for (const char* name : {"update", "yahoo-quotes", "yahoo-finance", "yahoo-charts", "bigcharts"})
            m_file.write((name + (" " + base) + "\n").toUtf8());
        m_file.flush();
        qputenv("ARBELO_HOSTS", m_file.fileName().toUtf8());
        online::ReloadHosts();
    }
    ~HostsOn() {
        qunsetenv("ARBELO_HOSTS");
        online::ReloadHosts();
    }

private:
    QTemporaryFile m_file;
};

}  // namespace

class TestModalClose : public QObject {
    Q_OBJECT
    TestHttpServer m_server;
    std::unique_ptr<HostsOn> m_hosts;

private slots:
    void initTestCase() {
        // The update feed answers only long after the close; a study's quote finds nothing.
        m_server.handler = [](const TestHttpServer::Request& r) {
            TestHttpServer::Answer answer;
            answer.status = 404;
            if (r.path.startsWith("/updates/")) {
                answer.status = 200;
                answer.body = "<Update><CurrentVersion>0.1</CurrentVersion></Update>";
                answer.delayMs = 3000;
            }
            return answer;
        };
        m_hosts = std::make_unique<HostsOn>(m_server.url());
    }
    void cleanupTestCase() { m_hosts.reset(); }
    void init() {
        arbelotest::endPendingQuit();
        Window::SetModalLoopsWithoutDisplay(true);
    }
    void cleanup() {
        Window::SetModalLoopsWithoutDisplay(false);
        PreferredScreen::SetModalHook({});
        SplitWindow::SetModalHook({});
        arbelotest::restoreDialogHook();
    }

    void closedWhileItsLoopWaits_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("how");
        for (const char* d : {"preferred", "stock split", "about", "update"}) {
            QTest::addRow("%s, close box", d) << d << "close box";
            QTest::addRow("%s, session's end", d) << d << "session's end";
        }
        // The About box and the update window close by the keys too.
        for (const char* d : {"about", "update"})
            for (const char* key : {"Ctrl+W", "Esc"}) QTest::addRow("%s, %s", d, key) << d << key;
    }
    void closedWhileItsLoopWaits() {
        QFETCH(QString, dialog);
        QFETCH(QString, how);
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> study = openSteady(app());
        QVERIFY(study);
        study->TabPanel1()->SetValue(1);   // the page with the procedure's label
        const QString projected = study->efProjEPS()->Text();
        const QStringList lines = study->ssgdata;
        // The worksheet the dialog shows for the study.
        QString total;
        PreferredScreen::SetModalHook([&total](PreferredScreen& d) {
            total = d.eftotal()->Text();
            d.PushButton1()->Push();
        });
        study->StaticText2_MouseDown(study->StaticText2(), 1, 1);
        PreferredScreen::SetModalHook({});
        QVERIFY(!total.isEmpty() && Val(total) != 1234.5);

        // Inside the loop: what the user types, then the close.
        QObject scope;
        QPointer<Window> shown;
        bool typed = false;
        whenShown(&scope, [&](Window* w) {
            shown = w;
            if (auto* d = qobject_cast<PreferredScreen*>(shown.data())) {
                typeInto(d->efsales(), "12345");
                typeInto(d->efnumshares(), "10");
                typed = d->efsales()->Text() == "12345.00" && d->efnumshares()->Text() == "10.00";
            } else if (auto* d = qobject_cast<SplitWindow*>(shown.data())) {
                typeInto(d->efNewShares(), "3");
                typed = d->efNewShares()->Text() == "3.0";
            } else {
                typed = true;
            }
            if (how == "close box") {
                shown->windowHandle()->close();   // as the desktop does for its close box
            } else if (how == "session's end") {
                shown->close();
            } else {
                const QKeySequence key(how);
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : shown.data();
                QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
            }
        });
        // A loop the close did not end is found stuck, and ended by its Cancel button.
        bool stuck = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, &scope, [&] {
            stuck = true;
            if (shown)
                if (auto* cancel = shown->findChild<PushButton*>("PushButton1")) cancel->Push();
        });
        watchdog.start(2000);

        if (dialog == "preferred") study->StaticText2_MouseDown(study->StaticText2(), 1, 1);
        else if (dialog == "stock split") study->_DataStockSplit_Action();
        else if (dialog == "about") a->_FileAboutArbelo_Action();
        else a->_HelpCheckforUpdates_Action();
        watchdog.stop();

        QVERIFY(shown);
        QVERIFY(typed);
        QVERIFY2(!stuck, "the close did not end the dialog's loop");
        QVERIFY(!shown->isVisible());
        // A Cancel: nothing reached the study.
        QCOMPARE(study->efProjEPS()->Text(), projected);
        QCOMPARE(study->ssgdata, lines);

        // The next opening is a new window, whatever the closed one still holds until it goes.
        Window* next = nullptr;
        if (dialog == "preferred") {
            PreferredScreen* d = PreferredScreen::Shared();
            QVERIFY(d->efsales()->Text() != "12345.00");
            QVERIFY(d->efnumshares()->Text() != "10.00");
            next = d;
        } else if (dialog == "stock split") {
            SplitWindow* d = SharedSplitWindow();
            QCOMPARE(d->efNewShares()->Text(), QString());
            QCOMPARE(d->efOldShares()->Text(), QString("1.0"));
            next = d;
        } else if (dialog == "about") {
            next = aboutWindow();
        } else {
            next = updateWindow();
        }
        QVERIFY(next != shown.data());
        runDeferredDeletes();
        QVERIFY(!shown);

        // Shown, the new window is the one the user meets, with the study's worksheet; its
        // Use reaches the study.
        if (dialog == "preferred") {
            PreferredScreen::SetModalHook([](PreferredScreen& d) { d.PushButton2()->Push(); });
            study->StaticText2_MouseDown(study->StaticText2(), 1, 1);
            QCOMPARE(Val(study->efProjEPS()->Text()), Val(total));
        }
        delete next;

        // Windows closed afterwards go: no loop of the closed dialog holds them.
        QPointer<ssWindow> later = openSteady(app());
        QVERIFY(later && later->close());
        QVERIFY(study->close());
        runDeferredDeletes();
        QVERIFY(!later);
        QVERIFY(!study);
    }

    // OK hides the stock split dialog, which ends the wait as accepted and keeps the dialog
    // with its ratio for the next split; the desktop minimising it ends nothing.
    void hiddenDialogIsKept() {
        FreshApp a;
        a->ConnectToDB();
        QPointer<ssWindow> study = openSteady(app());
        QVERIFY(study);
        const QString before = study->ssgdata[98];
        QObject scope;
        QPointer<SplitWindow> shown;
        whenShown(&scope, [&](Window* w) {
            shown = qobject_cast<SplitWindow*>(w);
            if (!shown) return;
            typeInto(shown->efNewShares(), "2");
            shown->showMinimized();
            // Back in the loop for a while, then restored and confirmed.
            QTimer::singleShot(50, &scope, [&] {
                if (!shown) return;
                shown->showNormal();
                shown->PushButton2()->Push();   // OK
            });
        });
        study->_DataStockSplit_Action();
        QCOMPARE(Val(study->ssgdata[98]), Val(before) * 2);
        runDeferredDeletes();
        QVERIFY(shown && !shown->isVisible());
        QCOMPARE(SharedSplitWindow(), shown.data());
        QCOMPARE(shown->efNewShares()->Text(), QString("2.0"));
        delete shown.data();
        QVERIFY(study->close());
    }
};

ARBELO_TEST(TestModalClose)
#include "tst_modalclose.moc"
