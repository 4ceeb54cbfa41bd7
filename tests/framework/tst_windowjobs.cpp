// A window that goes when it closes waits for the jobs it started that can still call back
// into it (a print the browser engine finishes later), as it waits for dialog loops: a job
// started before the close, in the moment between a dialog's end and the deletion, or
// along with a loop; and the program's end waits for the jobs still running.

#include "TestMain.h"
#include "framework/ModalScope.h"
#include "framework/Window.h"

#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <optional>

namespace {
void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
}  // namespace

class TestWindowJobs : public QObject {
    Q_OBJECT
private slots:
    void closedWindowWaitsForItsJobs_data() {
        QTest::addColumn<QString>("when");
        QTest::newRow("job before the close") << "before";
        QTest::newRow("job after the loop, before the deletion") << "after loop";
        QTest::newRow("job ending inside a loop") << "in loop";
    }
    void closedWindowWaitsForItsJobs() {
        QFETCH(QString, when);
        QPointer<Window> w = new Window;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        std::optional<JobHold> job;
        if (when == "before") {
            job.emplace(w);
            QVERIFY(w->close());
        } else if (when == "after loop") {
            {
                const ModalScope loop;
                QVERIFY(w->close());
            }
            job.emplace(w);   // the deletion was already posted
        } else {
            job.emplace(w);
            {
                const ModalScope loop;
                QVERIFY(w->close());
                job.reset();
                runDeferredDeletes();
                QVERIFY(w);   // the loop still runs
            }
            runDeferredDeletes();
            QVERIFY(!w);
            return;
        }
        runDeferredDeletes();
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        job.reset();
        runDeferredDeletes();
        QVERIFY(!w);
    }

    // A job on a window that stays open changes nothing; one on a window gone already (its
    // parent took it) ends harmlessly.
    void jobsOnWindowsThatStay() {
        QPointer<Window> open = new Window;
        {
            const JobHold job(open);
            QVERIFY(HasJobs(open));
        }
        QVERIFY(!HasJobs(open));
        runDeferredDeletes();
        QVERIFY(open);
        auto* parent = new QObject;
        auto* child = new QObject(parent);
        std::optional<JobHold> job(std::in_place, child);
        delete parent;
        job.reset();
        delete open.data();
    }

    void endWaitsForTheJobs() {
        QObject owner;
        auto job = std::make_unique<JobHold>(&owner);
        QVERIFY(!WaitForJobs(100));   // the job runs on
        QTimer::singleShot(50, &owner, [&] { job.reset(); });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(WaitForJobs(10000));
        QVERIFY(clock.elapsed() < 5000);   // ended with the job, not at the time limit
        QVERIFY(WaitForJobs(0));
    }
};

ARBELO_TEST(TestWindowJobs)
#include "tst_windowjobs.moc"
