// The second half of the analysis window's form: its controls at their places on the pages
// they belong to, and the behaviour of the handlers that the form itself describes: the
// fetch buttons, the description and ownership fields, the look-up list, the price chart's
// magnifier, the graph-scale buttons, the projection choice, the average-payout pop-over,
// and the editable grids of the Position and Extended Data pages.

#include "TestMain.h"
#include "AnalysisTestSupport.h"

#include "analysis/FormSpec.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Menus.h"
#include "charts/GraphCanvas.h"
#include "framework/Clock.h"
#include "framework/ContextualMenu.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Rectangle.h"
#include "framework/Values.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDate>
#include <QTest>
#include <memory>

// The tests read this table directly to check its order and raw fields, beside the window that is
// built from it.
extern const form::Control kFormB[];
extern const int kFormBCount;

namespace {
// Canvas buttons keep the name of their current image in this property, which lets the tests
// follow their state without comparing pixels. A canvas without the property gives an empty
// string.
QString picture(Control* c) { return c->object()->property("picture").toString(); }
// The search ignores case in the name but needs the exact index, and returns the first match. The
// pointer leads into the table itself, so two results can be compared to tell which entry comes
// first.
const form::Control* record(const char* name, int index = -1) {
    for (int i = 0; i < kFormBCount; ++i)
        if (QString::fromLatin1(kFormB[i].name).compare(QLatin1String(name), Qt::CaseInsensitive) == 0
            && kFormB[i].index == index)
            return &kFormB[i];
    // Null means that no entry has this name and index. The tests below use the result directly,
    // so they ask only for entries that must exist.
    return nullptr;
}
} // namespace

// Where tst_Form builds its windows inside the tests, this class holds one in a member that init()
// and cleanup() replace around each test and each data row.
class tst_FormB : public QObject {
    Q_OBJECT

    TestAppScope m_appScope;
    // Members are destroyed in reverse order, so a window still held here goes before the
    // application scope declared above it.
    std::unique_ptr<ssWindow> w;

private slots:
    void initTestCase() { m_appScope.begin(); }
    void cleanupTestCase() { m_appScope.end(); }
    void init() { w = std::make_unique<ssWindow>(); }
    // The window is released after each test, and so before cleanupTestCase() ends the application
    // scope that it lives in.
    void cleanup() { w.reset(); }

    // A few controls of every page the second half lays out, against the layout tables.
    void controls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("className");
        QTest::addColumn<int>("page");
        QTest::addColumn<QRect>("geometry");
        // This is the text as designed, before the control interprets it: a double ampersand is
        // still double, and the rows of a list are joined with newlines.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");

