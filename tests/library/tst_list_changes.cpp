// A change of the library reads again only the rows it wrote, and the list then shows what
// a reading of every row shows: after a save, a quote, a re-download, an import, free data,
// a change of portfolios and holdings, a deletion and another program's change, in the
// library searched and sorted, a portfolio and an investment portfolio.
#include "../online/OnlineFixture.h"
#include "CommandFixture.h"
#include "LibraryFixture.h"
#include "TestMain.h"
#include "Waiting.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "library/LibraryQuery.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace libtest;
using library::StockRow;
using library::StockRowCache;

namespace {

// ---- The kept rows ----

// Rows as the cache keeps them and as a reading of every row gives them, compared whole.
QStringList rowTexts(const QVector<StockRow>& rows) {
    QStringList out;
    for (const StockRow& r : rows)
        out << QString::number(r.id) + (r.workedOut ? " " : " (not worked out) ") + r.cells.join('|');
    return out;
}

QStringList wholeRead(QSqlDatabase& db) {
    StockRowCache fresh;
    if (!fresh.Refresh(db)) return {"not read"};
    return rowTexts(fresh.Rows());
}

// The IDs of the rows that were read again: those that share nothing with the rows kept
// before.
QList<qint64> readAgain(const QVector<StockRow>& before, const StockRowCache& cache) {
    QHash<qint64, QStringList> kept;
    for (const StockRow& r : before) kept.insert(r.id, r.cells);
    QList<qint64> out;
    for (const StockRow& r : cache.Rows())
        if (!kept.contains(r.id) || !r.cells.isSharedWith(kept.value(r.id))) out << r.id;
    return out;
}

QStringList ids(const QList<qint64>& list) {
    QStringList out;
    for (qint64 id : list) out << QString::number(id);
    return out;
}

// ---- The window's lists ----

// The list on show as the user sees it: each row's stock (and holding) ID and its cells, in
// list order.
QStringList rowsOnShow(LibraryFixture& f) {
    ListBox* list = f.win()->ListOnShow();
    QStringList out;
    for (int r = 0; r < list->ListCount(); ++r) {
        QStringList cells{list->CellTag(r, 0).toString(), list->CellTag(r, 1).toString()};
        for (int c = 0; c < list->ColumnCount(); ++c) cells << list->Cell(r, c);
        out << cells.join('|');
    }
    return out;
}

// The library searched for "d" (tickers that begin with it, names that hold it), the
// portfolio "Watch" and the investment portfolio "Held", each as its list shows it.
QStringList everyView(LibraryFixture& f) {
    QStringList out;
    for (const char* side : {"Stock Library", "Watch", "Held"}) {
        f.side()->SetSelectedIndex(f.rowOf(side));
        if (f.side()->SelectedIndex() == 0) f.win()->DWSearchField1()->SetText("d");
        out << QString("-- ") + side << rowsOnShow(f);
    }
    return out;
}

// What the list showed after the step, and every view, against the same once every row is
// read again (after another connection's write, as another program's).
void compareWithWholeRead(LibraryFixture& f, const QString& step) {
    const int side = f.side()->SelectedIndex();
    const QString search = f.win()->DWSearchField1()->Text();
    QStringList left{step}, views{step};
    left << rowsOnShow(f);
    views << everyView(f);
    {
        apptest::Peek other(apptest::docsFile("StockLibrary.rsd"));
        const int version = other.value("PRAGMA user_version").toInt();
        QVERIFY(other.exec(QString("PRAGMA user_version = %1").arg(version + 1)));
    }
    f.side()->SetSelectedIndex(side);
    f.win()->DWSearchField1()->SetText(search);
    f.win()->UpdateLibraryList();
    QCOMPARE(left, QStringList{step} + rowsOnShow(f));
    QCOMPARE(views, QStringList{step} + everyView(f));
    f.side()->SetSelectedIndex(side);
    f.win()->DWSearchField1()->SetText(search);
}

int rowOfId(ListBox* list, qint64 id) {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellTag(r, 0).toLongLong() == id) return r;
    return -1;
}

