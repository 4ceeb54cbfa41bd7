// The review and comparison windows go when they close, but never under the feet of their
// own dialogs: closed while their print or page setup dialog, or a message of the print,
// waits (the desktop closing every window does that), the command finishes on a whole
// window, which goes once the dialog's loop has ended.

#include "TestMain.h"
#include "TestAppScope.h"
#include "analysis/SSGData.h"
#include "framework/Dialogs.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
QStringList fixtureLines(const QString& name) {
    QFile f(arbelotest::dataPath(name));
    f.open(QIODevice::ReadOnly);
    return ssg::Parse(QString::fromUtf8(f.readAll()));
}

// Runs a local event loop for a moment with `during` called from inside it, as the desktop's
// close request reaches a window while one of its dialogs waits.
void spinLoop(const std::function<void()>& during) {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, during);
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}
}  // namespace

class TestReviewClosing : public QObject {
    Q_OBJECT
    TestAppScope m_app;

private slots:
    void initTestCase() { m_app.begin(); }
    void cleanupTestCase() { m_app.end(); }
    void cleanup() { arbelotest::restoreDialogHook(); }

    void closedWhileItsDialogRuns_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("dialog");
        for (const char* window : {"review", "comparison"})
            for (const char* dialog : {"print", "pagesetup", "message"})
                QTest::addRow("%s, %s", window, dialog) << window << dialog;
    }
    void closedWhileItsDialogRuns() {
        QFETCH(QString, window);
        QFETCH(QString, dialog);
        QTemporaryDir dir;
        const QVector<QStringList> stocks{fixtureLines("steady-grower.ssg"), fixtureLines("june-loss.ssg")};
        auto open = [&](auto* list) {
            list->Filecount = stocks.size();
            list->ssgdata = stocks;
            list->show();
            list->FillTable();
            return list;
        };
        QPointer<Window> w = window == "review" ? static_cast<Window*>(open(new PARwindow))
                                                : static_cast<Window*>(open(new CARwindow));
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));

        // A print the message box follows is one that cannot be written (a folder path
        // through a plain file).
        const QString pdf = dialog == "message" ? arbelotest::printTargetIn(dir.path(), "%1/plain/x.pdf")
                                                : dir.filePath("closing.pdf");
        bool ran = false, wholeAfterLoop = false;
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "print") reply.path = pdf;
            if (r.kind == dialog && !ran) {
                ran = true;
                spinLoop([&] {
                    if (w) w->close();
                });
                wholeAfterLoop = w && !w->isVisible();
            }
            return reply;
        });
        w->HandleMenu(dialog == "pagesetup" ? "FilePageSetup" : "FilePrintPage");
        QVERIFY(ran);
        QVERIFY(wholeAfterLoop);
        QVERIFY(w);
        if (dialog == "print") QVERIFY(QFileInfo(pdf).size() > 0);   // printed from the whole table
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
    }
};

ARBELO_TEST(TestReviewClosing)
#include "tst_review_closing.moc"
