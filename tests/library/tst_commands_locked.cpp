// Every command that writes the library, under another program's lock on the file: one
// message in the same words whatever the command, nothing of the library changed, and what
// the user made still there, so that the same command given again once the lock is let go
// is done. A lock let go while the command waits for it is waited out. Against the loopback
// server where the command downloads. And a save, or a new stock's place in a portfolio,
// the library refuses half-way changes nothing either.
#include "../online/OnlineFixture.h"
#include "LibraryFailure.h"
#include "FreePages.h"
#include "LibraryFixture.h"
#include "LibraryLock.h"
#include "TestMain.h"

#include "analysis/ssWindow.h"
#include "framework/Dialogs.h"
#include "library/Holdings.h"
#include "Waiting.h"

#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <functional>
#include <optional>

using namespace libtest;

namespace {

// Another program's lock, told the same way by every command.
QString inUse() {
    return arbelotest::libraryInUse(apptest::docsFile("StockLibrary.rsd")) +
           QStringLiteral(" Nothing was changed. Try again in a moment.");
}

// Every row of every table of the library, on a connection of its own.
QStringList libraryRows() {
    apptest::Peek p(apptest::docsFile("StockLibrary.rsd"));
    QStringList rows;
    for (const char* table : {"Stocks", "PortfolioList", "Investments", "InvestList"}) {
        QSqlQuery q(p.db());
        q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c) cells << q.value(c).toString();
            rows << QLatin1String(table) + QStringLiteral(": ") + cells.join(u'|');
        }
    }
    return rows;
}

// A data set of the service for the ticker.
QString dataSet(const QString& ticker) {
    return makeSSG(ticker, "Fresh " + ticker,
                   {{1, "61.25"}, {91, "77.00"}, {111, "99"}, {112, "99"}, {126, "0.99"}, {240, "6/30/2025"},
                    {242, "Service"}});
}

TestHttpServer::Answer answer(const QByteArray& body, const QByteArray& type) {
    TestHttpServer::Answer a;
    a.body = body;
    a.headers << qMakePair(QByteArray("Content-Type"), type);
    return a;
}

// A quote of the library; the free-data pages; the service's data set of the ticker asked
// for; no page of anything else.
TestHttpServer::Answer serve(const TestHttpServer::Request& r) {
    const QString target = QString::fromUtf8(r.target);
    if (target.startsWith("/d/quotes.csv?f=sl1d1")) return answer("AAA,11.00,1/5/2024\r\n", "text/csv");
    if (const QString page = freePageFor(r.target); !page.isEmpty()) return answer(freePage(page), "text/html");
    if (r.path == "/ssgfile") {
        const QString ticker =
            QUrlQuery(QUrl(target).query()).queryItemValue(QStringLiteral("ticker"), QUrl::FullyDecoded);
        return answer(dataSet(ticker).toUtf8(), "text/plain");
    }
    TestHttpServer::Answer none;
    none.status = 404;
    return none;
}

int rowOfTicker(const ListBox* list, const QString& ticker) { return LibraryFixture::column(list, 0).indexOf(ticker); }

// Two stocks, AAA in the portfolio "Growth" and held in "Retirement", the library window
// shown and active; null when it does not become active.
LibraryWindow* start(LibraryFixture& f) {
    f.addStock({1, "AAA", "Alpha", "1/15/2024", "10.00", {}});
    f.addStock({2, "BBB", "Beta", "1/15/2024", "20.00", {}});
    f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1')");
    f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
           "VALUES (10, 'AAA', 'Alpha', '5', '8', '10.00', '1/2/2024', '1')");
    f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
    LibraryWindow* lib = f.start();
    if (!f.finishWorkOut()) return nullptr;
    lib->show();
    QApplication::setActiveWindow(lib);
    return arbelotest::waitActive(lib) ? lib : nullptr;
}

// What the user does before the command (`prepare`), the command (`give`: what the user
// does again to give it once more), and what it does to the library, read back.
struct Command {
    std::function<void()> prepare;
    std::function<void()> give;
    QString sql;        // reads what the command did
    QString expected;   // what it reads once the command is done
};

}  // namespace

