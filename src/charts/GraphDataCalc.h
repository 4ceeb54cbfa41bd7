#pragma once
// The semi-log graph's data and interaction without widgets: the hidden graph grid from
// the annual lines, the trailing EPS of the quarters after the fiscal year, the click
// zones under the year labels, the scale steps of the Graph Adjustment buttons and the
// Recent Quarterly Results box drawn into the graph picture.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

class Graphics;
class SSGgraph;

// ---- Graph grid ----

// Annual grid cells the graph grid needs, rows 0-9 oldest first.
struct AnnualCells {
    std::array<QString, 10> netProfit;   // column 7 "Net Profit"
    std::array<QString, 10> taxRate;     // column 8 "% Tax"
    std::array<QString, 10> cashFlow;    // column 9 "CashFlow/sh"
};

struct GraphGrid {
    std::array<std::array<QString, 8>, 10> cells;   // row i: year, year, EPS, sales, pretax, high, low, cash flow
    std::array<bool, 11> cashDontPlot{};            // 1..10
    QString PretaxPlotSymbol;                       // "P", "N", or the caller's when nothing decides
};

// Builds the grid from the lines; derives the pretax lines 41-50 from net profit and
// tax rate when the document has no pretax profit (writing them into ssgdata). A tax
// rate of 100 or more cannot give a pretax figure and leaves that year's line alone.
GraphGrid BuildGraphGrid(QStringList& ssgdata, const AnnualCells& annual, const QString& previousSymbol);

// The plot's series from the graph grid's rows as the window holds them (cell texts;
// columns 1..7: year, EPS, sales, pretax or net, high, low, cash flow). Element 0 of each
// series stays unused; row r becomes element r + 1.
void FillPlotSeries(SSGgraph& plot, const QVector<QStringList>& rows);

// ---- Quarters after the fiscal year ----

struct ExtraQuarters {
    std::array<double, 4> sums{};   // 1..3: trailing four-quarter EPS at quarter k after the year
    bool plotqtrs = false;
    int buttons = 0;                // +1 enable the quarterly choices, -1 disable, 0 leave them
};
// newestEarnings: the newest quarter's "Earnings" cell; qtrEnds: the quarter-end field.
ExtraQuarters ComputeExtraQuarters(const QStringList& ssgdata, const QString& newestEarnings, const QString& qtrEnds);

// ---- Click zones ----

struct ClickZones {
    double Xscale = 0;
    std::array<int, 11> x1{}, x2{}, y1{}, y2{};   // 1..10
};
// Zones of the ten year labels on a canvas of w x h with the plot margins. A canvas too
// narrow for a positive year width gets no zones.
ClickZones ComputeHotzones(int w, int h, int Xoffset, int Xinset, int Yinset);
// The year (1..10) whose zone holds (x, y), 0 for none. Vertical bounds are exclusive.
int ClickZoneAt(const std::array<int, 11>& x1, const std::array<int, 11>& x2, const std::array<int, 11>& y1,
                const std::array<int, 11>& y2, int x, int y);

// ---- Scale buttons ----

enum class ScaleButton { GraphPlus, GraphMinus, SalesPlus, SalesMinus, PretaxPlus, PretaxMinus, CashPlus, CashMinus };
// Whether a press of the button may change its value (graph buttons: also its pictures).
bool ScalePressAllowed(ScaleButton b, int value);
// The value after a press (unchanged when not allowed).
int ScalePressed(ScaleButton b, int value);
// Whether the value is at the limit of the button's direction (the ghost picture).
bool ScaleAtLimit(ScaleButton b, int value);

// ---- Recent Quarterly Results box ----

struct QuarterlyResultBox {
    int X = 30, Y = 20, Xinset = 35, Yinset = 31;   // plot margins
    int pictureW = 0, pictureH = 0;                   // the picture drawn into
    int canvasW = 0, canvasH = 0;                     // the graph canvas
    bool large = false;                               // window wider than 960 and taller than 700
    std::array<std::array<QString, 2>, 3> cells;      // rows latest, year ago, change; columns EPS, sales
    QString quarterEnds;
};
// The frame, the plot-area edges and the box, over whatever the graph drew.
void DrawQuarterlyResultBox(Graphics& g, const QuarterlyResultBox& box);
