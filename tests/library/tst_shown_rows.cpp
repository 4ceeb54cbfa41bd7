// The library window's commands act only on what its lists show. A row whose ID holds another
// stock, portfolio or holding by the time the command writes (the library file replaced by
// another library's, one row changed by another program, a deleted stock's ID given to a new
// one by another copy of the program) is neither written nor deleted: the user hears which
// rows changed, and the lists show the library as it holds them now.
#include "../online/OnlineFixture.h"
#include "FreePages.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/StudyFigures.h"
#include "analysis/ssWindow.h"
#include "framework/Dialogs.h"
#include "framework/Timer.h"
#include "library/LibraryStore.h"
#include "Waiting.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace libtest;

namespace {

const QString kChanged = QStringLiteral("The Stock Library was changed since the list showed it");

QString libraryPath() { return apptest::docsFile("StockLibrary.rsd"); }

// The library the tests start from; `other`: another library numbering its rows alike, with
// other companies, portfolios and holdings.
void fill(const std::function<void(const QString&)>& exec, bool other) {
    const QStringList tickers = other ? QStringList{"XXX", "YYY", "ZZZ"} : QStringList{"AAA", "BBB", "CCC"};
    const QStringList names =
        other ? QStringList{"Xeno Corp", "Yonder Inc", "Zeta Corp"} : QStringList{"Alpha Inc", "Beta Co", "Gamma Corp"};
    for (int i = 0; i < 3; ++i)
        exec(QString("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES "
                     "(%1, '%2', '%3', '1/15/2024', '25.00', '12/1/2023', '%4')")
                 .arg(i + 1)
                 .arg(tickers[i], names[i], makeSSG(tickers[i], names[i])));
    exec(QString("INSERT INTO PortfolioList VALUES (1, '%1', '1,2')").arg(other ? "Value" : "Growth"));
    exec(QString("INSERT INTO InvestList VALUES (1, '%1', '10,11')").arg(other ? "Theirs" : "Retirement"));
    exec(QString("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES "
                 "(10, '%1', '%2', '%3', '10', '25.00', '1/2/2024', '%4')")
             .arg(tickers[other ? 1 : 0], names[other ? 1 : 0], other ? "999" : "100", other ? "2" : "1"));
    exec(QString("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES "
                 "(11, '%1', '%2', '%3', '10', '25.00', '1/2/2024', '%4')")
             .arg(tickers[other ? 2 : 1], names[other ? 2 : 1], other ? "7" : "50", other ? "3" : "2"));
}

// The library file in use replaced by a copy of the other library: a copy of the file, its
// rows rewritten, written over it as a copy onto it does.
bool replaceWithOther() {
    const QString live = libraryPath(), copy = live + ".other";
    QFile::remove(copy);
    if (!QFile::copy(live, copy)) return false;
    {
        apptest::Peek p(copy);
        for (const char* table : {"Stocks", "PortfolioList", "InvestList", "Investments"})
            p.exec(QString("DELETE FROM %1").arg(table));
        fill([&p](const QString& sql) { p.exec(sql); }, true);
    }
    QFile in(copy), out(live);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::ReadWrite | QIODevice::Truncate)) return false;
    return out.write(in.readAll()) == in.size();
}

QStringList libraryRows() { return libtest::libraryRows(libraryPath()); }

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

// What the lists should show of the library file as it is now: the side list's names, and the
// tickers of the view selected there.
QString shownAsStored(LibraryFixture& f) {
    apptest::Peek p(libraryPath());
    const QStringList names = QStringList{"Stock Library"} +
                              p.column("SELECT PortfolioName FROM PortfolioList ORDER BY ID") +
                              p.column("SELECT PortfolioName FROM InvestList ORDER BY ID");
    QStringList side;
    for (int i = 0; i < f.side()->ListCount(); ++i) side << f.side()->List(i);
    if (side != names) return "side list " + side.join(',') + " for " + names.join(',');
    const QString tag = f.side()->rowTag(f.side()->SelectedIndex()).toString();
    QStringList stored;
    if (f.side()->SelectedIndex() <= 0)
        stored = p.column("SELECT StockTicker FROM Stocks");
    else if (tag.endsWith('i'))
        stored = p.column("SELECT StockTicker FROM Investments WHERE ',' || (SELECT IDlist FROM InvestList WHERE ID = " +
                          tag.chopped(1) + ") || ',' LIKE '%,' || ID || ',%'");
    else
        stored = p.column("SELECT StockTicker FROM Stocks WHERE ',' || (SELECT IDlist FROM PortfolioList WHERE ID = " +
                          tag + ") || ',' LIKE '%,' || ID || ',%'");
    const QStringList shown = LibraryFixture::column(f.win()->ListOnShow(), 0);
    if (sorted(shown) != sorted(stored)) return "list " + shown.join(',') + " for " + stored.join(',');
    return QString();
}

