// The check of other programs' writes in a large library ends at once however it is ended,
// another program's lock on the file or not: a library switch, a reread of every row and the
// quit end it without waiting for the lock, and the program never ends with a check still
// reading (its thread would use Qt SQL while the process takes Qt SQL down). Built as a
// program of its own under the sanitizers too, which then quits many times.
#include "HotJournal.h"
#include "LibraryFixture.h"
#include "LibraryLock.h"
#include "TestMain.h"

#include "app/App.h"
#include "app/Database.h"
#include "app/FileTypes.h"
#include "app/Menus.h"
#include "library/LibraryQuery.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#ifndef ARBELO_QUIT_ROUNDS
#define ARBELO_QUIT_ROUNDS 6
#endif

using namespace libtest;
using arbelotest::LibraryLock;

namespace {

// Checked in a dozen steps: a lock taken as the check starts finds it midway.
constexpr int kStocks = 12000;

// `count` stocks from ID `first` on in the library file at `path`, which gets the library's
// tables when it has none.
void writeStocks(const QString& path, int first, int count) {
    apptest::Peek p(path);
    for (const QString& s : LibraryCreateStatements()) p.exec(s);
    QSqlDatabase d = p.db();
    QVERIFY(d.transaction());
    QSqlQuery q(d);
    q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES (?,?,?,?,?,?,?)");
    for (int id = first; id < first + count; ++id) {
        const QString ticker = QString("T%1").arg(id, 5, 10, QChar('0'));
        for (const QVariant& v : {QVariant(id), QVariant(ticker), QVariant("Co " + ticker), QVariant("1/15/2024"),
                                  QVariant("25.00"), QVariant("12/1/2023"), QVariant(makeSSG(ticker, "Co " + ticker))})
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QVERIFY(d.commit());
}

// Another program's write to the library at `path`.
void writeElsewhere(const QString& path, int round) {
    apptest::Peek other(path);
    QVERIFY(other.exec(QString("UPDATE Stocks SET Name = 'Elsewhere %1' WHERE ID = 7").arg(round)));
}

// The checks still reading: each reads on a connection of its own, named so, that goes as its
// thread ends.
int checksRunning() {
    int n = 0;
    for (const QString& c : QSqlDatabase::connectionNames())
        if (c.startsWith("StockCheck_")) ++n;
    return n;
}

// Whether another program holds the library at `path` locked: a read that waits for nothing
// meets its lock.
bool lockedNow(const QString& path) {
    QSqlError error;
    arbelotest::FirstAnswer(path, "SELECT count(*) FROM Stocks", &error, "QSQLITE_BUSY_TIMEOUT=0");
    return IsLockError(error);
}

// Another program's write, the check of it started by `refresh`, and the library then taken
// by another program with an exclusive lock for `ms`: the lock, once the check is found
// waiting for it. Null when every try found the check done before the lock was taken.
std::unique_ptr<LibraryLock> lockDuringCheck(const QString& path, const std::function<void()>& refresh, int ms) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        writeElsewhere(path, attempt);
        refresh();
        auto lock = std::make_unique<LibraryLock>(path, ms);
        QThread::msleep(150);   // the check's next step meets it
        if (lock->Held() && checksRunning() > 0) return lock;
        lock.reset();
        // Done first: its end is taken on the main thread.
        QTest::qWait(50);
    }
    return nullptr;
}

// The program as the user starts it on the library file at `path`, the check of another
// program's write under way, and another program then holding the file for a moment (arg
// "lock") or not. Arg "quit": the user quits as the check runs; it says how many checks
// still ran once the program's event loop ended. Arg "end": the application ends with the
// check under way, without a quit. Either way the program then ends as it does when the user
// starts it, its library window still there. It says whether a check was under way.
const int quitChild = arbelotest::registerChild("endedDuringCheck", [](const QStringList& args) {
    const QString path = args.value(0);
    const bool quit = args.value(1) == "quit";
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
    app()->StartPauseTicks = 0;
    app()->SetStartValues();
    app()->dblocation = MakeFileReference(path);
    app()->ConnectToDB();
    if (!app()->L) return 4;
    {
        apptest::Peek other(path);
        other.exec(QString("UPDATE Stocks SET Name = 'Elsewhere %1' WHERE ID = 9").arg(QCoreApplication::applicationPid()));
    }
    app()->L->UpdateLibraryList();
    std::optional<LibraryLock> lock;
    if (args.value(2) == "lock") lock.emplace(path, 400);
    std::printf("under way: %d\n", checksRunning());
    int status = 0;
    if (quit) {
        QTimer::singleShot(0, qApp, [] { app()->Quit(0); });
        QCoreApplication::exec();
        const int running = checksRunning();
        std::printf("running after the quit: %d\n", running);
        if (running) status = 3;
    }
    std::fflush(stdout);
    delete app();
    RegisterApp(nullptr);
    ReleaseMenuBars();
    return status;
});

}  // namespace

