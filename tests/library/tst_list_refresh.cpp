// The library window shows what other programs and other copies of the program wrote before
// its next command, takes the file another program put in the library's place, and keeps what
// the user set on the rows of its list (check marks, the selected row, the row in view and the
// search) through saves, quotes and refreshes.
#include "LibraryFailure.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "framework/Dialogs.h"
#include "Waiting.h"

#include <QFile>
#include <QtTest>

#include <cstdio>

using namespace libtest;

namespace {

QString libraryPath() { return apptest::docsFile("StockLibrary.rsd"); }

QString tickerOf(int i) { return QString("T%1").arg(i, 2, 10, QChar('0')); }

// `n` stocks T01.. (IDs 1..n), and the portfolio Growth of the first three.
void addStocks(LibraryFixture& f, int n) {
    for (int i = 1; i <= n; ++i) f.addStock({i, tickerOf(i), QString("Company %1").arg(i), "", "", {}});
    f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1,2,3')");
}

// Another library's file, its rows under the same IDs (XXX, YYY, ZZZ and the portfolio Value),
// put in the library's place as a sync tool puts it: written beside it, then renamed over it.
bool renameOtherOver() {
    const QString made = libraryPath() + ".sync";
    QFile::remove(made);
    {
        apptest::Peek p(made);
        for (const QString& s : LibraryCreateStatements()) p.exec(s);
        const QStringList tickers{"XXX", "YYY", "ZZZ"};
        for (int i = 0; i < 3; ++i)
            p.exec(QString("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES "
                           "(%1, '%2', 'Other %2', '1/15/2024', '25.00', '12/1/2023', '%3')")
                       .arg(i + 1)
                       .arg(tickers[i], makeSSG(tickers[i], "Other " + tickers[i])));
        p.exec("INSERT INTO PortfolioList VALUES (1, 'Value', '1')");
    }
    return std::rename(QFile::encodeName(made).constData(), QFile::encodeName(libraryPath()).constData()) == 0;
}

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

// Where the list or the side list differs from the library file as it is now; empty when both
// show it (the whole library selected).
QString differsFromFile(LibraryFixture& f) {
    apptest::Peek p(libraryPath());
    QStringList side;
    for (int i = 1; i < f.side()->ListCount(); ++i) side << f.side()->List(i);
    const QStringList names = p.column("SELECT PortfolioName FROM PortfolioList ORDER BY ID");
    if (side != names) return "side list " + side.join(',') + " for " + names.join(',');
    QStringList shown;
    for (int r = 0; r < f.stocks()->ListCount(); ++r) shown << f.stocks()->Cell(r, 0) + ' ' + f.stocks()->Cell(r, 3);
    QStringList stored;
    for (const QString& row : p.column("SELECT StockTicker || ' ' || Price FROM Stocks")) stored << row;
    if (sorted(shown) != sorted(stored)) return "list " + shown.join(',') + " for " + stored.join(',');
    const QString count = QString("%1 stocks in the library").arg(stored.size());
    if (f.win()->stBottomStatus()->Text() != count) return "count line " + f.win()->stBottomStatus()->Text() + " for " + count;
    return QString();
}

// What the user set on the stock list, by ticker: the rows checked, the row selected, the
// current row, the first row in view, and the search.
struct UserSet {
    QStringList checked;
    QString selected, current, top, search;
    bool operator==(const UserSet&) const = default;
};
UserSet userSet(LibraryFixture& f) {
    ListBox* l = f.stocks();
    UserSet u;
    for (int r = 0; r < l->ListCount(); ++r) {
        if (l->CellCheck(r, 0)) u.checked << l->Cell(r, 0);
        if (l->Selected(r)) u.selected += l->Cell(r, 0);
    }
    u.current = l->Cell(l->currentIndex().row(), 0);
    u.top = l->Cell(l->rowAt(0), 0);
    u.search = f.win()->DWSearchField1()->Text();
    return u;
}
char* toString(const UserSet& u) {
    return QTest::toString(QString("checked %1, selected %2, current %3, top %4, search %5")
                               .arg(u.checked.join(','), u.selected, u.current, u.top, u.search));
}

// Another window made active, then the library window again, as the user's clicks do.
void activateAgain(LibraryFixture& f, QWidget* other) {
    QVERIFY(apptest::showActive(other));
    QVERIFY(apptest::showActive(f.win()));
}

int rowOf(const ListBox* l, const QString& ticker) { return LibraryFixture::column(l, 0).indexOf(ticker); }

// The library of `n` stocks open and active, and an analysis window open on stock `id` behind it.
ssWindow* startWithStudy(LibraryFixture& f, int n, const QString& id) {
    addStocks(f, n);
    LibraryWindow* w = f.start();
    ssWindow* study = w->OpenLibraryStock(id);
    return study && apptest::showActive(w) ? study : nullptr;
}

}  // namespace

