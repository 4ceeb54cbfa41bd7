// The one-page reports of the analysis window: the company data report and the quarterly
// performance report.

#include "analysis/ssWindow.h"

#include "charts/GraphCanvas.h"
#include "charts/Performance.h"
#include "charts/SSGgraph.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "framework/Values.h"
#include "printing/PageText.h"

#include <algorithm>

namespace {

// Returns an empty text when the list is missing or has too few rows or columns, so the loops
// below can run over a fixed number of rows and print blanks. Row and column must not be negative:
// only the upper ends are checked.
QString cellOf(const ListBox* lb, int row, int col) {
    return lb && row < lb->ListCount() && col < lb->ColumnCount() ? lb->Cell(row, col) : QString();
}

}  // namespace

// ---- Company data report ----

void ssWindow::PrintCompanyData() {
    PrinterSetup setup;
    setup.SetSetupString(PrinterSettings);
    auto job = OpenPrintJob(setup, this, PrintJob::Units::Points);
    // Without a job the function leaves before the recompute and the redrawing of the graph below,
    // so the window stays as it was.
    if (!job) return;
    // The Analysis page's figures as the page would show them now, not as last computed
    // (or never, before the page was first shown).
    RecomputeForPrint();
    Graphics& g = job->graphics();
    // Held by name so that it lives until the function returns, through the continuation pages
    // too. The page size is read only once it exists.
    const PageFit fit(g, page::kUprightWidth, page::kUprightHeight, Qt::Vertical);
    const int W = g.Width(), H = g.Height();
    using page::Text;

    g.SetTextFont("Arial");
    g.SetForeColor(0x000000);
    // Size and weight are set together because the measuring calls below go by the style in force:
    // set the style first, then wrap, fit or draw.
    auto style = [&](int size, bool bold) {
        g.SetTextSize(size);
        g.SetBold(bold);
    };

    // The texts of free length keep clear of the figures at the right; the description takes
    // the lines there are above the annual data and goes on over following pages.
    constexpr int kLeft = 25, kGap = 8, kDescriptionTop = 56, kDescriptionWidth = 530, kAnnualY = 107;
    const int right = W - 30;
    const QString price = "Current Price: $" + Text(efCurrentPrice());
    style(12, true);
    // The title is fitted in 12 point bold, the style in force, but the price beside it is
    // measured in the 10 point bold it will be drawn in. With a price 100 wide the title gets W -
    // 30 - 100 - 8 - 25 = W - 163.
    const QString title = page::Fit(g, "", Text(efCompanyName()), " (" + Text(pmExchange()) + ": " + Text(efTickerSymbol()) + ")",
                                    right - page::WidthAt(g, price, 10, true) - kGap - kLeft);
    g.DrawString(title, kLeft, 20);
    style(10, true);
    page::DrawRight(g, price, right, 20);
    style(10, false);
    // The left edge of the range text is kept, so that the sector on the same line can stop 8
    // points before it. The industry has its line to itself and may run to the right margin.
    const int range = page::DrawRight(g, "52-Wk Range: $" + Text(efYearLow()) + " to $" + Text(efYearHigh()), right, 32);
    g.DrawString(page::Fit(g, "Sector: ", Text(efSector()), "", range - kGap - kLeft), kLeft, 32);
    g.DrawString(page::Fit(g, "Industry: ", Text(efIndustry()), "", right - kLeft), kLeft, 44);
    // This style is set only to measure how far the ANNUAL DATA heading rises above its baseline.
    // The 9 point style must be back before the description is wrapped and its line height read.
    style(12, true);
    const double annualTop = kAnnualY - g.TextAscent();
    style(9, false);
    QStringList description = g.WrapLines("Description: " + Text(efDescription()), kDescriptionWidth);
    // Counts the baselines from 56 down whose descenders still clear the heading. With a heading
    // top of 96, a line height of 10 and an ascent of 8, (96 - 2 - 56) / 10 gives 3, plus the
    // first line makes 4: baselines 56, 66, 76 and 86.
    const int room = 1 + int((annualTop - (g.TextHeight() - g.TextAscent()) - kDescriptionTop) / g.TextHeight());
    QStringList rest;
    // The note about the next page needs a line of its own, so one line fewer prints here. With
    // room for 4 and 6 lines of text, 3 print, the note takes the fourth place and 3 go on. The
    // remainder must be taken before the description is cut.
    if (description.size() > room) {
        rest = description.mid(room - 1);
        description = description.mid(0, room - 1);
    }
    g.DrawLines(description, kLeft, kDescriptionTop);
    if (!rest.isEmpty()) {
        g.SetItalic(true);
        g.DrawString("(The description continues on the next page.)", kLeft, kDescriptionTop + (room - 1) * g.TextHeight());
        g.SetItalic(false);
    }

    style(12, true);
    g.DrawString("ANNUAL DATA", 250, kAnnualY);
    style(10, false);
    g.DrawString(g.FittedDateLine("Fiscal Year Ends: ", Text(efFiscalYear()), right - 410), 410, kAnnualY);
    style(10, true);
    g.DrawString("Year      High Price     Low Price         E/S              Div           Bk Val                Sales"
                 "             Net Profit          % Tax",
                 25, 118);
    style(10, false);
    ListBox* annual = lbAnnualData();
    // Without a fiscal year the tables' years and quarters count from year 0: none prints.
    const bool noYears = !HasDatePart(ssgdata.value(94));
    // Right edges of the figures, indexed by grid column. Entry 0 is a filler, as the year is
    // drawn from the left margin instead.
    static const int annualEdge[9] = {0, 104, 168, 218, 273, 328, 407, 478, 538};
    // Rows are 12 points apart, so ten years run from 130 to 238. When the years are withheld, the
    // figures of each row still print.
    for (int i = 0; annual && i < annual->ListCount(); ++i) {
        const int y = 130 + 12 * i;
        if (!noYears) g.DrawString(cellOf(annual, i, 0), 25, y);
        for (int c = 1; c <= 8; ++c) page::DrawRight(g, cellOf(annual, i, c), annualEdge[c], y);
    }

    style(12, true);
    g.DrawString("QUARTERLY DATA", 75, 300);
    style(10, true);
    g.DrawString("QTR                 Sales           EPS     Dividend", 40, 315);
    style(10, false);
    ListBox* quarters = lbQTRdata();
    static const int quarterEdge[4] = {85, 140, 185, 230};
    // Five quarters print whatever the list holds, a missing row as blanks. Starting at column 1
    // leaves out the quarter's label when there is no fiscal year.
    for (int i = 0; i < 5; ++i)
        for (int c = noYears ? 1 : 0; c < 4; ++c) page::DrawRight(g, cellOf(quarters, i, c), quarterEdge[c], 330 + 12 * i);

    style(12, true);
    g.DrawString("PRICE AND VOLUME", 340, 265);
    // No chart downloaded (or no readable picture): the box stays empty.
    if (!Image.IsNull()) g.DrawPicture(Image.Image(), 270, 270, 255, 145, 0, 0, 579, 335);

    // The graph as the Graph page draws it; drawing it is no edit.
    const bool wasChanged = TextHasChanged;
    CreateGraph();
    // Put back, not cleared: a study with unsaved edits must still ask to be saved when its window
    // closes.
    TextHasChanged = wasChanged;
    if (const Picture* drawn = StudyGraph()) {
        Canvas* canvas = plotCanv();
        const QImage& graph = drawn->Image();
        // The source area is the canvas's size where there is a canvas, otherwise the picture's
        // own. It is fitted into a fixed box of 250 by 270, whatever its proportions.
        const int gw = canvas ? canvas->Width() : graph.width(), gh = canvas ? canvas->Height() : graph.height();
        g.DrawPicture(graph, 35, 425, 250, 270, 0, 0, gw, gh);
    }
    style(8, false);
    g.DrawString(Text(HistoricalSales()), 25, 705);
    g.DrawString(Text(stEstimatedSales()) + " = " + Text(EstSalesGrowth()) + "%", 25, 715);
    g.DrawString(Text(HistoricalEPS()), 170, 705);
    g.DrawString(Text(stEstimatedEPS()) + " = " + Text(EstEPSGrowth()) + "%", 170, 715);
    g.DrawString(Text(stACEestimate()), 320, 715);

    style(12, true);
    g.DrawString("PE RATIO ANALYSIS", 360, 438);
    style(10, false);
    g.DrawString("Current PE Ratio =  " + PrintedResult(stCurrentPE()), 310, 450);
    g.DrawString(PrintedResult(stCurrentRatio()), 310, 465);
    g.DrawString("5 Yr Average PE Ratio =  " + PrintedResult(stAvePE()), 310, 480);
    style(9, false);
    g.DrawString(PrintedResult(stprojratio()), 310, 500);

    style(12, true);
    // The comparison is exact and case-sensitive; any other value of ZoningType prints as
    // 25/50/25.
    g.DrawString(ZoningType == QLatin1String("Normal") ? "ZONING (33/33/33)" : "ZONING (25/50/25)", 365, 527);
    style(10, false);
    // Four bounds make three zones, neighbours sharing one. Bounds of 10, 15, 20 and 25 print as
    // buy 10 to 15, hold 15 to 20 and sell 20 to 25.
    const std::array<QString, 4> zone = PrintedZoneBounds();
    g.DrawString("Buy Zone =  $" + zone[0] + " to  $" + zone[1], 310, 540);
    g.DrawString("Hold Zone =  $" + zone[1] + " to  $" + zone[2], 310, 555);
    g.DrawString("Sell Zone =  $" + zone[2] + " to  $" + zone[3], 310, 570);
    g.DrawString("Up/Down Ratio =  " + PrintedResult(stUpDown()) + " to 1", 310, 590);
    style(10, true);
    g.DrawString(PrintedResult(stRecommendation()), 310, 608);
    style(10, false);
    g.DrawString(PrintedResult(stRelValue()), 310, 625);
    g.DrawString(PrintedResult(stProjRV()), 310, 637);
    g.DrawString(PrintedResult(stPEG()), 310, 649);
    g.DrawString(PrintedResult(stProjPEG()), 310, 661);
    style(10, true);
    g.DrawString(Text(stAppLabel()) + " = " + PrintedResult(stAppreciation()), 310, 680);
    g.DrawString(Text(stRtnLabel()) + " = " + PrintedResult(stReturn()), 310, 695);

    style(6, false);
    g.DrawString("Prepared with The Arbelo by Velko Software", kLeft, H - 3);

    // The rest of the description, under the report's title, on as many pages as it takes.
    while (!rest.isEmpty()) {
        g.NextPage();
        // The title was shortened to fit in this style, so it has to be drawn in the same one
        // here.
        style(12, true);
        g.DrawString(title, kLeft, 20);
        style(10, true);
        g.DrawString("Description (continued)", kLeft, 38);
        style(9, false);
        // Counts baselines from 56 to 10 points above the bottom: with H = 750 and a line height
        // of 10, 68 + 1 = 69 lines, the last at 736. At least one line is taken on each pass,
        // otherwise the remainder would never shrink and the loop would not end.
        const int lines = std::max(1, int((H - 10 - kDescriptionTop) / g.TextHeight()) + 1);
        g.DrawLines(rest.mid(0, lines), kLeft, kDescriptionTop);
        rest = rest.mid(lines);
    }
}

