// The Graph, Data Graphs and Performance pages of an analysis window holding a fixture:
// year clicks, scale buttons, the projection choice, the Data Graphs chart and table, the
// performance tables' colours and charts, the quarterly history edit and the copy menus.

#include "TestMain.h"
#include "AnalysisTestSupport.h"

#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Menus.h"
#include "framework/Dialogs.h"
#include "charts/GraphCanvas.h"
#include "charts/Performance.h"
#include "charts/SSGgraph.h"
#include "framework/ContextualMenu.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Values.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QtTest>
#include <memory>

namespace {
// Reads the dynamic property "picture" of the canvas, so the button tests compare picture names
// instead of pixels. A canvas without that property gives an empty string.
QString pictureOf(Canvas* c) { return c->property("picture").toString(); }

// copy() makes a deep copy, so a later redraw of the off-screen graph cannot alter a picture a
// test has kept for comparison.
QImage graphPicture(ssWindow* w) { return w->ThePlot->offScrGraph.Image().copy(); }
}

// Drives the window by calling its event handlers directly with coordinates, cells or keys, then
// checks fields, widgets and pictures. Qt Test runs initTestCase once, then init, one test and
// cleanup in turn, so no test sees another's window. Q_OBJECT in a source file is why the .moc is
// included at the end.
class tst_GraphWindow : public QObject {
    Q_OBJECT
    TestAppScope m_appScope;
    // Rebuilt in init and destroyed in cleanup, hence gone before cleanupTestCase ends the
    // application scope.
    std::unique_ptr<ssWindow> w;

    // Prepares the window for a test; lines maps line numbers of the document to the texts that
    // loadEvaluated is given for them. The change mark is cleared last, so that a later check of
    // TextHasChanged speaks only of what the test itself did.
    void load(const QMap<int, QString>& lines = {}) {
        QVERIFY(loadEvaluated(w.get(), "steady-grower.ssg", lines));
        w->GraphData();
        w->Hotzones();
        w->TextHasChanged = false;
    }

private slots:
    void initTestCase() { m_appScope.begin(); }
    void cleanupTestCase() { m_appScope.end(); }
    void init() { w = std::make_unique<ssWindow>(); }
    void cleanup() { w.reset(); }

    // A click on year 8's label leaves it out of the graph and section 3; a second brings
    // it back. A click elsewhere redraws but changes nothing.
    void yearClick() {
        load();
        Canvas* canvas = w->plotCanv();
        QVERIFY(w->ClickZoneX1[8] > 0);
        // The middle of the label's zone lies inside it whatever the exact size of the drawn text.
        const int x = (w->ClickZoneX1[8] + w->ClickZoneX2[8]) / 2;
        const int y = (w->ClickZoneY1[8] + w->ClickZoneY2[8]) / 2;
        const QImage before = graphPicture(w.get());

        // The corner stands for a miss: the handler still returns true, but the document must not
        // count as changed.
        QVERIFY(w->plotCanv_MouseDown(canvas, 5, 5));
        QVERIFY(!w->TextHasChanged);

        QVERIFY(w->plotCanv_MouseDown(canvas, x, y));
        QVERIFY(w->DontPlot[8]);
        QCOMPARE(w->ssgdata[121], QString("1"));
        QVERIFY(w->ssGridMarked(2, 4) && w->ssGridMarked(2, 5));
        QVERIFY(w->ssGridItalic(2, 0) && w->ssGridItalic(2, 8));
        // The row above must stay upright, which catches a mark set one row off.
        QVERIFY(!w->ssGridItalic(1, 0));
        QVERIFY(w->TextHasChanged);
        QVERIFY(w->Title().startsWith("*"));
        QVERIFY(graphPicture(w.get()) != before);

        QVERIFY(w->plotCanv_MouseDown(canvas, x, y));
        QVERIFY(!w->DontPlot[8]);
        QCOMPARE(w->ssgdata[121], QString("0"));
        QVERIFY(!w->ssGridMarked(2, 4) && !w->ssGridItalic(2, 0));
        // The comparison is pixel for pixel, so the second click has to undo every trace of the
        // first in the drawing, not just the flag.
        QCOMPARE(graphPicture(w.get()), before);

        // Year 3 toggles its line only.
        QVERIFY(w->plotCanv_MouseDown(canvas, (w->ClickZoneX1[3] + w->ClickZoneX2[3]) / 2, y));
        // Only x is worked out for year 3; y is still that of year 8, as the labels stand in one
        // row.
        QCOMPARE(w->ssgdata[116], QString("1"));
        for (int r = 0; r < 5; ++r) QVERIFY(!w->ssGridMarked(r, 4));
    }

