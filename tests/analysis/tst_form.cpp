// The analysis window's class and form: every control at its place with its kind, page and
// settings, the accessors, scaling with the window, and the window-level members.

#include "TestMain.h"
#include "AnalysisTestSupport.h"

#include "analysis/ARBtoolbar.h"
#include "analysis/FormSpec.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/ContextualMenu.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Graphics.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Rectangle.h"
#include "framework/Timer.h"
#include "Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QSet>
#include <QTest>
#include <memory>

// A const at namespace scope has internal linkage unless it is declared extern, so these two names
// link only while the table's definition is declared extern as well.
extern const form::Control kFormA[];
extern const int kFormACount;

namespace {

// The kind a control was built as, by the framework class it is.
QString kindOf(Control* c) {
    // A dynamic_cast also succeeds for a base class and the first match wins, so a class derived
    // from another in this chain has to be tested before it. A new control class needs its line
    // above that of its base, or it is reported as the base.
    if (dynamic_cast<TabPanel*>(c)) return "TabPanel";
    if (dynamic_cast<ListBox*>(c)) return "ListBox";
    if (dynamic_cast<ElasticCanvas*>(c)) return "ElasticCanvas";
    if (dynamic_cast<Canvas*>(c)) return "Canvas";
    if (dynamic_cast<Label*>(c)) return "Label";
    if (dynamic_cast<TextField*>(c)) return "TextField";
    if (dynamic_cast<TextArea*>(c)) return "TextArea";
    if (dynamic_cast<Separator*>(c)) return "Separator";
    if (dynamic_cast<RoundRectangle*>(c)) return "RoundRectangle";
    if (dynamic_cast<Rectangle*>(c)) return "Rectangle";
    if (dynamic_cast<PopupMenu*>(c)) return "PopupMenu";
    if (dynamic_cast<RadioButton*>(c)) return "RadioButton";
    if (dynamic_cast<CheckBox*>(c)) return "CheckBox";
    if (dynamic_cast<PushButton*>(c)) return "PushButton";
    if (dynamic_cast<BevelButton*>(c)) return "BevelButton";
    if (dynamic_cast<GroupBox*>(c)) return "GroupBox";
    if (dynamic_cast<ProgressWheel*>(c)) return "ProgressWheel";
    if (dynamic_cast<HTTPSocket*>(c)) return "HTTPSocket";
    if (dynamic_cast<Timer*>(c)) return "Timer";
    if (dynamic_cast<ContextualMenu*>(c)) return "ContextualMenu";
    if (dynamic_cast<ARBtoolbar*>(c)) return "ARBtoolbar";
    // This matches no kind in the tables, so a control of an unlisted class, or a null pointer,
    // shows up as a failed comparison instead of a crash.
    return "?";
}

// The page comes from a dynamic property and counts from 1, with 0 for a control on no page. A
// missing property also reads as 0, because an invalid QVariant converts to 0.
int formPage(Control* c) { return c->object()->property("formPage").toInt(); }
// An empty string means that no parent is recorded; a missing property reads the same way.
QString formParent(Control* c) { return c->object()->property("formParent").toString(); }

} // namespace

// Qt Test runs the private slots as tests, apart from the four reserved names below and the slots
// ending in _data, which supply rows to the test of the same name. init() runs before each test
// and again before each data row.
class tst_Form : public QObject {
    Q_OBJECT

    TestAppScope m_appScope;

    // Tests call this after setting their preferences on app(), because the window takes the
    // zoning and help-tag settings while it is being built. The unique_ptr destroys the window
    // even when a failed check returns from the test early.
    std::unique_ptr<ssWindow> newWindow() { return std::make_unique<ssWindow>(); }

private slots:
    // The application scope has to begin before init() runs, since init() already writes through
    // app().
    void initTestCase() { m_appScope.begin(); }
    void cleanupTestCase() { m_appScope.end(); }
    // The application object is shared by the tests, and several of them change its preferences.
    // Setting known values here keeps a test's result independent of the tests that ran before it.
    void init() {
        app()->MyHelpTag = true;
        app()->FreeData = false;
        app()->winwidth = app()->winheight = 0;
        app()->ZoningPref = QString();
        // hiddenGridColumnsFitWhenShown() puts a whole study in here before it builds its window.
        // Emptying it keeps that text away from the windows of later tests.
        app()->streamin = QString();
        // The preference colours a started program has by default.
        app()->eColor = 0x007C00;
        app()->sColor = 0x092BD5;
        app()->pColor = 0xF5781E;
        app()->cColor = 0x7E7E7E;
    }

