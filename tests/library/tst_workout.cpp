// Rows an older library stored are worked out a few at a time while the library window
// answers: opening or importing such a library returns at once, each step is committed by
// itself (a kill keeps them, the next start does the rest), the list shows each row as it
// is done, commands that need a row's figures wait for it or take the library as it
// stands, and a row whose text is no study is never written.
#include "../online/OnlineFixture.h"
#include "CommandFixture.h"
#include "LibraryFixture.h"
#include "FullDisk.h"
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Database.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Values.h"
#include "library/LibraryQuery.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"
#include "Waiting.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace libtest;

namespace {

const QString kStaleHigh = QStringLiteral("88.0");

// The steady grower as an older library kept it: a forecast high (line 151) that is not
// its row's HighPrice, and an Up/Down and a return (lines 133 and 197) that are not its own.
QString olderText(const QString& ticker) {
    QStringList l = fixtureText("steady-grower.ssg").split("\r\n");
    l[133 - 1] = "0.1";
    l[151 - 1] = "89.30";
    l[197 - 1] = "1.0";
    l[237 - 1] = ticker;
    return l.join("\r\n");
}

void insertRow(QSqlDatabase db, qint64 id, const QString& ticker, const QVariant& ssg) {
    QSqlQuery q(db);
    q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, LowPrice, Yield) "
              "VALUES (?, ?, 'Older Co', '1/15/2024', '25.00', '2/1/2024', ?, ?, '12.5', '2.5')");
    for (const QVariant& v : {QVariant(id), QVariant(ticker), ssg, QVariant(kStaleHigh)}) q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// `count` older rows with IDs from `first` on (tickers S<ID>) in the library file at `path`,
// which gets the library's tables when it has none.
void writeOlderRows(const QString& path, int count, qint64 first = 1) {
    apptest::Peek p(path);
    for (const QString& s : LibraryCreateStatements()) p.exec(s);
    QSqlDatabase d = p.db();
    d.transaction();
    for (qint64 id = first; id < first + count; ++id) insertRow(d, id, QString("S%1").arg(id), olderText(QString("S%1").arg(id)));
    d.commit();
}

// A connection of the test's own that waits for the program's writes to the file.
class Reader {
public:
    explicit Reader(const QString& path) {
        QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "workout_reader");
        d.setDatabaseName(path);
        d.setConnectOptions("QSQLITE_BUSY_TIMEOUT=5000");
        d.open();
    }
    ~Reader() {
        { QSqlDatabase::database("workout_reader").close(); }
        QSqlDatabase::removeDatabase("workout_reader");
    }
    QString value(const QString& sql) const {
        QSqlQuery q(QSqlDatabase::database("workout_reader"));
        return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
    }
};

// Rows whose HighPrice is no longer the stale one an older library left.
QString doneSql() { return "SELECT COUNT(*) FROM Stocks WHERE HighPrice <> '" + kStaleHigh + "'"; }

// Rows not whole: worked out, yet their HighPrice is not their study's forecast high, or
// their study has not its 537 lines.
QStringList brokenRows(QSqlDatabase db) {
    QStringList out;
    QSqlQuery q(db);
    q.exec("SELECT ID, SSG, HighPrice FROM Stocks WHERE HighPrice <> '" + kStaleHigh + "'");
    while (q.next()) {
        const QString text = q.value(1).toString();
        if (text.count("\r\n") != 537 || ssg::Line(ssg::Parse(text), 151) != q.value(2).toString() ||
            q.value(2).toString().isEmpty())
            out << q.value(0).toString();
    }
    return out;
}

template <class W> W* topWindow() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(t)) return w;
    return nullptr;
}

// A key typed into the search field, as the window system delivers it: posted, taken at
// the next turn of the event loop.
void postKey(QWidget* field, int key, const QString& text) {
    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

int rowOfId(ListBox* list, qint64 id) {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellTag(r, 0).toLongLong() == id) return r;
    return -1;
}

// The figure cells (5 to 9) of every row of the list, by ID.
QMap<qint64, QStringList> figureCells(ListBox* list) {
    QMap<qint64, QStringList> out;
    for (int r = 0; r < list->ListCount(); ++r) {
        QStringList cells;
        for (int c = 5; c <= 9; ++c) cells << list->Cell(r, c);
        out.insert(list->CellTag(r, 0).toLongLong(), cells);
    }
    return out;
}

// The library connection's wait for another program's lock, as a statement of the user's
// would meet it now.
QString lockWait() {
    QSqlQuery q(app()->StocksDB);
    return q.exec("PRAGMA busy_timeout") && q.next() ? q.value(0).toString() : QString();
}

struct Messages {
    QStringList shown;
    QStringList lockWaits;   // lockWait() as each message showed: what the user does meanwhile meets it
    QString path;
    Messages() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "open") {
                reply.path = path;
            } else {
                shown << r.text;
                lockWaits << lockWait();
            }
            return reply;
        });
    }
    ~Messages() { SetDialogHook({}); }
};