    void scaleButtons() {
        load();
        QCOMPARE(w->ExtraCycles, -1);
        QCOMPARE(w->sScaleFactor, 100);
        QCOMPARE(w->pScaleFactor, 10);
        QCOMPARE(w->cScaleFactor, 1);
        Canvas* plus = w->GraphPlus();
        // Four presses take ExtraCycles from -1 through 0, 1 and 2 to 3, the upper bound. The
        // release matters too: it replaces the pressed picture, and after the fourth one the
        // button shows its ghost.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(w->GraphPlus_MouseDown(plus, 0, 0));
            QCOMPARE(pictureOf(plus), QString("plus_on"));
            w->GraphPlus_MouseUp(plus, 0, 0);
        }
        QCOMPARE(w->ExtraCycles, 3);
        QCOMPARE(pictureOf(plus), QString("plus_ghost"));
        QVERIFY(w->GraphPlus_MouseDown(plus, 0, 0));
        QCOMPARE(w->ExtraCycles, 3);
        QCOMPARE(pictureOf(plus), QString("plus_ghost"));   // no pressed picture at the bound

        // Plus lowers the sales factor tenfold and minus raises it: 100 goes to 10, then back
        // through 100 to 1000. Each end of that range ghosts its own button.
        w->SalesPlus_MouseDown(w->SalesPlus(), 0, 0);
        w->SalesPlus_MouseUp(w->SalesPlus(), 0, 0);
        QCOMPARE(w->sScaleFactor, 10);
        QCOMPARE(pictureOf(w->SalesPlus()), QString("plus_ghost"));
        for (int expected : {100, 1000}) {
            w->SalesMinus_MouseDown(w->SalesMinus(), 0, 0);
            w->SalesMinus_MouseUp(w->SalesMinus(), 0, 0);
            QCOMPARE(w->sScaleFactor, expected);
        }
        QCOMPARE(pictureOf(w->SalesMinus()), QString("minus_ghost"));

        // The first press takes 10 to 1, the second finds the bound and leaves it at 1.
        for (int expected : {1, 1}) {
            w->PretaxPlus_MouseDown(w->PretaxPlus(), 0, 0);
            w->PretaxPlus_MouseUp(w->PretaxPlus(), 0, 0);
            QCOMPARE(w->pScaleFactor, expected);
        }
        QCOMPARE(pictureOf(w->PretaxPlus()), QString("plus_ghost"));