class TestListRefresh : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { SetDialogHook({}); }

    // The user checks three stocks, selects one, scrolls and searches; then the list is shown
    // again after a save from an analysis window, an Update $, another program's writes seen
    // at the window's activation, and a command refused because a row on show changed: each
    // row still there keeps its check mark and selection, the same row stays first in view,
    // the search stays, and the list shows the library as it is.
    void refreshKeepsWhatTheUserSet_data() {
        QTest::addColumn<QString>("event");
        for (const char* e : {"save", "Update $", "another program's write", "refused command"}) QTest::newRow(e) << e;
    }
    void refreshKeepsWhatTheUserSet() {
        QFETCH(QString, event);
        LibraryFixture f;
        ssWindow* study = startWithStudy(f, 60, "25");
        QVERIFY(study);
        LibraryWindow* w = f.win();
        w->DWSearchField1()->SetText("T");
        ListBox* list = f.stocks();
        QCOMPARE(list->ListCount(), 60);
        for (const char* t : {"T22", "T30", "T41"}) list->SetCellCheck(rowOf(list, t), 0, true);
        list->SetListIndex(rowOf(list, "T25"));
        list->SetScrollPosition(rowOf(list, "T21"));
        QCoreApplication::processEvents();
        UserSet before = userSet(f);
        QCOMPARE(before.top, QString("T21"));   // the list scrolls: the row in view is a real test
        DialogLog log;
        if (event == "save") {
            QVERIFY(study->_SaveToLibrary_Action());
            activateAgain(f, study);
        } else if (event == "Update $") {
            w->QuoteUpdateSocket_PageReceived("\"T22\",30.00,\"6/3/2024\"\r\n\"T41\",31.00,\"6/3/2024\"\r\n");
            QTRY_VERIFY(!w->WritingQuotes());
            QCOMPARE(f.value("SELECT group_concat(Price) FROM Stocks WHERE ID IN (22, 41)"), QString("30.00,31.00"));
        } else if (event == "another program's write") {
            // A row above the one in view goes, one comes before all of them, another's price changes.
            apptest::Peek p(libraryPath());
            QVERIFY(p.exec("DELETE FROM Stocks WHERE ID = 10"));
            QVERIFY(p.exec("UPDATE Stocks SET Price = '99.00', PriceDate = '6/3/2024' WHERE ID = 30"));
            QVERIFY(p.exec(QString("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES "
                                   "(61, 'T00', 'First Co', '1/15/2024', '25.00', '12/1/2023', '%1')")
                               .arg(makeSSG("T00", "First Co"))));
            activateAgain(f, study);
            QVERIFY(log.shown.isEmpty());
        } else {
            // A checked row: the command acts on it.
            QVERIFY(apptest::Peek(libraryPath()).exec("UPDATE Stocks SET StockTicker = 'TZZ' WHERE ID = 22"));
            w->DeleteStockCommand();
            QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("60"));
            QVERIFY2(log.shown.join('\n').contains("Nothing was done. The Stock Library was changed since the list "
                                                   "showed it") &&
                         log.shown.join('\n').contains("T22 (Company 22) is TZZ (Company 22) now"),
                     qPrintable(log.shown.join('\n')));
        }
        QCoreApplication::processEvents();
        // A row whose ID holds another stock now is not the row the user checked.
        if (event == "refused command") before.checked.removeAll("T22");
        QCOMPARE(userSet(f), before);
        QCOMPARE(differsFromFile(f), QString());
        delete study;
    }

    // Another program's writes show when the window becomes active, and before a command acts:
    // one whose rows on show are as shown goes on over the library as it is; one with a row on
    // show changed meanwhile does nothing and says which row changed.
    void othersWritesShowBeforeTheNextCommand_data() {
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("stocks");   // the IDs stored after
        QTest::addColumn<QString>("told");
        const QString added = "INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES "
                              "(4, 'T04', 'Company 4', '1/15/2024', '25.00', '12/1/2023', '')";
        const QString renamed = "UPDATE PortfolioList SET PortfolioName = 'Renamed' WHERE ID = 1";
        const QString changed = "UPDATE Stocks SET StockTicker = 'ZZZ' WHERE ID = 1";
        QTest::newRow("activation, a stock added") << "activation" << added << "1,2,3,4" << "";
        QTest::newRow("activation, a portfolio renamed") << "activation" << renamed << "1,2,3" << "";
        QTest::newRow("Delete Stock, a stock added") << "Delete Stock" << added << "1,3,4" << "";
        QTest::newRow("Delete Stock, a portfolio renamed") << "Delete Stock" << renamed << "1,3" << "";
        // Only the rows the command acts on (T02, checked) refuse it; the others show as they are now.
        QTest::newRow("Delete Stock, another stock on show changed") << "Delete Stock" << changed << "1,3" << "";
        QTest::newRow("Delete Stock, another stock deleted")
            << "Delete Stock" << "DELETE FROM Stocks WHERE ID = 1" << "3" << "";
        QTest::newRow("Delete Stock, the stock checked changed")
            << "Delete Stock" << "UPDATE Stocks SET StockTicker = 'ZZZ' WHERE ID = 2" << "1,2,3"
            << "T02 (Company 2) is ZZZ (Company 2) now";
        QTest::newRow("Delete Stock, the stock checked deleted")
            << "Delete Stock" << "DELETE FROM Stocks WHERE ID = 2" << "1,3"
            << "T02 (Company 2) is no longer in the Stock Library";
    }
    void othersWritesShowBeforeTheNextCommand() {
        QFETCH(QString, when);
        QFETCH(QString, write);
        QFETCH(QString, stocks);
        QFETCH(QString, told);
        LibraryFixture f;
        ssWindow* other = startWithStudy(f, 3, "3");
        QVERIFY(other);
        LibraryWindow* w = f.win();
        f.stocks()->SetCellCheck(rowOf(f.stocks(), "T02"), 0, true);
        DialogLog log;
        log.answer = "Yes";
        {   // a second copy of the program, on a connection of its own
            QSqlDatabase second = QSqlDatabase::addDatabase("QSQLITE", "second copy");
            second.setDatabaseName(libraryPath());
            QVERIFY(second.open());
            QVERIFY(QSqlQuery(second).exec(write));
            second.close();
        }
        QSqlDatabase::removeDatabase("second copy");
        if (when == "activation") {
            QVERIFY(differsFromFile(f) != QString());
            activateAgain(f, other);
        } else {
            w->DeleteStockCommand();
        }
        QCOMPARE(f.value("SELECT group_concat(ID) FROM Stocks"), stocks);
        QCOMPARE(differsFromFile(f), QString());
        if (told.isEmpty())
            QVERIFY2(!log.shown.join('\n').contains("Nothing was done"), qPrintable(log.shown.join('\n')));
        else
            QVERIFY2(log.shown.join('\n').contains("Nothing was done") && log.shown.join('\n').contains(told),
                     qPrintable(log.shown.join('\n')));
        delete other;
    }

    // A Save to Library into a library damaged after the list showed it (a page of another
    // stock's study unreadable) tells one story, that of the save: the look at the library
    // before it finds the damage, and the save writes nothing into a damaged file.
    void aSaveIntoALibraryDamagedMeanwhileShowsOneBox() {
        LibraryFixture f;
        addStocks(f, 3);
        f.addStock({4, "BIG", "Bigco", "", "", {{450, QString(60000, u'Z')}}});
        ssWindow* study = f.start()->OpenLibraryStock("2");
        QVERIFY(study);
        QVERIFY(damageLongLine(libraryPath()));
        QFile file(libraryPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        DialogLog log;
        study->_SaveToLibrary_Action();
        QVERIFY2(log.shown.size() == 1 &&
                     log.shown[0].startsWith(arbelotest::libraryFailure(libraryPath()) +
                                             "it is damaged (part of it is missing or unreadable). " +
                                             arbelotest::kStudyKept),
                 qPrintable(log.shown.join("\n---\n")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == before);
        delete study;
    }

    // In a library too large to read again at every command, another program's writes are
    // looked for beside the window's work: a command whose checked row another program left
    // as it was goes on at once, and the list then comes to show every row as stored, the
    // count with it; a command whose checked row another program changed is still refused.
    void othersWritesInALargeLibrary_data() {
        QTest::addColumn<bool>("onChecked");
        QTest::newRow("rows beside the command's") << false;
        QTest::newRow("the row checked") << true;
    }
    void othersWritesInALargeLibrary() {
        QFETCH(bool, onChecked);
        constexpr int kStocks = 2500;
        LibraryFixture f;
        f.exec("BEGIN");
        for (int i = 1; i <= kStocks; ++i)
            f.addStock({i, QString("T%1").arg(i, 4, 10, QChar('0')), QString("Company %1").arg(i), "", "", {}});
        f.exec("COMMIT");
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.stocks()->ListCount(), kStocks);
        f.stocks()->SetCellCheck(rowOf(f.stocks(), "T0002"), 0, true);
        DialogLog log;
        log.answer = "Yes";
        {
            apptest::Peek p(libraryPath());
            QVERIFY(p.exec(QString("DELETE FROM Stocks WHERE ID = %1").arg(kStocks)));
            QVERIFY(p.exec(QString("UPDATE Stocks SET StockTicker = 'ZZOTHER' WHERE ID = %1").arg(onChecked ? 2 : kStocks - 1)));
            QVERIFY(p.exec("UPDATE Stocks SET Price = '77.00', PriceDate = '6/3/2024' WHERE ID = 1000"));
            QVERIFY(p.exec(QString("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES "
                                   "(%1, 'NEWCO', 'New Co', '1/15/2024', '25.00', '12/1/2023', '%2')")
                               .arg(kStocks + 1)
                               .arg(makeSSG("NEWCO", "New Co"))));
        }
        w->DeleteStockCommand();
        if (onChecked) {
            QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE ID = 2"), QString("1"));
            QVERIFY2(log.shown.join('\n').contains("Nothing was done. The Stock Library was changed since the list "
                                                   "showed it") &&
                         log.shown.join('\n').contains("T0002 (Company 2) is ZZOTHER (Company 2) now"),
                     qPrintable(log.shown.join('\n')));
        } else {
            QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE ID = 2"), QString("0"));
            QVERIFY2(!log.shown.join('\n').contains("Nothing was done"), qPrintable(log.shown.join('\n')));
        }
        QTRY_COMPARE(differsFromFile(f), QString());
    }

    // A library file replaced by another renamed over it while the program has it open (as a
    // sync tool writes it) is the library from then on: the window shows it when it becomes
    // active; a command given before it showed it does nothing and says so; a study's save
    // goes into it (its row there holding another stock, as a new stock once the user agrees),
    // and so does the next.
    void libraryReplacedByRename_data() {
        QTest::addColumn<QString>("when");
        QTest::newRow("activation") << "activation";
        QTest::newRow("Delete Stock") << "Delete Stock";
        QTest::newRow("save") << "save";
    }
    void libraryReplacedByRename() {
        QFETCH(QString, when);
        LibraryFixture f;
        ssWindow* study = startWithStudy(f, 3, "1");
        QVERIFY(study);
        LibraryWindow* w = f.win();
        f.stocks()->SetCellCheck(rowOf(f.stocks(), "T02"), 0, true);
        QVERIFY(renameOtherOver());
        DialogLog log;
        if (when == "activation") {
            activateAgain(f, study);
            QVERIFY2(log.shown.isEmpty(), qPrintable(log.shown.join('\n')));
            QCOMPARE(f.value("SELECT group_concat(StockTicker) FROM Stocks"), QString("XXX,YYY,ZZZ"));
        } else if (when == "Delete Stock") {
            log.answer = "Yes";
            w->DeleteStockCommand();
            QCOMPARE(f.value("SELECT group_concat(StockTicker) FROM Stocks"), QString("XXX,YYY,ZZZ"));
            QVERIFY2(log.shown.join('\n').contains("Nothing was done. Another file was put in the place of the Stock "
                                                   "Library"),
                     qPrintable(log.shown.join('\n')));
        } else {
            log.answer = "Add as New Stock";
            QVERIFY(study->_SaveToLibrary_Action());
            QCOMPARE(f.value("SELECT group_concat(StockTicker) FROM Stocks"), QString("XXX,YYY,ZZZ,T01"));
            QVERIFY(study->_SaveToLibrary_Action());   // into its new row
            QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("4"));
            QVERIFY2(!log.shown.join('\n').contains("moved or removed"), qPrintable(log.shown.join('\n')));
        }
        QCOMPARE(differsFromFile(f), QString());
        QCOMPARE(f.side()->List(1), QString("Value"));
        delete study;
    }
};

ARBELO_TEST(TestListRefresh)
#include "tst_list_refresh.moc"
