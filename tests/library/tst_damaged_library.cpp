// A library found damaged, or put out of reach by another file in its place, is told once with
// what the user may do, and nothing more is written into it: each command that would write
// says so in one box, and the file keeps every byte.
#include "../online/OnlineFixture.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/ssWindow.h"
#include "library/Holdings.h"
#include "library/LibraryStore.h"
#include "LibraryFailure.h"
#include "StoppedRead.h"
#include "framework/Dialogs.h"
#include "library/SearchField.h"
#include "Waiting.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>

using namespace libtest;

namespace {

QString libraryPath() { return apptest::docsFile("StockLibrary.rsd"); }

QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Three stocks, the portfolio Growth of the first two, the investment portfolio Fund with a
// holding of AAA, and the text the damage goes into: a long line of a stock's study, or the
// names of a hundred holdings more.
void fillLibrary(LibraryFixture& f, const QString& where) {
    f.addStock({1, "AAA", "Alpha", "", "", {}});
    f.addStock({2, "BBB", "Beta", "", "", {}});
    f.addStock({3, "BIG", "Bigco", "", "", {{450, where == "stocks" ? QString(60000, u'Z') : QString()}}});
    f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1,2')");
    f.exec("INSERT INTO Investments VALUES (1, 'AAA', 'Alpha', '10', '20.00', '25.00', '1/15/2024', '1')");
    if (where == "holdings")
        for (int i = 2; i <= 100; ++i)
            f.exec(QString("INSERT INTO Investments VALUES (%1, 'H%1', '%2', '5', '10.00', '12.00', '1/15/2024', '')")
                       .arg(i)
                       .arg(QString(200, u'Q')));
    f.exec("INSERT INTO InvestList VALUES (1, 'Fund', '1')");
}

QString shownPath() { return QDir::toNativeSeparators(QFileInfo(libraryPath()).canonicalFilePath()); }

// A library whose tables span many pages: 300 stocks, 20 portfolios, and the investment
// portfolio Fund of 100 holdings; the members of every portfolio and the stocks of the holdings
// lie past the middle of each table, and the first portfolio and the first two holdings name a
// stock that is gone. The stock in the middle has for its name the run of letters the damage
// goes into (damageMiddle).
void fillLargeLibrary(LibraryFixture& f) {
    const QString mark(300, u'Y');
    f.exec("BEGIN");
    for (int i = 1; i <= 300; ++i)
        f.addStock({i, QString("S%1").arg(i), i == 150 ? mark : QString("Stock %1").arg(i), "", "", {}});
    for (int k = 1; k <= 20; ++k) {
        QStringList members{QString::number(k)};
        if (k == 1) members << "999";
        for (int id = 200 + k; id <= 300; id += 5) members << QString::number(id);
        f.exec(QString("INSERT INTO PortfolioList VALUES (%1, '%2', '%3')")
                   .arg(k)
                   .arg(QString("P%1").arg(k))
                   .arg(members.join(',')));
    }
    QStringList holdings;
    for (int h = 1; h <= 100; ++h) {
        f.exec(QString("INSERT INTO Investments VALUES (%1, 'S%2', '%3', '5', '10.00', '12.00', '1/15/2024', '%4')")
                   .arg(h)
                   .arg(200 + h)
                   .arg(QString("Holding %1").arg(h))
                   .arg(h <= 2 ? 999 : 200 + h));
        holdings << QString::number(h);
    }
    f.exec("INSERT INTO InvestList VALUES (1, 'Fund', '" + holdings.join(',') + "')");
    f.exec("COMMIT");
}
bool damageMiddle(const QString& path) { return damagePageOf(path, 'Y', 300); }

const QString kDamaged = QStringLiteral("it is damaged (part of it is missing or unreadable)");

// Every box's text, in order; a file dialog answered with `path`, a question with Yes.
struct Boxes {
    QStringList shown;
    QString path;
    Boxes() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "save" || r.kind == "open") {
                reply.path = path;
                return reply;
            }
            shown << r.text;
            reply.answer = DialogAnswer::Yes;
            return reply;
        });
    }
    ~Boxes() { SetDialogHook({}); }
};

// Writes `bytes` over the file at `path` in place, as cp does: the file keeps its identity.
bool writeOver(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

}  // namespace