    // Building a window must not show it: other tests set up state or call handlers first and call
    // show() only when they need real visibility, focus or mouse input.
    void newWindowIsHiddenAtDesignSize() {
        auto w = newWindow();
        QCOMPARE(w->objectName(), QString("ssWindow"));
        QCOMPARE(w->Title(), QString("Untitled"));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->Width(), 795);
        QCOMPARE(w->Height(), 580);
        // The content's minimum is the design size, so the layout is never asked to go below a
        // factor of 100 percent.
        QCOMPARE(w->Content()->minimumSize(), QSize(795, 580));
        // The panel's value counts from 0, so the eight pages are 0 to 7 and caption 7 belongs to
        // the last one. The formPage property is one higher for the same page.
        QCOMPARE(w->TabPanel1()->Value(), 0);
        QCOMPARE(w->TabPanel1()->PageCount(), 8);
        QCOMPARE(w->TabPanel1()->Caption(7), QString("Extended Data"));
        w->show();
        QVERIFY(w->isVisible());
    }

    void documentStateAtCreation() {
        // This has to be set before the window is made. "Normal" is the value that leaves
        // stZoningType empty, which the last check of this test relies on.
        app()->ZoningPref = "Normal";
        auto w = newWindow();
        // The document is held as 539 text lines with indexes 0 to 538. Handlers address them by
        // fixed number, so a change of size or a shift would move the meaning of the numbers used
        // throughout these tests.
        QCOMPARE(w->ssgdata.size(), 539);
        QVERIFY(w->ssgdata[0].isEmpty());
        QVERIFY(w->ssgdata[538].isEmpty());
        QCOMPARE(w->DontPlot.size(), 16);
        QCOMPARE(w->cashDontPlot.size(), 11);
        QCOMPARE(w->ClickZoneY2.size(), 11);
        QCOMPARE(w->QTRdata.size(), 5);
        // The list is indexed by the month's own number, so entry 2 is February with 28 days and
        // entry 12 is December with 31. Fourteen entries leave one spare slot at either end, 0 and
        // 13.
        QCOMPARE(w->MonthDays.size(), 14);
        QCOMPARE(w->MonthDays[2], QString("28"));
        QCOMPARE(w->MonthDays[12], QString("31"));
        QVERIFY(!w->SSGdataLoaded);
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(w->ExtraCycles, 0);
        QCOMPARE(w->sScaleFactor + w->pScaleFactor + w->cScaleFactor, 0);
        QVERIFY(w->Row.IsNone());
        QVERIFY(!w->OpenedFromLibrary);
        QVERIFY(w->stZoningType()->Text().isEmpty());
    }

    // The rule is a test for "Normal" alone: an unknown word selects quarters, and so does the
    // empty preference, as blankZoningFollowsTheRule() shows.
    void zoningOtherThanNormalIs25() {
        app()->ZoningPref = "anything";
        auto w = newWindow();
        QCOMPARE(w->stZoningType()->Text(), QString("25%/50%/25% Zoning"));
    }

    // An empty study's range sentence speaks of the zoning in effect, from the start and
    // after each switch of the rule: a quarter of the range beside "25%/50%/25% Zoning".
    void blankZoningFollowsTheRule() {
        // The comparison is exact, so the run of spaces at the end is part of the expected
        // sentence: the fraction is appended directly after it.
        const QString head = QStringLiteral("Selected High Price $________ minus Selected Low Price $_________ = $_________  Range.     ");
        // Both starting rules are tried, because the switch has to work from either side.
        for (const QString& pref : {QString(), QStringLiteral("Normal")}) {
            app()->ZoningPref = pref;
            auto w = newWindow();
            // With an empty preference the three passes expect 1/4, 1/3, 1/4; with "Normal" they
            // expect 1/3, 1/4, 1/3. The third pass proves that two switches lead back to the
            // starting texts.
            bool quarters = pref.isEmpty();
            for (int i = 0; i < 3; ++i) {
                QCOMPARE(w->stZoningType()->Text(), quarters ? QStringLiteral("25%/50%/25% Zoning") : QString());
                QCOMPARE(w->stzoning()->Text(), head + (quarters ? "1/4" : "1/3") + " of Range = ________");
                // The menu handler is called directly and flips the rule, so the expected flag is
                // flipped right after it to stay in step for the next pass.
                w->_DataZoning_Action();
                quarters = !quarters;
            }
        }
    }

    // The whole form: creation order, one registration per object, and the total.
    void formOrderAndCount() {
        auto w = newWindow();
        QCOMPARE(kFormACount, 150);
        // The window registers both halves of the form and nothing else. With the 171 entries that
        // tst_FormB checks for the second half, the total is 150 + 171 = 321.
        QCOMPARE(w->ControlCount(), kFormACount + kFormBCount);
        // Position i in the window is compared with row i of the table, so this checks the
        // creation order as well as the contents. An entry inserted in the table shifts all the
        // controls after it.
        for (int i = 0; i < kFormACount; ++i) {
            Control* c = w->ControlAt(i);
            QVERIFY(c);
            QCOMPARE(c->Name(), QString::fromLatin1(kFormA[i].name));
            QCOMPARE(c->Index(), kFormA[i].index);
            // kindOf() has no branch for GraphCanvas and reports it as a Canvas, so the table's
            // kind is translated before the comparison. The outer parentheses of the macro hold
            // the whole conditional as its second argument.
            QCOMPARE(kindOf(c), QString::fromLatin1(kFormA[i].kind) == "GraphCanvas" ? "Canvas"
                                                                                      : QString::fromLatin1(kFormA[i].kind));
        }
        QCOMPARE(w->ControlAt(0)->Name(), QString("TabPanel1"));
        // The five low-price choices are made in the order 2, 3, 4, 5, 1.
        QList<int> order;
        // This walks the window's full list rather than the table, so a member registered a second
        // time by either half would also appear in the order.
        for (int i = 0; i < w->ControlCount(); ++i)
            if (w->ControlAt(i)->Name() == "RadioButton1")
                order << w->ControlAt(i)->Index();
        // The extra parentheses keep the commas inside the braces from being read by the
        // preprocessor as further macro arguments.
        QCOMPARE(order, (QList<int>{2, 3, 4, 5, 1}));
        // A parent is always made before its children.
        for (int i = 0; i < w->ControlCount(); ++i) {
            Control* c = w->ControlAt(i);
            const QString parent = formParent(c);
            // A control without a recorded parent has nothing to compare and is passed over.
            if (parent.isEmpty())
                continue;
            // An index of -1 asks for a control that is not a member of an array. Ignoring case
            // finds a parent even if a child spells its name with other capitals.
            Control* p = w->ControlByName(parent, -1, Qt::CaseInsensitive);
            QVERIFY2(p, qPrintable(c->Name() + " has no parent " + parent));
            QVERIFY2(p->ControlIndex() < c->ControlIndex(), qPrintable(c->Name()));
            // The tab panel itself is on form page 0 while its children carry the number of their
            // own page, so the two can't be compared. For any other parent, a child on a different
            // page would be hidden or shown apart from it.
            if (parent != "TabPanel1")
                QCOMPARE(formPage(c), formPage(p));
        }
    }

    void controlTable_data() {
        QTest::addColumn<QString>("name");
        // Here -1 stands for a control outside any array. An array member gives its own index, as
        // in the row for RadioButton1 with index 5, and puts it in the row's tag too, so that the
        // report tells the members apart.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        // In these rows a size of 0 goes with Canvas, Separator and Rectangle controls; the others
        // give the size they were designed with.
        QTest::addColumn<double>("textSize");
        QTest::addColumn<bool>("visible");
        // Window and Company Data
        QTest::newRow("TabPanel1") << "TabPanel1" << -1 << "TabPanel" << 0 << "" << QRect(4, 1, 785, 574) << 10.0 << true;
        QTest::newRow("efTickerSymbol") << "efTickerSymbol" << -1 << "TextField" << 1 << "TabPanel1" << QRect(461, 35, 70, 18) << 10.0 << true;
        QTest::newRow("efIndustry") << "efIndustry" << -1 << "TextField" << 1 << "TabPanel1" << QRect(186, 89, 160, 18) << 9.0 << true;
        QTest::newRow("lbAnnualData") << "lbAnnualData" << -1 << "ListBox" << 1 << "TabPanel1" << QRect(49, 419, 695, 150) << 10.0 << true;
        QTest::newRow("Separator1") << "Separator1" << -1 << "Separator" << 1 << "TabPanel1" << QRect(350, 38, 5, 240) << 0.0 << true;
        QTest::newRow("StaticText23") << "StaticText23" << -1 << "Label" << 1 << "TabPanel1" << QRect(65, 400, 674, 24) << 14.0 << true;
        QTest::newRow("pmDataSource") << "pmDataSource" << -1 << "PopupMenu" << 1 << "TabPanel1" << QRect(91, 205, 90, 22) << 9.0 << true;
        // Graph
        QTest::newRow("plotCanv") << "plotCanv" << -1 << "Canvas" << 2 << "TabPanel1" << QRect(15, 58, 530, 507) << 0.0 << true;
        QTest::newRow("Data") << "Data" << -1 << "ListBox" << 2 << "TabPanel1" << QRect(15, 22, 1, 33) << 12.0 << false;
        QTest::newRow("GraphTitle") << "GraphTitle" << -1 << "Label" << 2 << "TabPanel1" << QRect(30, 37, 502, 18) << 12.0 << false;
        QTest::newRow("EstEPSGrowth") << "EstEPSGrowth" << -1 << "TextField" << 2 << "TabPanel1" << QRect(703, 207, 66, 18) << 10.0 << true;
        QTest::newRow("stEPSlegend") << "stEPSlegend" << -1 << "Label" << 2 << "TabPanel1" << QRect(610, 55, 140, 20) << 10.0 << true;
        // Analysis
        QTest::newRow("ssGrid") << "ssGrid" << -1 << "ListBox" << 3 << "TabPanel1" << QRect(31, 105, 719, 105) << 10.0 << true;
        QTest::newRow("w1") << "w1" << -1 << "Label" << 3 << "Canvas7" << QRect(349, 218, 29, 20) << 13.0 << false;
        QTest::newRow("stAvePE") << "stAvePE" << -1 << "Label" << 3 << "Canvas7" << QRect(223, 236, 100, 16) << 10.0 << true;
        QTest::newRow("RadioButton1(5)") << "RadioButton1" << 5 << "RadioButton" << 3 << "Rectangle2" << QRect(552, 354, 21, 20) << 13.0 << true;
        QTest::newRow("Rectangle4") << "Rectangle4" << -1 << "Rectangle" << 3 << "TabPanel1" << QRect(41, 469, 705, 26) << 0.0 << true;
        QTest::newRow("Separator11") << "Separator11" << -1 << "Separator" << 3 << "stCurrentPrice2" << QRect(382, 487, 40, 4) << 0.0 << true;
        QTest::newRow("StaticTextD") << "StaticTextD" << -1 << "Label" << 3 << "TabPanel1" << QRect(29, 455, 250, 14) << 12.0 << true;
        QTest::newRow("lbSection2") << "lbSection2" << -1 << "ListBox" << 3 << "TabPanel1" << QRect(161, 26, 617, 65) << 9.0 << true;
        QTest::newRow("stAppreciation") << "stAppreciation" << -1 << "Label" << 3 << "TabPanel1" << QRect(705, 537, 38, 18) << 10.0 << true;
        // Performance
        QTest::newRow("lbQtrPRT") << "lbQtrPRT" << -1 << "ListBox" << 4 << "TabPanel1" << QRect(17, 339, 375, 234) << 10.0 << true;
        QTest::newRow("StaticText31") << "StaticText31" << -1 << "Label" << 4 << "TabPanel1" << QRect(408, 304, 365, 20) << 13.0 << true;
        QTest::newRow("EditField4") << "EditField4" << -1 << "TextField" << 4 << "TabPanel1" << QRect(619, 322, 154, 17) << 10.0 << true;
        QTest::newRow("stEditData") << "stEditData" << -1 << "Label" << 4 << "TabPanel1" << QRect(4, 322, 56, 15) << 10.0 << true;
    }

    void controlTable() {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(QString, kind);
        QFETCH(int, page);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        QFETCH(double, textSize);
        QFETCH(bool, visible);
        // A new window is built for each row, so the geometry compared here is the design
        // geometry, untouched by any resizing.
        auto w = newWindow();
        Control* c = w->ControlByName(name, index, Qt::CaseInsensitive);
        QVERIFY(c);
        QCOMPARE(kindOf(c), kind);
        QCOMPARE(formPage(c), page);
        QCOMPARE(formParent(c), parent);
        // The framework counts pages from 0 and the form from 1. ssGrid has form page 3 and so
        // Page() 2, while TabPanel1 has form page 0 and so Page() -1.
        QCOMPARE(c->Page(), page > 0 ? page - 1 : -1);
        QCOMPARE(QRect(c->Left(), c->Top(), c->Width(), c->Height()), rect);
        QCOMPARE(c->TextSize(), textSize);
        // Visible() is the control's own flag. The window is not shown in this test, so Qt's
        // isVisible() would be false for each of these controls, including those whose row says
        // true.
        QCOMPARE(c->Visible(), visible);
    }

    void textsAndLists() {
        auto w = newWindow();
        // "&&" is stored as designed and shown as one "&".
        QCOMPARE(w->StaticText3()->object()->property("formText").toString(), QString("PRICE && \nEARNINGS HISTORY"));
        QCOMPARE(w->StaticText3()->Text(), QString("PRICE & \nEARNINGS HISTORY"));
        QCOMPARE(w->StaticText14()->Text(), QString("52 Week   High"));
        QCOMPARE(w->stEstimatedSales()->Text(), QString("(2) Estimated Sales Growth "));
        QCOMPARE(w->StaticText48()->Text(), QString(") ÷ (Current Price"));
        QCOMPARE(w->stHoldZone()->Text(), QString("Hold Zone = $_______"));
        QVERIFY(w->stEPSlegend()->Bold());
        // These are the three bytes of the eColor value 0x007C00 that init() sets, so the legend
        // takes the colour of the preference.
        QCOMPARE(w->stEPSlegend()->TextColor(), QColor(0x00, 0x7C, 0x00));
        // Nine line breaks make a help tag of ten lines, so the breaks have to survive the way
        // from the form table to the control.
        QCOMPARE(w->StaticText55()->HelpTag().count('\n'), 9);
        // The double space is in the designed text and must not be collapsed.
        QVERIFY(w->StaticText55()->HelpTag().contains("values  and"));

        ListBox* ss = w->ssGrid();
        QCOMPARE(ss->ColumnCount(), 9);
        QCOMPARE(ss->ListCount(), 5);
        QCOMPARE(ss->Heading(8), QString("High Yield"));
        // A cell holding one space and an empty cell are different values, and the grid keeps them
        // apart as designed: row 3 has the space here and row 4 the empty text.
        QCOMPARE(ss->Cell(3, 5), QString(" "));
        QCOMPARE(ss->Cell(4, 0), QString(""));
        QCOMPARE(w->lbSection2()->ListCount(), 3);
        QCOMPARE(w->lbSection2()->ColumnCount(), 12);
        QCOMPARE(w->lbQTRdata()->ListCount(), 5);
        QCOMPARE(w->lbAnnualData()->ListCount(), 10);
        QCOMPARE(w->lbAnnualData()->Heading(9), QString("CashFlow/sh"));
        // The last row again has both kinds of blank side by side, a space in column 7 and nothing
        // in column 8.
        QCOMPARE(w->lbAnnualData()->Cell(9, 7), QString(" "));
        QCOMPARE(w->lbAnnualData()->Cell(9, 8), QString(""));
        QCOMPARE(w->Data()->ListCount(), 10);
        QVERIFY(!w->Data()->HasHeading());
        QCOMPARE(w->lbQtrPRT()->ListCount(), 17);
        QCOMPARE(w->lbYrPRT()->Heading(6), QString("EPS"));
        QCOMPARE(w->pmExchange()->ListCount(), 5);
        // Opening chooses "NASDAQ" when line 238 names no other exchange.
        QCOMPARE(w->pmExchange()->ListIndex(), 2);
        QCOMPARE(w->pmDataSource()->List(1), QString("BetterInvesting"));
    }

    void tickerFieldTakesCapitalsOnly() {
        auto w = newWindow();
        // Key events reach the field through keyboard focus, which a widget can take only once its
        // window is shown.
        w->show();
        TextField* t = w->efTickerSymbol();
        t->SetFocus();
        // Eight characters are sent with a full stop among them, one more than the limit of seven
        // checked below, so at least one has to be dropped.
        QTest::keyClicks(t, "abcd.efg");
        // Text that equals its own upper-case form has no lower-case letter left; the full stop is
        // unaffected by the conversion.
        QCOMPARE(t->Text().toUpper(), t->Text());
        QVERIFY(t->Text().size() <= 7);
    }

    void accessors() {
        auto w = newWindow();
        // Case-insensitive names: members 2 and 3 of rbprojection are registered as rbProjection.
        QVERIFY(w->rbprojection(2));
        QVERIFY(w->rbprojection(3));
        // The registered spelling differs from the accessor's, so an exact lookup of
        // "rbprojection" would miss this member.
        QCOMPARE(w->rbprojection(2)->Name(), QString("rbProjection"));
        QVERIFY(w->rbprojection(0)->Value());
        QCOMPARE(w->rbprojection(0)->Caption(), QString("Last FY"));
        // An index outside the array gives null, not a neighbouring member. The two arrays differ
        // in their base: rbprojection runs from 0 to 3 and RadioButton1 from 1 to 5, so 0 is valid
        // for the first and not for the second.
        QVERIFY(!w->rbprojection(4));
        QVERIFY(!w->RadioButton1(0));
        // Five different indexes could still lead to one object, so the pointers are gathered in a
        // set, where a repeated one would leave fewer than five.
        QSet<RadioButton*> members;
        for (int i = 1; i <= 5; ++i) {
            QVERIFY(w->RadioButton1(i));
            // A new window has no low-price choice made, in contrast to the projection array,
            // where member 0 starts chosen.
            QVERIFY(!w->RadioButton1(i)->Value());
            members.insert(w->RadioButton1(i));
        }
        QCOMPARE(members.size(), 5);
        // An accessor returns the same registered object on repeated calls; it doesn't create one.
        QCOMPARE(w->efTickerSymbol(), w->efTickerSymbol());
        // Hidden controls and those without a place on screen are found like the others.
        QVERIFY(w->Matchlist());
        QVERIFY(w->lbLastQuarter());
        QVERIFY(w->cPriceCharthover());
        QVERIFY(w->HTTPSocket4());
        QVERIFY(w->TimerForWindow());
        QVERIFY(w->ContextualMenu4());
        QVERIFY(w->efDescription());
        QVERIFY(w->efNotes());
        QVERIFY(w->efQuoteDate());
    }

    void radioArraysAreSeparateGroups() {
        auto w = newWindow();
        // A study, so that the low-price choices have candidates to choose.
        QVERIFY(loadEvaluated(w.get(), "steady-grower.ssg"));
        w->show();
        // Value 2 is the Analysis page, form page 3, where the RadioButton1 array lies. The
        // projection buttons are on form page 2, so the two arrays are not on screen together.
        w->TabPanel1()->SetValue(2);
        QTest::mouseClick(w->RadioButton1(3), Qt::LeftButton);
        QVERIFY(w->RadioButton1(3)->Value());
        // The projection choice on another page is untouched.
        QVERIFY(w->rbprojection(0)->Value());
        QTest::mouseClick(w->RadioButton1(1), Qt::LeftButton);
        QVERIFY(w->RadioButton1(1)->Value());
        // Choosing another member clears the earlier one, so the buttons of one array exclude each
        // other although the arrays don't affect each other.
        QVERIFY(!w->RadioButton1(3)->Value());
    }

    void pagesShowTheirControls() {
        auto w = newWindow();
        // Qt's isVisible() is true only when the window and all the parents of a widget are shown
        // as well, so the checks below mean nothing before this call.
        w->show();
        QVERIFY(w->efTickerSymbol()->isVisible());
        QVERIFY(!w->ssGrid()->isVisible());
        w->TabPanel1()->SetValue(2);
        QVERIFY(!w->efTickerSymbol()->isVisible());
        QVERIFY(w->ssGrid()->isVisible());
        QVERIFY(w->StaticText27()->isVisible());
        QVERIFY(!w->w1()->isVisible());   // hidden by its own flag
    }

    // A grid filled while its page is hidden fits its percentage columns inside its
    // scroll bar once the page shows (the monthly prices of a loaded document).
    void hiddenGridColumnsFitWhenShown() {
        QFile f(arbelotest::dataPath("steady-grower.ssg"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The study's text has to be in place before the window is made, since the window loads it
        // from here. The grid is then filled while its page is still hidden, which is the case
        // under test.
        app()->streamin = QString::fromUtf8(f.readAll());
        auto w = newWindow();
        w->show();
        QApplication::processEvents();
        // Value 6 is the seventh page, and switching to it shows the monthly grid for the first
        // time. The events processed next let its layout settle before the widths are read.
        w->TabPanel1()->SetValue(6);
        QApplication::processEvents();
        ListBox* lb = w->lbmonthly();
        // The widths as laid out are added up, not the percentages they come from. The viewport
        // leaves out the scroll bar, so a sum no greater than its width means that no column runs
        // beneath the bar.
        int sum = 0;
        for (int c = 0; c < lb->ColumnCount(); ++c)
            sum += lb->ColumnWidthActual(c);
        QVERIFY2(sum <= lb->viewport()->width(), qPrintable(QString("%1 > %2").arg(sum).arg(lb->viewport()->width())));
    }

    void helpTagsFollowThePreference() {
        // The preference is taken while the window is built. That is why a second window is made
        // after the change instead of looking at the first one again.
        app()->MyHelpTag = false;
        auto w = newWindow();
        QVERIFY(w->ssGrid()->HelpTag().isEmpty());
        app()->MyHelpTag = true;
        auto w2 = newWindow();
        QCOMPARE(w2->ssGrid()->HelpTag(), QString("Click the years to omit a row from calculations."));
    }

    // The integer rule: every product and quotient truncated, text sizes by the smaller factor.
    void scalesWithTheWindowWithoutDrift() {
        auto w = newWindow();
        w->show();
        QVERIFY(arbelotest::waitExposed(w.get()));
        struct Probe { QString name; int index; };
        const QList<Probe> probes = {{"efTickerSymbol", -1}, {"lbAnnualData", -1}, {"StaticText23", -1},
                                     {"RadioButton1", 5}, {"stAppreciation", -1}, {"TabPanel1", -1}};
        struct Design { QRect r; double size; };
        // The design values are keyed by name alone. This works because the probes hold just one
        // member of the RadioButton1 array.
        QHash<QString, Design> design;
        for (const Probe& p : probes) {
            Control* c = w->ControlByName(p.name, p.index);
            // The reference is taken before the first resize; all the later expectations are
            // worked out from it, never from a previous scaled state.
            design[p.name] = {QRect(c->Left(), c->Top(), c->Width(), c->Height()), c->TextSize()};
        }
        auto check = [&](int width, int height) {
            w->SetSize(width, height);
            // The window system may apply a new size some time after the request, so the width and
            // height are polled before the controls are read.
            QTRY_COMPARE(w->Width(), width);
            QTRY_COMPARE(w->Height(), height);
            QCoreApplication::processEvents();
            // The factors are whole percentages, cut off and not rounded. 1033 by 754 gives 103300
            // / 795 = 129 and 75400 / 580 = 130, so text uses 129. 1200 by 600 gives 150 and 103,
            // so text uses 103.
            const int wp = width * 100 / 795, hp = height * 100 / 580, tp = qMin(wp, hp);
            for (const Probe& p : probes) {
                Control* c = w->ControlByName(p.name, p.index);
                const Design d = design[p.name];
                // With a factor of 129 the ticker field's left edge of 461 becomes 59469 / 100 =
                // 594.
                QCOMPARE(c->Left(), d.r.left() * wp / 100);
                QCOMPARE(c->Top(), d.r.top() * hp / 100);
                QCOMPARE(c->Width(), d.r.width() * wp / 100);
                QCOMPARE(c->Height(), d.r.height() * hp / 100);
                // A control designed with text size 0 is scaled as if it were 13.
                const int recorded = d.size == 0 ? 13 : int(d.size);
                // Size 14 at 129 percent is 1806 / 100 = 18, and size 10 is 1290 / 100 = 12, where
                // rounding would give 13.
                QCOMPARE(int(c->TextSize()), recorded * tp / 100);
            }
        };
        check(1033, 754);   // 1.3 times
        check(900, 640);    // smaller again
        check(1200, 600);   // wide and low: text by the smaller factor
        // Going back and forth shows that sizes come from the design and not from the last size.
        // Scaling 594 back by 129 percent would give 460 instead of 461, and the loss would grow
        // with each round.
        for (int i = 0; i < 3; ++i) {
            check(1033, 754);
            check(795, 580);
        }
        // At 795 by 580 both factors are exactly 100, so the geometry has to be the design
        // geometry again to the pixel.
        for (const Probe& p : probes) {
            Control* c = w->ControlByName(p.name, p.index);
            QCOMPARE(QRect(c->Left(), c->Top(), c->Width(), c->Height()), design[p.name].r);
        }
    }

    // ---- Window-level members ----

    void membersSettings() {
        auto w = newWindow();
        int sockets = 0, timers = 0, menus = 0;
        for (int i = 0; i < w->ControlCount(); ++i) {
            Control* c = w->ControlAt(i);
            // The comparison with nullptr gives a bool, which counts as 0 or 1 in the sum.
            sockets += dynamic_cast<HTTPSocket*>(c) != nullptr;
            timers += dynamic_cast<Timer*>(c) != nullptr;
            menus += dynamic_cast<ContextualMenu*>(c) != nullptr;
            // Sockets, timers and context menus have no place on a page, so their form page is 0.
            if (dynamic_cast<HTTPSocket*>(c) || dynamic_cast<Timer*>(c) || dynamic_cast<ContextualMenu*>(c))
                QCOMPARE(formPage(c), 0);
        }
        QCOMPARE(sockets, 16);
        QCOMPARE(timers, 3);
        QCOMPARE(menus, 4);
        QCOMPARE(w->TimerForWindow()->Period(), 200);
        QCOMPARE(w->TimerProgressWheel()->Period(), 2000);
        QCOMPARE(w->GetDescription()->Period(), 1000);
        // These are the three timers counted above. None may run in a new window, or its handler
        // would fire before anything had asked for it.
        for (Timer* t : {w->TimerForWindow(), w->TimerProgressWheel(), w->GetDescription()})
            QCOMPARE(t->GetMode(), int(Timer::ModeOff));
        QVERIFY(!w->cPriceCharthover()->Visible());
        QVERIFY(!w->SmallGraph()->Visible());
        QCOMPARE(w->values()->Heading(1), QString("Value"));
    }

    void toolbarItems() {
        auto w = newWindow();
        ARBtoolbar* tb = w->ARBtoolbar1();
        QVERIFY(tb);
        QCOMPARE(tb->Count(), 4);
        QCOMPARE(tb->Item(0)->Name(), QString("QuoteButton"));
        QCOMPARE(tb->Item(0)->Caption(), QString("Update Quote"));
        QCOMPARE(tb->Item(1)->Caption(), QString("Web Window"));
        // The separator takes up a position of its own, so the print button is item 3 and not item
        // 2.
        QCOMPARE(tb->Item(2)->ItemStyle(), ToolItem::Separator);
        QCOMPARE(tb->Item(3)->Name(), QString("PrintButton"));
        QVERIFY(tb->Item(3)->Enabled());
        // The toolbar sits outside the content, which keeps the design size.
        QCOMPARE(w->Height(), 580);
    }

    void contextMenusCopyTheirChart() {
        auto w = newWindow();
        w->show();
        for (ContextualMenu* m : {w->ContextualMenu1(), w->ContextualMenu2(), w->ContextualMenu3(), w->ContextualMenu4()})
            QCOMPARE(m->Rows(), QStringList{"Copy to Clipboard"});
        // The clipboard outlives a single test, so it is emptied first; an image found later can
        // then only have come after this point.
        QGuiApplication::clipboard()->clear();
        w->TabPanel1()->SetValue(1);
        QVERIFY(w->ContextualMenu4()->Choose("Copy to Clipboard"));
        const QImage img = QGuiApplication::clipboard()->image();
        QVERIFY(!img.isNull());
        // This is the size of plotCanv in controlTable_data(), so the copied picture is the whole
        // chart at design size.
        QCOMPARE(img.size(), QSize(530, 507));
    }

    void magnifierDrawsItsFrame() {
        auto w = newWindow();
        ElasticCanvas* hover = w->cPriceCharthover();
        // The image has exactly the canvas's size, so the last column is at width - 1. Rendering
        // into it works without showing the window.
        QImage img(hover->size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels. Filling it with white makes sure that black found
        // below was drawn by the canvas.
        img.fill(Qt::white);
        hover->render(&img);
        QCOMPARE(QColor(img.pixel(0, 0)), QColor(Qt::black));
        QCOMPARE(QColor(img.pixel(hover->width() - 1, hover->height() / 2)), QColor(Qt::black));
        // The centre must differ from the edge, which separates a frame from an area filled with
        // black.
        QVERIFY(QColor(img.pixel(hover->width() / 2, hover->height() / 2)) != QColor(Qt::black));
    }

    void progressTimerBringsTheArrowBack() {
        auto w = newWindow();
        // The state of a fetch in progress is set by hand: the wheel is shown and the button
        // hidden. The handler is then called directly, so the test doesn't wait for the timer's
        // period to pass.
        w->progresswheel3()->SetVisible(true);
        w->RefreshDescrip()->SetVisible(false);
        w->TimerProgressWheel_Action(w->TimerProgressWheel());
        QVERIFY(!w->progresswheel3()->Visible());
        QVERIFY(w->RefreshDescrip()->Visible());
    }

    void fetchButtonFollowsTheDataService() {
        app()->FreeData = false;
        auto w = newWindow();
        QVERIFY(w->pbFetchSSG()->Visible());
        QVERIFY(w->pbFetchSSG()->isDefault());
        QVERIFY(!w->pbFreeData()->Visible());
        app()->FreeData = true;
        // Changing the preference does nothing to a window that already exists until it is
        // activated; this handler reads the preference again and swaps the buttons and the
        // default.
        w->Event_Activate();
        QVERIFY(w->pbFreeData()->Visible());
        QVERIFY(w->pbFreeData()->isDefault());
        QVERIFY(!w->pbFetchSSG()->Visible());
    }

    void closingAsksOnlyWhenChanged() {
        auto w = newWindow();
        // The log is taken once and dropped, so that the checks below see only dialogs asked for
        // from here on.
        TakeDialogLog();
        // False lets the window close and true keeps it open. An unchanged document closes without
        // a question.
        QVERIFY(!w->Event_CancelClose(false));
        QVERIFY(TakeDialogLog().isEmpty());
        w->TextHasChanged = true;
        // The hook answers in place of a user, so it has to be set before the close is tried.
        // Cancel is the answer that must come back as true from the handler.
        SetDialogHook([](const DialogRequest&) { return DialogReply{DialogAnswer::Cancel, {}}; });
        QVERIFY(w->Event_CancelClose(false));
        const QStringList log = TakeDialogLog();
        QCOMPARE(log.size(), 1);
        QVERIFY(log.first().contains("Do you want to save changes to the Library?"));
        // Back to the harness's answer: the first button.
        arbelotest::restoreDialogHook();
    }

    void titleMark() {
        auto w = newWindow();
        w->ChangeTitle();
        QCOMPARE(w->Title(), QString("*Untitled"));
        // A second change must not add a second asterisk, because handlers call this for edit
        // after edit.
        w->ChangeTitle();
        QCOMPARE(w->Title(), QString("*Untitled"));
    }
};

// The class uses Q_OBJECT inside a source file, so its generated meta-object code has to be
// included after the class, as the next line does. Without it the program doesn't link.
ARBELO_TEST(tst_Form)
#include "tst_form.moc"