class TestLockedCommands : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { arbelotest::restoreDialogHook(); }

    void toldOnceAndChangesNothing_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("lock");
        const char* commands[] = {"save to library",   "new portfolio",         "new investment portfolio",
                                  "delete portfolio",  "delete investment portfolio", "delete stock",
                                  "remove from portfolio", "remove holding",    "import ssg",
                                  "import library",    "rename portfolio",      "drop on portfolio",
                                  "drop on investment portfolio", "holding edit", "update $",
                                  "holdings quote",    "fetch ssg",             "fetch ssg into portfolio",
                                  "free data",         "update data"};
        // Held: no reads or writes; writing: reads go on, writes wait; done meanwhile: a write
        // of the other program that ends while the command waits for it.
        for (const char* command : commands)
            for (const char* lock : {"held", "writing", "done meanwhile"})
                QTest::addRow("%s, %s", command, lock) << QString(command) << QString(lock);
    }
    void toldOnceAndChangesNothing() {
        QFETCH(QString, command);
        QFETCH(QString, lock);
        TestHttpServer server;
        server.handler = serve;
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        LibraryFixture f;
        LibraryWindow* lib = start(f);
        QVERIFY(lib);
        App* a = app();
        a->DataService = "NAIC";
        a->email = "me@example.com";
        a->password = "secret";

        QStringList messages;
        QString path;   // what a file dialog answers
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "open") reply.path = path;
            else if (r.kind == "question") reply.answer = DialogAnswer::Yes;
            else messages << r.text;
            return reply;
        });

        auto show = [&](const QString& side) { f.side()->SetSelectedIndex(f.rowOf(side)); };
        // The stock BBB dragged from the list onto the side list's row.
        auto dropStock = [&](int row) {
            const std::unique_ptr<QMimeData> drag(stockDrag("2"));
            dropOn(f.side(), QPoint(40, 15 + row * 18 + 9), drag.get());
        };
        auto checkRow = [&](ListBox* list, const QString& ticker) { list->SetCellCheck(rowOfTicker(list, ticker), 0, true); };
        ssWindow* window = nullptr;
        const QMap<QString, Command> commands{
            {"save to library",
             {[&] {
                  window = openFromList(f.stocks(), rowOfTicker(f.stocks(), "AAA"));
                  QVERIFY(window);
                  typeNote(window, "Buy below 40");
              },
              [&] { window->_SaveToLibrary_Action(); }, "SELECT Notes FROM Stocks WHERE ID = 1", "Buy below 40"}},
            {"new portfolio", {[] {}, [&] { lib->NewPortfolio(); }, "SELECT COUNT(*) FROM PortfolioList", "2"}},
            {"new investment portfolio", {[] {}, [&] { lib->NewInvestment(); }, "SELECT COUNT(*) FROM InvestList", "2"}},
            {"delete portfolio",
             {[&] { show("Growth"); }, [&] { lib->DeletePortfolioCommand(); }, "SELECT COUNT(*) FROM PortfolioList",
              "0"}},
            {"delete investment portfolio",
             {[&] { show("Retirement"); }, [&] { lib->DeleteInvestmentsCommand(); },
              "SELECT (SELECT COUNT(*) FROM InvestList) || (SELECT COUNT(*) FROM Investments)", "00"}},
            {"delete stock",
             {[&] { checkRow(f.stocks(), "BBB"); }, [&] { lib->DeleteStockCommand(); },
              "SELECT group_concat(ID) FROM Stocks", "1"}},
            {"remove from portfolio",
             {[&] {
                  show("Growth");
                  checkRow(f.stocks(), "AAA");
              },
              [&] { lib->DeleteStockCommand(); }, "SELECT IDlist FROM PortfolioList", ""}},
            {"remove holding",
             {[&] {
                  show("Retirement");
                  checkRow(f.holdings(), "AAA");
              },
              [&] { lib->DeleteStockCommand(); }, "SELECT COUNT(*) FROM Investments", "0"}},
            {"import ssg",
             {[&] {
                  path = dir.filePath("NEWT.ssg");
                  apptest::writeBytes(path, dataSet("NEWT").toUtf8());
              },
              [&] { lib->_ImportSSG_Action(); }, "SELECT group_concat(StockTicker) FROM Stocks", "AAA,BBB,NEWT"}},
            {"import library",
             {[&] {
                  path = dir.filePath("other.rsd");
                  apptest::Peek other(path);
                  for (const QString& s : LibraryCreateStatements()) other.exec(s);
                  other.exec("INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'CCC', 'Gamma')");
              },
              [&] { lib->_FileImportDatabase_Action(); }, "SELECT group_concat(StockTicker) FROM Stocks", "AAA,BBB,CCC"}},
            {"rename portfolio",
             {[&] { show("Growth"); }, [&] { renameInPlace(f.side(), f.rowOf("Growth"), "Pension"); },
              "SELECT PortfolioName FROM PortfolioList", "Pension"}},
            {"drop on portfolio",
             {[] {}, [&] { dropStock(f.rowOf("Growth")); }, "SELECT IDlist FROM PortfolioList", "1,2"}},
            {"drop on investment portfolio",
             {[] {}, [&] { dropStock(f.rowOf("Retirement")); }, "SELECT group_concat(SSGid) FROM Investments",
              "1,2"}},
            {"holding edit",
             {[&] { show("Retirement"); },
              [&] {
                  const int row = rowOfTicker(f.holdings(), "AAA");
                  f.holdings()->SetCell(row, library::HQuantity, "20");
                  lib->lbInvestments_CellAction(row, library::HQuantity);
              },
              "SELECT Shares FROM Investments", "20"}},
            {"update $",
             {[&] { checkRow(f.stocks(), "AAA"); }, [&] { lib->UpdateQuotes(); }, "SELECT Price FROM Stocks WHERE ID = 1",
              "11.00"}},
            {"holdings quote",
             {[&] {
                  show("Retirement");
                  checkRow(f.holdings(), "AAA");
              },
              [&] { lib->UpdateQuotes(); }, "SELECT Price FROM Investments", "11.00"}},
            {"fetch ssg",
             {[&] { lib->efTickerSymbol()->SetText("NEWT"); }, [&] { lib->FetchSSG_Action(); },
              "SELECT group_concat(StockTicker) FROM Stocks", "AAA,BBB,NEWT"}},
            {"fetch ssg into portfolio",
             {[&] {
                  show("Growth");
                  lib->efTickerSymbol()->SetText("NEWT");
              },
              [&] { lib->FetchSSG_Action(); }, "SELECT IDlist FROM PortfolioList", "1,3"}},
            {"free data",
             {[&] {
                  a->DataService = "Free";
                  lib->TimerSaveFreeData()->SetPeriod(300);
                  lib->efTickerSymbol()->SetText("XYZ");
              },
              [&] { lib->FetchSSGButton()->Action(); }, "SELECT group_concat(StockTicker) FROM Stocks", "AAA,BBB,XYZ"}},
            {"update data",
             {[&] { checkRow(f.stocks(), "AAA"); }, [&] { lib->BatchUpdateSSGdata(); },
              "SELECT UpdateDate FROM Stocks WHERE ID = 1", "6/30/2025"}},
        };
        const Command c = commands.value(command);
        QVERIFY(c.give);
        c.prepare();
        if (QTest::currentTestFailed()) return;
        const QStringList before = libraryRows();
        const QString file = apptest::docsFile("StockLibrary.rsd");

        if (lock == "done meanwhile") {
            {
                arbelotest::LibraryLock other(file, 300, arbelotest::LibraryLock::Writing);
                QVERIFY(other.Held());
                c.give();
                QTRY_COMPARE(f.value(c.sql), c.expected);
            }
            QCOMPARE(messages, QStringList());
            return;
        }

        // The program's own wait runs out sooner than the lock.
        f.exec("PRAGMA busy_timeout = 100");
        {
            arbelotest::LibraryLock other(file, 60000,
                                          lock == "held" ? arbelotest::LibraryLock::Exclusive
                                                         : arbelotest::LibraryLock::Writing);
            QVERIFY(other.Held());
            c.give();
            QTRY_VERIFY(!messages.isEmpty());   // a download first, for some
            QTest::qWait(50);
        }
        // An import names the file it could not bring in, then the lock as every command does.
        QCOMPARE(messages, QStringList{(command == "import library" ? "The file \"" + QDir::toNativeSeparators(path) +
                                                                          "\" could not be imported. "
                                                                    : QString()) +
                                       inUse()});
        QCOMPARE(libraryRows(), before);
        QVERIFY(a->StocksDB.transaction());   // none was left open
        a->StocksDB.rollback();

        f.exec("PRAGMA busy_timeout = 5000");
        messages.clear();
        c.give();
        QTRY_COMPARE(f.value(c.sql), c.expected);
        QCOMPARE(messages, QStringList());
    }

    // A lock that comes part-way through Update Data stops it there, told once with what it
    // updated and what it did not.
    void updateDataStoppedPartWay() {
        TestHttpServer server;
        std::optional<arbelotest::LibraryLock> lock;
        server.handler = [&](const TestHttpServer::Request& r) {
            if (r.target.contains("ticker=BBB") && !lock) lock.emplace(apptest::docsFile("StockLibrary.rsd"), 60000);
            return serve(r);
        };
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        LibraryWindow* lib = start(f);
        QVERIFY(lib);
        app()->DataService = "NAIC";
        app()->email = "me@example.com";
        app()->password = "secret";
        QStringList messages;
        SetDialogHook([&](const DialogRequest& r) {
            messages << r.text;
            return DialogReply{};
        });
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
        f.exec("PRAGMA busy_timeout = 100");
        lib->BatchUpdateSSGdata();
        QVERIFY(lock && lock->Held());
        lock->Release();
        QCOMPARE(messages, QStringList{arbelotest::libraryInUse(apptest::docsFile("StockLibrary.rsd")) + "\nThe update stopped at BBB.\n"
                                       "AAA was updated.\nBBB was not updated."});
        QCOMPARE(f.value("SELECT group_concat(UpdateDate, ' ') FROM (SELECT UpdateDate FROM Stocks ORDER BY ID)"),
                 QString("6/30/2025 1/15/2024"));
    }

    // A window opened from a holding saves the stock and the holding's price in one step: a
    // save the library refuses half-way changes neither, and the window keeps what was typed.
    void saveFromHoldingIsOneStep() {
        LibraryFixture f;
        QVERIFY(start(f));
        QStringList messages;
        SetDialogHook([&](const DialogRequest& r) {
            messages << r.text;
            return DialogReply{};
        });
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        ssWindow* w = openFromList(f.holdings(), rowOfTicker(f.holdings(), "AAA"));
        QVERIFY(w);
        QCOMPARE(w->Row.lbinvestID(), QString("10"));
        w->efCurrentPrice()->SetText("12.00");
        typeNote(w, "Buy below 40");
        const QStringList before = libraryRows();
        f.exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Investments BEGIN SELECT RAISE(ABORT, 'refused'); END");
        w->_SaveToLibrary_Action();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0], arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) + "it could not be written (refused). " + arbelotest::kStudyKept);
        QCOMPARE(libraryRows(), before);
        QVERIFY(w->Title().startsWith('*'));
        f.exec("DROP TRIGGER refuse");
        messages.clear();
        w->_SaveToLibrary_Action();
        QCOMPARE(messages, QStringList());
        QCOMPARE(f.value("SELECT Notes || '|' || Price FROM Stocks WHERE ID = 1"), QString("Buy below 40|12.00"));
        QCOMPARE(f.value("SELECT Price FROM Investments WHERE ID = 10"), QString("12.00"));
    }

    // A new stock brought in while a portfolio or an investment portfolio is on show (the
    // service's data set, free data, a study file dropped on it) joins it in the same step: a
    // library that refuses its place there keeps neither the stock nor its place, told once;
    // given again once the library takes it, both are stored.
    void newStockJoinsItsPortfolioInOneStep_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("side");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        const QString members = "SELECT IDlist FROM PortfolioList WHERE ID = 1";
        const QString holdings =
            "SELECT (SELECT IDlist FROM InvestList) || '|' || group_concat(ID || ':' || SSGid) FROM Investments";
        QTest::newRow("fetch into a portfolio") << "fetch" << "Growth" << members << "1,3";
        QTest::newRow("fetch into an investment portfolio") << "fetch" << "Retirement" << holdings << "10,11|10:1,11:3";
        QTest::newRow("free data into a portfolio") << "free data" << "Growth" << members << "1,3";
        QTest::newRow("file dropped on a portfolio") << "drop" << "Growth" << members << "1,3";
    }
    void newStockJoinsItsPortfolioInOneStep() {
        QFETCH(QString, how);
        QFETCH(QString, side);
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        TestHttpServer server;
        server.handler = serve;
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        LibraryFixture f;
        LibraryWindow* lib = start(f);
        QVERIFY(lib);
        useService();
        if (how == "free data") {
            app()->DataService = "Free";
            lib->TimerSaveFreeData()->SetPeriod(300);
        }
        QStringList messages;
        SetDialogHook([&](const DialogRequest& r) {
            messages << r.text;
            return DialogReply{};
        });
        const int row = f.rowOf(side);
        f.side()->SetSelectedIndex(row);
        const QString file = dir.filePath("NEWT.ssg");
        apptest::writeBytes(file, dataSet("NEWT").toUtf8());
        auto give = [&] {
            if (how == "drop") {
                QMimeData mime;
                mime.setUrls({QUrl::fromLocalFile(file)});
                dropOn(f.side(), QPoint(40, 15 + row * 18 + 9), &mime);
                return;
            }
            lib->efTickerSymbol()->SetText("NEWT");
            if (how == "fetch") lib->FetchSSG_Action();
            else lib->FetchSSGButton()->Action();
        };
        const QStringList before = libraryRows();
        f.exec(side == "Growth"
                   ? "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON PortfolioList BEGIN SELECT RAISE(ABORT, 'refused'); END"
                   : "CREATE TEMP TRIGGER refuse BEFORE INSERT ON Investments BEGIN SELECT RAISE(ABORT, 'refused'); END");
        give();
        QTRY_VERIFY(!messages.isEmpty());
        QTest::qWait(50);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0], arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) + "it could not be written (refused). Nothing was changed.");
        QCOMPARE(libraryRows(), before);
        QVERIFY(app()->StocksDB.transaction());   // none was left open
        app()->StocksDB.rollback();

        f.exec("DROP TRIGGER refuse");
        messages.clear();
        give();
        QTRY_COMPARE(f.value(sql), expected);
        QCOMPARE(f.value("SELECT StockTicker FROM Stocks WHERE ID = 3"), QString("NEWT"));
        QCOMPARE(messages, QStringList());
    }
};

ARBELO_TEST(TestLockedCommands)
#include "tst_commands_locked.moc"
