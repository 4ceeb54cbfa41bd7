// The library window's commands on stored stocks: opening them into analysis windows,
// the review and comparison of the checked stocks, the toolbar, and deleting.
#include "CommandFixture.h"
#include "LibraryFailure.h"
#include "LibraryFixture.h"
#include "LibraryLock.h"
#include "TestMain.h"

#include "analysis/SSGData.h"

#include "analysis/ssWindow.h"
#include "app/Menus.h"
#include "framework/Dialogs.h"
#include "framework/Timer.h"
#include "framework/Values.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"
#include "Waiting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace libtest;

namespace {
// A study stored as the program stores one: its row's forecast high is its text's.
void storeText(LibraryFixture& f, qint64 id, const QString& ticker, const QString& text,
               const QString& description = QString(), const QString& projection = QString()) {
    f.exec(QStringLiteral("INSERT INTO Stocks (ID, StockTicker, Name, Price, PriceDate, SSG, Description, Projection, "
                          "HighPrice) VALUES (%1, '%2', '%2', '%7', '3/1/2024', '%3', '%4', '%5', '%6')")
               .arg(id)
               .arg(ticker, QString(text).replace("'", "''"), QString(description).replace("'", "''"), projection,
                    ssg::Line(ssg::Parse(text), 151), ssg::Line(ssg::Parse(text), 91)));
}

template <class W>
QList<W*> windowsOf() {
    QList<W*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<W*>(w)) out << x;
    return out;
}

int rowOfTicker(ListBox* l, const QString& ticker) { return LibraryFixture::column(l, 0).indexOf(ticker); }

void check(ListBox* l, const QStringList& tickers) {
    for (const QString& t : tickers) l->SetCellCheck(rowOfTicker(l, t), 0, true);
}

// Answers every dialog with `answer`, keeping what was asked.
QStringList* answerAll(DialogAnswer answer) {
    static QStringList asked;
    asked.clear();
    SetDialogHook([answer](const DialogRequest& r) {
        asked << r.text;
        return DialogReply{answer, {}, answer == DialogAnswer::No ? 1 : 0};
    });
    return &asked;
}
}  // namespace

class TestLibraryCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }
    void cleanup() { SetDialogHook({}); }

    // A double click hands the stored stock to a new analysis window bound to its row.
    void doubleClickOpensStoredStock() {
        LibraryFixture f;
        storeText(f, 7, "HBRI", fixtureText("steady-grower.ssg"), "Maker of gauges, it''s steady", "2");
        f.addStock({9, "ZZZ", "Other Co", "", "", {}});
        LibraryWindow* lib = f.start();
        app()->NumberofWindows = 3;
        ListBox* list = f.stocks();
        list->SetListIndex(rowOfTicker(list, "HBRI"));
        list->DoubleClick();
        QVERIFY(lib->StockListRowSelected);
        const QList<ssWindow*> ws = windowsOf<ssWindow>();
        QCOMPARE(ws.size(), 1);
        ssWindow* w = ws.first();
        QCOMPARE(w->Title(), QString("Harbor Instruments Inc"));
        QCOMPARE(w->Row.FileID(), QString("7"));
        QVERIFY(w->Row.lbinvestID().isEmpty());
        QVERIFY(w->OpenedFromLibrary);
        QVERIFY(w->SSGdataLoaded);
        QCOMPARE(w->ProjectionType, 2);
        QCOMPARE(w->efQuoteDate()->Text(), QString("3/1/2024"));
        // The pages are filled from the stored lines; the stored description (what the user
        // typed in an older version) wins over line 250.
        QCOMPARE(w->efCompanyName()->Text(), QString("Harbor Instruments Inc"));
        QCOMPARE(w->efTickerSymbol()->Text(), QString("HBRI"));
        QCOMPARE(w->efCurrentPrice()->Text(), QString("118.42"));
        QCOMPARE(w->ssgdata[25], ssg::Parse(fixtureText("steady-grower.ssg"))[25]);
        QCOMPARE(w->efDescription()->Text(), QString("Maker of gauges, it's steady"));
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(lib->Description, QString("Maker of gauges, it's steady"));
        QCOMPARE(app()->NumberofWindows, 3);
        QCOMPARE(WindowMenu()->Item(WindowMenu()->Count() - 1)->Text(), QString("Harbor Instruments Inc"));
        QCOMPARE(w->TimerForWindow()->GetMode(), int(Timer::ModeSingle));

        // No selected row: nothing but the flag.
        list->SetListIndex(-1);
        list->DoubleClick();
        QVERIFY(!lib->StockListRowSelected);
        QCOMPARE(windowsOf<ssWindow>().size(), 1);
    }

    // A stored text that reads "Error" is a stock like any other; a row that has gone is not.
    void notFoundIsItsOwnFlag() {
        LibraryFixture f;
        storeText(f, 1, "ERR", "Error");
        f.addStock({2, "ABT", "Abbott Laboratories", "", "", {}});
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (10, 'ABT', 'Abbott Laboratories', '10', '10', '12', '1/2/2024', '2')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (11, 'GON', 'Gone Inc', '5', '20', '18', '1/3/2024', '55')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10,11')");
        LibraryWindow* lib = f.start();
        app()->NumberofWindows = 0;
        QStringList* asked = answerAll(DialogAnswer::OK);
        f.stocks()->SetListIndex(rowOfTicker(f.stocks(), "ERR"));
        f.stocks()->DoubleClick();
        QCOMPARE(windowsOf<ssWindow>().size(), 1);
        QVERIFY(asked->isEmpty());
        QCOMPARE(windowsOf<ssWindow>().first()->Row.FileID(), QString("1"));
        // A study that names neither company nor ticker is one of the untitled windows, the
        // first when no other has been numbered.
        QCOMPARE(windowsOf<ssWindow>().first()->Title(), QString("Untitled 1"));
        QCOMPARE(app()->NumberofWindows, 1);

        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        ListBox* h = f.holdings();
        QVERIFY(h->Visible());
        h->SetListIndex(rowOfTicker(h, "GON"));
        h->DoubleClick();
        QCOMPARE(*asked, QStringList{"SSG data file not found in the Stock Library. You may need to fetch the data again"});
        QCOMPARE(windowsOf<ssWindow>().size(), 1);
        QVERIFY(lib->StockListRowSelected);

        h->SetListIndex(rowOfTicker(h, "ABT"));
        h->DoubleClick();
        QCOMPARE(windowsOf<ssWindow>().size(), 2);
        ssWindow* w = nullptr;
        for (ssWindow* x : windowsOf<ssWindow>())
            if (x->Row.FileID() == "2") w = x;
        QVERIFY(w);
        QCOMPARE(w->Row.lbinvestID(), QString("10"));
        QCOMPARE(w->efQuoteDate()->Text(), QString("1/2/2024"));
    }

    // Analysis opens the topmost selected row, else the first checked one, else an empty
    // window; the library's description stands over the study's own.
    void analysisCommand() {
        LibraryFixture f;
        storeText(f, 1, "HBRI", fixtureText("steady-grower.ssg"), "From the library");
        f.addStock({2, "ABT", "Abbott Laboratories", "", "", {}});
        f.addStock({3, "CRB", "Crab Holdings", "", "", {}});
        LibraryWindow* lib = f.start();
        ListBox* list = f.stocks();
        check(list, {"ABT"});
        list->SetListIndex(rowOfTicker(list, "HBRI"));
        f.win()->LibraryToolbar1()->Press("Analysis");
        QCOMPARE(windowsOf<ssWindow>().size(), 1);
        ssWindow* w = windowsOf<ssWindow>().first();
        QCOMPARE(w->Row.FileID(), QString("1"));
        QCOMPARE(w->efDescription()->Text(), QString("From the library"));
        // Opened unchanged, as by a double click: nothing to save when it closes.
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(w->Title(), QString("Harbor Instruments Inc"));
        delete w;

        list->SetListIndex(-1);
        lib->LibraryToolbar1()->Press("Analysis");
        QCOMPARE(windowsOf<ssWindow>().first()->Row.FileID(), QString("2"));
        delete windowsOf<ssWindow>().first();

        // A row without a stored description keeps the study's own (line 250) and notes.
        f.exec("UPDATE Stocks SET Description = NULL WHERE ID = 1");
        list->SetListIndex(rowOfTicker(list, "HBRI"));
        lib->LibraryToolbar1()->Press("Analysis");
        w = windowsOf<ssWindow>().first();
        QCOMPARE(w->efDescription()->Text(),
                 QString("Harbor Instruments makes test and measurement gear for the world's factories."));
        QCOMPARE(w->efNotes()->Text(), QString("Steady compounder; watch the margins in Q2."));
        delete w;

        list->SetListIndex(-1);
        list->SetCellCheck(rowOfTicker(list, "ABT"), 0, false);
        app()->NumberofWindows = 4;
        lib->LibraryToolbar1()->Press("Analysis");
        QCOMPARE(windowsOf<ssWindow>().size(), 1);
        QCOMPARE(windowsOf<ssWindow>().first()->Title(), QString("Untitled 5"));
        QVERIFY(windowsOf<ssWindow>().first()->Row.IsNone());
    }

    // Only untitled windows are numbered: the first is "Untitled 1" whatever was opened
    // before it, named windows (from the library or a file) take no number, and File > New,
    // the library's empty analysis and a library study that names nothing share one series.
    void untitledNumbering_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("titles");
        const QString named = "Harbor Instruments Inc";
        QTest::newRow("named, then nameless") << QStringList{"named", "nameless"} << QStringList{named, "Untitled 1"};
        QTest::newRow("nameless, named, nameless")
            << QStringList{"nameless", "named", "nameless"} << QStringList{"Untitled 1", named, "Untitled 2"};
        QTest::newRow("file, then New") << QStringList{"file", "new"} << QStringList{"KO.ssg", "Untitled 1"};
        QTest::newRow("New, named, New, nameless")
            << QStringList{"new", "named", "new", "nameless"}
            << QStringList{"Untitled 1", named, "Untitled 2", "Untitled 3"};
        QTest::newRow("named, empty analysis, file, nameless")
            << QStringList{"named", "empty analysis", "file", "nameless"}
            << QStringList{named, "Untitled 1", "KO.ssg", "Untitled 2"};
        QTest::newRow("nameless, then New") << QStringList{"nameless", "new"} << QStringList{"Untitled 1", "Untitled 2"};
    }
    void untitledNumbering() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, titles);
        LibraryFixture f;
        storeText(f, 1, "HBRI", fixtureText("steady-grower.ssg"));
        storeText(f, 2, "NONAME", makeSSG(QString(), QString()));   // a study naming no company, no ticker
        LibraryWindow* lib = f.start();
        const QString file = QDir(arbelotest::homePath()).filePath("KO.ssg");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(fixtureText("rough.ssg").toUtf8());
        out.close();

        QStringList shown;
        for (const QString& step : steps) {
            const QList<ssWindow*> before = windowsOf<ssWindow>();
            ListBox* list = f.stocks();
            if (step == "named" || step == "nameless") {
                list->SetListIndex(rowOfTicker(list, step == "named" ? "HBRI" : "NONAME"));
                list->DoubleClick();
            } else if (step == "new") {
                app()->_FileNew_Action();
            } else if (step == "empty analysis") {
                list->SetListIndex(-1);
                lib->LibraryToolbar1()->Press("Analysis");
            } else {
                app()->Event_OpenDocument(file);
            }
            const QList<ssWindow*> after = windowsOf<ssWindow>();
            QCOMPARE(after.size(), before.size() + 1);
            for (ssWindow* w : after)
                if (!before.contains(w)) shown << w->Title();
        }
        QCOMPARE(shown, titles);
        qDeleteAll(windowsOf<ssWindow>());
    }

    // The toolbar's own switching: Update $ and Update Data off at the start, Delete Stock
    // following the stock list's check boxes.
    void toolbarEnabling() {
        LibraryFixture f;
        f.addStock({1, "ABT", "Abbott Laboratories", "", "", {}});
        LibraryWindow* lib = f.start();
        LibraryToolbar* tb = lib->LibraryToolbar1();
        QVERIFY(!tb->Item(11)->Enabled());
        QVERIFY(!tb->Item(12)->Enabled());
        f.stocks()->SetCellCheck(0, 0, true);
        lib->StockLibrary_CellClick(0, 0, 0, 0);
        QTRY_VERIFY(tb->Item(5)->Enabled());
        f.stocks()->SetCellCheck(0, 0, false);
        lib->StockLibrary_CellClick(0, 0, 0, 0);
        QTRY_VERIFY(!tb->Item(5)->Enabled());
        // A separator does nothing.
        const int before = QApplication::topLevelWidgets().size();
        lib->LibraryToolbar1_Action(tb->Item(4));
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
    }

    // Review and comparison take the checked stocks of the list on show, in its order;
    // a stock that has gone is passed over and leaves its place to the next.
    void reviewAndComparisonOfCheckedStocks() {
        LibraryFixture f;
        storeText(f, 1, "HBRI", fixtureText("steady-grower.ssg"));
        storeText(f, 2, "PNCO", fixtureText("june-loss.ssg"));
        for (int i = 3; i <= 8; ++i) f.addStock({i, QString("T%1").arg(i), QString("Stock %1").arg(i), "", "", {}});
        LibraryWindow* lib = f.start();
        QVERIFY(f.finishWorkOut());   // the loss's data set, as a service sends it
        ListBox* list = f.stocks();
        check(list, {"HBRI", "PNCO"});
        lib->LibraryToolbar1()->Press("PAR");
        QCOMPARE(windowsOf<PARwindow>().size(), 1);
        PARwindow* par = windowsOf<PARwindow>().first();
        QCOMPARE(par->Title(), QString("Portfolio Analysis Review"));
        QCOMPARE(par->Filecount, 2);
        ListBox* lb = par->lbPAR();
        QCOMPARE(lb->ListCount(), 2);
        const int grower = LibraryFixture::column(lb, 1).indexOf("Harbor Instruments Inc");
        const int loss = LibraryFixture::column(lb, 1).indexOf("Pinecrest Outdoor Co");
        QVERIFY(grower >= 0 && loss >= 0);
        // Complete study: dividend, EPS, upside-downside, return as stored; black dividend.
        QCOMPARE(lb->Cell(grower, 0), QString("1.12"));
        QCOMPARE(lb->Cell(grower, 3), QString("8.60"));
        QCOMPARE(lb->Cell(grower, 14).trimmed(), QString("3.10"));
        QCOMPARE(lb->Cell(grower, 15).trimmed(), QString("12.4"));
        QCOMPARE(par->getcellcolor(grower, 0).rgb() & 0xFFFFFF, 0x000000u);
        // Incomplete study: no upside-downside, every cell grey.
        QCOMPARE(lb->Cell(loss, 0), QString(".20"));
        QVERIFY(lb->Cell(loss, 14).isEmpty());
        for (int c = 0; c < 18; ++c) QCOMPARE(par->getcellcolor(loss, c).rgb() & 0xFFFFFF, 0x555555u);

        // Six checked, one of them gone from the library: five remain, no message needed
        // beyond the not-found one, and the review keeps them all.
        check(list, {"T3", "T4", "T5", "T6"});
        f.exec("DELETE FROM Stocks WHERE ID = 4");
        QStringList* asked = answerAll(DialogAnswer::OK);
        lib->OpenCARdata();
        const QString notFound = "SSG data file not found in the Stock Library. You may need to fetch the data again";
        QCOMPARE(*asked, (QStringList{notFound, "Only the first 5 selected stocks will be opened in the comparison."}));
        CARwindow* car = windowsOf<CARwindow>().first();
        QCOMPARE(car->Title(), QString("Stock Comparison"));
        QCOMPARE(car->Filecount, 5);
        QCOMPARE(review::ReviewLine(car->ssgdata, 237, 4), QString("T6"));   // T4 passed over

        // Exactly five checked: no message.
        list->SetCellCheck(rowOfTicker(list, "T6"), 0, false);
        asked->clear();
        lib->OpenCARdata();
        QCOMPARE(*asked, QStringList{notFound});
        qDeleteAll(windowsOf<CARwindow>());
    }

    // Another program holds the library while a command reads stored stocks: let go while
    // the command waits for it, the command is done as if nothing held it; held longer, the
    // command says once that the library is in use, shows and writes nothing, and takes no
    // stock for gone.
    void lockedLibraryIsToldOnce_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("letGo");
        // "link": the stored stock of the typed ticker added to the portfolio on show, as a
        // fetch of a stock the library holds offers.
        for (const char* command : {"open", "review", "comparison", "export ssg", "export library", "link"})
            for (bool letGo : {false, true})
                QTest::addRow("%s, %s", command, letGo ? "let go meanwhile" : "held") << QString(command) << letGo;
    }
    void lockedLibraryIsToldOnce() {
        QFETCH(QString, command);
        QFETCH(bool, letGo);
        QTemporaryDir dir;
        const QString out = dir.filePath(command == "export ssg" ? "out.ssg" : "out.rsd");
        LibraryFixture f;
        for (int id = 1; id <= 5; ++id) storeText(f, id, QString("T%1").arg(id), fixtureText("steady-grower.ssg"));
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '')");
        LibraryWindow* lib = f.start();
        QVERIFY(f.finishWorkOut());
        ListBox* list = f.stocks();
        for (int r = 0; r < list->ListCount(); ++r) list->SetCellCheck(r, 0, true);
        list->SetListIndex(rowOfTicker(list, "T2"));
        if (command == "link") {
            f.side()->SetSelectedIndex(f.rowOf("Growth"));
            lib->efTickerSymbol()->SetText("t2");
        }
        QStringList messages;
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "save") reply.path = out;
            else messages << r.text;
            return reply;
        });
        // Held, the program's own wait runs out sooner (the export's connection to the file it
        // writes waits as long as ever).
        if (!letGo) f.exec("PRAGMA busy_timeout = 100");
        arbelotest::LibraryLock lock(apptest::docsFile("StockLibrary.rsd"), letGo ? 300 : 60000);
        QVERIFY(lock.Held());
        if (command == "open") list->DoubleClick();
        else if (command == "review") lib->OpenPARdata();
        else if (command == "comparison") lib->OpenCARdata();
        else if (command == "export ssg") QVERIFY(lib->_FileExportSSG_Action());
        else if (command == "export library") lib->ExportDatabase();
        else lib->LinkToSSGinLibrary();
        lock.Release();

        QString done;
        if (command == "open" && windowsOf<ssWindow>().size() == 1) done = windowsOf<ssWindow>().first()->Row.FileID();
        else if (command == "review" && windowsOf<PARwindow>().size() == 1)
            done = QString::number(windowsOf<PARwindow>().first()->Filecount);
        else if (command == "comparison" && windowsOf<CARwindow>().size() == 1)
            done = QString::number(windowsOf<CARwindow>().first()->Filecount);
        else if (QFile file(out); command == "export ssg" && file.open(QIODevice::ReadOnly))
            done = ssg::Line(ssg::Parse(QString::fromUtf8(file.readAll())), 91);
        else if (command == "export library" && QFile::exists(out))
            done = apptest::Peek(out).value("SELECT COUNT(*) FROM Stocks");
        else if (command == "link")
            done = f.value("SELECT IDlist FROM PortfolioList WHERE ID = 1");
        qDeleteAll(windowsOf<PARwindow>());
        qDeleteAll(windowsOf<CARwindow>());
        const QString inUse = arbelotest::libraryInUse(apptest::docsFile("StockLibrary.rsd")) +
                              " Nothing was changed. Try again in a moment.";
        if (letGo) {
            QCOMPARE(messages, QStringList());
            const QMap<QString, QString> whole{{"open", "2"}, {"review", "5"}, {"comparison", "5"},
                                               {"export ssg", "118.42"}, {"export library", "5"}, {"link", "2"}};
            QCOMPARE(done, whole.value(command));
        } else {
            const QString eol = EndOfLine();
            QCOMPARE(messages, QStringList{command == "export library" ? "Unable to export database" + eol + eol + inUse +
                                                                             eol + eol + "\"out.rsd\": No file was made."
                                                                       : inUse});
            QCOMPARE(done, QString());
        }
    }

    // Every checked stock goes into the review, beyond any fixed number.
    void reviewTakesAnyNumberOfStocks() {
        LibraryFixture f;
        for (int i = 1; i <= 300; ++i) f.addStock({i, QString("S%1").arg(i, 3, 10, QChar('0')), "Co", "", "", {}});
        LibraryWindow* lib = f.start();
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
        lib->OpenPARdata();
        PARwindow* par = windowsOf<PARwindow>().first();
        QCOMPARE(par->Filecount, 300);
        QCOMPARE(par->lbPAR()->ListCount(), 300);
    }

    // With an investment portfolio on show the checked holdings are reviewed, each through
    // its stored stock.
    void reviewOfHoldings() {
        LibraryFixture f;
        storeText(f, 1, "HBRI", fixtureText("steady-grower.ssg"));
        storeText(f, 2, "PNCO", fixtureText("june-loss.ssg"));
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (10, 'PNCO', 'Pinecrest', '1', '1', '1', '1/2/2024', '2')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (11, 'HBRI', 'Harbor', '1', '1', '1', '1/2/2024', '1')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10,11')");
        LibraryWindow* lib = f.start();
        QVERIFY(f.finishWorkOut());
        f.stocks()->SetCellCheck(rowOfTicker(f.stocks(), "HBRI"), 0, true);   // hidden list: not used
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        check(f.holdings(), {"PNCO"});
        lib->OpenPARdata();
        PARwindow* par = windowsOf<PARwindow>().first();
        QCOMPARE(par->Filecount, 1);
        QCOMPARE(review::ReviewLine(par->ssgdata, 237, 0), QString("PNCO"));
    }

    // The three deletions ask their exact questions; No changes nothing.
    void deleteQuestions() {
        LibraryFixture f;
        for (int i = 1; i <= 4; ++i) f.addStock({i, QString("T%1").arg(i), "Co", "", "", {}});
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1,2,3')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (10, 'T1', 'Co', '1', '1', '1', '1/2/2024', '1')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (11, 'T2', 'Co', '1', '1', '1', '1/2/2024', '2')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10,11')");
        LibraryWindow* lib = f.start();
        ListBox* list = f.stocks();

        // Library: a selected row counts with the checked ones.
        check(list, {"T1", "T3"});
        list->SetListIndex(rowOfTicker(list, "T4"));
        QStringList* asked = answerAll(DialogAnswer::No);
        lib->DeleteStockCommand();
        QCOMPARE(*asked, QStringList{"Are you sure you want to delete the 3 selected stocks T1 (Co), T3 (Co) and T4 (Co) from "
                                     "your library?"});
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("4"));
        asked = answerAll(DialogAnswer::Yes);
        lib->DeleteStockCommand();
        QCOMPARE(f.value("SELECT group_concat(ID) FROM Stocks"), QString("2"));
        QCOMPARE(app()->NumberofStocks, 1);

        // Portfolio: the stock leaves the portfolio, stays in the library; no count asked.
        f.side()->SetSelectedIndex(f.rowOf("Growth"));
        check(list, {"T2"});
        asked->clear();
        lib->DeleteStockCommand();
        QCOMPARE(*asked, QStringList{"Are you sure you want to remove the selected stock T2 (Co) from your portfolio?"});
        QVERIFY(!f.value("SELECT IDlist FROM PortfolioList WHERE ID = 1").contains('2'));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));

        // Investment portfolio: holding IDs from column 1.
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        check(f.holdings(), {"T2"});
        asked->clear();
        lib->DeleteStockCommand();
        QCOMPARE(*asked,
                 QStringList{"Are you sure you want to remove the selected stock T2 (Co) from your investment portfolio?"});
        QCOMPARE(f.value("SELECT group_concat(ID) FROM Investments"), QString("10"));

        // The investment portfolio itself, only while the side list has the user's attention.
        asked->clear();
        QVERIFY(lib->PortListGotFocus());
        lib->DeleteInvestmentsCommand();
        QCOMPARE(*asked, QStringList{"Do you want to delete this investment portfolio?"});
        QCOMPARE(f.value("SELECT COUNT(*) FROM InvestList"), QString("0"));

        f.side()->SetSelectedIndex(f.rowOf("Growth"));
        asked->clear();
        lib->DeleteInvestmentsCommand();   // not an investment portfolio
        QVERIFY(asked->isEmpty());
        lib->DeletePortfolioCommand();
        QCOMPARE(*asked, QStringList{"Are you sure you want to delete the selected portfolio from the list?"});
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList"), QString("0"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
    }

    // Many stocks go in one step: on a library that refuses writes, one message and
    // nothing deleted, the rows still listed and checked.
    void bulkDeleteIsOneStep() {
        LibraryFixture f;
        for (int i = 1; i <= 5; ++i) f.addStock({i, QString("T%1").arg(i), "Co", "", "", {}});
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1,2,3,4')");
        LibraryWindow* lib = f.start();
        check(f.stocks(), {"T1", "T2", "T4"});
        f.exec("PRAGMA query_only = ON");
        QStringList* asked = answerAll(DialogAnswer::Yes);
        lib->DeleteStockCommand();
        QCOMPARE(asked->size(), 2);
        QCOMPARE(asked->at(1), arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) +
                                   "it could not be written (attempt to write a readonly database). Nothing was changed.");
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("5"));
        QCOMPARE(f.stocks()->ListCount(), 5);
        QVERIFY(f.stocks()->CellCheck(rowOfTicker(f.stocks(), "T4"), 0));
        f.exec("PRAGMA query_only = OFF");
        asked->clear();
        lib->DeleteStockCommand();
        QCOMPARE(asked->size(), 1);
        QCOMPARE(f.value("SELECT group_concat(ID) FROM Stocks"), QString("3,5"));
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList"), QString("3"));
        QCOMPARE(LibraryFixture::column(f.stocks(), 0), (QStringList{"T3", "T5"}));
        QCOMPARE(app()->NumberofStocks, 2);
    }

    // A transaction that cannot begin (one is already open on the connection) is reported
    // with the library file and SQLite's reason, and nothing is written outside it.
    void failedBeginWritesNothing() {
        LibraryFixture f;
        for (int i = 1; i <= 2; ++i) f.addStock({i, QString("T%1").arg(i), "Co", "", "", {}});
        LibraryWindow* lib = f.start();
        check(f.stocks(), {"T1"});
        f.exec("BEGIN");
        QStringList* asked = answerAll(DialogAnswer::Yes);
        lib->DeleteStockCommand();
        // Counted inside the open transaction, which would see a deletion made there.
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
        f.exec("ROLLBACK");
        QCOMPARE(asked->size(), 2);
        QCOMPARE(asked->at(1), arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) +
                                   "it could not be written (cannot start a transaction within a transaction). Nothing "
                                   "was changed.");
        QCOMPARE(f.stocks()->ListCount(), 2);
    }

    // A deletion the database refuses is reported and leaves the library as it was.
    void deleteFailureIsReported() {
        LibraryFixture f;
        for (int i = 1; i <= 2; ++i) f.addStock({i, QString("T%1").arg(i), "Co", "", "", {}});
        LibraryWindow* lib = f.start();
        f.exec("CREATE TRIGGER keep BEFORE DELETE ON Stocks BEGIN SELECT RAISE(ABORT, 'kept'); END");
        check(f.stocks(), {"T1"});
        QStringList* asked = answerAll(DialogAnswer::Yes);
        lib->DeleteStockCommand();
        QCOMPARE(asked->size(), 2);
        QCOMPARE(asked->at(1), arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) + "it could not be written (kept). Nothing was changed.");
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
        QCOMPARE(f.stocks()->ListCount(), 2);
    }
};

ARBELO_TEST(TestLibraryCommands)
#include "tst_commands.moc"