void checkIds(ListBox* list, const QSet<qint64>& ids, int tagColumn = 0) {
    for (int r = 0; r < list->ListCount(); ++r) list->SetCellCheck(r, 0, ids.contains(list->CellTag(r, tagColumn).toLongLong()));
}

// The steady grower under a ticker and name of the test's, as a service sends it.
QString grower(const QString& ticker, const QString& name) {
    QStringList lines = fixtureText("steady-grower.ssg").split("\r\n");
    lines[236 - 1] = name;
    lines[237 - 1] = ticker;
    return lines.join("\r\n");
}

}  // namespace

#define COMPARE_WITH_WHOLE_READ(step)              \
    do {                                           \
        compareWithWholeRead(f, step);             \
        if (QTest::currentTestFailed()) return;    \
    } while (false)

class TestLibraryListChanges : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }

    // The rows kept are read again where this connection wrote them, and only there; a write
    // of another connection, a transaction rolled back after a read within it, and a table
    // made again have every row read. Each time they are what a reading of every row gives.
    void cacheReadsAgainWhatWasWritten() {
        QTemporaryDir dir;
        apptest::Peek lib(dir.filePath("rows.rsd"));
        QSqlDatabase db = lib.db();
        for (const QString& s : LibraryCreateStatements()) QVERIFY(lib.exec(s));
        auto add = [&](qint64 id, const QString& ticker, const QString& price) {
            QSqlQuery q(db);
            q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES (?,?,?,?,?,?,?)");
            for (const QVariant& v : {QVariant(id), QVariant(ticker), QVariant("Co " + ticker), QVariant("1/15/2024"),
                                      QVariant(price), QVariant("12/1/2023"),
                                      QVariant(makeSSG(ticker, "Co " + ticker, {{91, price}, {133, "1.5"}, {197, "9.0"}}))})
                q.addBindValue(v);
            return q.exec();
        };
        for (qint64 id : {1, 2, 4, 6}) QVERIFY(add(id, QString("T%1").arg(id), "20.00"));
        StockRowCache cache;
        QVERIFY(cache.Refresh(db));
        QCOMPARE(rowTexts(cache.Rows()), wholeRead(db));

        struct Step {
            const char* what;
            std::function<bool()> change;
            QList<qint64> read;   // empty: every row
        };
        apptest::Peek other(dir.filePath("rows.rsd"));
        const Step steps[] = {
            {"a price", [&] { return lib.exec("UPDATE Stocks SET Price = '31.00' WHERE ID = 2"); }, {2}},
            {"a row between others", [&] { return add(3, "T3", "12.00"); }, {3}},
            {"a row deleted", [&] { return lib.exec("DELETE FROM Stocks WHERE ID = 4"); }, {}},
            {"a new text and a row after the last",
             [&] {
                 return lib.exec("UPDATE Stocks SET SSG = REPLACE(SSG, '9.0', '14.5') WHERE ID = 1") && add(9, "T9", "5.00");
             },
             {1, 9}},
            {"portfolios and holdings only",
             [&] {
                 return lib.exec("INSERT INTO PortfolioList VALUES (1, 'P', '1,2')") &&
                        lib.exec("INSERT INTO Investments (ID, StockTicker, SSGid) VALUES (1, 'T1', '1')");
             },
             {}},
            {"nothing", [] { return true; }, {}},
        };
        for (const Step& s : steps) {
            const QVector<StockRow> before = cache.Rows();
            QVERIFY2(s.change(), s.what);
            QVERIFY(cache.Refresh(db));
            QCOMPARE(QStringList{s.what} + rowTexts(cache.Rows()), QStringList{s.what} + wholeRead(db));
            QCOMPARE(QStringList{s.what} + ids(readAgain(before, cache)), QStringList{s.what} + ids(s.read));
        }

        // Every row: written by another connection; read within a transaction later rolled
        // back; the table made again by this connection.
        const std::pair<const char*, std::function<bool()>> whole[] = {
            {"another connection", [&] { return other.exec("UPDATE Stocks SET Name = 'Elsewhere' WHERE ID = 6"); }},
            {"rolled back",
             [&] {
                 if (!lib.exec("BEGIN") || !lib.exec("UPDATE Stocks SET Price = '99.00' WHERE ID = 3")) return false;
                 const bool read = cache.Refresh(db);
                 return lib.exec("ROLLBACK") && read && lib.exec("UPDATE Stocks SET Price = '7.00' WHERE ID = 6");
             }},
            {"table made again",
             [&] {
                 return lib.exec("CREATE TABLE keep AS SELECT * FROM Stocks") && lib.exec("DROP TABLE Stocks") &&
                        lib.exec(LibraryCreateStatements().first()) &&
                        lib.exec("INSERT INTO Stocks SELECT * FROM keep WHERE ID <> 2") && lib.exec("DROP TABLE keep");
             }},
        };
        for (const auto& [what, change] : whole) {
            QVERIFY(cache.Refresh(db));
            QVERIFY2(change(), what);
            QVERIFY(cache.Refresh(db));
            QCOMPARE(QStringList{what} + rowTexts(cache.Rows()), QStringList{what} + wholeRead(db));
        }

        // The connection closed and opened again, the library written meanwhile: the cache
        // reads it through the connection as it is now, twice (the second time as a search
        // keystroke would, nothing changed).
        QVERIFY(cache.Refresh(db));
        db.close();
        QVERIFY(other.exec("UPDATE Stocks SET Name = 'Reopened' WHERE ID = 1"));
        QVERIFY(db.open());
        for (int i = 0; i < 2; ++i) {
            QVERIFY(cache.Refresh(db));
            QCOMPARE(rowTexts(cache.Rows()), wholeRead(db));
            QVERIFY(rowTexts(cache.Rows()).first().contains("|Reopened|"));
        }
    }

    // In a large library another connection's writes are found by a check beside the
    // connection's own work: only the rows it changed, added or deleted are read again, and
    // the rows then are what a reading of every row gives, this connection's own writes made
    // while the check ran among them.
    void checkReadsAgainWhatAnotherWrote() {
        QTemporaryDir dir;
        const QString path = dir.filePath("large.rsd");
        apptest::Peek lib(path);
        QSqlDatabase db = lib.db();
        for (const QString& s : LibraryCreateStatements()) QVERIFY(lib.exec(s));
        constexpr int kRows = 2500;
        QVERIFY(lib.exec("BEGIN"));
        QSqlQuery q(db);
        q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES (?,?,?,?,?,?,?)");
        for (int id = 1; id <= kRows; ++id) {
            const QString ticker = QString("T%1").arg(id);
            for (const QVariant& v : {QVariant(id), QVariant(ticker), QVariant("Co " + ticker), QVariant("1/15/2024"),
                                      QVariant("20.00"), QVariant("12/1/2023"), QVariant(makeSSG(ticker, "Co " + ticker))})
                q.addBindValue(v);
            QVERIFY(q.exec());
        }
        QVERIFY(lib.exec("COMMIT"));
        StockRowCache cache;
        int changed = 0;
        cache.Changed = [&changed] { ++changed; };
        QVERIFY(cache.Refresh(db));
        const QVector<StockRow> before = cache.Rows();
        {
            apptest::Peek other(path);
            QVERIFY(other.exec("UPDATE Stocks SET Name = 'Elsewhere' WHERE ID = 7"));
            QVERIFY(other.exec("UPDATE Stocks SET SSG = REPLACE(SSG, '25.00', '26.00') WHERE ID = 1200"));
            QVERIFY(other.exec("DELETE FROM Stocks WHERE ID = 100"));
            QVERIFY(other.exec(QString("INSERT INTO Stocks (ID, StockTicker, Name, SSG) VALUES (3000, 'NEW', 'New Co', '%1')")
                                   .arg(makeSSG("NEW", "New Co"))));
        }
        QVERIFY(cache.Refresh(db));
        QVERIFY(cache.Checking());
        QCOMPARE(cache.Rows().size(), before.size());   // as kept until the check is done
        // This connection's own writes while the check runs: one of them of a row the other changed.
        QVERIFY(lib.exec("UPDATE Stocks SET Price = '31.00' WHERE ID = 50"));
        QVERIFY(lib.exec("UPDATE Stocks SET Name = 'Mine' WHERE ID = 7"));
        QVERIFY(cache.Refresh(db));
        QTRY_COMPARE(changed, 1);
        QVERIFY(!cache.Checking());
        QVERIFY(cache.Refresh(db));
        QCOMPARE(rowTexts(cache.Rows()), wholeRead(db));
        QCOMPARE(ids(readAgain(before, cache)), (QStringList{"7", "50", "1200", "3000"}));
    }

    // Every command that changes the library, one after another, each followed by the list
    // as it was left and every view against what a reading of every row shows.
    void listAgreesWithWholeReadAfterEachChange() {
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        LibraryFixture f;
        f.addStock({1, "ABLE", "Able Dynamics", "", "25.00", {{126, ".100"}, {133, "1.5"}, {197, "9.0"}}});
        f.addStock({2, "DUP", "Dup One", "", "20.00", {{133, "2.5"}, {197, "12.0"}}});
        f.addStock({3, "BOLD", "Bold Foods", "", "30.00", {{133, "0.4"}, {197, "4.0"}, {354, ".021"}}});
        f.addStock({4, "DUP", "Dup Two", "", "20.00", {{133, "2.5"}, {197, "12.0"}}});   // ties with 2
        f.addStock({5, "CASK", "Cask Co", "", "15.00", {}});
        f.exec("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
               "VALUES (6, 'NOTE', 'Odd Note', '1/15/2024', '10.00', '12/1/2023', 'no study, one line')");
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Watch', '1,4,5')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Held', '10')");
        f.exec("INSERT INTO Investments VALUES (10, 'BOLD', 'Bold Foods', '100', '25.00', '30.00', '12/1/2023', '3')");
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        useService();
        DialogLog messages;
        // The library by price, searched for "d".
        f.stocks()->SetSortedColumn(3);
        w->DWSearchField1()->SetText("d");
        COMPARE_WITH_WHOLE_READ("opened");

        // A save from a window opened on a row: a new price and a name the search leaves out.
        {
            std::unique_ptr<ssWindow> study(openFromList(f.stocks(), rowOfId(f.stocks(), 3)));
            QVERIFY(study);
            study->efCurrentPrice()->SetText("31.50");
            study->efCompanyName()->SetText("Iron Works");
            study->SaveSSGtoLibrary();
            QCOMPARE(f.value("SELECT Name || ' ' || Price FROM Stocks WHERE ID = 3"), QString("Iron Works 31.50"));
        }
        COMPARE_WITH_WHOLE_READ("save of a row");
        QCOMPARE(rowOfId(f.stocks(), 3), -1);

        // A save of a new study.
        {
            ssWindow study;
            study.RequestsOff = true;
            app()->streamin = grower("DEEP", "Deep Water");
            study.OpenFile();
            app()->streamin.clear();
            study.SaveSSGtoLibrary();
        }
        COMPARE_WITH_WHOLE_READ("save of a new study");
        QVERIFY(rowOfId(f.stocks(), 7) >= 0);

        // Update $ of stocks, a text that is no study among them, and of a holding.
        checkIds(f.stocks(), {2, 4, 6});
        w->QuoteUpdateSocket_PageReceived("\"DUP\",22.00,\"12/1/2026\"\r\n\"NOTE\",11.00,\"12/1/2026\"\r\n");
        QCOMPARE(f.value("SELECT group_concat(Price, ' ') FROM Stocks WHERE ID IN (2, 4, 6)"), QString("22.00 22.00 11.00"));
        COMPARE_WITH_WHOLE_READ("Update $ of stocks");
        f.side()->SetSelectedIndex(f.rowOf("Held"));
        checkIds(f.holdings(), {10}, 1);
        w->QuoteUpdateSocket_PageReceived("\"BOLD\",33.00,\"12/2/2026\"\r\n");
        QCOMPARE(f.value("SELECT Price FROM Investments WHERE ID = 10"), QString("33.00"));
        COMPARE_WITH_WHOLE_READ("Update $ of holdings");

        // Update Data of a stock.
        f.side()->SetSelectedIndex(0);
        w->DWSearchField1()->SetText("d");
        server.setAnswer("/ssgfile", grower("ABLE", "Able Dynamics").toUtf8());
        checkIds(f.stocks(), {1});
        w->BatchUpdateSSGdata();
        QCOMPARE(messages.shown, QStringList());
        COMPARE_WITH_WHOLE_READ("Update Data");

        // A study file imported, free data stored, and a library file imported whose row an
        // older version stored, worked out in steps.
        const QString file = dir.filePath("dial.ssg");
        apptest::writeBytes(file, grower("DIAL", "Dial Corp").toUtf8());
        QVERIFY(w->ImportSSGFile(file));
        COMPARE_WITH_WHOLE_READ("import of a study");
        QVERIFY(w->SaveDatatoDatabase(ssg::Parse(grower("DRUM", "Drum Inc")), QString()));
        COMPARE_WITH_WHOLE_READ("free data");
        const QString other = dir.filePath("older.rsd");
        {
            apptest::Peek p(other);
            for (const QString& s : LibraryCreateStatements()) p.exec(s);
            QStringList older = grower("DOLD", "Dold Older").split("\r\n");
            older[151 - 1] = "89.30";
            QSqlQuery q(p.db());
            q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice) "
                      "VALUES (1, 'DOLD', 'Dold Older', '1/15/2024', ?, '12/1/2023', ?, '88.0')");
            q.addBindValue(older[91 - 1]);
            q.addBindValue(older.join("\r\n"));
            QVERIFY(q.exec());
        }
        messages.path = other;
        w->ImportDataBase();
        QVERIFY(w->WorkingOutRows());
        QVERIFY(f.finishWorkOut());
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("SELECT HighPrice <> '88.0' FROM Stocks WHERE StockTicker = 'DOLD'"), QString("1"));
        COMPARE_WITH_WHOLE_READ("import of a library file, worked out");

        // Portfolios and holdings.
        QVERIFY(w->AddStocktoPort("1", "2"));
        w->DeleteSSGsfromPortfolio("1", {1});
        COMPARE_WITH_WHOLE_READ("portfolio changed");
        QVERIFY(w->AddStocktoInvest("1i", "4"));
        COMPARE_WITH_WHOLE_READ("holding added");

        // Deleted stocks, one of them in the portfolio, one held.
        w->DeleteSSGRecords({3, 4});
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE ID IN (3, 4)"), QString("0"));
        COMPARE_WITH_WHOLE_READ("stocks deleted");

        // Another program's change, seen at the next refill.
        {
            apptest::Peek p(apptest::docsFile("StockLibrary.rsd"));
            QVERIFY(p.exec("UPDATE Stocks SET Name = 'Dusk Co' WHERE ID = 5"));
        }
        w->UpdateLibraryList();
        QVERIFY(rowOfId(f.stocks(), 5) >= 0);
        QCOMPARE(f.stocks()->Cell(rowOfId(f.stocks(), 5), 1), QString("Dusk Co"));
        COMPARE_WITH_WHOLE_READ("another program's change");
        QCOMPARE(messages.shown, QStringList());
    }
};

ARBELO_TEST(TestLibraryListChanges)
#include "tst_list_changes.moc"
