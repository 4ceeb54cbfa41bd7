// Printing from the analysis window: the print commands, the SSG front page, the data
// graph and the price chart. The back page and the two reports are in
// ssWindow_printback.cpp and ssWindow_printreports.cpp.

#include "analysis/ssWindow.h"
#include "analysis/FieldEntry.h"

#include "app/App.h"
#include "charts/GraphCanvas.h"
#include "charts/SSGgraph.h"
#include "charts/SemiLogPlot.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "framework/Values.h"
#include "printing/PageText.h"

#include <algorithm>
#include <cmath>

namespace {

// Every job starts from the window's saved page setup; what the dialog changes serves
// that job only.
std::unique_ptr<PrintJob> openJob(const QString& settings, PrinterSetup& setup, QWidget* parent) {
    setup.SetSetupString(settings);
    return OpenPrintJob(setup, parent, PrintJob::Units::Points);
}

constexpr int kChartLeft = 55;
// The least space between a text of free length and the next text on its line.
constexpr int kGap = 8;
constexpr int kChartTop = 160;
constexpr int kChartBottom = 659;

}  // namespace

// ---- Commands ----

void ssWindow::Printing() {
    PrinterSetup setup;
    auto job = openJob(PrinterSettings, setup, this);
    if (!job) return;
    PrintGraph(job->graphics(), setup);
}

void ssWindow::Print2Pages() {
    PrinterSetup setup;
    auto job = openJob(PrinterSettings, setup, this);
    if (!job) return;
    PrintGraph(job->graphics(), setup);
    job->NextPage();
    PrintBack(job->graphics(), setup);
}

void ssWindow::PrintBackPage() {
    PrinterSetup setup;
    auto job = openJob(PrinterSettings, setup, this);
    if (!job) return;
    PrintBack(job->graphics(), setup);
}

// File > Print and the toolbar's Print on the Analysis and Data Graphs pages.
void ssWindow::PrintPageWithDialog(int page) {
    if (page == 2) {
        PrintBackPage();
        return;
    }
    if (page != 4) return;
    PrinterSetup setup;
    auto job = openJob(PrinterSettings, setup, this);
    if (!job) return;
    PrintDataGraph(job->graphics(), setup);
}

bool ssWindow::_FilePageSetup_Action() {
    PrinterSetup setup;
    if (ShowPageSetupDialog(setup, this)) PrinterSettings = setup.SetupString();
    return true;
}

void ssWindow::PrintPriceChart() {
    PrinterSetup setup;
    auto job = openJob(PrinterSettings, setup, nullptr);
    if (!job) return;
    Graphics& g = job->graphics();
    const int W = g.Width();
    g.SetBold(true);
    g.SetTextSize(14);
    const QString title = page::Fit(g, "", page::Text(efCompanyName()), "  (" + page::Text(efTickerSymbol()) + ")", W - 50);
    g.DrawString(title, W / 2 - page::Width(g, title) / 2, 30);
    // No chart downloaded yet: the title alone.
    if (!Image.IsNull()) g.DrawPicture(Image.Image(), 25, 50, 525, 304, 0, 0, 579, 335);
    g.SetTextSize(10);
    g.SetBold(false);
}

// ---- The Data Graphs page ----

void ssWindow::PrintDataGraph(Graphics& g, PrinterSetup&) {
    const PageFit fit(g, page::kUprightWidth, page::kUprightHeight, Qt::Vertical);
    const int W = g.Width();
    // The chart is 4:3 whatever its shape on screen, placed by its width there, but never
    // past the page's right edge, where the printer would cut it off.
    const int w = W - 70, h = int(w * 0.75);
    int chartBottom = 75;
    if (GraphCanvas* canvas = GraphCanvas1()) {
        const int x = std::clamp(int(W / 2.0 - canvas->width() / 3.0 + 45), 0, std::max(0, W - w));
        canvas->PrintChart(g, x, 75, w, h);
        chartBottom = 75 + h;
    }
    // The table of the chosen chart, drawn from the study now, under the printed chart's
    // year axis and caption, at half the size it has on the page.
    const Canvas* info = GraphInfo();
    const int tw = info ? info->Width() : 0, th = info ? info->Height() : 0;
    const int tableWidth = int(tw / 2.0 - 70), tableHeight = int(th / 2.0);
    if (tableWidth > 0 && tableHeight > 0)
        DrawScaled(g, std::clamp(int(W / 2.0 - tw / 4.0 + 45), 0, std::max(0, W - tableWidth)), chartBottom + 10,
                   double(tableWidth) / tw, double(tableHeight) / th, tw, th,
                   [this, tw, th](Graphics& table) { DrawDataGraphTable(table, tw, th); });
}