        // Cash runs the other way from sales and pretax: here plus multiplies, 1 to 10 to 100.
        for (int expected : {10, 100}) {
            w->CashPlus_MouseDown(w->CashPlus(), 0, 0);
            w->CashPlus_MouseUp(w->CashPlus(), 0, 0);
            QCOMPARE(w->cScaleFactor, expected);
        }
        QCOMPARE(pictureOf(w->CashPlus()), QString("plus_ghost"));
        // The menu goes beyond the buttons' range; the button then leaves it alone.
        QVERIFY(w->_ViewScaleCashFlowUp_Action());
        QCOMPARE(w->cScaleFactor, 1000);
        w->CashPlus_MouseDown(w->CashPlus(), 0, 0);
        w->CashPlus_MouseUp(w->CashPlus(), 0, 0);
        QCOMPARE(w->cScaleFactor, 1000);
        // Beyond the range the release leaves "plus_off", not the ghost shown at exactly 100.
        QCOMPARE(pictureOf(w->CashPlus()), QString("plus_off"));
        w->CashMinus_MouseDown(w->CashMinus(), 0, 0);
        QCOMPARE(w->cScaleFactor, 100);
        // The drawing keeps the factors it was given.
        w->GraphData();
        // These are the values the presses above left behind, not the 100 and 10 of a fresh load,
        // so a redraw that chose its own scale would fail here.
        QCOMPARE(w->sScaleFactor, 1000);
        QCOMPARE(w->pScaleFactor, 1);
    }

    // The base of the projection moves line 141 (the projected EPS) and the forecast.
    void projectionChoice() {
        load({{270, QString()}});   // quarters after the fiscal year may be projected from
        QVERIFY(w->plotqtrs);
        QVERIFY(w->rbprojection(1)->Enabled());
        QVERIFY(w->rbprojection(0)->Value());
        // The results for base 0 are kept as text, to be compared once the test has gone through
        // the other bases and come back.
        const QString fromYear = w->ssgdata[141];
        const QString highFromYear = w->efHighPrice()->Text();
        QVERIFY(!fromYear.isEmpty());

        w->rbprojection(1)->SetValue(true);
        QCOMPARE(w->ProjectionType, 1);
        const QString fromQuarter = w->ssgdata[141];
        QVERIFY(fromQuarter != fromYear);
        QVERIFY(!w->ProjectionQTR()->Enabled());

        QVERIFY(w->_ProjectionTrend_Action());
        QCOMPARE(w->ProjectionType, 2);
        QVERIFY(w->rbprojection(2)->Value());
        for (int k : {0, 1, 3}) QVERIFY(!w->rbprojection(k)->Value());

        QVERIFY(w->_ProjectionEPS_Action());
        // Going back must give exactly the first texts, so the projection may not build on the
        // result of the base chosen before.
        QCOMPARE(w->ssgdata[141], fromYear);
        QCOMPARE(w->efHighPrice()->Text(), highFromYear);
        QVERIFY(w->rbprojection(0)->Value());

        // GraphData selects the button of the stored choice; an unknown one leaves them.
        w->ProjectionType = 1;
        w->GraphData();
        QVERIFY(w->rbprojection(1)->Value());
        QCOMPARE(w->ssgdata[141], fromQuarter);
        w->ProjectionType = 5;
        w->GraphData();
        QVERIFY(w->rbprojection(1)->Value());
    }

    // Without quarterly points a quarterly base is turned down by either route: pressed as a
    // button, or already stored when GraphData runs. Both end at type 0 with button 0 on.
    void quarterlyChoiceRefused() {
        load();   // line 270 equals line 232: no quarterly points
        QVERIFY(!w->plotqtrs);
        QVERIFY(!w->rbprojection(3)->Enabled());
        w->rbprojection(3)->SetValue(true);
        QCOMPARE(w->ProjectionType, 0);
        QVERIFY(w->rbprojection(0)->Value() && !w->rbprojection(3)->Value());
        w->ProjectionType = 1;
        w->GraphData();
        QCOMPARE(w->ProjectionType, 0);
        QVERIFY(w->rbprojection(0)->Value());
        const int before = w->ProjectionType;
        QVERIFY(w->_ProjectionQTR_Action());   // numQtrs 0 after a bare load: nothing chosen
        // The expected value depends on numQtrs: with quarters counted the menu may choose type 1,
        // with none the type stays as it was.
        QCOMPARE(w->ProjectionType, w->numQtrs > 0 ? 1 : before);
    }

    // The fields take percentages while the document holds fractions: 12.34 typed becomes 0.1234
    // in the line. Leaving the field and pressing Return both store the value and rewrite the text
    // with two decimals, so 7.5 reads 7.50.
    void growthFields() {
        load();
        TextField* sales = w->EstSalesGrowth();
        typeInto(sales, "12.34");
        w->EstSalesGrowth_LostFocus(sales);
        QCOMPARE(w->ssgdata[128], QString("0.1234"));   // the typed rate in full
        QCOMPARE(sales->Text(), QString("12.34"));
        QVERIFY(w->stPrefGrowthRate()->Text().startsWith("Preferred EPS Growth Rate = "));
        QVERIFY(w->TextHasChanged);
        typeInto(sales, "7.5");
        w->EstSalesGrowth_KeyDown(sales, "\r");
        QCOMPARE(sales->Text(), QString("7.50"));
        QCOMPARE(Val(w->ssgdata[128]), 0.075);
        TextField* eps = w->EstEPSGrowth();
        typeInto(eps, "12.34");
        w->EstEPSGrowth_LostFocus(eps);
        QCOMPARE(w->ssgdata[126], QString("0.1234"));
        QCOMPARE(eps->Text(), QString("12.34"));
        // Set by hand so that its clearing can be seen: Tab must leave the flag alone, while a
        // typed digit resets it.
        w->highepschange = true;
        w->EstEPSGrowth_KeyDown(eps, "\t");
        QVERIFY(w->highepschange);
        w->EstEPSGrowth_KeyDown(eps, "5");
        QVERIFY(!w->highepschange);
        typeInto(eps, "");
        // The marker shows whether the line is written at all: leaving an emptied field must not
        // touch the stored rate.
        w->ssgdata[126] = "keep";
        w->EstEPSGrowth_LostFocus(eps);
        QCOMPARE(w->ssgdata[126], QString("keep"));
    }

    // The tables of the fixture: the changes the document gives, coloured by their text.
    void performanceTables() {
        load();
        ListBox* q = w->lbQtrPRT();
        ListBox* y = w->lbYrPRT();
        const double sales = Val(w->ssgdata[209]), yearAgo = Val(w->ssgdata[205]);
        QCOMPARE(q->Cell(0, 2), Format(sales / yearAgo - 1, "-#.0%"));
        // The picture only lends a graphics object to the paint handler; the loop checks the pen
        // colour left in it, not pixels.
        Picture cell(40, 16);
        for (int r = 0; r < 16; ++r) {
            for (int c : {2, 5, 7}) {
                w->lbQtrPRT_CellTextPaint(q, cell.graphics(), r, c, 0, 0);
                QCOMPARE(cell.graphics().ForeColor(), RGBColor(PerfChangeColor(q->Cell(r, c))));
            }
        }
        // An arbitrary colour put in beforehand: if it is still there afterwards, the handler set
        // none for column 4.
        cell.graphics().SetForeColor(0x123456u);
        w->lbQtrPRT_CellTextPaint(q, cell.graphics(), 0, 4, 0, 0);   // "% Sales" is never coloured
        QCOMPARE(cell.graphics().ForeColor(), RGBColor(0x123456u));
        cell.EndDrawing();
        // On screen the changes under 10 % are written in blue.
        q->resize(400, 300);
        const QImage shown = q->grab().toImage();
        bool blue = false;
        for (int yy = 0; yy < shown.height() && !blue; ++yy)
            for (int xx = 0; xx < shown.width() && !blue; ++xx) {
                const QColor c = shown.pixelColor(xx, yy);
                // Loose bounds instead of one exact colour, since smoothed text edges blend with
                // the background.
                blue = c.blue() > 150 && c.red() < 90 && c.green() < 90;
            }
        QVERIFY(blue);

        Picture back(40, 16);
        // The white ground comes first, so any grey found in the middle must be the handler's
        // work.
        back.graphics().SetForeColor(0xFFFFFFu);
        back.graphics().FillRect(0, 0, 40, 16);
        w->lbYrPRT_CellBackgroundPaint(y, back.graphics(), 12, 5);
        back.EndDrawing();
        QCOMPARE(back.Image().pixelColor(20, 8), RGBColor(kPerfGreyBackground));
        Picture plain(40, 16);
        plain.graphics().SetForeColor(0xFFFFFFu);
        plain.graphics().FillRect(0, 0, 40, 16);
        // One neighbour above and one cell in another column of row 12: both must stay white,
        // which pins the grey to its place.
        w->lbYrPRT_CellBackgroundPaint(y, plain.graphics(), 11, 5);
        w->lbYrPRT_CellBackgroundPaint(y, plain.graphics(), 12, 3);
        plain.EndDrawing();
        QCOMPARE(plain.Image().pixelColor(20, 8), QColor(Qt::white));

        QVERIFY(w->lbQtrPRT_MouseDown(q, 1, 1));
        QVERIFY(w->SalesHeader_MouseDown(w->SalesHeader(), 1, 1));
        // Unlike the table and the sales header, this label's click returns false. Panel 7 must be
        // the one showing after the three clicks.
        QVERIFY(!w->stEditData_MouseDown(w->stEditData(), 1, 1));
        QCOMPARE(w->TabPanel1()->Value(), 7);

        w->PlotCanvasPRT1();
        // Plotting again must replace the sets: four are expected below, where adding would leave
        // eight.
        w->PlotCanvasPRT1();
        w->PlotCanvasPRT2();
        GraphCanvas* left = w->GraphCanvasprt1();
        QCOMPARE(int(left->getSets().size()), 4);
        QVERIFY(left->PRTgrapher);
        QCOMPARE(left->graphName(), QString("Quarterly Data"));
        // Labels run against the table, row 0 of 16 landing at index 15, while the values checked
        // next keep the table's order, row 0 at index 0.
        QCOMPARE(left->prtlabels[15], q->Cell(0, 0));
        QCOMPARE(left->getSets()[1]->yvalue(0), Val(q->Cell(0, 2)));
        QCOMPARE(w->GraphCanvasprt2()->getSets()[3]->count(), 12);
    }

    // The grid shows masked figures; an edit writes back only its own cell's line.
    void quarterlyHistoryEdit() {
        load({{208, "700.123"}, {217, "0.7149"}});
        w->FillExtended();
        ListBox* prt = w->lbPRTdata();
        QCOMPARE(prt->Cell(1, 1), QString("700.12"));
        QCOMPARE(prt->Cell(0, 0), QString("3-24"));
        QCOMPARE(w->lbExtended()->Cell(9, 0), QString("2023"));
        prt->SetCell(0, 1, "730");
        w->lbPRTdata_CellAction(prt, 0, 1);
        QCOMPARE(Val(w->ssgdata[209]), 730.0);
        // Had the edit of row 0 stored the whole grid, this line would now read 700.12.
        QCOMPARE(w->ssgdata[208], QString("700.123"));
        QCOMPARE(w->ssgdata[217], QString("0.7149"));

        w->FillQrtlyPRTtable();
        // The same cell read 3-24 after FillExtended; this fill writes the year in full. The next
        // quarter then follows three months on, 6 of 2024.
        QCOMPARE(prt->Cell(0, 0), QString("3-2024"));
        QCOMPARE(w->NextQTR, QString("6"));
        QCOMPARE(w->NextQTRyy, QString("2024"));
        QCOMPARE(w->stCoName()->Text(), w->efCompanyName()->Text());
    }

    void dataGraphs() {
        load();
        QVERIFY(!w->ChartListbox_CellClick(w->ChartListbox(), 4, 0, 0, 0));
        ListBox* list = w->series();
        QCOMPARE(list->ListCount(), 2);
        QCOMPARE(list->Cell(0, 0), QString("High PE Ratio"));
        QCOMPARE(list->Cell(1, 0), QString("Low PE Ratio"));
        GraphCanvas* chart = w->GraphCanvas1();
        QCOMPARE(int(chart->getSets().size()), 2);
        QCOMPARE(chart->getSets()[0]->count(), 10);
        QCOMPARE(chart->graphName(), QString("High and Low PE Ratios"));

        // Recolour through the colour chooser; an emptied caption comes back.
        SetDialogHook([](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "color") reply.path = "#00ff00";
            return reply;
        });
        w->series_CellClick(list, 0, 1, 0, 0);
        // Removed at once, so the canned answer cannot reach a later dialog.
        SetDialogHook({});
        QCOMPARE(chart->getSets()[0]->getColor(), QColor(0, 255, 0));
        // The click on the caption comes before its edit, as it would in use. Column 0 holds the
        // caption, column 1 the colour.
        w->series_CellClick(list, 1, 0, 0, 0);
        list->SetCell(1, 0, "   ");
        w->series_CellAction(list, 1, 0);
        QCOMPARE(list->Cell(1, 0), QString("Low PE Ratio"));
        QCOMPARE(chart->getSets()[1]->name(), QString("Low PE"));
        list->SetCell(1, 0, " Lows ");
        w->series_CellAction(list, 1, 0);
        // Only a text of nothing but blanks is refused; otherwise the name is taken as typed,
        // outer spaces included.
        QCOMPARE(chart->getSets()[1]->name(), QString(" Lows "));

        Picture table(758, 90);
        w->GraphInfo_Paint(w->GraphInfo(), table.graphics());
        table.EndDrawing();
        QVERIFY(!w->mypic.IsNull());
        // The paint handler also leaves a picture of the table in mypic, as wide as the control.
        QCOMPARE(w->mypic.Width(), w->GraphInfo()->Width());

        QVERIFY(!w->ChartListbox_CellClick(w->ChartListbox(), 0, 0, 0, 0));
        QCOMPARE(list->ListCount(), 1);
        // The newly chosen chart starts with its own colour, so the green picked for the first
        // series is not carried over.
        QCOMPARE(chart->getSets()[0]->getColor(), QColor(0, 0, 0xCC));
    }

    // Each copy menu puts its own chart's picture on the clipboard.
    void copyMenus() {
        load();
        w->PlotCanvasPRT1();
        w->PlotCanvasPRT2();
        w->ChartListbox_CellClick(w->ChartListbox(), 2, 0, 0, 0);
        for (GraphCanvas* c : {w->GraphCanvasprt1(), w->GraphCanvasprt2(), w->GraphCanvas1()}) {
            c->resize(c->size());
            c->grab();   // a paint draws the back buffer
        }
        QClipboard* clip = QGuiApplication::clipboard();
        // Emptied first, so an image left from earlier cannot satisfy the comparison.
        clip->clear();
        w->ContextualMenu1_Action(w->ContextualMenu1(), "Copy to Clipboard");
        // Both sides are brought to one format because QImage treats images of different formats
        // as unequal even when they look alike.
        QCOMPARE(clip->image().convertToFormat(QImage::Format_RGB32),
                 w->GraphCanvasprt1()->getPicture().convertToFormat(QImage::Format_RGB32));
        // Shows that the two charts differ; otherwise the match above would not prove which one
        // was copied.
        QVERIFY(clip->image().convertToFormat(QImage::Format_RGB32) !=
                w->GraphCanvasprt2()->getPicture().convertToFormat(QImage::Format_RGB32));
        w->ContextualMenu2_Action(w->ContextualMenu2(), "Copy to Clipboard");
        QCOMPARE(clip->image().convertToFormat(QImage::Format_RGB32),
                 w->GraphCanvasprt2()->getPicture().convertToFormat(QImage::Format_RGB32));
        w->ContextualMenu4_Action(w->ContextualMenu4(), "Copy to Clipboard");
        // This menu copies the off-screen picture of the main graph, not that of GraphCanvas1.
        QCOMPARE(clip->image().convertToFormat(QImage::Format_RGB32),
                 graphPicture(w.get()).convertToFormat(QImage::Format_RGB32));
    }
};

ARBELO_TEST(tst_GraphWindow)
#include "tst_graphwin.moc"
