// Quarterly performance tables and plots, and the Extended Data page's grids. The
// figures come from plain functions in charts/Performance.h; the colour of a change
// cell is always recomputed from its text, so screen and print agree.

#include "analysis/ssWindow.h"

#include "app/App.h"
#include "charts/DataSet.h"
#include "charts/GraphCanvas.h"
#include "charts/Performance.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Values.h"

// Copies the list's cells into exactly the number of rows and columns asked for. A null list, or a
// row at or past ListCount, yields null strings, so a list holding 10 rows still gives 16 when 16
// are wanted, the last six blank. The column is not checked against the list, so the caller must
// pass a count the list really has.
QVector<QStringList> ssWindow::TableTexts(ListBox* list, int rows, int columns) {
    QVector<QStringList> out(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) out[r] << (list && r < list->ListCount() ? list->Cell(r, c) : QString());
    return out;
}

// ---- Extended Data page ----

void ssWindow::FillExtended() {
    if (ListBox* ext = lbExtended()) {
        const auto rows = ExtendedAnnualRows(ssgdata);
        // Stops at whichever ends first, ten rows or the list's own length; no rows are added
        // here.
        for (int r = 0; r < 10 && r < ext->ListCount(); ++r) {
            ext->SetCell(r, 0, rows[size_t(r)].year);
            ext->SetCell(r, 1, rows[size_t(r)].debt);
            ext->SetCell(r, 2, rows[size_t(r)].shares);
        }
    }
    // The quarter's end as its field shows it: a line the field shows as it is (a date) or not
    // at all (a word) is kept as the study holds it.
    if (const QString shown = efQtrEnds() ? efQtrEnds()->Text() : QString();
        shown != WithoutBlanks(ssg::QuarterEndDate(ssgdata)))
        ssg::SetLine(ssgdata, 255, shown);
    ListBox* prt = lbPRTdata();
    if (!prt) return;
    const QStringList labels = QuarterLabels(ssgdata[255], 20, false);
    const auto values = QuarterlyHistoryValues(ssgdata, false);
    for (int q = 0; q < 20 && q < prt->ListCount(); ++q) {
        // With no labels, column 0 keeps the text it had.
        if (!labels.isEmpty()) prt->SetCell(q, 0, labels[q]);
        // Value c goes to column c + 1 because column 0 holds the quarter label. A value that is
        // absent leaves its cell untouched rather than clearing it.
        for (int c = 0; c < 3; ++c)
            if (values[q][size_t(c)]) prt->SetCell(q, c + 1, *values[q][size_t(c)]);
    }
}

void ssWindow::FillQrtlyPRTtable() {
    const QString end = ssgdata.value(255);
    if (ListBox* prt = lbPRTdata()) {
        const QStringList labels = QuarterLabels(end, 20, true);
        const auto values = QuarterlyHistoryValues(ssgdata, true);
        for (int q = 0; q < 20 && q < prt->ListCount(); ++q) {
            if (!labels.isEmpty()) prt->SetCell(q, 0, labels[q]);
            for (int c = 0; c < 3; ++c)
                if (values[q][size_t(c)]) prt->SetCell(q, c + 1, *values[q][size_t(c)]);
        }
    }
    // Month and year change together or not at all: when no next quarter can be worked out from
    // the date, both keep their earlier values.
    if (const auto next = NextQuarterAfter(end)) {
        NextQTR = next->month;
        NextQTRyy = next->year;
    }
    if (Label* l = stCoName()) l->SetText(efCompanyName() ? efCompanyName()->Text() : QString());
}

// ---- Performance charts ----

namespace {
// Rebuilds a chart from scratch: reset first, then the series, then the labels, and the redraw
// last so that it sees all of them. Each set is filled through the shared pointer after being
// added, which relies on the chart holding that same object.
void buildPerf(GraphCanvas* chart, const PerfPlot& plot) {
    if (!chart) return;
    chart->reset();
    chart->PRTgrapher = true;
    for (int s = 0; s < plot.series.size(); ++s) {
        const PerfSeries& ps = plot.series[s];
        auto set = std::make_shared<DataSet>(ps.name, RGBColor(ps.colour));
        chart->addSet(set);
        // Title, axis names and tick count are set once, with the first series; a plot without
        // series gets only its labels and a redraw.
        if (s == 0) {
            chart->graphName(plot.title);
            chart->xLabel(QStringLiteral("Period"));
            chart->yLabel(QStringLiteral("Percent"));
            chart->tickMarks = 16;
        }
        // The loop counts x alone, so y must hold at least as many entries.
        for (int i = 0; i < ps.x.size(); ++i) set->addValue(ps.x[i], ps.y[i]);
    }
    // All 16 slots, 0 to 15, are written to match the 16 tick marks; value(n) gives an empty label
    // where the plot has none.
    for (int n = 0; n <= 15; ++n) chart->prtlabels[n] = plot.labels.value(n);
    chart->forceUpdate();
}
}