class TestDamagedLibrary : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetDialogHook({}); }

    // Damaged before the start, in the stocks' pages or in the holdings' pages: one box at the
    // start that names the file, why, and what the user may do; then a drop, a save, New
    // Portfolio, New Invest and a holding edit each say in one box that nothing was written,
    // and the file keeps every byte.
    void damagedBeforeTheStart_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("stocks' pages") << "stocks";
        QTest::newRow("holdings' pages") << "holdings";
    }
    void damagedBeforeTheStart() {
        QFETCH(QString, where);
        QTemporaryDir dir;
        LibraryFixture f;
        fillLibrary(f, where);
        const QString path = libraryPath();
        QFile::copy(path, dir.filePath("whole.rsd"));
        QVERIFY(where == "stocks" ? damageLongLine(path) : damagePageOf(path, 'Q', 200));
        const QByteArray before = digestOf(path);
        DialogLog log;
        LibraryWindow* w = f.start();
        QVERIFY(w);
        QCoreApplication::processEvents();
        QCOMPARE(log.shown.size(), 1);
        QVERIFY2(log.shown[0].startsWith("The Stock Library \"" + shownPath() + "\"") &&
                     log.shown[0].contains(kDamaged) && log.shown[0].contains(arbelotest::kWrittenNoMore),
                 qPrintable(log.shown[0]));
        log.shown.clear();

        const QString study = dir.filePath("dial.ssg");
        apptest::writeBytes(study, makeSSG("DIAL", "Dial Corp").toUtf8());
        std::vector<std::pair<QString, std::function<void()>>> commands{
            {"drop", [&] { w->Event_DropObject({study}); }},
            {"save",
             [&] {
                 ssWindow s;
                 s.RequestsOff = true;
                 app()->streamin = makeSSG("NEWT", "Newt Co");
                 s.OpenFile();
                 app()->streamin.clear();
                 s.SaveSSGtoLibrary();
                 QVERIFY(s.TextHasChanged || s.Row.FileID().isEmpty());
             }},
            {"new portfolio", [&] { w->NewPortfolio(); }},
            {"new invest", [&] { w->NewInvestment(); }},
        };
        for (const auto& [name, run] : commands) {
            log.shown.clear();
            run();
            QCoreApplication::processEvents();
            QVERIFY2(log.shown.size() == 1 && log.shown[0].contains(shownPath()) && log.shown[0].contains(arbelotest::kWrittenNoMore),
                     qPrintable(name + ": " + log.shown.join("\n---\n")));
            QVERIFY2(digestOf(path) == before, qPrintable(name));
        }
        // A holding's edit, where the holdings can be read: the cell shows the stored figure again.
        if (where == "stocks") {
            f.side()->SetSelectedIndex(f.rowOf("Fund"));
            QTRY_VERIFY(f.holdings()->Visible());
            QCOMPARE(f.holdings()->ListCount(), 1);
            log.shown.clear();
            QVERIFY(typeInto(f.holdings(), 0, library::HQuantity, "99"));
            QCoreApplication::processEvents();
            QVERIFY2(log.shown.size() == 1 && log.shown[0].contains(arbelotest::kWrittenNoMore), qPrintable(log.shown.join("\n---\n")));
            QCOMPARE(f.holdings()->Cell(0, library::HQuantity), QString("10"));
            QVERIFY(digestOf(path) == before);
        }
        // A whole copy put back in its place is the library again, and takes writes.
        QVERIFY(std::rename(QFile::encodeName(dir.filePath("whole.rsd")).constData(), QFile::encodeName(path).constData()) == 0);
        log.shown.clear();
        w->NewPortfolio();
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList"), QString("2"));
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.shown.join("\n---\n")));
    }

    // Damaged while the program runs: the search tells it once, whatever is typed, and the
    // delete that follows is refused in one box, before it asks anything.
    void damagedWhileRunning() {
        LibraryFixture f;
        fillLibrary(f, "stocks");
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.stocks()->ListCount(), 3);
        QVERIFY(damageLongLine(libraryPath()));
        const QByteArray before = digestOf(libraryPath());
        DialogLog log;
        log.answer = "Yes";
        QTest::keyClicks(w->DWSearchField1(), "Alpha");
        QTest::keyClick(w->DWSearchField1(), Qt::Key_Backspace);
        QCoreApplication::processEvents();
        QVERIFY2(log.shown.size() == 1 && log.shown[0].contains(kDamaged) && log.shown[0].contains(arbelotest::kWrittenNoMore),
                 qPrintable(log.shown.join("\n---\n")));
        // The list keeps the rows it showed, and its count is not given as the matches of a
        // search that could not be read.
        QCOMPARE(f.stocks()->ListCount(), 3);
        QCOMPARE(w->SearchStatus()->Text(), QString("Search"));
        w->DWSearchField1()->SetText(QString());
        log.shown.clear();
        f.stocks()->SetCellCheck(0, 0, true);
        w->DeleteStockCommand();
        QVERIFY2(log.shown.size() == 1 && log.shown[0].contains(kDamaged) && log.shown[0].contains(arbelotest::kWrittenNoMore) &&
                     log.shown[0].contains("Nothing was done."),
                 qPrintable(log.shown.join("\n---\n")));
        QVERIFY(digestOf(libraryPath()) == before);
    }

    // Another program's database copied over the library in place, or the library cut to
    // nothing, while the list shows it: the file keeps its identity. Whatever the user does
    // first finds it, and it is told once with what the user may do: a search shows at most
    // one box, opening a row, a save, Delete Stock (asked nothing), Update Data, a fetch, a
    // drop and Export Database (naming the library, not the file exported to) one box each,
    // and no request is sent. The file keeps every byte; a whole copy of the library written
    // back over it in place is the library again.
    void overwrittenInPlace_data() {
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("first");
        for (const char* over : {"another database", "nothing"})
            for (const char* first : {"search", "open", "save", "delete", "update", "fetch", "drop", "export"})
                QTest::newRow(qPrintable(QString("%1, %2 first").arg(over, first))) << over << first;
    }
    void overwrittenInPlace() {
        QFETCH(QString, over);
        QFETCH(QString, first);
        TestHttpServer server;
        server.handler = [](const TestHttpServer::Request&) {
            TestHttpServer::Answer a;
            a.body = makeSSG("NEWT", "Newt Co").toUtf8();
            return a;
        };
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        LibraryFixture f;
        fillLibrary(f, "");
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        useService();
        ssWindow study;   // a study of its own, which asks the services for nothing
        study.RequestsOff = true;
        app()->streamin = makeSSG("NEWT", "Newt Co");
        study.OpenFile();
        app()->streamin.clear();
        const QString path = libraryPath();
        QFile whole(path);
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray wholeBytes = whole.readAll();
        whole.close();
        QByteArray bytes;
        if (over == "another database") {
            const QString other = dir.filePath("other.db");
            {
                apptest::Peek p(other);
                QVERIFY(p.exec("CREATE TABLE Recipes (ID integer PRIMARY KEY, Title varchar)"));
                QVERIFY(p.exec("INSERT INTO Recipes (Title) VALUES ('Soup')"));
            }
            QFile o(other);
            QVERIFY(o.open(QIODevice::ReadOnly));
            bytes = o.readAll();
        }
        const QString why = "another file was put in its place, which cannot be used: " +
                            QString(over == "nothing" ? "it is empty" : "it is not a library database") + ".";
        const auto inode = FileStamp::Of(path).inode;
        QVERIFY(writeOver(path, bytes));
        QCOMPARE(FileStamp::Of(path).inode, inode);
        const QString study2 = dir.filePath("dial.ssg");
        apptest::writeBytes(study2, makeSSG("DIAL", "Dial Corp").toUtf8());

        Boxes boxes;
        boxes.path = dir.filePath("exp.rsd");
        const QString named = arbelotest::libraryFailure(path) + why;
        std::vector<std::pair<QString, std::function<void()>>> commands{
            {"search", [&] { QTest::keyClicks(w->DWSearchField1(), "Alph"); }},
            {"open", [&] { QVERIFY(!openFromList(f.stocks(), 0)); }},
            {"save", [&] { study.SaveSSGtoLibrary(); }},
            {"delete",
             [&] {
                 f.stocks()->SetCellCheck(0, 0, true);
                 w->DeleteStockCommand();
                 f.stocks()->SetCellCheck(0, 0, false);
             }},
            {"update",
             [&] {
                 f.stocks()->SetCellCheck(0, 0, true);
                 w->BatchUpdateSSGdata();
                 f.stocks()->SetCellCheck(0, 0, false);
             }},
            {"fetch",
             [&] {
                 w->efTickerSymbol()->SetText("NEWT");
                 w->FetchSSG_Action();
             }},
            {"drop", [&] { w->Event_DropObject({study2}); }},
            {"export", [&] { w->ExportDatabase(); }},
        };
        std::rotate(commands.begin(),
                    std::find_if(commands.begin(), commands.end(), [&](const auto& c) { return c.first == first; }),
                    commands.end());
        bool told = false;
        for (const auto& [name, run] : commands) {
            boxes.shown.clear();
            run();
            QTest::qWait(50);   // a request sent would be answered by now
            const QString all = name + ": " + boxes.shown.join("\n---\n");
            QVERIFY2(server.requests().isEmpty(), qPrintable(all));
            if (name == "search") {
                // Once told, the search says nothing more; the first thing done tells it.
                QVERIFY2(boxes.shown.size() == (told ? 0 : 1), qPrintable(all));
                w->DWSearchField1()->SetText(QString());
                if (told) continue;
            }
            QVERIFY2(boxes.shown.size() == 1, qPrintable(all));
            const QString& box = boxes.shown[0];
            QVERIFY2(box.contains(named + ' ') && box.contains(arbelotest::kWrittenNoMore) && !box.contains("Are you sure"),
                     qPrintable(all));
            if (name == "save") QVERIFY2(box.contains(arbelotest::kStudyKept), qPrintable(all));
            told = true;
        }
        QVERIFY(!QFile::exists(dir.filePath("exp.rsd")));
        QVERIFY(study.Row.FileID().isEmpty());
        QFile now(path);
        QVERIFY(now.open(QIODevice::ReadOnly));
        QVERIFY(now.readAll() == bytes);
        now.close();

        // The library written back over it in place is taken again, and takes writes.
        boxes.shown.clear();
        QVERIFY(writeOver(path, wholeBytes));
        w->NewPortfolio();
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join("\n---\n")));
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList"), QString("2"));
    }

    // Damaged before the start in the middle of the stocks, which the start's tidying of links
    // reads whole: the stocks it did read are not taken for all there are, and nothing is
    // written. One box tells the damage; showing every portfolio and the holdings tells it no
    // more, and the file keeps every byte.
    void damagedPastTheStocksTheStartReads() {
        LibraryFixture f;
        fillLargeLibrary(f);
        const QString path = libraryPath();
        QVERIFY(damageMiddle(path));
        const QByteArray before = digestOf(path);
        DialogLog log;
        f.start();
        QCoreApplication::processEvents();
        QVERIFY2(log.shown.size() == 1 && log.shown[0].contains(kDamaged) && log.shown[0].contains(arbelotest::kWrittenNoMore),
                 qPrintable(log.shown.join("\n---\n")));
        QVERIFY(digestOf(path) == before);
        QCOMPARE(f.side()->ListCount(), 22);
        for (int i = 1; i < f.side()->ListCount(); ++i) {
            f.side()->SetSelectedIndex(i);
            QCoreApplication::processEvents();
            QVERIFY2(log.shown.size() == 1, qPrintable(f.side()->List(i) + ": " + log.shown.join("\n---\n")));
            QVERIFY2(digestOf(path) == before, qPrintable(f.side()->List(i)));
        }
        f.side()->SetSelectedIndex(f.rowOf("Fund"));
        QTRY_VERIFY(f.holdings()->Visible());
        QCOMPARE(f.holdings()->ListCount(), 100);
    }

    // Each read of the tidying of links stopped after a few rows: the tidying fails with the
    // read's error and writes nothing, not even for the rows it had read.
    void tidyingWithAReadCutShort_data() {
        QTest::addColumn<QString>("read");
        QTest::newRow("the stocks") << "SELECT ID FROM Stocks";
        QTest::newRow("the holdings") << "SELECT ID FROM Investments";
        QTest::newRow("the portfolios' members") << "SELECT ID, IDlist FROM PortfolioList";
        QTest::newRow("the holdings' stocks") << "SELECT ID, SSGid FROM Investments";
    }
    void tidyingWithAReadCutShort() {
        QFETCH(QString, read);
        LibraryFixture f;
        fillLargeLibrary(f);
        const QString path = libraryPath();
        const QByteArray before = digestOf(path);
        apptest::Peek p(path);
        QSqlDatabase db = p.db();
        arbelotest::StoppedRead stop(db, read);
        QVERIFY(stop.Armed());
        QSqlError err;
        QVERIFY(!library::ClearStaleLinks(db, &err));
        QVERIFY(stop.Stopped());
        QVERIFY(err.isValid());
        QVERIFY(digestOf(path) == before);
    }

    // A read stopped after a few rows while the program runs: a deletion whose tidying of links
    // meets it is undone and told, and a refill of the list keeps the rows it showed, told,
    // until the rows can be read again. The file keeps every byte.
    void commandWithAReadCutShort_data() {
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("deleting");
        QTest::newRow("delete, the portfolios' members") << "SELECT ID, IDlist FROM PortfolioList" << true;
        QTest::newRow("delete, the holdings' stocks") << "SELECT ID, SSGid FROM Investments" << true;
        QTest::newRow("list refill, the rows written since")
            << "SELECT DISTINCT ID FROM temp.arbelo_stock_changes WHERE seq > ? AND seq <= ? ORDER BY ID" << false;
    }
    void commandWithAReadCutShort() {
        QFETCH(QString, read);
        QFETCH(bool, deleting);
        LibraryFixture f;
        fillLargeLibrary(f);
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.stocks()->ListCount(), 300);
        // Rows the program itself takes away, once the list shows every row as stored: the
        // refill then reads only those written since.
        if (!deleting) {
            w->UpdateLibraryList();
            f.exec("DELETE FROM Stocks WHERE ID > 250");
        }
        const QString path = libraryPath();
        const QByteArray before = digestOf(path);
        DialogLog log;
        log.answer = "Yes";
        {
            arbelotest::StoppedRead stop(app()->StocksDB, read);
            QVERIFY(stop.Armed());
            if (deleting) {
                const int row = int(LibraryFixture::column(f.stocks(), 0).indexOf("S250"));
                QVERIFY(row >= 0);
                f.stocks()->SetCellCheck(row, 0, true);
                w->DeleteStockCommand();
            } else {
                w->UpdateLibraryList();
            }
            QCoreApplication::processEvents();
            QVERIFY(stop.Stopped());
        }
        const QStringList boxes = deleting ? log.shown.mid(1) : log.shown;   // a deletion asks first
        QVERIFY2(boxes.size() == 1 && boxes[0].startsWith(arbelotest::libraryFailure(path)) &&
                     boxes[0].contains("Nothing was changed."),
                 qPrintable(log.shown.join("\n---\n")));
        QVERIFY(digestOf(path) == before);
        QCOMPARE(f.stocks()->ListCount(), 300);
        QVERIFY(LibraryFixture::column(f.stocks(), 0).contains("S250"));
        if (!deleting) {
            w->UpdateLibraryList();
            QCOMPARE(f.stocks()->ListCount(), 250);
            QCOMPARE(log.shown.size(), 1);
        }
    }

    // Another program's database put in the library's place, or an empty file (which is not
    // made a library): a Save to Library, and a Close answered Yes, each tell it in one box and
    // keep the study in its window.
    void replacedByAForeignDatabase_data() {
        QTest::addColumn<bool>("closing");
        QTest::addColumn<bool>("empty");
        QTest::newRow("Save to Library") << false << false;
        QTest::newRow("Close, Yes") << true << false;
        QTest::newRow("an empty file, Save to Library") << false << true;
    }
    void replacedByAForeignDatabase() {
        QFETCH(bool, closing);
        QFETCH(bool, empty);
        LibraryFixture f;
        fillLibrary(f, "stocks");
        LibraryWindow* w = f.start();
        QPointer<ssWindow> study = w->OpenLibraryStock("2");
        QVERIFY(study);
        typeNote(study, "Watch it");
        const QString foreign = libraryPath() + ".other";
        if (empty) {
            apptest::writeBytes(foreign, {});
        } else {
            apptest::Peek p(foreign);
            QVERIFY(p.exec("CREATE TABLE Recipes (ID integer PRIMARY KEY, Title varchar)"));
            QVERIFY(p.exec("INSERT INTO Recipes (Title) VALUES ('Soup')"));
        }
        QVERIFY(std::rename(QFile::encodeName(foreign).constData(), QFile::encodeName(libraryPath()).constData()) == 0);
        const QByteArray before = digestOf(libraryPath());
        DialogLog log;
        log.answer = "Yes";
        if (closing) {
            study->close();
            QCoreApplication::processEvents();
        } else {
            study->_SaveToLibrary_Action();
        }
        const QStringList boxes = closing ? log.shown.mid(1) : log.shown;   // a close asks first
        QVERIFY2(boxes.size() == 1 && boxes[0].contains("another file was put in its place") &&
                     boxes[0].contains(empty ? "it is empty" : "it is not a library database") &&
                     boxes[0].contains(arbelotest::kStudyKept),
                 qPrintable(log.shown.join("\n---\n")));
        QVERIFY(study);
        QVERIFY(study->isVisible() || !closing);
        QVERIFY(study->TextHasChanged);
        QVERIFY(digestOf(libraryPath()) == before);
        delete study;
    }
};

ARBELO_TEST(TestDamagedLibrary)
#include "tst_damaged_library.moc"
