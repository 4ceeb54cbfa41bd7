#pragma once
// The semi-log SSG graph (section 1): ten years of sales, EPS, pretax profit (or net
// income) and cash flow per share on a log scale, with the log grid, the year axis,
// the growth guides, value labels, quarterly EPS, price bars, the historical trends and
// the five-year projections. One call is one drawing pass; it also computes the
// historical growth rates (lines 131, 143), the projected EPS (line 141), the projection
// base and the projected sales.
//
// How the analysis window calls it (its PlotSemiLog), after FillPlot:
//
//     SemiLogInput in;
//     in.plot = &ThePlot;                    // series elements 1..10
//     in.ssgdata = &ssgdata;                 // element i = line i (0..538)
//     in.DontPlot = ...; in.cashDontPlot = ...;
//     for (int r = 0; r < 10; ++r) in.epsCellFilled[r] = !lbAnnualData->Cell(r, 3).isEmpty();
//     in.sScaleFactor = sScaleFactor; ... in.ExtraCycles = ExtraCycles;
//     in.PretaxPlotSymbol = PretaxPlotSymbol; in.plotqtrs = plotqtrs; in.numQtrs = numQtrs;
//     in.QTRdata = QTRdata; in.ProjectionType = ProjectionType;
//     in.EstEPSGrowth = EstEPSGrowth->Text(); in.EstSalesGrowth = EstSalesGrowth->Text();
//     in.efYearHigh = efYearHigh->Text(); in.efYearLow = efYearLow->Text();
//     in.colors = {App.sColor, App.eColor, App.pColor, App.cColor};
//     in.UseDottedLine = App.UseDottedLine; in.PlotCashFlow = App.PlotCashFlow;
//     in.width = plotCanv->Width(); in.height = plotCanv->Height();
//     in.finish = [this](Graphics& g, const SemiLogResult& r) { FillQuarterlyResultBox(g, r); };
//     SemiLogResult r = PlotSemiLogPicture(in, ThePlot);   // new ThePlot.offScrGraph, margins, Xscale
//     r.WriteLines(ssgdata);                 // 95 (when recounted), 131, 143, 141 (when projected)
//     sScaleFactor = r.sScaleFactor; pScaleFactor = r.pScaleFactor; cScaleFactor = r.cScaleFactor;
//     HistoricalEPS->SetText(r.HistoricalEPS); stEPSr2->SetText(r.EPSr2); stEPSr2->SetVisible(true);
//     HistoricalSales->SetText(r.HistoricalSales); stSalesR2->SetText(r.SalesR2); stSalesR2->SetVisible(true);
//     if (r.netIncomeSymbols) stPretax->SetText("n - Net Income");
//     if (r.epsProjected) { lastepsplotted = r.lastepsplotted; lastyearnumplotted = r.lastyearnumplotted; }
//     if (r.salesProjected) ProjSales = r.ProjSales;
//
// The printed front page can call PlotSemiLog(in, g) with a printer page's Graphics.

#include "framework/Graphics.h"

#include <QList>
#include <QRect>
#include <QString>
#include <array>
#include <functional>

class SSGgraph;
struct SemiLogResult;

// The graph's logarithm: the natural logarithm divided by 2.302585092994 (a hair less than
// ln 10, so exact powers of ten land just beside the whole number).
double Log10(double x);

struct SemiLogColors {
    quint32 sColor = 0x092BD5;
    quint32 eColor = 0x007C00;
    quint32 pColor = 0xF5781E;
    quint32 cColor = 0x7E7E7E;
};

// Where the graph stands in its Graphics and how its labels look. The defaults are the
// Graph page's; the printed front page places the same graph on the page with larger type.
struct SemiLogStyle {
    int Xoffset = 30, Yoffset = 20, Xinset = 35, Yinset = 31;   // margins of the plot area
    int valueLabelSize = 9;          // the decade labels left of the axis
    int valueLabelGap = 4;           // points between a decade label and the axis
    int yearLabelSize = 9;
    // 0: the recent-quarters box reaches to year line 6 and is filled white (screen);
    // above 0: a box of this width, outlined only (the printed page fills it afterwards).
    int quarterBoxWidth = 0;
    bool quarterLineInEpsColor = true;      // false: the recent-quarter line in light green
    QString pretaxLossLabel = QStringLiteral("  Pretax Income");
    QString netLossLabel = QStringLiteral("  Net Income");
    QString epsLossLabel = QStringLiteral("  EPS");
    bool clipToPlot = false;         // series, labels, bars and projections kept inside the frame
    bool yearLabels = true;          // false: the year axis without its year texts
};