// ---- The SSG front page ----

void ssWindow::PrintGraph(Graphics& g, PrinterSetup&) {
    // The chart shows the figures as they stand in the window now. Printing is no edit:
    // the graph's data are brought up to date, but no field, label or line is written (the
    // projection and growth figures drawn are those the pages show).
    const bool wasChanged = TextHasChanged;
    AnnualtoSSGdata();
    DataToGraphListBox();
    FillPlot();
    TextHasChanged = wasChanged;

    // Made for an upright page: on a landscape one it is scaled to the page's height and
    // the chart takes the width there is.
    const PageFit fit(g, page::kUprightWidth, page::kUprightHeight, Qt::Horizontal | Qt::Vertical);
    const int pageRight = g.Width() - 20;
    const int chartRight = pageRight - 35;
    const int pageHeight = g.Height();

    // Title line, in the page's own font first, centred between the "Stock Prices" heading
    // that comes under its start and the date at its right: a long name is shortened.
    g.SetForeColor(0x000000);
    const QString date = page::Text(stDate());
    const int dateX = int(kChartLeft + 0.78 * pageRight - page::WidthAt(g, date, 10));
    const double centre = kChartLeft + 0.78 * pageRight / 2;
    const double halfRoom = std::min(centre - (70 + page::WidthAt(g, "Stock Prices", 9, true) + kGap), dateX - kGap - centre);
    const QString title = page::Fit(g, "", page::Text(efCompanyName()), "  (" + page::Text(efTickerSymbol()) + ")", 2 * halfRoom);
    g.DrawString(title, int(centre - g.StringWidth(title) / 2), 40);
    g.SetTextFont("Arial");
    g.SetTextSize(10);
    g.DrawString("Date: " + date, dateX, 40);

    // The chart: the graph of the Graph page, placed on the page with print type sizes, at
    // the graph's own scales (a scale not yet set takes the graph's default, and stays
    // unset for the screen).
    SemiLogInput in;
    FillSemiLogInput(in);
    // The number of data years comes from line 95, kept to one to ten years.
    QList<QString> lines = ssgdata;
    if (lines.size() > 95 && !lines[95].isEmpty()) {
        const double v = Val(lines[95]) + 1;
        const int years = std::isfinite(v) ? std::clamp(int(v), 1, 10) : 1;
        lines[95] = QString::number(years - 1);
    }
    in.ssgdata = &lines;
    in.style.Xoffset = kChartLeft;
    in.style.Yoffset = kChartTop;
    in.style.Xinset = 35;
    in.style.Yinset = 690 - kChartBottom;
    in.style.valueLabelSize = 10;
    in.style.valueLabelGap = 7;
    in.style.yearLabelSize = 11;
    in.style.quarterBoxWidth = 201;
    in.style.quarterLineInEpsColor = false;
    in.style.pretaxLossLabel = in.style.netLossLabel = QStringLiteral(" Pretax Inc");
    in.style.epsLossLabel = QStringLiteral(" EPS");
    // Paper has no edge of its own to cut at: a line or bar beyond the chart's decades
    // would run over the panels, the title or the growth figures.
    in.style.clipToPlot = true;
    in.width = pageRight;
    in.height = 690;
    const SemiLogResult r = ::PlotSemiLog(in, g);

    // Growth figures under the chart.
    g.SetTextFont("Arial");
    g.SetTextSize(9);
    g.SetBold(false);
    g.SetForeColor(0x000000);
    g.DrawString(r.HistoricalSales, 70, 693);
    g.DrawString(r.HistoricalEPS, 300, 693);
    g.DrawString(page::Text(stEstimatedSales()) + "= " + page::Text(EstSalesGrowth()) + "%", 70, 703);
    g.DrawString(page::Text(stEstimatedEPS()) + "= " + page::Text(EstEPSGrowth()) + "%", 300, 703);
    g.DrawString(page::Text(stACEestimate()), 300, 717);

    // Recent quarterly results, inside the box in the chart's top-left corner.
    g.SetBold(true);
    g.DrawString("Recent Quarterly Results", 105, 175);
    g.SetBold(false);
    g.SetTextSize(9);
    g.DrawString("Earnings", 213, 200);
    g.DrawString("Sales          Per Share", 163, 210);
    g.DrawString(" ($M)                ($)   ", 163, 220);
    static const char* rowLabels[3] = {"Latest Quarter", "Year Ago Quarter", "Percentage Change"};
    ListBox* lq = lbLastQuarter();
    for (int r3 = 0; r3 < 3; ++r3) {
        const int y = 240 + 20 * r3;
        g.DrawString(rowLabels[r3], 60, y);
        g.DrawLine(150, y + 1, 195, y + 1);
        g.DrawLine(207, y + 1, 252, y + 1);
        const QString sales = lq && r3 < lq->ListCount() ? lq->Cell(r3, 1) : QString();
        const QString eps = lq && r3 < lq->ListCount() ? lq->Cell(r3, 0) : QString();
        page::DrawRight(g, sales, r3 == 2 ? 188 : 190, y);
        page::DrawRight(g, eps, r3 == 2 ? 245 : 240, y);
    }
    g.DrawString(g.FittedDateLine("Latest Quarter: ", page::Text(efQtrEnds()), kChartLeft + 201 - kGap - 60), 60, 305);

    // Stock prices.
    g.SetBold(true);
    g.DrawString("Stock Prices", 70, 50);
    g.SetBold(false);
    // The figures as their fields show them: with a sign, and none for an empty field.
    auto price = [](const TextField* f) { return entry::Shown(page::Text(f), QStringLiteral("#.00")); };
    g.DrawString("Current Price = $" + price(efCurrentPrice()), 70, 60);
    g.DrawString("52 Week Range = $" + price(efYearLow()) + " to $" + price(efYearHigh()), 200, 60);
    g.DrawString("Exchange: " + page::Text(pmExchange()), 70, 70);
    g.DrawString(page::Fit(g, "Industry: ", page::Text(efIndustry()), "", pageRight - 70), 70, 80);

    // Share data.
    g.SetBold(true);
    g.SetForeColor(0x000000);
    g.DrawString("Share Data", 70, 110);
    g.SetPenHeight(1);
    g.SetForeColor(0xA0A0A0);
    for (int y : {112, 125, 140, 154}) g.DrawLine(65, y, 400, y);
    g.DrawLine(65, 112, 65, 154);
    g.DrawLine(400, 112, 400, 154);
    g.SetForeColor(0x000000);
    g.SetBold(false);
    g.DrawString("Authorized", 150, 110);
    g.DrawString("Issued", 220, 110);
    // Each figure within its column of the table, or the room up to the next.
    auto cell = [&](const QString& head, const TextField* f, const QString& tail, int x, int y, int right) {
        g.DrawString(page::Fit(g, head, page::Text(f), tail, right - kGap - x), x, y);
    };
    g.DrawString("Preferred:", 70, 122);
    cell("", efPrefAuth(), "", 150, 122, 220);
    cell("", efPrefIssued(), "", 220, 122, 400);
    g.DrawString("Common:", 70, 135);
    cell("", efCommonAuth(), "", 150, 135, 220);
    cell("", efCommonIssued(), "", 220, 135, 400);
    cell("Dilution: ", efDiluted(), "", 280, 150, 400);
    cell("Preferred Stock Dividend: ", efPrefDiv(), "", 70, 150, 280);
    cell("Debt ($M): ", efDebt(), "", pageRight - 240, 100, pageRight);
    cell("% Total Cap.: ", efCapital(), "%", pageRight - 240, 110, pageRight);

    // Footer: the form's date, the time of printing.
    g.SetTextSize(8);
    g.DrawString(PrintedFooter(g, g.Width() - 2 * 15), 15, pageHeight - 3);

    // The chart's left and bottom edges, over everything.
    g.SetForeColor(0x000000);
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.DrawLine(kChartLeft, kChartTop, kChartLeft, kChartBottom);
    g.DrawLine(kChartLeft, kChartBottom, chartRight, kChartBottom);
}

QString ssWindow::PrintedFooter(Graphics& g, double room) const {
    return page::Fit(g, "Printed: " + page::Text(stDate()) + "   " + page::ShortTimeNow() + "      Prepared by: ",
                     page::Text(efPreparer()), "      Using The Arbelo by Velko Software", room);
}

QString ssWindow::SP(qint32 count) {
    return QString(qMax(0, count), QLatin1Char(' '));
}