        auto row = [](const char* n, int idx, const char* cls, int page, QRect g, const char* text, bool vis = true) {
            // The temporary string behind qPrintable lives until the end of the whole statement,
            // and newRow copies the tag, so the pointer is not used after the string is gone.
            // Array members get tags such as rbprojection(3).
            QTest::newRow(idx < 0 ? n : qPrintable(QStringLiteral("%1(%2)").arg(QLatin1String(n)).arg(idx)))
                << QString::fromLatin1(n) << idx << QString::fromLatin1(cls) << page << g << QString::fromUtf8(text) << vis;
        };
        // Company Data
        row("pbFetchSSG", -1, "PushButton", 1, {585, 32, 86, 17}, "Fetch SSG");
        row("efDescription", -1, "TextArea", 1, {11, 124, 335, 77}, "");
        row("StaticText64", -1, "Label", 1, {188, 287, 345, 25}, "QUARTERLY DATA");
        row("efCommonIssued", -1, "TextField", 1, {642, 155, 60, 18}, "");
        row("Matchlist", -1, "ListBox", 1, {462, 58, 215, 150}, "", false);
        row("stInstOwnership", -1, "Label", 1, {525, 199, 250, 16}, "Institutional Ownership", false);
        // Graph
        row("stSPstrength", -1, "Label", 2, {565, 269, 215, 20}, "S&&P Strength =", false);
        row("CashMinus", -1, "Canvas", 2, {591, 468, 23, 20}, "");
        row("GroupBox5", -1, "GroupBox", 2, {558, 375, 221, 190}, "Graph Adjustment");
        row("rbprojection", 3, "RadioButton", 2, {662, 536, 91, 20}, "Last 4 QTR EPS");
        row("stSusGrowth", -1, "Label", 2, {565, 291, 204, 20}, "Sustainable Growth");
        // Analysis
        row("stPriceTarget", -1, "Label", 3, {31, 540, 439, 20}, "Price Appreciation = 100*Projected High Price/Current Price - 100");
        row("efPriceVariant", -1, "TextField", 3, {469, 356, 80, 16}, "");
        row("rectAvePayout", -1, "RoundRectangle", 3, {71, 478, 121, 52}, "", false);
        row("bt5yrYield", -1, "Canvas", 3, {13, 529, 13, 13}, "");
        // Performance and Data Graphs
        row("GraphCanvasprt1", -1, "GraphCanvas", 4, {12, 31, 380, 275}, "");
        // The kind is given as the exact class here. In the tst_Form tests the same kind counts as
        // a Canvas.
        row("GraphCanvas1", -1, "GraphCanvas", 5, {169, 40, 607, 415}, "");
        row("ChartListbox", -1, "ListBox", 5, {17, 55, 141, 246},
            "Return on Equity\n% Pretax Profit\nLong-Term Debt\n% Debt to Equity\nHigh & Low PE");
        // Reports
        row("BevelButton3", -1, "BevelButton", 6, {356, 384, 60, 22}, "Print");
        row("Canvas4", -1, "Canvas", 6, {172, 354, 76, 88}, "");
        row("StaticText71", -1, "Label", 6, {438, 386, 209, 20}, "2-Page Arbelo");
        row("cbperformanceimage", -1, "CheckBox", 6, {438, 534, 321, 20}, "Print with reduced sized graphs", false);
        // Position and Extended Data
        row("lbPosition", -1, "ListBox", 7, {76, 67, 643, 194},
            " \tCurrent\tYear Ago\t% Change\nCash on Hand\nCurrent Accts Receivables\nInventories\nCurrent Assets\n"
            "Short Term Debt\nCurrent Liabilities\nInterest Coverage %\n\nTotal Assets");
        row("StaticText95", -1, "Label", 7, {326, 35, 141, 20}, "Current Position");
        // Tabs separate the columns of the text. The four captions stand over columns 0 to 3, of
        // which 1 to 3 are the ones edited in gridEditsWriteLines().
        row("lbPRTdata", -1, "ListBox", 8, {25, 59, 323, 266}, "Period\tSales\tPretax Profit\tEPS");
        row("BevelButton1", -1, "BevelButton", 8, {253, 330, 95, 22}, "Add Quarter");
        row("StaticText72", -1, "Label", 8, {26, 326, 330, 38},
            "The extended quarterly data is used in \nthe Company Performance report.");
    }
    void controls() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, className);
        QFETCH(int, page);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        Control* c = w->ControlByName(name, index, Qt::CaseInsensitive);
        QVERIFY(c);
        // The meta-object gives the object's exact class, so a control built as a base or a
        // derived class of the expected one fails here.
        QCOMPARE(QString::fromLatin1(c->object()->metaObject()->className()), className);
        QCOMPARE(c->object()->property("formPage").toInt(), page);
        QCOMPARE(QRect(c->Left(), c->Top(), c->Width(), c->Height()), geometry);
        // The property keeps the designed text, unlike Text(), where a double ampersand appears as
        // one.
        QCOMPARE(c->object()->property("formText").toString(), text);
        // This is the control's own flag. The window is not shown in this test and the panel stays
        // on its first page, yet controls of the other pages still count as visible.
        QCOMPARE(c->Visible(), visible);
    }

    void tableOrderAndParents() {
        // The page controls, then the 30 window-level members.
        QCOMPARE(kFormBCount, 171);
        QCOMPARE(QString::fromLatin1(kFormB[0].name), QStringLiteral("pbFetchSSG"));
        // The first and last names pin both ends of the table, so an entry added after the last
        // one is noticed even if another is removed.
        QCOMPARE(QString::fromLatin1(kFormB[kFormBCount - 1].name), QStringLiteral("HTTPmsnDividends"));
        // Members 2 and 3 of the projection array are registered with a capital P, and every
        // member and the caption between them sit in the group box, created after it.
        QCOMPARE(QString::fromLatin1(record("rbProjection", 2)->name), QStringLiteral("rbProjection"));
        // record() ignores case, so either spelling finds the entry; the comparison then checks
        // the exact spelling that was registered.
        QCOMPARE(QString::fromLatin1(record("rbprojection", 0)->name), QStringLiteral("rbprojection"));
        // All these pointers lead into the same array, so the smaller one is the earlier entry.
        // Entries are created in table order, and the box has to exist before the controls placed
        // in it.
        QVERIFY(record("GroupBox5") < record("rbprojection", 0));
        QVERIFY(record("rbprojection", 1) < record("StaticText41"));
        QVERIFY(record("StaticText41") < record("rbprojection", 2));
        for (int i = 0; i <= 3; ++i) QCOMPARE(QString::fromLatin1(record("rbprojection", i)->parent), QStringLiteral("GroupBox5"));
        // The magnifier lies above the price chart it magnifies.
        QVERIFY(record("cPriceChart") < record("cPriceCharthover"));
        // The cash-flow minus button starts at the end of its range.
        QCOMPARE(QString::fromLatin1(record("CashMinus")->extra).contains(QLatin1String("minus_ghost")), true);
        // Member 0 is the choice that a new window starts with; projectionChoice() shows that it
        // is also the one fallen back on.
        QVERIFY(w->rbprojection(0)->Value());
        QVERIFY(!w->rbprojection(2)->Value());
    }

    // Controls that lie inside a group box's frame or under a label must still get the clicks.
    void framesLetClicksThrough() {
        // The panel has to be on the page in question, because childAt() passes over hidden
        // widgets.
        w->TabPanel1()->SetValue(1);
        // childAt() returns the topmost widget at a point of the content. GroupBox5 covers 558 to
        // 778 across and 375 to 564 down, so this point is inside its frame, and a frame lying on
        // top would be returned instead of the button.
        QCOMPARE(w->Content()->childAt(602, 409), static_cast<QWidget*>(w->GraphMinus()));
        // This point is in the same frame, to the right of CashMinus, which ends at 613.
        QCOMPARE(w->Content()->childAt(624, 478), static_cast<QWidget*>(w->CashPlus()));
        w->TabPanel1()->SetValue(7);
        // The label StaticText72 spans 26 to 355 across and 326 to 363 down and so overlaps the
        // whole button, which spans 253 to 347 and 330 to 351. The button has to lie above it.
        QCOMPARE(w->Content()->childAt(300, 341), static_cast<QWidget*>(w->BevelButton1()));
    }

    void fetchButtonFollowsDataService() {
        // The window already exists when the preference changes, so both directions depend on the
        // activation handler. The loop ends with false, and that is the value left in the shared
        // application object.
        for (bool free : {true, false}) {
            app()->FreeData = free;
            w->Event_Activate();
            QCOMPARE(w->pbFreeData()->Visible(), free);
            QCOMPARE(w->pbFreeData()->isDefault(), free);
            QCOMPARE(w->pbFetchSSG()->Visible(), !free);
            QCOMPARE(w->pbFetchSSG()->isDefault(), !free);
        }
    }

    void todaysDate() {
        QCOMPARE(w->stDate()->Text(), DateMMDDYYYY(Today()));
        // A fixed date shows what today's date can't always show: the month comes first, and month
        // and day are padded to two digits.
        QCOMPARE(DateMMDDYYYY(QDate(2010, 3, 5)), QStringLiteral("03/05/2010"));
    }

    void fieldEdits() {
        // Setting the text runs the field's change handler. The field shows thousands of what the
        // line stores, so 2.5 is written as 2500.000 with three decimals.
        w->efInst()->SetText(QStringLiteral("2.5"));
        QCOMPARE(w->ssgdata[227], QStringLiteral("2500.000"));
        QVERIFY(w->TextHasChanged);

        // Showing the stored figures, rounded, is no edit: the lines keep their precision.
        w->TextHasChanged = false;
        // The line holds 98567, which the field shows as 98.6. Writing back the value divided and
        // rounded would give 98600.000 and lose the last digits.
        w->ssgdata[227] = QStringLiteral("98567");
        w->efInst()->SetText(QStringLiteral("98.6"));
        QCOMPARE(w->ssgdata[227], QStringLiteral("98567"));
        // The same rule with two decimals: 1.234 is shown as 1.23, so the text 1.23 counts as
        // unchanged.
        w->ssgdata[286] = QStringLiteral("1.234");
        w->efBeta()->SetText(QStringLiteral("1.23"));
        QCOMPARE(w->ssgdata[286], QStringLiteral("1.234"));
        // One flag covers both fields, so neither of them may have marked the document as changed.
        QVERIFY(!w->TextHasChanged);
        // 98.7 is not what 98567 rounds to, so it is a real edit and replaces the stored figure
        // with its own value times 1000.
        w->efInst()->SetText(QStringLiteral("98.7"));
        QCOMPARE(w->ssgdata[227], QStringLiteral("98700.000"));
        w->efBeta()->SetText(QStringLiteral("1.3"));
        QCOMPARE(w->ssgdata[286], QStringLiteral("1.3"));
        QVERIFY(w->TextHasChanged);

        typeInto(w->efSourceDate(), QStringLiteral("3-31-2010"));
        // The date is tidied when the field is left and not while it is typed. Dashes become
        // slashes, and no zeros are added to the month.
        w->efSourceDate_LostFocus(w->efSourceDate());
        QCOMPARE(w->efSourceDate()->Text(), QStringLiteral("3/31/2010"));
        QCOMPARE(w->ssgdata[240], QStringLiteral("3/31/2010"));

        w->ssgdata[93] = QStringLiteral("0.44");
        // A field holding just a space is not an entry, so the stored dividend survives it.
        w->efDividend()->SetText(QStringLiteral(" "));
        QCOMPARE(w->ssgdata[93], QStringLiteral("0.44"));
        typeInto(w->efDividend(), QStringLiteral("1.5"));
        // Return brings the figure to three decimals and stores it, although the handler answers
        // false for the key.
        QCOMPARE(w->efDividend_KeyDown(w->efDividend(), QStringLiteral("\r")), false);
        QCOMPARE(w->efDividend()->Text(), QStringLiteral("1.500"));
        QCOMPARE(w->ssgdata[93], QStringLiteral("1.500"));

        w->TextHasChanged = false;
        // Going by a numbered title shows that the asterisk is put before the existing title,
        // which is otherwise kept.
        w->SetTitle(QStringLiteral("Untitled 1"));
        w->efSector()->SetText(QStringLiteral("Technology"));
        QCOMPARE(w->ssgdata[401], QStringLiteral("Technology"));
        QCOMPARE(w->Title(), QStringLiteral("*Untitled 1"));

        // The typed figure is first rounded to 12.3, and the line then gets that rounded figure as
        // a fraction: 12.3 / 100, written .123 without a leading zero. The label repeats the
        // rounded percentage.
        typeInto(w->efACEestimate(), QStringLiteral("12.34"));
        w->efACEestimate_LostFocus(w->efACEestimate());
        QCOMPARE(w->efACEestimate()->Text(), QStringLiteral("12.3"));
        QCOMPARE(w->ssgdata[229], QStringLiteral(".123"));
        QCOMPARE(w->stACEestimate()->Text(), QStringLiteral("ACE 5-year EPS Growth Estimate: 12.3%"));
    }

    void lookupList() {
        ListBox* m = w->Matchlist();
        // The list is filled and shown again before each case, because each way of answering it
        // hides it.
        auto fill = [m] {
            m->DeleteAllRows();
            m->AddRow(QStringList{QStringLiteral("AAPL"), QStringLiteral("Apple")});
            m->AddRow(QStringList{QStringLiteral("ABT"), QStringLiteral("Abbott")});
            m->SetVisible(true);
        };
        fill();
        // Character 27 is Escape. It closes the list, and the test then goes on to the Return key
        // with a new list.
        w->Matchlist_KeyDown(m, QString(QChar(27)));
        QVERIFY(!m->Visible());
        fill();
        w->efTickerSymbol()->SetText(QStringLiteral("XX"));
        w->Matchlist_KeyDown(m, QStringLiteral("\r"));
        // Return with no row chosen keeps what was typed.
        QCOMPARE(w->efTickerSymbol()->Text(), QStringLiteral("XX"));
        QVERIFY(!m->Visible());
        fill();
        w->Matchlist_CellClick(m, 1, 1, 5, 5);
        QCOMPARE(w->efTickerSymbol()->Text(), QStringLiteral("ABT"));
        QCOMPARE(w->ssgdata[237], QStringLiteral("ABT"));
        QVERIFY(!m->Visible());
    }

    void magnifierFollowsTheMouse() {
        // The handler is called with chart coordinates, so the result doesn't depend on where the
        // real pointer is. The magnifier is shown by the first movement and stays until the mouse
        // leaves the chart.
        w->cPriceChart_MouseMove(w->cPriceChart(), 100, 40);
        QCOMPARE(w->cPriceCharthover()->Left(), 89);
        QCOMPARE(w->cPriceCharthover()->Top(), 35);
        QVERIFY(w->cPriceCharthover()->Visible());
        w->cPriceChart_MouseExit(w->cPriceChart());
        QVERIFY(!w->cPriceCharthover()->Visible());
    }

    // The charts format their numbers through the window and open their own menus on a
    // contextual click only.
    void chartsAnswerThroughTheWindow() {
        // The page here is the panel's value, counted from 0: GraphCanvas1 is on form page 5 and
        // so has 4.
        struct Chart { GraphCanvas* chart; int page; };
        w->show();
        QStringList shown;
        // The hook takes the place of the menu on screen. It records the rows offered and returns
        // an empty string, so nothing is chosen and no popup waits for a user.
        ContextualMenu::PopupHook = [&shown](const QStringList& rows) { shown = rows; return QString(); };
        for (const Chart& c : {Chart{w->GraphCanvas1(), 4}, Chart{w->GraphCanvasprt1(), 3}, Chart{w->GraphCanvasprt2(), 3}}) {
            // Both formatting callbacks have to be set before they can be called, so this check
            // comes first.
            QVERIFY(c.chart->FormatValue && c.chart->FormatXvalue);
            // Values get at most two decimals and no padding: 1.234 becomes 1.23, while 2.5 stays
            // as it is.
            QCOMPARE(c.chart->FormatValue(*c.chart, 1.234, true), QStringLiteral("1.23"));
            QCOMPARE(c.chart->FormatValue(*c.chart, 2.5, true), QStringLiteral("2.5"));
            QCOMPARE(c.chart->FormatXvalue(*c.chart, 2009, false), QStringLiteral("2009"));
            w->TabPanel1()->SetValue(c.page);
            QApplication::processEvents();
            // The rows of the previous chart are cleared, so an old menu can't pass for one opened
            // by the click that follows.
            shown.clear();
            QTest::mouseClick(c.chart, Qt::LeftButton, {}, QPoint(50, 50));
            QVERIFY(shown.isEmpty());
            // The event is sent straight to the chart. Its handling therefore doesn't depend on
            // which mouse action the platform turns into a request for a context menu.
            QContextMenuEvent secondary(QContextMenuEvent::Mouse, QPoint(50, 50));
            QApplication::sendEvent(c.chart, &secondary);
            QCOMPARE(shown, QStringList{QStringLiteral("Copy to Clipboard")});
        }
        // The semi-log graph on the Graph page likewise.
        w->TabPanel1()->SetValue(1);
        QApplication::processEvents();
        shown.clear();
        QContextMenuEvent secondary(QContextMenuEvent::Mouse, QPoint(50, 50));
        QApplication::sendEvent(w->plotCanv(), &secondary);
        QCOMPARE(shown, QStringList{QStringLiteral("Copy to Clipboard")});
        // The hook holds a reference to the local list, which is gone when the test returns, so it
        // has to be removed here.
        ContextualMenu::PopupHook = nullptr;
    }

    void graphScaleButtons() {
        // Starting at -1, the four presses lead through 0, 1 and 2 to 3, the upper end.
        w->ExtraCycles = -1;
        Canvas* plus = w->GraphPlus();
        Canvas* minus = w->GraphMinus();
        // A press counts when the mouse-down handler returns true, and the mouse-up follows it.
        // QVERIFY in a lambda returns from the lambda only, so a refused press skips its release
        // and the test runs on with the failure recorded.
        auto press = [](auto down, auto up, Canvas* c) { QVERIFY(down(c, 1, 1)); up(c, 1, 1); };
        auto gp = [&] { press([&](Canvas* c, int x, int y) { return w->GraphPlus_MouseDown(c, x, y); },
                              [&](Canvas* c, int x, int y) { w->GraphPlus_MouseUp(c, x, y); }, plus); };
        for (int i = 0; i < 4; ++i) gp();
        QCOMPARE(w->ExtraCycles, 3);
        QCOMPARE(picture(plus), QStringLiteral("plus_ghost"));
        // At the end of the range a further press is still accepted but changes nothing; the ghost
        // picture marks that state.
        gp();
        QCOMPARE(w->ExtraCycles, 3);
        // The scale changes as the mouse goes down, before any release. The plus button becomes
        // available again at once, and the minus button shows its pressed picture.
        w->GraphMinus_MouseDown(minus, 1, 1);
        QCOMPARE(w->ExtraCycles, 2);
        QCOMPARE(picture(plus), QStringLiteral("plus_off"));
        QCOMPARE(picture(minus), QStringLiteral("minus_on"));

        // For sales, plus divides the factor by ten: 100 becomes 10, and that is the lower end, so
        // the button turns to its ghost.
        w->sScaleFactor = 100;
        w->SalesPlus_MouseDown(w->SalesPlus(), 1, 1);
        w->SalesPlus_MouseUp(w->SalesPlus(), 1, 1);
        QCOMPARE(w->sScaleFactor, 10);
        QCOMPARE(picture(w->SalesPlus()), QStringLiteral("plus_ghost"));
        // Two steps of minus multiply by ten each, from 10 through 100 to 1000, the upper end. Now
        // minus is the ghost and plus is free again.
        for (int i = 0; i < 2; ++i) {
            w->SalesMinus_MouseDown(w->SalesMinus(), 1, 1);
            w->SalesMinus_MouseUp(w->SalesMinus(), 1, 1);
        }
        QCOMPARE(w->sScaleFactor, 1000);
        QCOMPARE(picture(w->SalesMinus()), QStringLiteral("minus_ghost"));
        QCOMPARE(picture(w->SalesPlus()), QStringLiteral("plus_off"));

        // The pretax factor goes one step lower than the sales factor: plus takes 10 to 1, and a
        // further press leaves it at 1.
        w->pScaleFactor = 10;
        w->PretaxPlus_MouseDown(w->PretaxPlus(), 1, 1);
        w->PretaxPlus_MouseUp(w->PretaxPlus(), 1, 1);
        QCOMPARE(w->pScaleFactor, 1);
        QCOMPARE(picture(w->PretaxPlus()), QStringLiteral("plus_ghost"));
        w->PretaxPlus_MouseDown(w->PretaxPlus(), 1, 1);
        QCOMPARE(w->pScaleFactor, 1);

        // The cash-flow buttons work the other way round. Plus multiplies, from 1 through 10 to
        // 100, and becomes the ghost there. That is why the minus button of a new window starts as
        // the ghost.
        w->cScaleFactor = 1;
        w->CashPlus_MouseDown(w->CashPlus(), 1, 1);
        w->CashPlus_MouseUp(w->CashPlus(), 1, 1);
        QCOMPARE(w->cScaleFactor, 10);
        QCOMPARE(picture(w->CashMinus()), QStringLiteral("minus_off"));
        w->CashPlus_MouseDown(w->CashPlus(), 1, 1);
        w->CashPlus_MouseUp(w->CashPlus(), 1, 1);
        QCOMPARE(w->cScaleFactor, 100);
        QCOMPARE(picture(w->CashPlus()), QStringLiteral("plus_ghost"));
    }

    void projectionChoice() {
        // Without plotted quarters, choice 1 is turned back: member 0 is chosen again and the type
        // stays 0.
        w->plotqtrs = false;
        w->rbprojection(1)->SetValue(true);
        QVERIFY(w->rbprojection(0)->Value());
        QCOMPARE(w->ProjectionType, 0);

        w->rbprojection(2)->SetValue(true);
        QCOMPARE(w->ProjectionType, 2);
        // The menu commands may be absent, so they are looked at only if they exist. The command
        // of the projection in use is disabled and the others are enabled.
        if (w->ProjectionTrend()) {
            QVERIFY(!w->ProjectionTrend()->Enabled());
            QVERIFY(w->ProjectionEPS()->Enabled());
            QVERIFY(w->ProjectionQTR()->Enabled());
        }
        // With quarters plotted, choice 3 is accepted, and its menu command is then the disabled
        // one.
        w->plotqtrs = true;
        w->rbprojection(3)->SetValue(true);
        QCOMPARE(w->ProjectionType, 3);
        if (w->ProjectionQTR()) QVERIFY(!w->ProjectionQTR()->Enabled());
    }

    void payoutPopover_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("line148");
        QTest::addColumn<bool>("red");
        QTest::newRow("computed value, Tab") << "25" << "\t" << "25.0" << "" << false;
        QTest::newRow("own value, Return") << "30" << "\r" << "30.0" << "30.0" << true;
        // Character 3 is the Enter key of the number pad, which works like Return. 31.26 is
        // rounded to one decimal before it is stored, so field and line agree on 31.3.
        QTest::newRow("own value, Enter") << "31.26" << QString(QChar(3)) << "31.3" << "31.3" << true;
        QTest::newRow("a word is no payout of 0") << "abc" << "\t" << "25.0" << "" << false;
    }
    void payoutPopover() {
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(QString, line148);
        QFETCH(bool, red);
        // The label holds the computed payout that the typed value is compared with, and that
        // comes back when the entry is not a number.
        w->stAvePayout()->SetText(QStringLiteral("25.0"));
        // The press opens the pop-over and changes the arrow's picture; the release restores the
        // arrow and leaves the pop-over open.
        QVERIFY(w->bt5yrYield_MouseDown(w->bt5yrYield(), 1, 1));
        QCOMPARE(picture(w->bt5yrYield()), QStringLiteral("OrangeArrow_pressed"));
        w->bt5yrYield_MouseUp(w->bt5yrYield(), 1, 1);
        QCOMPARE(picture(w->bt5yrYield()), QStringLiteral("OrangeArrow"));
        // The casts give the four different control types the common type that an initializer list
        // needs.
        for (Control* c : {static_cast<Control*>(w->rectAvePayout()), static_cast<Control*>(w->efAvePayout()),
                           static_cast<Control*>(w->stAvePayoutLabel()), static_cast<Control*>(w->closewidgetcanvas())})
            QVERIFY(c->Visible());

        w->efAvePayout()->SetText(typed);
        QCOMPARE(w->efAvePayout_KeyDown(w->efAvePayout(), QStringLiteral("x")), false);
        QVERIFY(w->rectAvePayout()->Visible());   // other keys just type
        // The flag is cleared just before the closing key, so that a change seen afterwards comes
        // from accepting the value and not from typing it.
        w->TextHasChanged = false;
        QCOMPARE(w->efAvePayout_KeyDown(w->efAvePayout(), key), false);
        if (!line148.isEmpty()) QVERIFY(w->TextHasChanged);   // an override is part of the document
        QVERIFY(!w->rectAvePayout()->Visible());
        QVERIFY(!w->efAvePayout()->Visible());
        QVERIFY(!w->stAvePayoutLabel()->Visible());
        // The hidden field keeps the formatted result, or the computed payout if the entry was a
        // word.
        QCOMPARE(w->efAvePayout()->Text(), shown);
        QCOMPARE(w->ssgdata[148], line148);
        // Red marks yields that rest on a payout entered by the user. The three labels change
        // together.
        const QColor want = red ? QColor(0xFF, 0, 0) : QColor(0, 0, 0);
        QCOMPARE(w->stAveYield()->TextColor(), want);
        QCOMPARE(w->stAveYield1()->TextColor(), want);
        QCOMPARE(w->st5YrYield()->TextColor(), want);
    }

    void payoutPopoverCloseStoresNothing() {
        // An existing override is placed in the line first, so that closing can be told apart from
        // storing 12 and also from clearing the line.
        w->ssgdata[148] = QStringLiteral("40.0");
        w->bt5yrYield_MouseDown(w->bt5yrYield(), 1, 1);
        w->efAvePayout()->SetText(QStringLiteral("12"));
        Canvas* close = w->closewidgetcanvas();
        w->closewidgetcanvas_MouseEnter(close);
        QCOMPARE(picture(close), QStringLiteral("closewidget_hover"));
        // The press only changes the picture; the pop-over is closed by the release.
        QVERIFY(w->closewidgetcanvas_MouseDown(close, 1, 1));
        QCOMPARE(picture(close), QStringLiteral("closewidget_clicked"));
        w->closewidgetcanvas_MouseUp(close, 1, 1);
        QVERIFY(!close->Visible());
        QVERIFY(!w->rectAvePayout()->Visible());
        QCOMPARE(w->ssgdata[148], QStringLiteral("40.0"));
        // The typed text stays in the hidden field as it was, not even formatted, since closing
        // skips the step that accepts it.
        QCOMPARE(w->efAvePayout()->Text(), QStringLiteral("12"));
    }

    void gridKeyboardMoves_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        // The labels of the periods and the years take no typing: the editor passes them by.
        QTest::newRow("tab wraps to row 0") << "lbPRTdata" << 19 << 3 << "\t" << 0 << 1;
        // Tab moves through columns 1 to 3 of a row and then to column 1 of the next one. From the
        // last cell, row 19 and column 3, it returns to row 0 and column 1.
        QTest::newRow("tab next column") << "lbPRTdata" << 4 << 1 << "\t" << 4 << 2;
        QTest::newRow("tab to the next row") << "lbPRTdata" << 4 << 3 << "\t" << 5 << 1;
        QTest::newRow("return next row") << "lbPRTdata" << 0 << 1 << "\r" << 1 << 1;
        // Return moves down the column and from the last row goes to the top of the next column.
        // This grid has ten rows and two columns to edit, so row 9 of column 1 leads to row 0 of
        // column 2.
        QTest::newRow("return wraps to next column") << "lbExtended" << 9 << 1 << "\r" << 0 << 2;
        QTest::newRow("enter from last cell") << "lbExtended" << 9 << 2 << QString(QChar(3)) << 0 << 1;
    }
    void gridKeyboardMoves() {
        QFETCH(QString, grid);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        w->show();
        // The cell editor needs its grid on screen; value 7 is the Extended Data page, which holds
        // both grids.
        w->TabPanel1()->SetValue(7);
        auto* lb = w->Find<ListBox>(grid);
        const bool taken = grid == "lbPRTdata" ? w->lbPRTdata_CellKeyDown(lb, row, column, key)
                                               : w->lbExtended_CellKeyDown(lb, row, column, key);
        // True means that the handler has used the key to move the editor, so the key must not
        // reach the cell as well.
        QVERIFY(taken);
        QCOMPARE(lb->EditRow(), toRow);
        QCOMPARE(lb->EditColumn(), toColumn);
        // An ordinary character is left to the cell, so the handler answers false.
        QVERIFY(!w->lbPRTdata_CellKeyDown(w->lbPRTdata(), 0, 0, QStringLiteral("5")));
    }

    void gridEditsWriteLines() {
        // Rows 5 and 9 lie outside the five quarters that the Company Data grid shows.
        ListBox* q = w->lbPRTdata();
        q->SetCell(5, 1, QStringLiteral("12.345"));
        w->lbPRTdata_CellAction(q, 5, 1);
        QCOMPARE(q->Cell(5, 1), QStringLiteral("12.3"));
        QCOMPARE(w->ssgdata[204], QStringLiteral("12.3"));
        q->SetCell(9, 2, QStringLiteral("7"));
        w->lbPRTdata_CellAction(q, 9, 2);
        QCOMPARE(w->ssgdata[436], QStringLiteral("7.0"));
        // Earnings in column 3 are kept to two decimals, where the columns before it have one.
        q->SetCell(5, 3, QStringLiteral("1.234"));
        w->lbPRTdata_CellAction(q, 5, 3);
        QCOMPARE(w->ssgdata[212], QStringLiteral("1.23"));
        w->ssgdata[203] = QStringLiteral("stale");
        q->SetCell(6, 1, QString());
        w->lbPRTdata_CellAction(q, 6, 1);
        QCOMPARE(w->ssgdata[203], QString());                 // an empty cell empties its line

        ListBox* e = w->lbExtended();
        e->SetCell(3, 1, QStringLiteral("55"));
        w->lbExtended_CellAction(e, 3, 1);
        QCOMPARE(w->ssgdata[168], QStringLiteral("55.0"));
        // A space is stored as it is, without being turned into a number such as 0.0.
        e->SetCell(3, 2, QStringLiteral(" "));
        w->lbExtended_CellAction(e, 3, 2);
        QCOMPARE(w->ssgdata[178], QStringLiteral(" "));

        ListBox* m = w->lbmonthly();
        // A row holds two months, in columns 1 and 4, whose lines are thirty apart: 535 and 505
        // for row 2. The line number falls by one with each row, so row 3 uses 534 and 504. The
        // figures are stored as typed.
        m->SetCell(2, 1, QStringLiteral("10.5"));
        m->SetCell(2, 4, QStringLiteral("9"));
        w->TextHasChanged = false;
        w->lbmonthly_CellAction(m, 2, 1);
        w->lbmonthly_CellAction(m, 2, 4);
        QCOMPARE(w->ssgdata[535], QStringLiteral("10.5"));
        QCOMPARE(w->ssgdata[505], QStringLiteral("9"));
        QVERIFY(w->TextHasChanged);
        // A month holding a word shows empty, and keeps its word through an edit of the
        // other month of its row; a figure typed over it takes its place.
        w->ssgdata[504] = QStringLiteral("n/a");
        w->ssgdata[534] = QStringLiteral("12");
        w->LoadSSG();
        QCOMPARE((QStringList{m->Cell(3, 1), m->Cell(3, 4)}), (QStringList{"12", ""}));
        m->SetCell(3, 1, QStringLiteral("12.5"));
        // An edit may write only the line of its own cell. Writing both months of the row would
        // replace the stored word with the empty text shown in column 4.
        w->lbmonthly_CellAction(m, 3, 1);
        QCOMPARE((QStringList{w->ssgdata[534], w->ssgdata[504]}), (QStringList{"12.5", "n/a"}));
        m->SetCell(3, 4, QStringLiteral("8"));
        w->lbmonthly_CellAction(m, 3, 4);
        QCOMPARE(w->ssgdata[504], QStringLiteral("8"));
    }

    void gridsNeverSort() {
        for (ListBox* lb : {w->lbPRTdata(), w->lbExtended(), w->lbPosition(), w->lbmonthly()}) {
            lb->SetSortedColumn(1);
            // The handler is called directly in place of a click on the heading. A grid without
            // one gives false through the short circuit and fails, since true is the answer that
            // stops the sort.
            const bool refused = lb->HeaderPressed && lb->HeaderPressed(1);
            QVERIFY2(refused, qPrintable(lb->Name()));
            // Even a sort column set by the program has to read as -1, no column. Rows stand for
            // fixed document lines, so a reordered grid would write its edits to the wrong ones.
            QCOMPARE(lb->SortedColumn(), -1);
        }
    }
};

ARBELO_TEST(tst_FormB)
#include "tst_formb.moc"