struct SemiLogInput {
    const SSGgraph* plot = nullptr;            // series, elements 1..10
    const QList<QString>* ssgdata = nullptr;   // lines 91, 95, 96, 97 are read
    std::array<bool, 16> DontPlot{};           // 1..10 years, 11..15 projection years
    std::array<bool, 11> cashDontPlot{};       // 1..10
    std::array<bool, 10> epsCellFilled{};      // annual grid rows 0..9: E/S cell not empty
    int sScaleFactor = 0;                      // 0 takes the default 100
    int pScaleFactor = 0;                      // 0 takes 10
    int cScaleFactor = 0;                      // 0 takes 1
    int ExtraCycles = 0;
    QString PretaxPlotSymbol;                  // "N": the pretax series holds net income
    bool plotqtrs = false;
    int numQtrs = 0;
    std::array<double, 5> QTRdata{};
    int ProjectionType = 0;                    // 0 last FY, 1 last QTR, 2 trend line, 3 last 4 QTR EPS
    QString EstEPSGrowth;                      // percent; empty = no EPS projection
    QString EstSalesGrowth;                    // percent; empty = no sales projection
    QString efYearHigh, efYearLow;             // only tested for being non-empty
    SemiLogColors colors;
    bool UseDottedLine = false;
    bool PlotCashFlow = false;
    int width = 0, height = 0;                 // the graph canvas; 0 takes the Graphics' size
    SemiLogStyle style;
    // Drawn last, over the whole pass (the recent quarterly results box and frame).
    std::function<void(Graphics&, const SemiLogResult&)> finish;
};

// The coordinate system of one pass.
struct SemiLogScale {
    int Xoffset = 30, Yoffset = 20, Xinset = 35, Yinset = 31;
    int width = 0, height = 0;
    double yearWidth = 0;
    double yearLabelStep = 1;
    double yearLabelSpacing = 0;
    int firstYear = 0;
    int lowExp = 0;
    int cycleCount = 0;
    double cycleHeight = 0;
    bool hasValueScale = false;   // false: no positive range, only the frame and years are drawn

    // yearWidth, yearLabelStep and yearLabelSpacing from the width and margins.
    void placeYears();
    // The recent quarterly results box in the top-left corner of the plot, frame included:
    // fixedWidth wide when above 0, else to year line 6; empty where the year axis draws
    // none (fewer than six year lines on the screen).
    QRect quarterBox(int fixedWidth = 0) const;

    int plotBottom() const { return height - Yinset; }
    int plotRight() const { return width - Xinset; }
    int plotWidth() const { return width - Xoffset - Xinset; }
    int xOfYear(double t) const;          // a year position (Xvalue scale)
    int yOfValue(double v) const;         // v > 0
    int yOfLog(double L) const;           // a base-10 logarithm
    // Click zone of the label of year index i (1..10), as the window's Hotzones places it.
    QRect yearLabelZone(int i) const;
};

struct SemiLogResult {
    SemiLogScale scale;
    int epsYearCount = 0;
    int sScaleFactor = 100, pScaleFactor = 10, cScaleFactor = 1;

    bool line95Recounted = false;
    QString line95;
    QString line131, line143;
    QString HistoricalEPS, EPSr2, HistoricalSales, SalesR2;
    double epsGrowth = 0, salesGrowth = 0;
    double epsR2 = 0, salesR2 = 0;
    bool netIncomeSymbols = false;   // "n" marks drawn: stPretax reads "n - Net Income"

    bool epsProjected = false;       // EstEPSGrowth not empty and a year to start from
    QString line141;
    double lastepsplotted = 0;
    float lastyearnumplotted = 0;
    bool salesProjected = false;
    double ProjSales = 0;

    // End points of the newest segments (EPS, sales, pretax, cash flow); 0 when none.
    std::array<QPoint, 4> seriesEnd{};
    int lastPlottedYear = 0;         // the newest year not left out, 0 when every year is

    // Writes lines 95 (when recounted), 131, 143 and 141 (when projected).
    void WriteLines(QList<QString>& ssgdata) const;
};

// The value label of the power of ten 10^exponent on the log scale ("0.1", "10", "1K").
QString SemiLogValueLabel(int exponent);

// One drawing pass into g.
SemiLogResult PlotSemiLog(const SemiLogInput& in, Graphics& g);

// The pass as the window runs it: a new plot.offScrGraph of in.width x in.height,
// the margins and Xscale recorded in plot, then PlotSemiLog into the picture.
SemiLogResult PlotSemiLogPicture(const SemiLogInput& in, SSGgraph& plot);

// Showing the graph: the picture one-to-one into the graph canvas at (x, y, w, h), and a
// thumbnail (1.2 times the largest fit) into the small canvas, placed by the Reports
// page canvas's size (cw x ch).
QRect SemiLogThumbnailRect(int pw, int ph, int sw, int sh, int cw, int ch);
void RefreshCanv(const QImage& graph, Graphics& plotCanv, int x, int y, int w, int h,
                 Graphics* smallGraph, int sw, int sh, int cw, int ch);