// Plots what the two tables currently show, not the study data, so both must be filled beforehand.
// The literal colours serve only when there is no application object.
void ssWindow::PlotCanvasPRT1() {
    App* a = app();
    buildPerf(GraphCanvasprt1(), BuildPerfPlot(1, TableTexts(lbQtrPRT(), 16, 8), TableTexts(lbYrPRT(), 16, 7),
                                               a ? a->sColor : 0x092BD5, a ? a->pColor : 0xF5781E,
                                               a ? a->eColor : 0x007C00));
}

// Differs from PlotCanvasPRT1 only in the canvas and the plot number given to BuildPerfPlot.
void ssWindow::PlotCanvasPRT2() {
    App* a = app();
    buildPerf(GraphCanvasprt2(), BuildPerfPlot(2, TableTexts(lbQtrPRT(), 16, 8), TableTexts(lbYrPRT(), 16, 7),
                                               a ? a->sColor : 0x092BD5, a ? a->pColor : 0xF5781E,
                                               a ? a->eColor : 0x007C00));
}

// The tables must come first, since both plots read their numbers back from the table cells.
void ssWindow::FillPerformancePage() {
    SSGdataToQtrPRT();
    SSGdataToYrPRT();
    PlotCanvasPRT1();
    PlotCanvasPRT2();
}

// ---- Performance tables ----

void ssWindow::lbQtrPRT_Open(ListBox* sender) {
    // Seventeen row heights fit the list, one more than the 16 rows the plots read: a height of
    // 340 gives rows of 20.
    sender->SetDefaultRowHeight(sender->Height() / 17);
    for (int c = 0; c <= 7; ++c) sender->SetColumnAlignment(c, 3);
}

void ssWindow::lbYrPRT_Open(ListBox* sender) {
    sender->SetDefaultRowHeight(sender->Height() / 17);
    for (int c = 0; c <= 6; ++c) sender->SetColumnAlignment(c, 3);
}

// Only sets the colour for the text; it draws nothing itself and returns false for every column.
bool ssWindow::lbQtrPRT_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int, int) {
    if (PerfQtrColoured(column)) g.SetForeColor(PerfChangeColor(sender->Cell(row, column)));
    return false;
}

bool ssWindow::lbYrPRT_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int, int) {
    if (PerfYrColoured(column)) g.SetForeColor(PerfChangeColor(sender->Cell(row, column)));
    return false;
}

// The colour must be set before FillRect, which paints with it; cells that are not greyed are left
// alone.
bool ssWindow::lbYrPRT_CellBackgroundPaint(ListBox*, Graphics& g, int row, int column) {
    if (PerfYrGreyed(row, column)) {
        g.SetForeColor(kPerfGreyBackground);
        g.FillRect(0, 0, g.Width(), g.Height());
    }
    return false;
}

// The tables and their captions are displays: presses are swallowed.
bool ssWindow::lbQtrPRT_MouseDown(ListBox*, int, int) { return true; }
bool ssWindow::lbYrPRT_MouseDown(ListBox*, int, int) { return true; }
bool ssWindow::SalesHeader_MouseDown(TextField*, int, int) { return true; }
bool ssWindow::PretaxHeader_MouseDown(TextField*, int, int) { return true; }
bool ssWindow::EPSheader_MouseDown(TextField*, int, int) { return true; }
bool ssWindow::EditField1_MouseDown(TextField*, int, int) { return true; }
bool ssWindow::EditField2_MouseDown(TextField*, int, int) { return true; }
bool ssWindow::EditField3_MouseDown(TextField*, int, int) { return true; }
bool ssWindow::EditField4_MouseDown(TextField*, int, int) { return true; }

// Unlike the captions above, this label acts on the press by switching the tab panel, then returns
// false instead of swallowing it.
bool ssWindow::stEditData_MouseDown(Label*, int, int) {
    if (TabPanel* t = TabPanel1()) t->SetValue(7);
    return false;
}

// ---- Lists of the second performance chart (not on any page) ----

bool ssWindow::seriesprt2_CellTextPaint(ListBox*, Graphics&, int, int, int, int) { return false; }
// These handlers do nothing, and those with a result return false, so they do not claim the event.
void ssWindow::seriesprt2_CellAction(ListBox*, int, int) {}
void ssWindow::seriesprt2_DoubleClick(ListBox*) {}
bool ssWindow::seriesprt2_CellClick(ListBox*, int, int, int, int) { return false; }
void ssWindow::seriesprt2_Change(ListBox*) {}
bool ssWindow::valuesprt2_CellKeyDown(ListBox*, int, int, const QString&) { return false; }
void ssWindow::valuesprt2_CellAction(ListBox*, int, int) {}
bool ssWindow::valuesprt2_CellClick(ListBox*, int, int, int, int) { return false; }
void ssWindow::valuesprt2_DoubleClick(ListBox*) {}
