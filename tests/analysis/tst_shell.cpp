// The analysis window as a whole: a session from opening to closing, the close question,
// the menu enabling by page, the ticker look-up, data entry in the fields and grids, and
// the key navigation of the grids.
#include "TestMain.h"
#include "AnalysisTestSupport.h"
#include "LibraryFailure.h"

#include "analysis/PreferredScreen.h"
#include "analysis/SSGData.h"
#include "analysis/StockSplitDialog.h"
#include "analysis/SymbolLookup.h"
#include "analysis/ssWindow.h"
#include "evaluation/Preferred.h"
#include "app/App.h"
#include "app/Database.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "Waiting.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
// The fixture with some lines holding more precision than the grids show.
QString preciseFixture() {
    QStringList lines = ssg::Parse(fixture("steady-grower.ssg"));
    lines[79] = QStringLiteral("2.4345");      // EPS, shown 2.43
    lines[29] = QStringLiteral("2572.3456");   // sales, shown 2572.346
    lines[208] = QStringLiteral("701.234");    // quarterly sales, shown 701.23
    lines[208 - 1] = QStringLiteral("690.1");
    return ssg::Join(lines);
}

// Answers every question with `answer`, save dialogs with `savePath`; records what was asked.
struct Answers {
    DialogAnswer answer = DialogAnswer::Yes;
    QString savePath;
    QStringList questions, messages, urls;
    Answers() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == QLatin1String("message")) messages << r.text;
            if (r.kind == QLatin1String("question")) questions << r.text;
            if (r.kind == QLatin1String("url")) urls << r.text;
            if (r.kind == QLatin1String("save")) reply.path = savePath;
            reply.answer = r.kind == QLatin1String("question") ? answer : DialogAnswer::OK;
            return reply;
        });
    }
    ~Answers() { SetDialogHook({}); }
};

} // namespace

class tst_Shell : public QObject {
    Q_OBJECT
    std::unique_ptr<App> m_app;
    int m_db = 0;

    std::unique_ptr<ssWindow> openWindow(const QString& text) {
        m_app->streamin = text;
        auto w = std::make_unique<ssWindow>();
        w->show();
        return w;
    }
    // A finished cell edit as the user makes it: the text, then the list's CellAction.
    static void editCell(ListBox* lb, int row, int column, const QString& text) {
        lb->SetCell(row, column, text);
        lb->CellAction(row, column);
    }
    // The same typed into the cell's editor of the active window and entered with Return.
    static bool typeIntoCell(ListBox* lb, int row, int column, const QString& text) {
        lb->EditCell(row, column);
        auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!ed || !lb->IsEditing()) return false;
        ed->selectAll();
        QTest::keyClicks(ed, text);
        QTest::keyClick(ed, Qt::Key_Return);
        return true;
    }
    // What `typed` gives (a control's texts, a study's lines) for "1,50" is what it gives for a
    // word, and not what it gives for 1.
    static void takenAsAWord(const std::function<QStringList(const QString&)>& typed) {
        const QStringList word = typed(QStringLiteral("abc")), comma = typed(QStringLiteral("1,50")),
                          one = typed(QStringLiteral("1"));
        QVERIFY(word.size() > 1);
        QCOMPARE(comma, word);
        QVERIFY(comma != one);
    }