// Every question answered with `answer`; every text kept.
struct Answers {
    QStringList messages, questions;
    DialogAnswer answer = DialogAnswer::Yes;
    Answers() {
        SetDialogHook([this](const DialogRequest& r) {
            (r.kind == "question" ? questions : messages) << r.text;
            return DialogReply{answer, {}, answer == DialogAnswer::Yes ? 0 : 1};
        });
    }
    ~Answers() { SetDialogHook({}); }
};

int rowOf(const ListBox* list, const QString& ticker) { return LibraryFixture::column(list, 0).indexOf(ticker); }

// A key pressed in a list, as the user presses it: the window active, the list focused.
void pressIn(ListBox* list, Qt::Key key) {
    QWidget* window = list->QWidget::window();
    window->activateWindow();
    QVERIFY(arbelotest::waitActive(window));
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, key);
}

// The point of side-list row `row`, as the drop tests find it.
QPoint sideRowPoint(int row) { return QPoint(40, 15 + 18 * row + 9); }

int analysisWindows() {
    int n = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (qobject_cast<ssWindow*>(t) && t->isVisible()) ++n;
    return n;
}

// A click on the check box of a row of the list.
void clickCheckBox(ListBox* list, int row) {
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 9, cell.center().y()));
}

const QString kStockChanged = "UPDATE Stocks SET StockTicker = 'XXX', Name = 'Xeno Corp' WHERE ID = 1";
const QString kThirdChanged = "UPDATE Stocks SET StockTicker = 'ZZZ', Name = 'Zeta Corp' WHERE ID = 3";
const QString kHoldingChanged =
    "UPDATE Investments SET StockTicker = 'YYY', Name = 'Yonder Inc', Shares = '999', SSGid = '2' WHERE ID = 10";
const QString kPortfolioChanged = "UPDATE PortfolioList SET PortfolioName = 'Value' WHERE ID = 1";
const QString kInvestChanged = "UPDATE InvestList SET PortfolioName = 'Theirs' WHERE ID = 1";

}  // namespace

class TestShownRows : public QObject {
    Q_OBJECT
    std::unique_ptr<TestHttpServer> m_server;
    std::unique_ptr<HostsOnServer> m_hosts;

    // Runs one command as the user gives it on the list as it shows the first library, on the
    // row of `ticker` where it acts on one.
    void run(LibraryFixture& f, const QString& command, const QString& ticker = "AAA") {
        LibraryWindow* w = f.win();
        ListBox* stocks = f.stocks();
        ListBox* holdings = f.holdings();
        QTemporaryDir dir;
        if (command == "Delete Stock") {
            ListBox* list = w->ListOnShow();
            list->SetCellCheck(rowOf(list, ticker), 0, true);
            w->DeleteStockCommand();
        } else if (command == "Delete key" || command == "Backspace key") {
            ListBox* list = w->ListOnShow();
            list->SetListIndex(rowOf(list, "AAA"));
            pressIn(list, command == "Delete key" ? Qt::Key_Delete : Qt::Key_Backspace);
        } else if (command == "Delete Invest") {
            QVERIFY(w->PortListGotFocus());
            w->DeleteInvestmentsCommand();
        } else if (command == "Delete Portfolio") {
            QVERIFY(w->PortListGotFocus());
            w->DeletePortfolioCommand();
        } else if (command == "Backspace on the side list") {
            w->libraryList_KeyDown("\b");
        } else if (command == "Rename") {
            renameInPlace(f.side(), f.side()->SelectedIndex(), "Renamed");
        } else if (command.startsWith("Drag to ")) {
            QMimeData mime;
            QImage picture;
            QVERIFY(w->StockLibrary_DragRow(&mime, picture, rowOf(stocks, ticker == "AAA" ? "CCC" : ticker)));
            dropOn(f.side(), sideRowPoint(f.rowOf(command.mid(8))), &mime);
        } else if (command == "Edit a holding") {
            QVERIFY(typeInto(holdings, rowOf(holdings, "AAA"), 2, "120"));
        } else if (command == "Drop a study file") {
            const QString file = dir.filePath("new.ssg");
            apptest::writeBytes(file, makeSSG("NEW", "Newton Gears").toUtf8());
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(file)});
            dropOn(f.side(), sideRowPoint(f.side()->SelectedIndex()), &mime);
        } else if (command == "Fetch SSG") {
            m_server->setAnswer("/ssgfile", makeSSG("NEW", "Newton Gears").toUtf8());
            useService();
            w->efTickerSymbol()->SetText("NEW");
            w->FetchSSG_Action();
            QTRY_VERIFY(!w->ProgressWheel1()->Visible());
        } else if (command == "Fetch free data") {
            m_server->handler = [](const TestHttpServer::Request& r) {
                TestHttpServer::Answer a;
                const QString name = freePageFor(r.target);
                a.status = name.isEmpty() ? 404 : 200;
                a.body = name.isEmpty() ? QByteArray("<html>Not found</html>") : freePage(name);
                return a;
            };
            app()->DataService = "Free";
            w->NetworkAvailable = [] { return true; };
            w->TimerSaveFreeData()->SetPeriod(800);
            w->efTickerSymbol()->SetText("NEW");
            w->FetchSSGButton()->Action();
            QTRY_VERIFY(!w->PendingFreeData() && !w->ProgressWheel1()->isVisibleTo(w));
        } else if (command == "Open") {
            openFromList(stocks, rowOf(stocks, ticker));
        } else {
            QFAIL(qPrintable("no such command: " + command));
        }
    }