// Another program holding the library file given locked (arg 1 "write": others may still
// read it; "exclusive": not even that) for arg 2 ms; it says "locked" once it holds it. With
// arg 3, it takes the lock that many times, arg 4 ms after it let go of it.
const int lockChild = arbelotest::registerChild("holdLibraryLocked", [](const QStringList& args) {
    QSqlDatabase d = QSqlDatabase::addDatabase("QSQLITE", "holder");
    d.setDatabaseName(args.value(0));
    QSqlQuery q(d);
    if (!d.open()) return 1;
    const int times = args.size() > 3 ? args.value(3).toInt() : 1;
    for (int i = 0; i < times; ++i) {
        if (i > 0) QThread::msleep(args.value(4).toULong());
        if (!q.exec(args.value(1) == "exclusive" ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE")) return 1;
        if (i == 0) {
            std::fputs("locked\n", stdout);
            std::fflush(stdout);
        }
        QThread::msleep(args.value(2).toULong());
        q.exec("ROLLBACK");
    }
    return 0;
});

// Another program (`holder`) taking the library file given with an exclusive lock for `ms`,
// `times` times with `gapMs` between; true once it holds it the first time.
bool lockLibrary(QProcess& holder, const QString& path, int ms, int times = 1, int gapMs = 0) {
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    holder.start(QCoreApplication::applicationFilePath(),
                 arbelotest::childArguments("holdLibraryLocked", {path, "exclusive", QString::number(ms),
                                                                  QString::number(times), QString::number(gapMs)}));
    return holder.waitForReadyRead(10000) && holder.readAll() == "locked\n";
}

// How long the window's events wait at the most while it runs: a timer of 10 ms, the
// longest time between two of its turns.
class EventWait {
public:
    EventWait() {
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_since.restart()); });
    }
    // The event loop run until `process` ends.
    void runUntilEnded(QProcess& process) {
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        m_since.start();
        m_tick.start(10);
        if (process.state() != QProcess::NotRunning) loop.exec();
        m_tick.stop();
    }
    qint64 longestMs() const { return m_longest; }

private:
    QTimer m_tick;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// The work-out let run to its end: nothing said, all `rows` worked out, the file whole, and
// the list what a fresh read lists.
void finishedWhole(LibraryFixture& f, const Messages& messages, int rows) {
    QVERIFY(f.finishWorkOut());
    QCOMPARE(messages.shown, QStringList());
    QCOMPARE(f.value(doneSql()).toInt(), rows);
    QCOMPARE(brokenRows(app()->StocksDB), QStringList());
    QCOMPARE(f.value("PRAGMA integrity_check"), QString("ok"));
    const QMap<qint64, QStringList> shown = figureCells(f.stocks());
    app()->ConnectToDB();   // a new connection reads every row again
    QVERIFY(!f.win()->WorkingOutRows());
    QCOMPARE(figureCells(f.stocks()), shown);
}

// The program as the user starts it on the library file given, working its rows out until
// it is killed.
const int workOutChild = arbelotest::registerChild("workOutUntilKilled", [](const QStringList& args) {
    apptest::FreshApp a;
    a->dblocation = MakeFileReference(args.value(0));
    a->ConnectToDB();
    for (;;) QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    return 0;
});

}  // namespace