// ---- Performance report ----

void ssWindow::PrintPerformanceReport() {
    PrinterSetup setup;
    setup.SetSetupString(PrinterSettings);
    auto job = OpenPrintJob(setup, this, PrintJob::Units::Points);
    if (!job) return;
    PrintPerformancePageImage(job->graphics(), setup);
}

// Draws on a Graphics that the caller has already opened and starts no page itself, so the caller
// keeps charge of the job. The page's own list boxes are filled first and then read back cell by
// cell as the printed tables.
void ssWindow::PrintPerformancePageImage(Graphics& g, PrinterSetup&) {
    // The tables and charts as the Performance page shows them once chosen now, drawn for
    // the paper: whether or when the page was last shown, its charts are this study's as
    // it stands. Filling them is no edit.
    const bool wasChanged = TextHasChanged;
    FillPerformancePage();
    TextHasChanged = wasChanged;
    const PageFit fit(g, page::kUprightWidth, page::kUprightHeight, Qt::Vertical);
    const int W = g.Width();
    g.SetTextFont("Arial");
    g.SetForeColor(0x000000);
    g.SetTextSize(10);
    g.SetBold(true);
    // Each up to the next, with a gap.
    g.DrawString(page::Fit(g, "Company: ", page::Text(efCompanyName()), "", 250 - 8 - 5), 5, 20);
    g.DrawString(page::Fit(g, "Symbol: ", page::Text(efTickerSymbol()), "", W - 250), 250, 20);
    g.SetBold(false);

    // The chart size follows the page width: W = 575 gives 250 by 180. The first chart then ends
    // at 285, short of the second at 300, and both end at 230, above their captions at 265.
    const int bw = int(W / 2.3), bh = int(W / 3.18);
    int left = 35;
    for (GraphCanvas* plot : {GraphCanvasprt1(), GraphCanvasprt2()}) {
        if (plot) plot->PrintChart(g, left, 50, bw, bh);
        // Moved on even when the first chart is missing, so the second keeps its place over its
        // caption.
        left = 300;
    }
    g.SetBold(true);
    g.DrawString("Quarterly Performance", 90, 265);
    g.DrawString("Trailing Twelve Months", 370, 265);

    // Each change cell is coloured from the value it holds now, by the Performance page's rule.
    auto changeColour = [&](const QString& text) { g.SetForeColor(PerfChangeColor(text)); };

    ListBox* q = lbQtrPRT();
    g.SetTextSize(14);
    g.DrawString("Quarterly Performance", 200, 320);
    g.SetTextSize(10);
    page::DrawRight(g, "S A L E S", 195, 340);
    page::DrawRight(g, "PRETAX PROFIT", 340, 340);
    page::DrawRight(g, "EARNINGS", 450, 340);
    static const char* qHeads[8] = {"Period", "$ mil", "% Chg", "$ mil", "% Sales", "% Chg", "$", "% Chg"};
    static const int qHeadEdge[8] = {112, 157, 210, 259, 312, 358, 404, 458};
    // Headings and figures have separate right edges, so a column that is moved needs both arrays
    // changed.
    static const int qCellEdge[8] = {110, 160, 210, 260, 310, 360, 410, 460};
    for (int c = 0; c < 8; ++c) page::DrawRight(g, qHeads[c], qHeadEdge[c], 350);
    g.SetBold(false);
    // Sixteen rows, 10 points apart, end at 510, just above the next table's title at 530. More
    // rows would run into it.
    for (int i = 0; i < 16; ++i) {
        const int y = 360 + 10 * i;
        for (int c = 0; c < 8; ++c) {
            const QString t = cellOf(q, i, c);
            if (PerfQtrColoured(c)) changeColour(t);
            page::DrawRight(g, t, qCellEdge[c], y);
            // Back to black after each cell, or an uncoloured column would print in the colour of
            // the change before it.
            g.SetForeColor(0x000000);
        }
    }

    ListBox* yr = lbYrPRT();
    g.SetBold(true);
    g.SetTextSize(14);
    g.DrawString("Trailing Twelve Months", 195, 530);
    g.SetTextSize(10);
    page::DrawRight(g, "SALES", 160, 550);
    page::DrawRight(g, "PRETAX PROFIT", 262, 550);
    page::DrawRight(g, "EPS", 310, 550);
    page::DrawRight(g, "PERCENT CHANGE", 440, 550);
    static const char* yHeads[8] = {"Period", "$ mil", "$ mil", "% Sales", "$", "Sales", "PTP", "EPS"};
    static const int yHeadEdge[8] = {112, 156, 207, 262, 304, 360, 407, 457};
    // One edge fewer than there are headings, because the period is not a column of this list: its
    // column c prints under heading c + 1.
    static const int yCellEdge[7] = {160, 210, 260, 310, 360, 410, 460};
    for (int c = 0; c < 8; ++c) page::DrawRight(g, yHeads[c], yHeadEdge[c], 560);
    g.SetBold(false);
    for (int i = 0; i < 16; ++i) {
        const int y = 570 + 10 * i;
        // The period comes from the quarterly list, so row i of both lists must stand for the same
        // quarter.
        page::DrawRight(g, cellOf(q, i, 0), 110, y);
        for (int c = 0; c < 7; ++c) {
            const QString t = cellOf(yr, i, c);
            // The colour rule is asked with the list's own column number, not the printed
            // position, which is one further on.
            if (PerfYrColoured(c)) changeColour(t);
            page::DrawRight(g, t, yCellEdge[c], y);
            g.SetForeColor(0x000000);
        }
    }
}