class TestCheckEnd : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }

    // Another program holding the library locked while the check of its write waits for it:
    // a library switch and the quit each end the check while the lock is still held, and no
    // thread of it is left.
    void checkEndsAtOnceUnderAnotherProgramsLock_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("library switch") << "switch";
        QTest::newRow("quit") << "quit";
    }
    void checkEndsAtOnceUnderAnotherProgramsLock() {
        QFETCH(QString, end);
        QTemporaryDir dir;
        const QString path = apptest::docsFile("StockLibrary.rsd"), other = dir.filePath("other.rsd");
        LibraryFixture f;
        writeStocks(path, 1, kStocks);
        writeStocks(other, 1, 3);
        LibraryWindow* w = f.start();
        QCOMPARE(f.stocks()->ListCount(), kStocks);
        std::unique_ptr<LibraryLock> lock = lockDuringCheck(path, [w] { w->UpdateLibraryList(); }, 3000);
        QVERIFY2(lock, "no check was found waiting for the lock");
        if (end == "switch") {
            OpenedLibrary library;
            QVERIFY(library.Open(other));
            app()->UseLibrary(library);
            QCOMPARE(f.stocks()->ListCount(), 3);
        } else {
            QVERIFY(app()->Quit(0));
            arbelotest::endPendingQuit();
        }
        QVERIFY(lockedNow(path));
        QCOMPARE(checksRunning(), 0);
    }

    // A reread of every row ends a check waiting for another program's lock while the lock is
    // still held; once it goes, the rows are those stored, the other program's write among them.
    void rereadEndsTheCheckAtOnceUnderAnotherProgramsLock() {
        QTemporaryDir dir;
        const QString path = dir.filePath("large.rsd");
        writeStocks(path, 1, kStocks);
        apptest::Peek lib(path);
        QSqlDatabase db = lib.db();
        library::StockRowCache cache;
        QVERIFY(cache.Refresh(db));
        std::unique_ptr<LibraryLock> lock = lockDuringCheck(path, [&] { QVERIFY(cache.Refresh(db)); }, 3000);
        QVERIFY2(lock, "no check was found waiting for the lock");
        QVERIFY(cache.Checking());
        cache.Invalidate();
        QVERIFY(lockedNow(path));
        QCOMPARE(checksRunning(), 0);
        QVERIFY(!cache.Checking());
        lock.reset();
        QVERIFY(cache.Refresh(db));
        QCOMPARE(cache.Rows().size(), kStocks);
        QVERIFY(cache.Rows()[cache.IndexOf(7)].cells[1].startsWith("Elsewhere "));
    }

    // The program quit, or its application ended without a quit, while a check of another
    // program's write runs, again and again, another program holding the file for a moment
    // in every other round: each time the program ends as it should, no check running once
    // its event loop is done.
    void programEndsWithNoCheckRunning() {
        QTemporaryDir dir;
        const QString path = dir.filePath("large.rsd");
        writeStocks(path, 1, 4000);
        int underWay = 0;
        for (int round = 0; round < ARBELO_QUIT_ROUNDS; ++round) {
            const QString how = round % 4 < 2 ? "quit" : "end";
            const QString lock = round % 2 ? "lock" : "none";
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        arbelotest::childArguments("endedDuringCheck", {path, how, lock}));
            QVERIFY(child.waitForFinished(180000));
            const QString said = QString::fromUtf8(child.readAllStandardOutput());
            // A sanitizer's report of a thread as the process ends may be cut short by the end,
            // its status then that of a clean end: the report itself fails the round.
            const QByteArray errors = child.readAllStandardError();
            std::fputs(errors.constData(), stderr);
            const QString what = QString("round %1 (%2, %3): %4").arg(round).arg(how, lock, said);
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(what));
            QVERIFY2(!errors.contains("Sanitizer") && !errors.contains("runtime error"), qPrintable(what));
            if (said.contains("under way: 1")) ++underWay;
        }
        QVERIFY2(underWay > 0, "no round ended during a check");
    }
};

ARBELO_TEST(TestCheckEnd)
#include "tst_check_end.moc"