class TestLibraryWorkOut : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }

    // What the work-out and a quote take for a study they may rewrite: a text column of every
    // line in any of the three line ends (the last line's end may be missing), with some
    // text, whose stored bytes are UTF-8, whatever characters they hold.
    void whatIsAStoredStudy_data() {
        QTest::addColumn<bool>("isText");       // typeof(SSG) is text
        QTest::addColumn<QByteArray>("stored");  // the column's bytes
        QTest::addColumn<bool>("study");
        QTest::addColumn<QString>("name");       // line 236 as read, where it is not UTF-8
        QStringList l(537, QString());
        l[91 - 1] = "40.00";
        const QString crlf = l.join("\r\n");
        // The study with its company name stored as these bytes.
        auto named = [&l](const QByteArray& name) {
            QStringList t = l;
            t[236 - 1] = "@";
            return t.join("\r\n").toUtf8().replace("@", name);
        };
        QTest::newRow("CR+LF, last end missing") << true << crlf.toUtf8() << true << QString();
        QTest::newRow("CR+LF") << true << QString(crlf + "\r\n").toUtf8() << true << QString();
        QTest::newRow("LF") << true << QString(l.join("\n") + "\n").toUtf8() << true << QString();
        QTest::newRow("CR") << true << l.join("\r").toUtf8() << true << QString();
        QTest::newRow("text on the last line only")
            << true << QString(QStringList(536, QString()).join("\r\n") + "\r\nx").toUtf8() << true << QString();
        QTest::newRow("U+FFFD stored as UTF-8") << true << named("Caf\xef\xbf\xbd") << true << QString();
        QTest::newRow("U+FFFE and U+FFFF") << true << named("A\xef\xbf\xbe" "B\xef\xbf\xbf") << true << QString();
        QTest::newRow("a byte order mark") << true << QByteArray("\xef\xbb\xbf") + crlf.toUtf8() << true << QString();
        QTest::newRow("a line short") << true << l.mid(0, 536).join("\r\n").toUtf8() << false << QString();
        QTest::newRow("every line blank") << true << QStringList(537, " \t").join("\r\n").toUtf8() << false << QString();
        QTest::newRow("text past line 537 only")
            << true << QString(QStringList(537, QString()).join("\r\n") + "\r\nx").toUtf8() << false << QString();
        QTest::newRow("a NUL") << true << QString(crlf + QChar(0)).toUtf8() << false << QString();
        QTest::newRow("bytes") << false << crlf.toUtf8() << false << QString();
        QTest::newRow("NULL") << false << QByteArray() << false << QString();
        QTest::newRow("Latin-1 text") << true << named("Caf\xe9") << true << QString("Caf\u00e9");
        QTest::newRow("cp1252 quotes") << true << named("\x93" "Best" "\x94") << true << QString("\u201cBest\u201d");
        QTest::newRow("Latin-1, not text") << false << named("Caf\xe9") << false << QString();
    }
    void whatIsAStoredStudy() {
        QFETCH(bool, isText);
        QFETCH(QByteArray, stored);
        QFETCH(bool, study);
        QFETCH(QString, name);
        QString text;
        QCOMPARE(library::IsStoredStudy(isText, stored, &text), study);
        if (!study) return;
        if (name.isEmpty()) QCOMPARE(text.toUtf8(), stored);   // the very characters stored
        else QCOMPARE(ssg::Line(ssg::Parse(text), 236), name);
    }

    // A program killed while it works a library of 2,000 older rows out keeps every step it
    // committed, and the file is whole. The next start returns with the rows still to do,
    // answers every key typed into the search field while it works them out over many
    // turns of the event loop, shows each row in the list as it is done, and ends with all
    // of them worked out, each once.
    void killedWorkOutKeepsItsStepsAndTheNextStartFinishes() {
        constexpr int kRows = 2000;
        const QString path = apptest::docsFile("StockLibrary.rsd");
        LibraryFixture f;
        writeOlderRows(path, kRows);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), arbelotest::childArguments("workOutUntilKilled", {path}));
        QVERIFY(child.waitForStarted());
        int done = 0;
        {
            Reader reader(path);
            QElapsedTimer clock;
            clock.start();
            while (done < 40 && clock.elapsed() < 60000 && child.state() == QProcess::Running) {
                QThread::msleep(10);
                done = reader.value(doneSql()).toInt();
            }
            QVERIFY2(child.state() == QProcess::Running, "the program ended before it was killed");
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            done = reader.value(doneSql()).toInt();
            QCOMPARE(reader.value("PRAGMA integrity_check"), QString("ok"));
        }
        QVERIFY2(done >= 40 && done < kRows, qPrintable(QString::number(done)));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString::number(kRows));
        {
            apptest::Peek p(path);
            QCOMPARE(brokenRows(p.db()), QStringList());
        }

        LibraryWindow* w = f.start();
        // The window is up with the library listed, and nothing was worked out before it.
        QVERIFY(w->isVisible());
        QCOMPARE(w->StockLibrary()->ListCount(), kRows);
        QVERIFY(w->WorkingOutRows());
        QCOMPARE(f.value(doneSql()).toInt(), done);
        QVERIFY(w->ProgressWheel1()->Visible());
        QVERIFY(w->STworking()->Visible());
        QCOMPARE(w->STworking()->Text(), QString("Working, please wait..."));

        // Each turn a key: "#" (no ticker or name holds it) empties the list, Backspace
        // brings every row back. The key is taken while rows are still to do.
        QWidget* field = w->DWSearchField1();
        int answered = 0, steps = 0, last = done;
        const QMap<qint64, QStringList> before = figureCells(w->StockLibrary());
        QElapsedTimer clock;
        clock.start();
        for (int turn = 0; turn < 40 && w->WorkingOutRows() && clock.elapsed() < 120000; ++turn) {
            const bool hash = turn % 2 == 0;
            postKey(field, hash ? Qt::Key_NumberSign : Qt::Key_Backspace, hash ? "#" : "\b");
            QCoreApplication::processEvents();
            QCOMPARE(w->DWSearchField1()->Text(), hash ? QString("#") : QString());
            QCOMPARE(w->StockLibrary()->ListCount(), hash ? 0 : kRows);
            if (w->WorkingOutRows()) ++answered;
            const int now = f.value(doneSql()).toInt();
            if (now > last) ++steps;
            last = now;
        }
        QVERIFY2(last < kRows, "worked out in a few turns: no step left to answer between");
        QVERIFY2(answered >= 20, qPrintable(QString::number(answered)));
        QVERIFY2(steps >= 5, qPrintable(QString::number(steps)));
        QCOMPARE(w->DWSearchField1()->Text(), QString());

        // The rest, with no refill of the list meanwhile: its cells follow the rows, and the
        // list, sorted by the return, keeps its order.
        ListBox* list = w->StockLibrary();
        list->SetSortedColumn(6);
        list->Sort();
        QVERIFY(f.finishWorkOut());
        for (int r = 1; r < list->ListCount(); ++r)
            QVERIFY2(Val(list->Cell(r - 1, 6)) <= Val(list->Cell(r, 6)), qPrintable(QString::number(r)));
        QCOMPARE(f.value(doneSql()).toInt(), kRows);
        QCOMPARE(brokenRows(app()->StocksDB), QStringList());
        QVERIFY(!w->ProgressWheel1()->Visible());
        QVERIFY(!w->STworking()->Visible());
        QVERIFY2(!topWindow<ssWindow>(), "the hidden window of the run is still there");
        const QMap<qint64, QStringList> shown = figureCells(list);
        QVERIFY(shown != before);
        app()->ConnectToDB();   // a new connection reads every row again
        QVERIFY(!app()->L->WorkingOutRows());
        QCOMPARE(figureCells(list), shown);
    }

    // A row whose stored SSG is no study (one line of other text, a study cut short, bytes
    // that are not text, with or without a study in them) keeps its bytes, its type and its
    // columns through the opening's work-out and through a quote, which gives it its price
    // and date alone. An older row beside it is worked out.
    void rowThatIsNoStudyIsLeftAsItIs_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("asText");   // the bytes stored as text, not as a BLOB
        QStringList cut = olderText("DMGD").split("\r\n");
        cut.resize(300);
        QByteArray latin1 = olderText("DMGD").toLatin1();
        latin1.replace("\r\n", "\r\nCaf\xe9 ");
        QTest::newRow("one line of other text") << QVariant(QString("Please sign in to see this page")) << false;
        QTest::newRow("a study cut short") << QVariant(cut.join("\r\n")) << false;
        QTest::newRow("bytes over 127, not UTF-8") << QVariant(latin1) << false;
        QTest::newRow("a study as bytes") << QVariant(olderText("DMGD").toUtf8()) << false;
    }
    void rowThatIsNoStudyIsLeftAsItIs() {
        QFETCH(QVariant, stored);
        QFETCH(bool, asText);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"DMGD\",31.50,\"5/1/2024\"\r\n"), 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        {
            apptest::Peek p(apptest::docsFile("StockLibrary.rsd"));
            insertRow(p.db(), 1, "DMGD", stored);
            insertRow(p.db(), 2, "GOOD", olderText("GOOD"));
            if (asText) p.exec("UPDATE Stocks SET SSG = CAST(SSG AS TEXT) WHERE ID = 1");
            p.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
                   "VALUES (10, 'DMGD', 'Older Co', '10', '10', '12', '1/2/2024', '1')");
            p.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
        }
        const QString row = "SELECT typeof(SSG) || ' ' || hex(SSG) || ' ' || HighPrice || ' ' || LowPrice || ' ' || Yield "
                            "FROM Stocks WHERE ID = 1";
        const QString before = f.value(row);
        QVERIFY(!asText || before.startsWith("text "));
        LibraryWindow* w = f.start();
        Messages messages;
        QVERIFY(f.finishWorkOut());
        QVERIFY(f.value("SELECT HighPrice FROM Stocks WHERE ID = 2") != kStaleHigh);
        QCOMPARE(f.value(row), before);
        QCOMPARE(f.stocks()->ListCount(), 2);

        ListBox* list = f.stocks();
        for (int r = 0; r < list->ListCount(); ++r) list->SetCellCheck(r, 0, list->CellTag(r, 0).toLongLong() == 1);
        w->UpdateQuotes();
        QTRY_COMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("31.50"));
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value(row), before);
        const int r = rowOfId(list, 1);
        QCOMPARE(list->Cell(r, 3), QString("31.50"));
        QVERIFY(list->Cell(r, 4).endsWith("2024") && list->Cell(r, 4) != "2/1/2024");
        QCOMPARE(f.value("SELECT PriceDate FROM Stocks WHERE ID = 1"), list->Cell(r, 4));

        // A holding of it takes the quote; its stock is left as it is.
        server.setAnswer("/d/quotes.csv", QByteArray("\"DMGD\",32.75,\"5/2/2024\"\r\n"), 200, "text/csv");
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        f.holdings()->SetCellCheck(0, 0, true);
        w->UpdateQuotes();
        QTRY_COMPARE(f.value("SELECT Price FROM Investments WHERE ID = 10"), QString("32.75"));
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value(row), before);
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("31.50"));
    }

    // While rows are still to do, the comparison and the review wait for theirs, which are
    // worked out ahead of the others, and then show them worked out; a deletion takes the
    // library as it stands (the row deleted is not written back); a row open in an analysis
    // window is left to that window.
    void commandsDuringTheWorkOut() {
        constexpr int kRows = 400;
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        writeOlderRows(apptest::docsFile("StockLibrary.rsd"), kRows);
        LibraryWindow* w = f.start();
        QVERIFY(w->WorkingOutRows());
        QCOMPARE(f.value("PRAGMA cache_size"), QString("-32768"));   // the rows read kept for their write
        ssWindow* open = w->OpenLibraryStock("399", QString());
        QVERIFY(open);
        w->DeleteSSGRecord("396");
        ListBox* list = f.stocks();
        for (int r = 0; r < list->ListCount(); ++r) {
            const qint64 id = list->CellTag(r, 0).toLongLong();
            list->SetCellCheck(r, 0, id == 397 || id == 398);
        }
        w->OpenCARdata();
        w->OpenPARdata();
        QVERIFY(!topWindow<CARwindow>());
        QVERIFY(!topWindow<PARwindow>());
        QTRY_VERIFY(topWindow<CARwindow>() && topWindow<PARwindow>());
        // Opened as soon as their rows were done, with most of the others still to do.
        QVERIFY(w->WorkingOutRows());
        QVERIFY2(f.value(doneSql()).toInt() < kRows / 2, qPrintable(f.value(doneSql())));
        for (qint64 id : {397, 398}) QVERIFY(f.value(QString("SELECT HighPrice FROM Stocks WHERE ID = %1").arg(id)) != kStaleHigh);
        const QStringList stored = ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = 397"));
        QCOMPARE(topWindow<CARwindow>()->lbCAR()->Cell(33, 1), stored[197] + "%");
        QCOMPARE(topWindow<PARwindow>()->lbPAR()->ListCount(), 2);
        QCOMPARE(topWindow<PARwindow>()->lbPAR()->Cell(0, 17).trimmed(),
                 f.value("SELECT HighPrice FROM Stocks WHERE ID = 397"));

        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.value("PRAGMA cache_size"), QString("-2000"));   // SQLite's own size again
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString::number(kRows - 1));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE ID = 396"), QString("0"));
        QCOMPARE(f.value("SELECT HighPrice FROM Stocks WHERE ID = 399"), kStaleHigh);
        QCOMPARE(f.value(doneSql()).toInt(), kRows - 2);
        QCOMPARE(open->Row.FileID(), QString("399"));
    }

    // The stock list printed at once after a library of rows still to do opens waits for
    // the rows it shows, with the work-out's progress on show, and prints them worked out:
    // the same list, page for page, as one printed once the work-out is done.
    void listPrintedDuringTheWorkOutHoldsItsRowsWorkedOut() {
        constexpr int kRows = 300;
        QTemporaryDir dir;
        const QString early = dir.filePath("early.pdf"), late = dir.filePath("late.pdf");
        LibraryFixture f;
        writeOlderRows(apptest::docsFile("StockLibrary.rsd"), kRows);
        LibraryWindow* w = f.start();
        QVERIFY(w->WorkingOutRows());
        QStringList messages;
        arbelotest::answerPrintsWith(early, &messages);
        QVERIFY(w->_FilePrintPage_Action());
        QVERIFY(!QFile::exists(early));
        QVERIFY(w->ProgressWheel1()->Visible() && w->STworking()->Visible());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(early), 120000);
        QCOMPARE(f.value(doneSql()).toInt(), kRows);

        QVERIFY(f.finishWorkOut());
        arbelotest::answerPrintsWith(late, &messages);
        printListOnShow(w);
        QVERIFY(QFile::exists(late));
        QCOMPARE(messages, QStringList());
        auto text = [](const QString& pdf) {
            QProcess p;
            p.start("pdftotext", {"-layout", pdf, "-"});
            p.waitForFinished();
            return QString::fromUtf8(p.readAllStandardOutput());
        };
        const QString printed = text(early);
        QCOMPARE(printed, text(late));
        // Each row as worked out, none as the older library left it.
        QCOMPARE(printed.count(QRegularExpression("^ *S\\d+ ", QRegularExpression::MultilineOption)), kRows);
        // What an early print without the wait shows differs: the returns the older library
        // stored, none of them the one worked out.
        QVERIFY(!f.column(f.stocks(), 6).contains("1.0"));
    }

    // A library file imported while rows are still to do returns at once and has its rows
    // worked out too; another library file opened meanwhile stops the work on the first one
    // (whose rows share their IDs with the second's) and works out its own; the library
    // window closed while it works leaves its steps done and nothing behind.
    void importSwitchAndCloseDuringTheWorkOut() {
        QTemporaryDir dir;
        const QString first = apptest::docsFile("StockLibrary.rsd"), imported = dir.filePath("imported.rsd"),
                      second = dir.filePath("second.rsd");
        LibraryFixture f;
        writeOlderRows(first, 300);
        writeOlderRows(imported, 50, 1001);
        writeOlderRows(second, 300);
        LibraryWindow* w = f.start();
        QCoreApplication::processEvents();
        Messages messages;
        messages.path = imported;
        w->ImportDataBase();
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("350"));
        QVERIFY(w->WorkingOutRows());
        QCOMPARE(f.value(doneSql() + " AND ID > 300"), QString("0"));
        QTRY_VERIFY(f.value(doneSql()).toInt() > 0);

        app()->dblocation = MakeFileReference(second);
        app()->ConnectToDB();
        QCOMPARE(app()->StocksDB.databaseName(), second);
        int doneFirst = 0;
        {
            Reader reader(first);
            doneFirst = reader.value(doneSql()).toInt();
        }
        QVERIFY2(doneFirst > 0 && doneFirst < 350, qPrintable(QString::number(doneFirst)));
        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.value(doneSql()), QString("300"));
        QCOMPARE(brokenRows(app()->StocksDB), QStringList());
        {
            Reader reader(first);
            QCOMPARE(reader.value(doneSql()).toInt(), doneFirst);
        }

        // Back to the first file: its rows to do and the imported ones are taken up again,
        // until the user closes the library window, which ends the program.
        app()->dblocation = MakeFileReference(first);
        app()->ConnectToDB();
        QVERIFY(w->WorkingOutRows());
        QCoreApplication::processEvents();
        QVERIFY(topWindow<ssWindow>());   // the run's hidden window
        QPointer<LibraryWindow> library(w);
        QVERIFY(w->close());
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!library || !library->WorkingOutRows());
        QVERIFY(!topWindow<ssWindow>());
        arbelotest::endPendingQuit();
        {
            Reader reader(first);
            const int now = reader.value(doneSql()).toInt();
            QVERIFY2(now > doneFirst && now < 350, qPrintable(QString::number(now)));
            QCOMPARE(reader.value("PRAGMA integrity_check"), QString("ok"));
        }
    }

    // Rows are worked out over several turns of the event loop and written together. One
    // worked out and not yet written, then changed by another program or by this one, is not
    // written over: it is worked out again from what it holds now. One opened in an analysis
    // window meanwhile is left to that window.
    void rowChangedBeforeItIsWrittenIsNotWrittenOver_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("by another program") << "other";
        QTest::newRow("by this program") << "this";
        QTest::newRow("opened in a window") << "window";
    }
    void rowChangedBeforeItIsWrittenIsNotWrittenOver() {
        QFETCH(QString, change);
        const QString path = apptest::docsFile("StockLibrary.rsd");
        LibraryFixture f;
        writeOlderRows(path, 50);
        LibraryWindow* w = f.start();
        // The first step makes the run's hidden window and works row 1 out, which waits to be
        // written with the rows after it.
        while (!topWindow<ssWindow>()) QCoreApplication::processEvents();
        QCOMPARE(f.value(doneSql()), QString("0"));

        QStringList lines = olderText("S1").split("\r\n");
        lines[91 - 1] = "77.70";
        const QString changed = lines.join("\r\n");
        auto write = [&](QSqlDatabase d) {
            QSqlQuery q(d);
            q.prepare("UPDATE Stocks SET SSG = ? WHERE ID = 1");
            q.addBindValue(changed);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        };
        if (change == "other") {
            apptest::Peek other(path);
            write(other.db());
        }
        if (change == "this") write(app()->StocksDB);
        if (change == "window") QVERIFY(w->OpenLibraryStock("1", QString()));

        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.value(doneSql() + " AND ID > 1"), QString("49"));
        QCOMPARE(brokenRows(app()->StocksDB), QStringList());
        if (change == "window") {
            QCOMPARE(f.value("SELECT HighPrice FROM Stocks WHERE ID = 1"), kStaleHigh);
            QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 1"), olderText("S1"));
        } else {
            QVERIFY(f.value("SELECT HighPrice FROM Stocks WHERE ID = 1") != kStaleHigh);
            QCOMPARE(ssg::Line(ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = 1")), 91), QString("77.70"));
        }
    }

    // Another program's lock (one that lets others read, or not even that) for a second and
    // a half in the middle of the work-out of 200 rows: nothing is written meanwhile and
    // nothing is said; once it clears, every row is worked out and listed as a fresh read
    // lists it.
    void lockForAMomentDelaysTheWorkOut_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("another program's write lock") << "write";
        QTest::newRow("another program's exclusive lock") << "exclusive";
    }
    void lockForAMomentDelaysTheWorkOut() {
        QFETCH(QString, fault);
        constexpr int kRows = 200, kHoldMs = 1500;
        LibraryFixture f;
        const QString path = apptest::docsFile("StockLibrary.rsd");
        writeOlderRows(path, kRows);
        app()->dblocation = MakeFileReference(path);
        Messages messages;
        LibraryWindow* w = f.start();
        w->SetWorkOutRetry({50, 400, 60000});   // tried again soon after it clears
        QCOMPARE(app()->StocksDB.databaseName(), path);
        QTRY_VERIFY(f.value(doneSql()).toInt() >= 20);

        const int before = f.value(doneSql()).toInt();
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(QCoreApplication::applicationFilePath(),
                     arbelotest::childArguments("holdLibraryLocked", {path, fault, QString::number(kHoldMs)}));
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAll(), QByteArray("locked\n"));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kHoldMs - 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QVERIFY(w->WorkingOutRows());
        QCOMPARE(messages.shown, QStringList());
        QVERIFY(holder.state() == QProcess::NotRunning || holder.waitForFinished(10000));
        QCOMPARE(holder.exitCode(), 0);
        QCOMPARE(f.value(doneSql()).toInt(), before);

        finishedWhole(f, messages, kRows);
    }

    // Another program taking the library with an exclusive lock for a second and a half, again
    // and again while older rows are worked out: no event of the window waits for the lock (a
    // timer of 10 ms never comes a second late), nothing is said, and once the locks are gone
    // every row is worked out, the file is whole and the list is what a fresh read lists.
    void lockTakenAgainAndAgainHoldsNoEventOfTheWindow() {
        constexpr int kRows = 1000, kLocks = 6, kHoldMs = 1500, kGapMs = 400;
        const QString path = apptest::docsFile("StockLibrary.rsd");
        LibraryFixture f;
        writeOlderRows(path, kRows);
        Messages messages;
        LibraryWindow* w = f.start();
        w->SetWorkOutRetry({50, 400, 60000});   // tried again soon after each lock
        // The first lock comes before the first step, the others while rows are worked out.
        QProcess holder;
        QVERIFY(lockLibrary(holder, path, kHoldMs, kLocks, kGapMs));
        EventWait events;
        events.runUntilEnded(holder);
        QCOMPARE(holder.exitCode(), 0);
        QCOMPARE(messages.shown, QStringList());
        QVERIFY2(w->WorkingOutRows(), "all worked out before the last lock: too few rows");
        QVERIFY(f.value(doneSql()).toInt() > 0);   // between the locks
        QVERIFY2(events.longestMs() < 1000, qPrintable(QString::number(events.longestMs()) + " ms"));

        finishedWhole(f, messages, kRows);
    }

    // Older rows another program wrote, to be queued (as an import or an opening queues them)
    // while it holds the library locked: the queueing returns without waiting for the lock,
    // and the rows are worked out once it is gone, with nothing said.
    void rowsQueuedWhileTheLibraryIsLockedAreWorkedOutOnceItIsNot() {
        constexpr int kHoldMs = 2000;
        const QString path = apptest::docsFile("StockLibrary.rsd");
        LibraryFixture f;
        Messages messages;
        LibraryWindow* w = f.start();
        QVERIFY(!w->WorkingOutRows());
        writeOlderRows(path, 50);
        QProcess holder;
        QVERIFY(lockLibrary(holder, path, kHoldMs));
        QElapsedTimer clock;
        clock.start();
        w->WorkOutOlderRows();
        const qint64 waited = clock.elapsed();
        QVERIFY(w->WorkingOutRows());
        QVERIFY(holder.state() == QProcess::NotRunning || holder.waitForFinished(10000));
        QVERIFY2(waited < 1000, qPrintable(QString::number(waited) + " ms"));
        QVERIFY(f.finishWorkOut());
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value(doneSql()), QString("50"));
        QCOMPARE(brokenRows(app()->StocksDB), QStringList());
        w->UpdateLibraryList();   // as the import lists them after
        QCOMPARE(f.stocks()->ListCount(), 50);
        QVERIFY(!f.column(f.stocks(), 6).contains("1.0"));   // every row listed worked out
    }

    // Rows another program stores as an older library did, while the window is open: a data set
    // as a service sent it, a study whose figures are not its own at a price of its row's, and
    // a row this program worked out at the opening stored again so. The window works them out
    // once it takes them in (a small library reads every row again at its next look, a large
    // one finds them by a check), and the list then shows for each what a fresh start shows.
    void rowsAnotherProgramStoresAreWorkedOut_data() {
        QTest::addColumn<int>("stocks");
        QTest::newRow("small library") << 3;
        QTest::newRow("large library") << 2500;
    }
    void rowsAnotherProgramStoresAreWorkedOut() {
        QFETCH(int, stocks);
        QTemporaryDir dir;
        const QString path = apptest::docsFile("StockLibrary.rsd"), copy = dir.filePath("fresh.rsd");
        LibraryFixture f;
        f.exec("BEGIN");
        for (int i = 1; i <= stocks; ++i) f.addStock({i, QString("T%1").arg(i), QString("Company %1").arg(i), "", "", {}});
        f.exec("COMMIT");
        {
            apptest::Peek p(path);
            insertRow(p.db(), 9001, "S9001", olderText("S9001"));
        }
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        QVERIFY(f.value("SELECT HighPrice FROM Stocks WHERE ID = 9001") != kStaleHigh);
        {
            apptest::Peek other(path);
            QStringList moved = olderText("S9001").split("\r\n");
            moved[91 - 1] = "140.00";
            QSqlQuery q(other.db());
            q.prepare("UPDATE Stocks SET SSG = ?, HighPrice = ? WHERE ID = 9001");
            q.addBindValue(moved.join("\r\n"));
            q.addBindValue(kStaleHigh);
            QVERIFY(q.exec());
            QStringList dataSet = fixtureText("steady-grower.ssg").split("\r\n");
            for (int n : {133, 151, 197}) dataSet[n - 1].clear();
            dataSet[237 - 1] = "S9002";
            insertRow(other.db(), 9002, "S9002", dataSet.join("\r\n"));
            insertRow(other.db(), 9003, "S9003", olderText("S9003"));
            QVERIFY(other.exec("UPDATE Stocks SET HighPrice = NULL WHERE ID = 9002"));
            QVERIFY(other.exec("UPDATE Stocks SET Price = '95.00', PriceDate = '5/1/2024' WHERE ID = 9003"));
        }
        QVERIFY(QFile::copy(path, copy));   // as the other program left it
        Messages messages;
        w->UpdateLibraryList();   // as the window's activation shows what others wrote
        QTRY_VERIFY_WITH_TIMEOUT(rowOfId(f.stocks(), 9003) >= 0, 30000);
        QVERIFY(f.finishWorkOut());
        const QMap<qint64, QStringList> shown = figureCells(f.stocks());

        app()->dblocation = MakeFileReference(copy);
        app()->ConnectToDB();
        QVERIFY(f.finishWorkOut());
        const QMap<qint64, QStringList> fresh = figureCells(f.stocks());
        QStringList inSession, atStart;
        for (qint64 id : {9001, 9002, 9003}) {
            QVERIFY(!fresh.value(id).value(0).isEmpty() && !fresh.value(id).value(1).isEmpty());
            inSession << QString::number(id) + ": " + shown.value(id).join(" | ");
            atStart << QString::number(id) + ": " + fresh.value(id).join(" | ");
        }
        QCOMPARE(inSession.join("\n"), atStart.join("\n"));
        QCOMPARE(messages.shown, QStringList());
    }

    // A row the work-out leaves as it is (no study) is queued once for what it holds: a refill
    // that reads the library again after another program's write elsewhere queues nothing;
    // once the other program stores the row anew, it is queued again, and left as it is.
    void rowLeftAsStoredIsQueuedOnceForWhatItHolds() {
        const QString path = apptest::docsFile("StockLibrary.rsd");
        LibraryFixture f;
        f.addStock({1, "T1", "Company 1", "", "", {}});
        {
            apptest::Peek p(path);
            insertRow(p.db(), 2, "NOTE", QString("Please sign in to see this page"));
        }
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        auto otherWrites = [&](const QString& sql) {
            apptest::Peek other(path);
            QVERIFY(other.exec(sql));
        };
        otherWrites("UPDATE Stocks SET Name = 'Renamed' WHERE ID = 1");
        w->UpdateLibraryList();
        QCOMPARE(f.stocks()->Cell(rowOfId(f.stocks(), 1), 1), QString("Renamed"));
        QVERIFY(!w->WorkingOutRows());
        otherWrites("UPDATE Stocks SET SSG = 'Please sign in again' WHERE ID = 2");
        w->UpdateLibraryList();
        QVERIFY(w->WorkingOutRows());
        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.value("SELECT SSG || ' ' || HighPrice FROM Stocks WHERE ID = 2"), "Please sign in again " + kStaleHigh);
    }

    // A library that refuses a write (every change refused; the connection read-only; its
    // disk full) ends the work-out at the first refused write, not after the wait for
    // another program's lock, with one message naming how many stocks were not worked out,
    // which keep their rows as stored; a comparison waiting for its rows opens with them as
    // stored. The next opening of the file, once it can be written, works them out. The
    // message, and the commands that waited, meet another program's lock as every command of
    // the user does: they wait for it.
    void libraryThatStaysUnwritableIsToldOnce_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("refused") << "refused";
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("full disk") << "full";
    }
    void libraryThatStaysUnwritableIsToldOnce() {
        QFETCH(QString, fault);
        arbelotest::FullDisk disk("4m");
        LibraryFixture f;
        const QString path = fault == "full" ? disk.file("StockLibrary.rsd") : apptest::docsFile("StockLibrary.rsd");
        writeOlderRows(path, 30);
        app()->dblocation = MakeFileReference(path);
        LibraryWindow* w = f.start();
        const QString userWait = lockWait();
        QVERIFY(userWait.toInt() > 0);
        w->SetWorkOutRetry({50, 200, 60000});   // a lock's wait would outlast the test
        if (fault == "refused")
            f.exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Stocks BEGIN SELECT RAISE(ABORT, 'locked'); END");
        else if (fault == "read-only")
            f.exec("PRAGMA query_only = 1");
        else
            QVERIFY(disk.Fill(0));
        Messages messages;
        f.stocks()->SetCellCheck(0, 0, true);
        w->OpenCARdata();
        QString commandWait;
        w->WhenWorkedOut({1}, [&commandWait] { commandWait = lockWait(); });
        QVERIFY(commandWait.isEmpty());
        QVERIFY(!topWindow<CARwindow>());
        QVERIFY(f.finishWorkOut(10000));
        QVERIFY(topWindow<CARwindow>());
        QCOMPARE(messages.lockWaits, QStringList(userWait));
        QCOMPARE(commandWait, userWait);
        QCOMPARE(messages.shown,
                 QStringList("The figures of 30 stocks in the Stock Library \"" + QFileInfo(path).canonicalFilePath() +
                             "\" could not be brought up to date: " +
                             (fault == "full"        ? "the disk is full"
                              : fault == "read-only" ? "it could not be written (attempt to write a readonly database)"
                                                     : "it could not be written (locked)") +
                             "." +
                             EndOfLine() + EndOfLine() +
                             "They are listed as stored, and will be worked out the next time the library is opened."));
        QCOMPARE(f.value(doneSql()), QString("0"));
        QCOMPARE(f.column(f.stocks(), 6), QStringList(30, "1.0"));
        QVERIFY(!w->ProgressWheel1()->Visible());
        QVERIFY(!w->STworking()->Visible());

        f.exec("DROP TRIGGER IF EXISTS temp.refuse");
        f.exec("PRAGMA query_only = 0");
        disk.Free();
        app()->ConnectToDB();
        QVERIFY(w->WorkingOutRows());
        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.value(doneSql()), QString("30"));
        QCOMPARE(messages.shown.size(), 1);
    }
};

ARBELO_TEST(TestLibraryWorkOut)
#include "tst_workout.moc"