private slots:
    void init() {
        SetDialogHook({});
        m_server = std::make_unique<TestHttpServer>();
        m_hosts = std::make_unique<HostsOnServer>(m_server->url());
    }
    void cleanup() {
        SetDialogHook({});
        m_hosts.reset();
        m_server.reset();
    }

    // Each command on the list as it showed the first library: done as it stands; with the
    // library file replaced by another library's (same IDs, other companies) or one row
    // changed by another program between the list's fill and the command, nothing is written
    // or deleted, the user hears which rows changed, and the lists show the library as it is.
    // A stock holds what the list showed while its ticker (its company where it has none) is
    // the one shown, letter case and blanks aside, whatever bytes store it: quotes, control
    // characters, another program's Windows-1252, none at all.
    void stockRowsHoldWhatWasShown_data() {
        QTest::addColumn<QByteArray>("ticker");   // as stored; "NULL" for none
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shownTicker");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("told");
        QTest::newRow("quotes and a backslash") << QByteArray("A\"B") << QByteArray("Say \\ \"hi\"") << "A\"B"
                                                << "Say \\ \"hi\"" << "";
        QTest::newRow("a tab and a line break") << QByteArray("A\tB") << QByteArray("Two\nlines") << "A\tB"
                                                << "Two\nlines" << "";
        QTest::newRow("Windows-1252") << QByteArray("CAFE") << QByteArray("Caf\xe9") << "CAFE" << QString("Caf\u00e9")
                                      << "";
        QTest::newRow("beyond the BMP") << QByteArray("SMIL") << QByteArray("\xf0\x9f\x98\x80 Inc") << "SMIL"
                                        << QString::fromUtf8("\xf0\x9f\x98\x80 Inc") << "";
        QTest::newRow("none") << QByteArray("NULL") << QByteArray("NULL") << "" << "" << "";
        QTest::newRow("letter case and blanks") << QByteArray("aaa ") << QByteArray("Alpha") << "AAA" << "Alpha" << "";
        QTest::newRow("another company, one ticker") << QByteArray("AAA") << QByteArray("Beta") << "AAA" << "Alpha"
                                                    << "";
        QTest::newRow("another ticker") << QByteArray("ZZZ") << QByteArray("Alpha") << "AAA" << "Alpha"
                                        << "AAA (Alpha) is ZZZ (Alpha) now";
        QTest::newRow("gone") << QByteArray() << QByteArray() << "AAA" << "Alpha"
                              << "AAA (Alpha) is no longer in the Stock Library";
    }
    void stockRowsHoldWhatWasShown() {
        QFETCH(QByteArray, ticker);
        QFETCH(QByteArray, name);
        QFETCH(QString, shownTicker);
        QFETCH(QString, shownName);
        QFETCH(QString, told);
        QTemporaryDir dir;
        apptest::Peek lib(dir.filePath("shown.rsd"));
        for (const QString& st : LibraryCreateStatements()) QVERIFY(lib.exec(st));
        // Row 2 is the one asked about, between two that hold what was shown.
        QVERIFY(lib.exec("INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'ONE', 'One'), (3, 'THREE', 'Three')"));
        if (!ticker.isNull()) {
            QSqlQuery q(lib.db());
            q.prepare("INSERT INTO Stocks (ID, StockTicker, Name) VALUES (2, CAST(? AS TEXT), CAST(? AS TEXT))");
            q.addBindValue(ticker == "NULL" ? QVariant() : QVariant(ticker));
            q.addBindValue(name == "NULL" ? QVariant() : QVariant(name));
            QVERIFY(q.exec());
        }
        const QVector<library::ShownRow> rows{library::ShownStock(1, "ONE", "One"),
                                              library::ShownStock(2, shownTicker, shownName),
                                              library::ShownStock(3, "THREE", "Three")};
        QStringList changed;
        QSqlError err;
        QSqlDatabase db = lib.db();
        QVERIFY(library::ChangedRows(db, rows, &changed, &err));
        QCOMPARE(changed, told.isEmpty() ? QStringList() : QStringList{told});
    }

    void commandsActOnlyOnWhatWasShown_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("change");    // "", "file replaced" or another program's statement
        QTest::addColumn<QString>("check");     // what the command done changes
        QTest::addColumn<QString>("done");      // its value then
        QTest::addColumn<QString>("named");     // the changed row as the user is told of it
        struct Command {
            const char *command, *view;
            QString rowChange, check, done, named;
        };
        const QString ids = "SELECT group_concat(ID) FROM Stocks", growth = "SELECT IDlist FROM PortfolioList WHERE ID = 1",
                      holdingIds = "SELECT group_concat(ID) FROM Investments";
        const QString alpha = "AAA (Alpha Inc) is XXX (Xeno Corp) now",
                      growthNamed = "the portfolio \"Growth\" is the portfolio \"Value\" now",
                      holding = "the holding AAA (Alpha Inc) is the holding YYY (Yonder Inc) now",
                      gamma = "CCC (Gamma Corp) is ZZZ (Zeta Corp) now";
        const Command commands[] = {
            {"Delete Stock", "Stock Library", kStockChanged, ids, "2,3", alpha},
            {"Delete key", "Stock Library", kStockChanged, ids, "2,3", alpha},
            {"Delete Stock", "Growth", kStockChanged, growth, "2", alpha},
            {"Backspace key", "Growth", kStockChanged, growth, "2", alpha},
            {"Delete Stock", "Retirement", kHoldingChanged, holdingIds, "11", holding},
            {"Delete key", "Retirement", kHoldingChanged, holdingIds, "11", holding},
            {"Delete Invest", "Retirement", kInvestChanged, "SELECT COUNT(*) FROM InvestList", "0",
             "the investment portfolio \"Retirement\" is the investment portfolio \"Theirs\" now"},
            {"Delete Portfolio", "Growth", kPortfolioChanged, "SELECT COUNT(*) FROM PortfolioList", "0", growthNamed},
            {"Backspace on the side list", "Growth", kPortfolioChanged, "SELECT COUNT(*) FROM PortfolioList", "0",
             growthNamed},
            {"Rename", "Growth", kPortfolioChanged, "SELECT PortfolioName FROM PortfolioList", "Renamed", growthNamed},
            {"Drag to Growth", "Stock Library", kThirdChanged, growth, "1,2,3", gamma},
            {"Drag to Retirement", "Stock Library", kThirdChanged, "SELECT group_concat(SSGid) FROM Investments",
             "1,2,3", gamma},
            {"Edit a holding", "Retirement", kHoldingChanged, "SELECT Shares FROM Investments WHERE ID = 10", "120",
             holding},
            {"Drop a study file", "Growth", kPortfolioChanged, growth, "1,2,4", growthNamed},
            {"Fetch SSG", "Growth", kPortfolioChanged, growth, "1,2,4", growthNamed},
            {"Fetch free data", "Growth", kPortfolioChanged, growth, "1,2,4", growthNamed},
            {"Open", "Stock Library", kStockChanged, "windows", "1", alpha},
        };
        for (const Command& c : commands)
            for (const QString& change : {QString(), QString("file replaced"), c.rowChange}) {
                const QString how = change.isEmpty() ? "as shown" : change == "file replaced" ? change : "row changed";
                QTest::addRow("%s in %s, %s", c.command, c.view, qPrintable(how))
                    << c.command << c.view << change << c.check << c.done << c.named;
            }
    }
    void commandsActOnlyOnWhatWasShown() {
        QFETCH(QString, command);
        QFETCH(QString, view);
        QFETCH(QString, change);
        QFETCH(QString, check);
        QFETCH(QString, done);
        QFETCH(QString, named);
        LibraryFixture f;
        fill([&f](const QString& sql) { f.exec(sql); }, false);
        LibraryWindow* w = f.start();
        // Active before the change: the change is one the window has not shown when the
        // command comes (an activation shows it).
        QVERIFY(apptest::showActive(w));
        f.side()->SetSelectedIndex(f.rowOf(view));
        QCOMPARE(f.side()->List(f.side()->SelectedIndex()), view);
        if (change == "file replaced")
            QVERIFY(replaceWithOther());
        else if (!change.isEmpty())
            QVERIFY(apptest::Peek(libraryPath()).exec(change));
        const QStringList before = libraryRows();
        const int windowsBefore = analysisWindows();
        Answers answers;
        run(f, command);
        if (QTest::currentTestFailed()) return;
        auto checked = [&] {
            return check == "windows" ? QString::number(analysisWindows() - windowsBefore) : f.value(check);
        };
        if (change.isEmpty()) {
            QCOMPARE(checked(), done);
            QVERIFY2(!answers.messages.join('\n').contains(kChanged), qPrintable(answers.messages.join('\n')));
            return;
        }
        QCOMPARE(libraryRows(), before);
        QVERIFY(checked() != done);
        const QString told = answers.messages.join('\n');
        QVERIFY2(told.contains(kChanged) && told.contains(named), qPrintable(told));
        QCOMPARE(shownAsStored(f), QString());
    }

    // Two copies of the program on one library: the second deletes CCC and saves a new study,
    // which takes CCC's ID. The first copy's list still shows CCC: its commands act on nothing
    // of the new stock under CCC's name, the user hears so, and the list shows the new stock.
    void anotherCopyGaveADeletedStocksIDToANewOne_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("Delete Stock") << "Delete Stock";
        QTest::newRow("Open") << "Open";
        QTest::newRow("Drag to Growth") << "Drag to Growth";
    }
    void anotherCopyGaveADeletedStocksIDToANewOne() {
        QFETCH(QString, command);
        LibraryFixture f;
        fill([&f](const QString& sql) { f.exec(sql); }, false);
        LibraryWindow* w = f.start();
        w->show();
        {   // the other copy, on a connection of its own: CCC deleted, a new study saved
            QSqlDatabase second = QSqlDatabase::addDatabase("QSQLITE", "second copy");
            second.setDatabaseName(libraryPath());
            QVERIFY(second.open());
            QVERIFY(QSqlQuery(second).exec("DELETE FROM Stocks WHERE ID = 3"));
            QSqlError err;
            qint64 id = 0;
            QVERIFY(library::InsertStudy(second, StudyFigures().Study(makeSSG("NEW", "Newton Gears")), {}, &id, &err));
            QCOMPARE(id, 3);
            second.close();
        }
        QSqlDatabase::removeDatabase("second copy");
        const QStringList before = libraryRows();
        const int windowsBefore = analysisWindows();
        Answers answers;
        run(f, command, "CCC");
        QCOMPARE(libraryRows(), before);
        QCOMPARE(analysisWindows(), windowsBefore);
        QVERIFY2(answers.messages.join('\n').contains("CCC (Gamma Corp) is NEW (Newton Gears) now"),
                 qPrintable(answers.messages.join('\n')));
        QCOMPARE(shownAsStored(f), QString());
        QVERIFY(LibraryFixture::column(f.stocks(), 0).contains("NEW"));
    }

    // Update $ gives each quote only to a row that still holds what the list shows: the others
    // are updated, the user hears which were not and why, and the list shows the library as it
    // is. With the whole file replaced no row takes a quote.
    void updateQuotesSkipsRowsThatChanged_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("prices");   // the stored prices after the update
        QTest::addColumn<QString>("named");
        QTest::newRow("stocks as shown") << "Stock Library" << "" << "30.00,31.00,25.00" << "";
        QTest::newRow("stocks, one changed") << "Stock Library" << kStockChanged << "25.00,31.00,25.00"
                                             << "AAA (Alpha Inc) is XXX (Xeno Corp) now";
        QTest::newRow("stocks, file replaced") << "Stock Library" << "file replaced" << "25.00,25.00,25.00"
                                               << "BBB (Beta Co) is YYY (Yonder Inc) now";
        QTest::newRow("holdings as shown") << "Retirement" << "" << "30.00,31.00" << "";
        QTest::newRow("holdings, one changed") << "Retirement" << kHoldingChanged << "25.00,31.00"
                                               << "the holding AAA (Alpha Inc) is the holding YYY (Yonder Inc) now";
        QTest::newRow("holdings, file replaced") << "Retirement" << "file replaced" << "25.00,25.00"
                                                 << "the holding BBB (Beta Co) is the holding ZZZ (Zeta Corp) now";
    }
    void updateQuotesSkipsRowsThatChanged() {
        QFETCH(QString, view);
        QFETCH(QString, change);
        QFETCH(QString, prices);
        QFETCH(QString, named);
        LibraryFixture f;
        fill([&f](const QString& sql) { f.exec(sql); }, false);
        LibraryWindow* w = f.start();
        f.side()->SetSelectedIndex(f.rowOf(view));
        ListBox* list = w->ListOnShow();
        for (const char* ticker : {"AAA", "BBB"}) list->SetCellCheck(rowOf(list, ticker), 0, true);
        if (change == "file replaced")
            QVERIFY(replaceWithOther());
        else if (!change.isEmpty())
            QVERIFY(apptest::Peek(libraryPath()).exec(change));
        Answers answers;
        w->QuoteUpdateSocket_PageReceived("\"AAA\",30.00,\"6/3/2024\"\r\n\"BBB\",31.00,\"6/3/2024\"\r\n");
        const bool holdings = view == "Retirement";
        QCOMPARE(f.value(holdings ? "SELECT group_concat(Price) FROM Investments" : "SELECT group_concat(Price) FROM Stocks"),
                 prices);
        const QString told = answers.messages.join('\n');
        if (named.isEmpty()) {
            QVERIFY2(told.isEmpty(), qPrintable(told));
            return;
        }
        QVERIFY2(told.startsWith("Not updated: " + kChanged) && told.contains(named), qPrintable(told));
        QCOMPARE(shownAsStored(f), QString());
    }

    // A click on a row's check box checks or clears it and nothing else: a stock whose box the
    // user cleared to keep it is not deleted with the one still checked. A click beside the
    // box selects the row as before.
    void checkBoxClickOnlyChecks() {
        LibraryFixture f;
        fill([&f](const QString& sql) { f.exec(sql); }, false);
        LibraryWindow* w = f.start();
        w->show();
        QVERIFY(arbelotest::waitExposed(w));
        ListBox* list = f.stocks();
        clickCheckBox(list, rowOf(list, "AAA"));
        clickCheckBox(list, rowOf(list, "BBB"));
        clickCheckBox(list, rowOf(list, "AAA"));   // cleared again: the user keeps it
        QVERIFY(!list->CellCheck(rowOf(list, "AAA"), 0));
        QVERIFY(list->CellCheck(rowOf(list, "BBB"), 0));
        for (const char* ticker : {"AAA", "BBB", "CCC"}) QVERIFY2(!list->Selected(rowOf(list, ticker)), ticker);
        Answers answers;
        w->DeleteStockCommand();
        QCOMPARE(answers.questions,
                 QStringList{"Are you sure you want to delete the selected stock BBB (Beta Co) from your library?"});
        QCOMPARE(f.value("SELECT group_concat(ID) FROM Stocks"), QString("1,3"));
        const QRect name = list->visualRect(list->model()->index(rowOf(list, "CCC"), 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, name.center());
        QVERIFY(list->Selected(rowOf(list, "CCC")));
        QVERIFY(!list->CellCheck(rowOf(list, "CCC"), 0));
    }

    // The question of a deletion names a few of the stocks it deletes, then how many more.
    void deleteQuestionNamesAFewStocks() {
        LibraryFixture f;
        for (int i = 1; i <= 7; ++i) f.addStock({i, QString("T%1").arg(i), "Co", "", "", {}});
        LibraryWindow* w = f.start();
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
        Answers answers;
        answers.answer = DialogAnswer::No;
        w->DeleteStockCommand();
        QCOMPARE(answers.questions, QStringList{"Are you sure you want to delete the 7 selected stocks T1 (Co), T2 (Co), "
                                                "T3 (Co), T4 (Co), T5 (Co) and 2 more from your library?"});
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("7"));
    }
};

ARBELO_TEST(TestShownRows)
#include "tst_shown_rows.moc"
