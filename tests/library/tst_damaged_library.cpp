// A library found damaged, or put out of reach by another file in its place, is told once with
// what the user may do, and nothing more is written into it: each command that would write
// says so in one box, and the file keeps every byte.
#include "../online/OnlineFixture.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/ssWindow.h"
#include "library/Holdings.h"
#include "LibraryFailure.h"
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