private slots:
    void init() {
        m_app = std::make_unique<App>();
        RegisterApp(m_app.get());
        _ApplicationAddMenuHandlers();   // as start-up binds them: the menus offer what they can carry out
        ++m_db;
        QVERIFY(openNewLibrary(m_app->StocksDB, QStringLiteral("shelllib%1").arg(m_db), QStringLiteral("shell%1.rsd").arg(m_db)));
        m_app->SymbolsDB = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shellsym%1").arg(m_db));
        m_app->SymbolsDB.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(m_app->SymbolsDB.open());
        QVERIFY(ExecSQL(m_app->SymbolsDB, QStringLiteral("create table SymbolsList (StockSymbol varchar, CompanyName varchar)")));
        // Stored order matters: the look-up keeps the first twelve rows in this order.
        const char* rows[][2] = {{"IBM", "International Business Machines"}, {"INTC", "Intel Corp"},
                                 {"IBKR", "Interactive Brokers"}, {"ORLY", "O'Reilly Automotive"},
                                 {"MINT", "Mintel Holdings"}, {"XINTEL", "Other Co"}};
        // Names as the program stores them: each single quote doubled.
        for (auto& r : rows) {
            QSqlQuery insert(m_app->SymbolsDB);
            insert.prepare(QStringLiteral("insert into SymbolsList values (?, ?)"));
            insert.addBindValue(QLatin1String(r[0]));
            insert.addBindValue(DoubleQuotes(QString::fromLatin1(r[1])));
            QVERIFY(insert.exec());
        }
        for (int i = 0; i < 20; ++i)
            QVERIFY(ExecSQL(m_app->SymbolsDB,
                            QStringLiteral("insert into SymbolsList values ('Q%1', 'Many %1')").arg(99 - i)));
        m_app->PlotCashFlow = true;
        TakeDialogLog();
    }
    void cleanup() {
        RegisterApp(nullptr);
        m_app.reset();
    }

    // Open a document, edit it, look at the pages, save, close.
    void scriptedSession() {
        Answers answers;
        auto w = openWindow(preciseFixture());
        QVERIFY(m_app->streamin.isEmpty());   // the hand-over text reached its window only
        w->SetTitle(QStringLiteral("HBRI.ssg"));
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(w->lbAnnualData()->Cell(9, 3), QStringLiteral("2.73"));

        editCell(w->lbAnnualData(), 9, 3, QStringLiteral("3.1"));
        QCOMPARE(w->lbAnnualData()->Cell(9, 3), QStringLiteral("3.100"));
        QCOMPARE(w->ssgdata[80], QStringLiteral("3.100"));
        QVERIFY(w->TextHasChanged);
        QCOMPARE(w->Title(), QStringLiteral("*HBRI.ssg"));
        // Lines of cells that were not edited keep their stored values.
        QCOMPARE(w->ssgdata[79], QStringLiteral("2.4345"));
        QCOMPARE(w->ssgdata[29], QStringLiteral("2572.3456"));
        QCOMPARE(w->ssgdata[50], QStringLiteral("486.47"));

        // Every page shows; the Analysis page works from the edited year.
        for (int page : {1, 2, 3, 4, 5, 6, 7, 0, 2}) w->TabPanel1()->SetValue(page);
        QCOMPARE(w->ssgdata[79], QStringLiteral("2.4345"));
        bool shown = false;
        for (int c = 0; c < w->ssGrid()->ColumnCount(); ++c) shown = shown || w->ssGrid()->Cell(4, c) == QLatin1String("3.10");
        QVERIFY2(shown, "section 3 shows the edited EPS");

        QVERIFY(w->HandleMenu(QStringLiteral("SaveToLibrary")));
        QVERIFY(answers.messages.isEmpty());
        QCOMPARE(libraryStockRows(m_app->StocksDB), 1);
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(w->Title(), QStringLiteral("HBRI.ssg"));

        QVERIFY(w.release()->CloseWindow());   // a closed window deletes itself
        QVERIFY(answers.questions.isEmpty());
        QVERIFY(m_app->windowclosed);
    }

    // Looking at the pages of an unedited document is no edit: closing asks nothing. The
    // window is active, so the focus the Graph page moves into its growth field really
    // comes and goes; a figure typed there is an edit.
    void viewingIsNoEdit() {
        Answers answers;
        auto w = openWindow(fixture("steady-grower.ssg"));
        w->raise();
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        TextField* growth = w->EstSalesGrowth();
        for (int page : {1, 2, 3, 4, 1, 5, 6, 7, 1, 0}) {
            w->TabPanel1()->SetValue(page);
            if (page == 1) QTRY_VERIFY(growth->hasFocus());
        }
        QVERIFY(!growth->hasFocus());
        QVERIFY(!w->TextHasChanged);
        QVERIFY(w.release()->CloseWindow());
        QVERIFY(answers.questions.isEmpty());

        auto edited = openWindow(fixture("steady-grower.ssg"));
        edited->activateWindow();
        QVERIFY(arbelotest::waitActive(edited.get()));
        edited->TabPanel1()->SetValue(1);
        QTRY_VERIFY(edited->EstSalesGrowth()->hasFocus());
        edited->EstSalesGrowth()->selectAll();
        QTest::keyClicks(edited->EstSalesGrowth(), "11");
        edited->TabPanel1()->SetValue(0);
        QVERIFY(edited->TextHasChanged);
        QCOMPARE(Val(edited->ssgdata.value(128)), 0.11);
    }

    // Every resize leaves the size for the next window, in the file and in App.
    void resizeRemembersSize() {
        auto w = openWindow(QString());
        w->SetSize(900, 640);
        QApplication::processEvents();
        QCOMPARE(m_app->winwidth, w->Width());
        QString text;
        QVERIFY(ReadTextFile(QDir(PreferencesFolder()).filePath(QStringLiteral("ARB3_window")), text));
        QCOMPARE(text, QString::number(w->Width()) + "\r\n" + QString::number(w->Height()) + "\r\n");
    }

    void closeChanged_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("libraryWorks");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("rows");
        QTest::newRow("Cancel keeps the window") << int(DialogAnswer::Cancel) << true << false << 0;
        QTest::newRow("No closes unsaved") << int(DialogAnswer::No) << true << true << 0;
        QTest::newRow("Yes saves and closes") << int(DialogAnswer::Yes) << true << true << 1;
        QTest::newRow("Yes, library fails: stays open") << int(DialogAnswer::Yes) << false << false << 0;
    }
    void closeChanged() {
        QFETCH(int, answer);
        QFETCH(bool, libraryWorks);
        QFETCH(bool, closes);
        QFETCH(int, rows);
        Answers answers;
        answers.answer = DialogAnswer(answer);
        auto w = openWindow(fixture("steady-grower.ssg"));
        editCell(w->lbQTRdata(), 4, 1, QStringLiteral("800"));
        const QString title = w->Title();
        QVERIFY(title.startsWith('*'));
        if (!libraryWorks) QVERIFY(ExecSQL(m_app->StocksDB, QStringLiteral("DROP TABLE Stocks")));

        QCOMPARE(w->CloseWindow(), closes);
        if (closes) w.release();
        QCOMPARE(answers.questions, QStringList{QStringLiteral("Do you want to save changes to the Library?")});
        if (!libraryWorks) {
            QCOMPARE(answers.messages.size(), 1);
            QVERIFY2(answers.messages[0].startsWith(arbelotest::libraryFailure(m_app->StocksDB.databaseName())),
                     qPrintable(answers.messages[0]));
        } else {
            QCOMPARE(libraryStockRows(m_app->StocksDB), rows);
        }
        if (!closes) {
            // Nothing of the edit is lost: still changed, still marked, still in the lines.
            QVERIFY(w->TextHasChanged);
            QVERIFY(w->Title().startsWith('*'));
            QCOMPARE(w->ssgdata[209], QStringLiteral("800.00"));
            QVERIFY(!m_app->windowclosed);
        }
    }

    // Which items the enabling pass offers, page by page and by the window's state.
    void menuEnabling_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        auto L = [](const char* s) { return QString::fromLatin1(s).split(' ', Qt::SkipEmptyParts); };
        QTest::newRow("company data") << 0 << "" << L("FilePrintPage DataAdd1Year DataAdd1Quarter SaveToLibrary FileSaveAs FileNew")
                                      << L("DataUndoAdd1Yr DataUndoAdd1Qtr DataStockSplit FilePrintBoth ViewExpandChart DataZoning FileExportSSG");
        QTest::newRow("company data, year added, fiscal year") << 0 << "yearAdded fiscal" << L("DataUndoAdd1Yr DataStockSplit DataAdd1Quarter")
                                                                 << L("DataAdd1Year DataUndoAdd1Qtr");
        QTest::newRow("changed document") << 3 << "changed" << L("FileExportSSG FilePrintPage") << L("FilePrintBoth");
        QTest::newRow("graph") << 1 << "" << L("FilePrintPage FilePrintBoth ViewExpandChart ViewContractChart ProjectionEPS ProjectionTrend ViewScaleCashFlowUp ViewScaleCashFlowDown")
                               << L("ProjectionQTR DataAdd1Year DataZoning");
        QTest::newRow("graph, limits") << 1 << "limits" << L("ViewContractChart ViewScaleSalesDown ProjectionQTR")
                                       << L("ViewExpandChart ViewScaleSalesUp ViewScalePretaxUp");
        QTest::newRow("graph, no cash flow") << 1 << "nocash" << L("ViewScalePretaxDown")
                                             << L("ViewScaleCashFlowUp ViewScaleCashFlowDown");
        QTest::newRow("analysis") << 2 << "" << L("FilePrintPage FilePrintBoth DataZoning WeightedEPS")
                                  << L("ViewExpandChart DataAdd1Year ProjectionEPS");
        QTest::newRow("performance") << 3 << "" << L("FilePrintPage") << L("FilePrintBoth DataZoning");
        QTest::newRow("data graphs") << 4 << "" << L("FilePrintPage") << L("FilePrintBoth");
        QTest::newRow("reports") << 5 << "" << L("FilePrintPage FilePageSetup") << L("FilePrintBoth");
        QTest::newRow("position") << 6 << "" << L("FilePageSetup SaveToLibrary") << L("FilePrintPage FilePrintBoth");
        QTest::newRow("extended data") << 7 << "" << L("FileSaveAs") << L("FilePrintPage DataAdd1Quarter");
    }
    void menuEnabling() {
        QFETCH(int, page);
        QFETCH(QString, state);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        auto w = openWindow(QString());
        w->TabPanel1()->SetValue(page);
        w->ExtraCycles = 0;
        w->sScaleFactor = 100;
        w->pScaleFactor = 10;
        w->cScaleFactor = 10;
        w->numQtrs = 0;
        if (state.contains("yearAdded")) w->YearAdded = true;
        if (state.contains("fiscal")) w->efFiscalYear()->SetText(QStringLiteral("12/31/2023"));
        if (state.contains("changed")) w->TextHasChanged = true;
        if (state.contains("limits")) {
            w->ExtraCycles = 1;
            w->sScaleFactor = 10;
            w->pScaleFactor = 1;
            w->numQtrs = 2;
        }
        if (state.contains("nocash")) m_app->PlotCashFlow = false;
        RefreshMenus(menu(), w.get());
        for (const QString& n : on) QVERIFY2(menu()->FindItem(n)->Enabled(), qPrintable(n + " should be available"));
        for (const QString& n : off) QVERIFY2(!menu()->FindItem(n)->Enabled(), qPrintable(n + " should be unavailable"));
    }

    void symbolLookup_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("symbols");
        QTest::newRow("short: symbols only") << "IB" << true << QStringList{"IBKR", "IBM"};
        QTest::newRow("four: still symbols only") << "INTE" << false << QStringList{};
        QTest::newRow("five: names too") << "INTEL" << true << QStringList{"INTC", "MINT"};
        QTest::newRow("quote counts twice") << "O'RE" << true << QStringList{"ORLY"};
        QTest::newRow("name with a quote") << "O'REILLY" << true << QStringList{"ORLY"};
        QTest::newRow("no match: no list") << "ZZZ" << false << QStringList{};
        QTest::newRow("country form: no look-up") << "T:RY" << false << QStringList{};
        QTest::newRow("twelve of many, sorted") << "Q" << true
            << QStringList{"Q88", "Q89", "Q90", "Q91", "Q92", "Q93", "Q94", "Q95", "Q96", "Q97", "Q98", "Q99"};
    }
    void symbolLookup() {
        QFETCH(QString, typed);
        QFETCH(bool, visible);
        QFETCH(QStringList, symbols);
        auto w = openWindow(QString());
        w->efTickerSymbol()->SetText(typed);
        QVERIFY(w->TextHasChanged);
        ListBox* m = w->Matchlist();
        QCOMPARE(m->Visible(), visible);
        QStringList got;
        for (int r = 0; r < m->ListCount(); ++r) got << m->Cell(r, 0);
        QCOMPARE(got, symbols);
        if (symbols == QStringList{"ORLY"}) QCOMPARE(m->Cell(0, 1), QStringLiteral("O'Reilly Automotive"));
    }

    // The match list covers the price fields: moving to another field of the window closes
    // it. The list takes no focus: a focus given to it lands in the ticker, and the list
    // stays.
    void symbolListOnLeaving() {
        auto w = openWindow(QString());
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        TextField* t = w->efTickerSymbol();
        ListBox* m = w->Matchlist();
        for (const char* typed : {"IBK", "IB"}) {
            t->setFocus(Qt::MouseFocusReason);
            QVERIFY(t->hasFocus());
            typeInto(t, QString::fromLatin1(typed));
            QVERIFY(m->Visible());
            w->efCurrentPrice()->setFocus(Qt::MouseFocusReason);
            QVERIFY2(!m->Visible(), typed);
            QCOMPARE(w->ssgdata[237], QString::fromLatin1(typed));
        }
        t->setFocus(Qt::MouseFocusReason);
        t->SetText(QStringLiteral("IN"));
        QVERIFY(m->Visible());
        m->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), t);
        QVERIFY(m->Visible());
        QCOMPARE(m->focusPolicy(), Qt::NoFocus);
    }

    // Choosing from the list: the symbol reaches the field and line 237; Return with no
    // row chosen and Escape keep the typed text.
    void symbolChoice() {
        auto w = openWindow(QString());
        TextField* t = w->efTickerSymbol();
        ListBox* m = w->Matchlist();
        t->SetText(QStringLiteral("IB"));
        QTest::keyClick(t, Qt::Key_Down);
        QCOMPARE(m->ListIndex(), 0);
        m->KeyDown(QStringLiteral("\r"));
        QCOMPARE(t->Text(), QStringLiteral("IBKR"));
        QCOMPARE(w->ssgdata[237], QStringLiteral("IBKR"));
        QVERIFY(!m->Visible());

        t->SetText(QStringLiteral("IN"));
        QVERIFY(m->Visible());
        m->KeyDown(QStringLiteral("\r"));
        QCOMPARE(t->Text(), QStringLiteral("IN"));
        QVERIFY(!m->Visible());

        t->SetText(QStringLiteral("INT"));
        m->KeyDown(QStringLiteral("\x1b"));
        QCOMPARE(t->Text(), QStringLiteral("INT"));
        QVERIFY(!m->Visible());

        t->SetText(QStringLiteral("MI"));
        m->CellClick(0, 1, 2, 2);
        QCOMPARE(t->Text(), QStringLiteral("MINT"));
        QCOMPARE(w->ssgdata[237], QStringLiteral("MINT"));
        QVERIFY(!m->Visible());
    }

    // The grids write back what was edited (and what Add Quarter moved), nothing else.
    void gridEdits() {
        auto w = openWindow(preciseFixture());
        ListBox* q = w->lbQTRdata();
        editCell(q, 4, 3, QStringLiteral("1.5"));
        QCOMPARE(q->Cell(4, 3), QStringLiteral("1.500"));
        QCOMPARE(w->ssgdata[225], QStringLiteral("1.500"));
        QCOMPARE(w->ssgdata[93], QStringLiteral("6.00"));
        QCOMPARE(w->ssgdata[208], QStringLiteral("701.234"));
        editCell(q, 2, 1, QString());
        QCOMPARE(w->ssgdata[207], QString());
        QCOMPARE(w->ssgdata[93], QStringLiteral("6.00"));
        QVERIFY(w->Title().startsWith('*'));

        // Emptying an annual cell empties its line and recounts the years.
        w->TextHasChanged = false;
        editCell(w->lbAnnualData(), 0, 6, QString());
        QCOMPARE(w->ssgdata[21], QString());
        QCOMPARE(w->ssgdata[95], QStringLiteral("8"));
        QVERIFY(w->TextHasChanged);
        // "NA" as a year leaves that year out.
        editCell(w->lbAnnualData(), 2, 0, QStringLiteral("NA"));
        QCOMPARE(w->ssgdata[116], QStringLiteral("1"));
        // A year typed in any row is kept: the years count back from the latest, so the
        // column follows it and the study stores the latest year it implies.
        const int latest = w->ssgdata[94].toInt();
        for (const auto& [row, year] : {std::pair{4, latest - 3}, std::pair{9, latest - 1}, std::pair{0, latest - 9}}) {
            w->TextHasChanged = false;
            editCell(w->lbAnnualData(), row, 0, QString::number(year));
            QCOMPARE(w->ssgdata[94].toInt(), year + 9 - row);
            for (int r : {0, 5, 9})
                if (r != 2) QCOMPARE(w->lbAnnualData()->Cell(r, 0), QString::number(year - row + r));
            QCOMPARE(w->lbAnnualData()->Cell(2, 0), QStringLiteral("NA"));
            QVERIFY(w->TextHasChanged);
        }
        // The latest year left out is still the latest year: neither that entry nor the next
        // edit of the grid takes the study's year away.
        const QString year = w->ssgdata[94];
        editCell(w->lbAnnualData(), 9, 0, QStringLiteral("NA"));
        QCOMPARE(w->ssgdata[123], QStringLiteral("1"));
        editCell(w->lbAnnualData(), 9, 1, QStringLiteral("61"));
        QCOMPARE(w->ssgdata[94], year);
        editCell(w->lbAnnualData(), 5, 0, QString::number(year.toInt() - 2));
        QCOMPARE(w->ssgdata[94].toInt(), year.toInt() + 2);
        QCOMPARE(w->lbAnnualData()->Cell(9, 0), QString::number(year.toInt() + 2));

        // The twenty-quarter grid: the newest sales reach the quarterly grid too.
        w->TabPanel1()->SetValue(7);
        ListBox* p = w->lbPRTdata();
        editCell(p, 0, 1, QStringLiteral("12"));
        QCOMPARE(p->Cell(0, 1), QStringLiteral("12.0"));
        QCOMPARE(w->ssgdata[209], QStringLiteral("12.0"));
        QCOMPARE(w->ssgdata[208], QStringLiteral("701.234"));
        QCOMPARE(Val(q->Cell(4, 1)), 12.0);

        // Add Quarter moves the rows; the next edit carries the move into the lines.
        const QString oldRow7Sales = w->ssgdata[202];
        w->BevelButton1()->Action();
        editCell(p, 0, 3, QStringLiteral("0.8"));
        QCOMPARE(w->ssgdata[217], QStringLiteral(".80"));
        QCOMPARE(w->ssgdata[209], QString());
        QCOMPARE(w->ssgdata[208], QStringLiteral("12.0"));
        QCOMPARE(Val(w->ssgdata[413]), Val(oldRow7Sales));
    }

    // A year typed into any row sets the latest year, and with it every row's. One that would
    // give a row a year of other than four digits is refused, naming its row, the years every
    // row must keep to and the years it would make; one taken sets the whole column, line 94
    // and the fiscal-year field at once, and the study opened from its lines shows the same.
    // The fiscal-year field takes the same years. An emptied year shows its year again. Typed
    // by keys.
    void typedYearKeepsEveryRowWithinFourDigits() {
        auto w = openWindow(fixture("steady-grower.ssg"));
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        ListBox* lb = w->lbAnnualData();
        auto years = [lb] {
            QStringList c;
            for (int r = 0; r <= 9; ++r) c << lb->Cell(r, 0);
            return c;
        };
        QStringList wrong;
        for (int row = 0; row <= 9; ++row) {
            // Years of one to three digits and of five; those that make the first row 999 or
            // 1000, and the last 9999 or 10000.
            for (const qint64 year : {qint64(0), qint64(1), qint64(19), qint64(999), qint64(10000), qint64(99999),
                                      qint64(999 + row), qint64(1000 + row), qint64(9990 + row), qint64(9991 + row)}) {
                const QString text = QString::number(year), at = QStringLiteral("row %1, \"%2\"").arg(row + 1).arg(text);
                const qint64 first = year - row, last = first + 9;
                const QStringList study = w->ssgdata, column = years();
                w->TextHasChanged = false;
                Answers answers;
                if (!typeIntoCell(lb, row, 0, text)) {
                    wrong << at + ": no editor";
                    continue;
                }
                if (first >= 1000 && last <= 9999) {
                    QStringList expected;
                    for (int r = 0; r <= 9; ++r) expected << QString::number(first + r);
                    if (years() != expected) wrong << at + ": years " + years().join(' ');
                    if (w->ssgdata[94] != QString::number(last)) wrong << at + ": line 94 " + w->ssgdata[94];
                    if (w->efFiscalYear()->Text() != "12/31/" + QString::number(last))
                        wrong << at + ": fiscal year " + w->efFiscalYear()->Text();
                    // (A year the cell already shows is no edit.)
                    if (!answers.messages.isEmpty() || (column != expected && !w->TextHasChanged))
                        wrong << at + ": not taken";
                    continue;
                }
                const QString told = answers.messages.join('|');
                if (told != QStringLiteral("The Year of row %1 must be a year that keeps every year it sets from 1000 to "
                                           "9999 (it would make the years %2 to %3): \"%4\" was not taken. The cell "
                                           "shows its last figure again.")
                                .arg(row + 1).arg(first).arg(last).arg(text))
                    wrong << at + ": told " + told;
                if (years() != column || w->ssgdata != study || w->TextHasChanged) wrong << at + ": not refused whole";
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));

        // An emptied year is no year: the cell shows its own again, and the study is as it was.
        for (const int row : {0, 4, 9}) {
            const QStringList study = w->ssgdata, column = years();
            w->TextHasChanged = false;
            Answers answers;
            lb->EditCell(row, 0);
            auto* ed = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(ed && lb->IsEditing());
            ed->selectAll();
            QTest::keyClick(ed, Qt::Key_Delete);
            QTest::keyClick(ed, Qt::Key_Return);
            QCOMPARE(years(), column);
            QCOMPARE(w->ssgdata, study);
            QVERIFY(!w->TextHasChanged);
            QCOMPARE(answers.messages, QStringList());
        }

        // The fiscal-year field: its year is the last row's.
        auto enterFiscalYear = [&w](const QString& text) {
            TextField* f = w->efFiscalYear();
            QTest::mouseClick(f, Qt::LeftButton);
            typeInto(f, text);
            QTest::keyClick(f, Qt::Key_Tab);
        };
        for (const char* year : {"5", "19", "999", "1008", "10000", "99999"}) {
            Answers answers;
            const QStringList study = w->ssgdata;
            const QString shown = w->efFiscalYear()->Text();
            const qint64 last = QByteArray(year).toLongLong();
            enterFiscalYear(QStringLiteral("12/31/") + QLatin1String(year));
            QCOMPARE(answers.messages,
                     QStringList{QStringLiteral("The year of the fiscal year end must be a year that keeps every year it "
                                                "sets from 1000 to 9999 (it would make the years %1 to %2): \"%3\" was "
                                                "not taken.")
                                     .arg(last - 9).arg(last).arg(QLatin1String(year))});
            QCOMPARE(w->efFiscalYear()->Text(), shown);
            QCOMPARE(w->ssgdata, study);
        }
        {
            Answers answers;
            enterFiscalYear(QStringLiteral("12/31/1009"));
            QCOMPARE(answers.messages, QStringList());
            QCOMPARE(w->ssgdata[94], QStringLiteral("1009"));
            QCOMPARE(years().first(), QStringLiteral("1000"));
        }
        // Return takes a date written with "-" as leaving the field does: its year is the
        // latest year, its month the fiscal year end's.
        {
            TextField* f = w->efFiscalYear();
            QTest::mouseClick(f, Qt::LeftButton);
            typeInto(f, QStringLiteral("6-30-2012"));
            QTest::keyClick(f, Qt::Key_Return);
            QCOMPARE(w->ssgdata[94], QStringLiteral("2012"));
            QCOMPARE(w->ssgdata[232], QStringLiteral("6"));
            QCOMPARE(years().first(), QStringLiteral("2003"));
        }
        // A whole date kept in the study follows a year typed in the grid.
        enterFiscalYear(QStringLiteral("6/30/2010"));
        QCOMPARE(years().first(), QStringLiteral("2001"));
        QVERIFY(typeIntoCell(lb, 4, 0, QStringLiteral("2020")));
        QCOMPARE(w->ssgdata[94], QStringLiteral("2025"));
        QCOMPARE(w->efFiscalYear()->Text(), QStringLiteral("6/30/2025"));
        auto again = openWindow(ssg::Join(w->ssgdata));
        QCOMPARE(again->efFiscalYear()->Text(), QStringLiteral("6/30/2025"));
        QCOMPARE(again->lbAnnualData()->Cell(0, 0), QStringLiteral("2016"));
    }

    // A cell that takes no typing (the Position page's "% Change", the quarters' and the
    // months' labels) opens no editor, yet a click selects it and the copy keys copy it whole,
    // ahead of the menu's Copy.
    void cellsWithoutTypingAreCopied_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("% Change") << "lbPosition" << 0 << 3;
        QTest::newRow("a quarter's period") << "lbPRTdata" << 2 << 0;
        QTest::newRow("a month") << "lbmonthly" << 1 << 0;
    }
    void cellsWithoutTypingAreCopied() {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        auto w = openWindow(fixture("steady-grower.ssg"));
        auto* lb = w->Find<ListBox>(grid);
        QVERIFY(lb);
        w->TabPanel1()->SetValue(lb->Page());
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        const QString text = lb->Cell(row, column);
        QVERIFY(!text.trimmed().isEmpty());
        const QStringList study = w->ssgdata;
        QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, lb->visualRect(lb->model()->index(row, column)).center());
        QVERIFY(!lb->IsEditing());
        QCOMPARE(QApplication::focusWidget(), lb);
        QApplication::clipboard()->setText(QStringLiteral("nothing copied"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), text);
        QCOMPARE(w->ssgdata, study);
    }

    void gridKeys_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QPoint>("target");   // x column, y row
        QTest::newRow("qtr tab to next row") << "lbQTRdata" << 2 << 3 << "\t" << QPoint(1, 3);
        QTest::newRow("qtr tab wraps") << "lbQTRdata" << 4 << 3 << "\t" << QPoint(1, 0);
        QTest::newRow("qtr return next column") << "lbQTRdata" << 4 << 2 << "\r" << QPoint(3, 0);
        QTest::newRow("qtr return wraps") << "lbQTRdata" << 4 << 3 << "\r" << QPoint(1, 0);
        QTest::newRow("annual tab wraps") << "lbAnnualData" << 9 << 9 << "\t" << QPoint(0, 0);
        QTest::newRow("annual return wraps") << "lbAnnualData" << 9 << 9 << "\r" << QPoint(0, 0);
        QTest::newRow("annual return down") << "lbAnnualData" << 3 << 5 << "\r" << QPoint(5, 4);
    }
    void gridKeys() {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(QPoint, target);
        auto w = openWindow(fixture("steady-grower.ssg"));
        auto* lb = w->Find<ListBox>(grid);
        QVERIFY(lb->CellKeyDown(row, column, key));
        QCOMPARE(lb->EditRow(), target.y());
        QCOMPARE(lb->EditColumn(), target.x());
        QVERIFY(!lb->CellKeyDown(row, column, QStringLiteral("a")));
    }

    // A grid cell typed with a comma that separates no thousands ("1,50") is refused as a word
    // typed there is, in the cell and in every line of the study: never taken as the 1 before
    // the comma, nor as 150.
    void commaInGridIsNoFigure_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("quarterly sales") << "lbQTRdata" << 0 << 4 << 1;
        QTest::newRow("quarterly dividend") << "lbQTRdata" << 0 << 2 << 3;
        QTest::newRow("annual EPS") << "lbAnnualData" << 0 << 9 << 3;
        QTest::newRow("twenty quarters' EPS") << "lbPRTdata" << 7 << 0 << 3;
        QTest::newRow("extended debt") << "lbExtended" << 7 << 3 << 1;
        QTest::newRow("position") << "lbPosition" << 6 << 0 << 1;
    }
    void commaInGridIsNoFigure() {
        QFETCH(QString, grid);
        QFETCH(int, page);
        QFETCH(int, row);
        QFETCH(int, column);
        // The cell and the whole study after the text is typed into the cell's editor and
        // entered with Return, in a window just opened on the steady grower.
        takenAsAWord([&](const QString& text) {
            auto w = openWindow(fixture("steady-grower.ssg"));
            w->TabPanel1()->SetValue(page);
            auto* lb = w->Find<ListBox>(grid);
            w->activateWindow();
            if (!lb || !arbelotest::waitActive(w.get())) return QStringList{"(no grid)"};
            if (!typeIntoCell(lb, row, column, text)) return QStringList{"(no editor)"};
            return QStringList{lb->Cell(row, column)} + w->ssgdata;
        });
    }

    // The monthly prices keep a word as typed; "1,50", kept so, would be read as 1 (a split
    // rescales it): it is refused as in every cell, and the cell and the study stay as they were.
    void commaInMonthlyPriceIsRefused() {
        Answers answers;
        auto w = openWindow(fixture("steady-grower.ssg"));
        w->TabPanel1()->SetValue(7);
        auto* lb = w->lbmonthly();
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        const QStringList study = w->ssgdata;
        const QString shown = lb->Cell(2, 4), month = lb->Cell(2, 3);
        QVERIFY(!shown.isEmpty());
        QVERIFY(typeIntoCell(lb, 2, 4, QStringLiteral("1,50")));
        QCOMPARE(answers.messages, QStringList{"The closing price of " + month +
                                               " must be a number: \"1,50\" was not taken. The cell shows its last "
                                               "figure again."});
        QCOMPARE(lb->Cell(2, 4), shown);
        QCOMPARE(w->ssgdata, study);
        QVERIFY(!w->TextHasChanged);
    }

    // The stock split dialog and the preferred worksheet refuse a typed "1,50" as they refuse
    // a word: no count or amount, neither 1 nor 150; the field keeps the figure it held.
    void commaInDialogIsNoFigure_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("field");
        QTest::newRow("new shares of a split") << "split" << "efNewShares";
        QTest::newRow("old shares of a split") << "split" << "efOldShares";
        QTest::newRow("preferred sales") << "preferred" << "efsales";
        QTest::newRow("preferred share count") << "preferred" << "efnumshares";
        QTest::newRow("preferred tax rate") << "preferred" << "eftaxrate";
    }
    void commaInDialogIsNoFigure() {
        QFETCH(QString, dialog);
        QFETCH(QString, field);
        // Every field of the dialog after the text is typed into `field` and the field is left
        // with Tab, in a dialog just made.
        takenAsAWord([&](const QString& text) {
            std::unique_ptr<Window> d(dialog == "split" ? static_cast<Window*>(new SplitWindow)
                                                        : static_cast<Window*>(new PreferredScreen));
            d->setAttribute(Qt::WA_DeleteOnClose, false);
            if (auto* p = qobject_cast<PreferredScreen*>(d.get())) {
                evaluation::PreferredWorksheet sheet;
                sheet.income = 1000;   // a pretax income for the tax rate to work on
                p->Fill(sheet);
            }
            d->show();
            d->activateWindow();
            auto* f = d->findChild<TextField*>(field);
            if (!f || !arbelotest::waitActive(d.get())) return QStringList{"(no field)"};
            f->SetText(QStringLiteral("3.0"));   // the figure it held
            f->setFocus(Qt::MouseFocusReason);
            if (!arbelotest::waitFor([f] { return f->hasFocus(); })) return QStringList{"(no focus)"};
            typeInto(f, text);
            QTest::keyClick(f, Qt::Key_Tab);
            if (!arbelotest::waitFor([f] { return !f->hasFocus(); })) return QStringList{"(not left)"};
            QStringList texts;
            // A field that keeps the text as typed (the tax rate) shows just that.
            for (TextField* t : d->findChildren<TextField*>())
                texts << t->objectName() + "=" + (t == f && t->Text() == text ? QStringLiteral("(as typed)") : t->Text());
            return texts;
        });
    }

    void companyFields() {
        auto w = openWindow(fixture("steady-grower.ssg"));
        w->SetTitle(QStringLiteral("HBRI"));
        // Leaving fields unchanged is no edit.
        w->efPrefAuth()->LostFocus();
        w->efFiscalYear()->LostFocus();
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(w->Title(), QStringLiteral("HBRI"));

        // A bare year is no fiscal year end: refused with a word, the field and lines as they were.
        {
            Answers answers;
            const QString shown = w->efFiscalYear()->Text();
            for (bool returnKey : {false, true}) {
                typeInto(w->efFiscalYear(), QStringLiteral("2025"));
                if (returnKey)
                    QTest::keyClick(w->efFiscalYear(), Qt::Key_Return);
                else
                    w->efFiscalYear()->LostFocus();
                QCOMPARE(w->efFiscalYear()->Text(), shown);
                QCOMPARE(w->ssgdata[94], QStringLiteral("2023"));
                QCOMPARE(w->ssgdata[232], QStringLiteral("12"));
                QCOMPARE(w->lbAnnualData()->Cell(9, 0), QStringLiteral("2023"));
            }
            QCOMPARE(answers.messages.size(), 2);
            QVERIFY2(answers.messages[0].contains(QStringLiteral("month/day/year")), qPrintable(answers.messages[0]));
            QVERIFY(!w->TextHasChanged);
        }

        typeInto(w->efFiscalYear(), QStringLiteral("12-31-2011"));
        w->efFiscalYear()->LostFocus();
        QCOMPARE(w->efFiscalYear()->Text(), QStringLiteral("12/31/2011"));
        QCOMPARE(w->ssgdata[232], QStringLiteral("12/31/2011"));
        QCOMPARE(w->ssgdata[94], QStringLiteral("2011"));
        QCOMPARE(w->lbAnnualData()->Cell(0, 0), QStringLiteral("2002"));
        QCOMPARE(w->Title(), QStringLiteral("*HBRI"));

        w->pmExchange()->SetListIndex(1);
        QCOMPARE(w->ssgdata[238], QStringLiteral("ASE"));

        typeInto(w->efYearHigh(), QStringLiteral("1,234.5"));
        w->efYearHigh()->LostFocus();
        QCOMPARE(w->efYearHigh()->Text(), QStringLiteral("1234.50"));
        QCOMPARE(Val(w->ssgdata[96]), 1234.5);
        QCOMPARE(w->st52weekHigh()->Text(), QStringLiteral("52 Week High= 1234.50"));
        // A stored price with more decimals than the field shows survives a pass through it.
        w->ssgdata[91] = QStringLiteral("118.4237");
        w->efCurrentPrice()->SetText(QStringLiteral("118.42"));
        w->efCurrentPrice()->LostFocus();
        QCOMPARE(w->ssgdata[91], QStringLiteral("118.4237"));

        typeInto(w->efTotCap(), QStringLiteral("200"));
        typeInto(w->efDebt(), QStringLiteral("-50"));
        w->efDebt()->LostFocus();
        QCOMPARE(w->efCapital()->Text(), QStringLiteral("-25.00"));

        // An emptied dividend empties its line.
        w->TextHasChanged = false;
        w->efDividend()->SetText(QString());
        QCOMPARE(w->ssgdata[93], QString());
        QVERIFY(w->TextHasChanged);
    }

    // A file dropped on a changed document asks first; Cancel keeps the document.
    void dropAsksFirst() {
        Answers answers;
        answers.answer = DialogAnswer::Cancel;
        const QString path = arbelotest::homePath() + QStringLiteral("/drop.ssg");
        QVERIFY(WriteTextFile(path, fixture("june-loss.ssg")));
        auto w = openWindow(fixture("steady-grower.ssg"));
        editCell(w->lbAnnualData(), 9, 1, QStringLiteral("99"));
        w->Event_DropObject(path, 0);
        QCOMPARE(answers.questions.size(), 1);
        QCOMPARE(w->ssgdata[237], QStringLiteral("HBRI"));
        QCOMPARE(w->ssgdata[10], QStringLiteral("99.000"));

        answers.answer = DialogAnswer::No;
        w->Event_DropObject(path, 0);
        QCOMPARE(w->ssgdata[237], ssg::Parse(fixture("june-loss.ssg"))[237]);
        QVERIFY(!w->TextHasChanged);

        // A file that holds no study (binary content, or no line holding anything) replaces
        // nothing: "Import Error", the study stays.
        const QString notes = arbelotest::homePath() + QStringLiteral("/notes.ssg");
        QByteArray binary("GIF89a\x01\0\x01\0\0\0\0;", 14);
        for (const QByteArray& bytes : {binary + "\r\nAAPL\r\n", QByteArray(" \r\n\r\n\t\r\n")}) {
            QVERIFY(WriteBinaryFile(notes, bytes));
            answers.messages.clear();
            w->Event_DropObject(notes, 0);
            QCOMPARE(answers.messages.size(), 1);
            QVERIFY2(answers.messages[0].startsWith(QStringLiteral("Import Error")), qPrintable(answers.messages[0]));
            QCOMPARE(w->ssgdata[237], ssg::Parse(fixture("june-loss.ssg"))[237]);
        }

        // A study naming neither company nor ticker is a study: it opens, and its window
        // goes by the file's name.
        const QString figures = arbelotest::homePath() + QStringLiteral("/figures.ssg");
        QVERIFY(WriteTextFile(figures, fixture("prices-and-eps-only.ssg")));
        answers.messages.clear();
        w->Event_DropObject(figures, 0);
        QCOMPARE(answers.messages, QStringList());
        QCOMPARE(w->ssgdata[237], QString());
        QCOMPARE(w->ssgdata[94], QStringLiteral("2020"));
        QCOMPARE(w->lbAnnualData()->Cell(9, 0), QStringLiteral("2020"));
        QCOMPARE(w->Title(), QStringLiteral("figures.ssg"));
        QVERIFY(!w->TextHasChanged);
    }

    // A new user: File > New, a ticker typed from the look-up, a fiscal year and five years
    // typed into the annual grid key by key, then every page (kept as shell-*.png in $ARBELO_SHOTS when it is set).
    void newUserSession() {
        // What File > New does: no document handed over, a numbered title, shown.
        m_app->streamin.clear();
        auto owner = std::make_unique<ssWindow>();
        ssWindow* w = owner.get();
        w->SetTitle(QStringLiteral("Untitled 1"));
        w->SetSize(795, 580);
        w->show();
        QVERIFY(arbelotest::waitExposed(w));
        QCOMPARE(w->Title(), QStringLiteral("Untitled 1"));
        QCOMPARE(w->pmExchange()->Text(), QStringLiteral("NASDAQ"));

        TextField* ticker = w->efTickerSymbol();
        ticker->SetFocus();
        QTest::keyClicks(ticker, QStringLiteral("ib"));
        QCOMPARE(ticker->Text(), QStringLiteral("IB"));
        QVERIFY(w->Matchlist()->Visible());
        QTest::keyClick(ticker, Qt::Key_Down);
        QCOMPARE(w->Matchlist()->ListIndex(), 0);
        QTest::keyClick(ticker, Qt::Key_Return);
        QCOMPARE(ticker->Text(), QStringLiteral("IBKR"));
        QCOMPARE(w->ssgdata[237], QStringLiteral("IBKR"));

        w->efCompanyName()->SetText(QStringLiteral("Interactive Brokers"));
        TextField* fy = w->efFiscalYear();
        fy->SetFocus();
        QTest::keyClicks(fy, QStringLiteral("12-31-2023"));
        w->efCurrentPrice()->SetFocus();
        QCOMPARE(w->ssgdata[94], QStringLiteral("2023"));
        QTest::keyClicks(w->efCurrentPrice(), QStringLiteral("96.5"));
        w->efYearHigh()->SetFocus();
        QCOMPARE(w->efCurrentPrice()->Text(), QStringLiteral("96.50"));
        QCOMPARE(Val(w->ssgdata[91]), 96.5);

        // Rows 5-9: high, low, EPS, dividend, book value, sales, net profit, tax %, cash flow.
        const char* years[5][9] = {{"40", "25", "1.20", ".10", "9", "1800", "150", "25", "2.1"},
                                   {"48", "30", "1.45", ".12", "10", "2050", "180", "25", "2.4"},
                                   {"55", "36", "1.70", ".14", "11", "2300", "215", "24", "2.8"},
                                   {"66", "41", "2.05", ".16", "12.5", "2650", "255", "24", "3.2"},
                                   {"79", "52", "2.40", ".18", "14", "3000", "300", "23", "3.7"}};
        ListBox* annual = w->lbAnnualData();
        annual->EditCell(5, 1);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 9; ++c) {
                QWidget* editor = QApplication::focusWidget();
                QVERIFY(editor);
                QTest::keyClicks(editor, QString::fromLatin1(years[r][c]));
                QTest::keyClick(editor, Qt::Key_Tab);
                if (c == 8 && r < 4) annual->EditCell(6 + r, 1);
            }
        QCOMPARE(w->ssgdata[80], QStringLiteral("2.400"));
        QCOMPARE(w->ssgdata[30], QStringLiteral("3000.000"));
        QCOMPARE(w->ssgdata[95], QStringLiteral("4"));
        QVERIFY(w->Title().startsWith('*'));

        const char* names[] = {"company", "graph", "analysis", "performance", "datagraphs", "reports", "position", "extended"};
        for (int page = 0; page < 8; ++page) {
            w->TabPanel1()->SetValue(page);
            QApplication::processEvents();
            const QImage img = w->grab().toImage();
            QVERIFY(!img.isNull());
            // Set ARBELO_SHOTS to a folder to keep the pages for a look.
            const QString shots = qEnvironmentVariable("ARBELO_SHOTS");
            if (!shots.isEmpty())
                img.save(QStringLiteral("%1/shell-%2-%3.png").arg(shots).arg(page).arg(QLatin1String(names[page])));
        }
        // The Analysis page worked the averages out; without a growth estimate there is no
        // projected EPS, and so no forecast high (not one of .0).
        QVERIFY(!w->stAvePE()->Text().isEmpty());
        QVERIFY(w->efHighPrice()->Text().isEmpty());
        w->TextHasChanged = false;
    }

    void supportMail() {
        Answers answers;
        auto w = openWindow(QString());
        QVERIFY(w->HandleMenu(QStringLiteral("HelpEmailVelkoSoftware")));
        QCOMPARE(answers.urls.size(), 1);
        const QString url = answers.urls[0];
        QVERIFY2(!url.contains(' ') && !url.contains('<') && !url.contains('['), qPrintable(url));
        const QUrl parsed(url);
        QCOMPARE(parsed.scheme(), QStringLiteral("mailto"));
        QCOMPARE(QUrl::fromPercentEncoding(url.section('?', 0, 0).toLatin1()),
                 QStringLiteral("mailto:Velko Software <support@velkosoftware.com>"));
        QVERIFY(QUrl::fromPercentEncoding(url.toLatin1()).contains(QStringLiteral("subject=[ARB]Help with ARB 3.0.0 for Macintosh&body=")));
    }
};

ARBELO_TEST(tst_Shell)
#include "tst_shell.moc"
