/*
 * Turns the document's numbered text lines into what the semi-log graph plots, and works out the
 * clicks, scale steps and quarterly figures around it, keeping no state between calls.
 * BuildGraphGrid stays with text and may write derived pretax figures back into the lines.
 * FillPlotSeries parses such rows into numbers with blank flags beside them, so an empty cell
 * stays distinct from a real zero. ComputeHotzones makes the arrays that ClickZoneAt searches.
 * Grid rows count from 0, whereas plot series, flags and zones count years from 1 and leave slot 0
 * unused.
 */
#include "charts/GraphDataCalc.h"

#include "charts/Performance.h"
#include "charts/SSGgraph.h"
#include "charts/SemiLogPlot.h"
#include "framework/Graphics.h"
#include "framework/Values.h"

#include <cmath>

// The caller's list itself is padded to 539 entries, so the fixed indexes below exist even for a
// short document.
GraphGrid BuildGraphGrid(QStringList& ssgdata, const AnnualCells& annual, const QString& previousSymbol) {
    while (ssgdata.size() < 539) ssgdata.append(QString());
    GraphGrid grid;
    grid.PretaxPlotSymbol = previousSymbol;
    // A line without a figure (a word a data service sent for the year) is a blank year,
    // plotted as none rather than as 0.
    auto figure = [&](int line) { return HeldFigure(ssgdata[line]); };
    // Row i holds the fiscal year - 10 + i: the drawing counts its years from that value.
    for (int i = 0; i < 10; ++i) {
        auto& row = grid.cells[size_t(i)];
        row[0] = row[1] = Str(ValDatePart(ssgdata[94]) - 10 + i);
        row[2] = figure(71 + i);
        row[3] = figure(21 + i);
        row[4] = figure(41 + i);
        row[5] = figure(1 + i);
        row[6] = figure(11 + i);
        row[7] = figure(185 + i);
        grid.cashDontPlot[size_t(i + 1)] = annual.cashFlow[size_t(i)].isEmpty();
    }
    float pretaxSum = 0, taxSum = 0;
    for (int i = 0; i < 10; ++i) {
        pretaxSum += float(Val(ssgdata[41 + i]));
        taxSum += float(Val(ssgdata[31 + i]));
    }
    if (pretaxSum != 0) {
        grid.PretaxPlotSymbol = QStringLiteral("P");
    } else if (taxSum > 0) {
        for (int i = 0; i < 10; ++i) {
            const double t = Val(annual.taxRate[size_t(i)]);
            const double n = Val(annual.netProfit[size_t(i)]);
            // 100 % or more leaves nothing (or less than nothing) before tax: no figure.
            if (t < 0 || t >= 100) continue;
            // Net profit is the share left after tax, so dividing by that share restores pretax:
            // 60 at a 40 % rate gives 60 / 0.6 = 100.
            ssgdata[41 + i] = FormatSigned(n / (1 - t / 100), QStringLiteral("-#.00"));
            // The cell was copied before this figure existed, so it has to be set again along with
            // the line.
            grid.cells[size_t(i)][4] = ssgdata[41 + i];
            // Set only once a year yields a figure; when every rate is out of range, the caller's
            // symbol stays.
            grid.PretaxPlotSymbol = QStringLiteral("P");
        }
    } else {
        for (int i = 0; i < 10; ++i) grid.cells[size_t(i)][4] = figure(51 + i);
        grid.PretaxPlotSymbol = QStringLiteral("N");
    }
    return grid;
}

void FillPlotSeries(SSGgraph& p, const QVector<QStringList>& rows) {
    QVector<double>* series[7] = {&p.Xvalue, &p.eYvalue, &p.sYvalue, &p.pYvalue, &p.YrHighPrice, &p.YrLowPrice,
                                  &p.cYvalue};
    // Starting over with one dummy element makes a repeated call replace the old points instead of
    // adding to them.
    for (QVector<double>* s : series) *s = QVector<double>{0};
    p.ListItem = QVector<qint32>{0};
    QVector<bool>* blanks[3] = {&p.eBlank, &p.sBlank, &p.pBlank};
    for (QVector<bool>* b : blanks) *b = QVector<bool>{false};
    for (int r = 0; r < rows.size(); ++r) {
        // value() answers a missing cell with an empty text, so a short row ends up flagged blank
        // below instead of failing on an index.
        for (int s = 0; s < 7; ++s) series[s]->append(Val(rows[r].value(s + 1)));
        // Only EPS, sales and pretax (columns 2 to 4) get blank flags here.
        for (int s = 0; s < 3; ++s) blanks[s]->append(rows[r].value(s + 2).trimmed().isEmpty());
        p.ListItem.append(r);
    }
}

ExtraQuarters ComputeExtraQuarters(const QStringList& ssgdata, const QString& newestEarnings, const QString& qtrEnds) {
    ExtraQuarters out;
    auto line = [&](int n) { return Val(ssgdata.value(n)); };
    auto sum4 = [&](int first) { return line(first) + line(first + 1) + line(first + 2) + line(first + 3); };
    int m = 0;
    if (!newestEarnings.isEmpty() && !qtrEnds.isEmpty())
        m = int(ValDatePart(qtrEnds.split(QLatin1Char('/')).value(0)));
    int f = 0;
    // A quarter's end without a date ("--") is none; a word for the year-end month reads 0,
    // as none does.
    if (DateFields(ssgdata.value(255))) f = int(ValDatePart(ssgdata.value(232)));
    int q[5] = {0};
    for (int i = 1; i <= 4; ++i) {
        // A year ending in month 9 gives 12, 3, 6 and 9: 9 + 6 = 15 wraps to 3. One subtraction is
        // enough, since 12 + 12 is the largest sum for a real month.
        q[i] = f + 3 * i;
        if (q[i] > 12) q[i] -= 12;
    }
    if (m == q[1]) {
        out.sums[1] = sum4(214);
    } else if (m == q[2]) {
        out.sums[1] = sum4(213);
        out.sums[2] = sum4(214);
    } else if (m == q[3]) {
        out.sums[1] = sum4(212);
        out.sums[2] = sum4(213);
        out.sums[3] = sum4(214);
    }
    // q[4] is left out because a quarter ending in that month closes a fiscal year and adds
    // nothing after it.
    if (m == q[1] || m == q[2] || m == q[3]) {
        out.plotqtrs = true;
        out.buttons = 1;
    }
    // Must come after the block above, as it overrides its choice; sums already computed stay in
    // the result.
    if (line(232) == line(270)) {
        out.plotqtrs = false;
        out.buttons = -1;
    }
    return out;
}

ClickZones ComputeHotzones(int w, int h, int Xoffset, int Xinset, int Yinset) {
    ClickZones z;
    z.Xscale = double(w - Xoffset - Xinset) / 14.0;
    // Without this exit the loop below would never reach 25. The zeroed zones match no click,
    // because ClickZoneAt wants y strictly between two equal bounds.
    if (!(z.Xscale > 0)) return z;
    double m = 1;
    bool twoAndHalf = false;
    // The factors 2 and 2.5 alternate, so m runs 1, 2, 5, 10. An Xscale of 8 gives 8, 16, then 40
    // at m = 5. Steps of at least 25 keep the zones, 10 to either side of their centre, from
    // overlapping.
    while (z.Xscale * m < 25) {
        m *= twoAndHalf ? 2.5 : 2;
        twoAndHalf = !twoAndHalf;
    }
    const double step = z.Xscale * m;
    for (int i = 1; i <= 10; ++i) {
        const int c = Xoffset + int(std::lround(step * (i - 1)));
        z.x1[size_t(i)] = c - 10;
        z.x2[size_t(i)] = c + 10;
        z.y1[size_t(i)] = h - Yinset + 2;
        z.y2[size_t(i)] = h - Yinset + 17;
    }
    return z;
}

int ClickZoneAt(const std::array<int, 11>& x1, const std::array<int, 11>& x2, const std::array<int, 11>& y1,
                const std::array<int, 11>& y2, int x, int y) {
    for (size_t i = 1; i <= 10; ++i)
        if (x1[i] <= x && x <= x2[i] && y1[i] < y && y < y2[i]) return int(i);
    return 0;
}

// Each limit leaves room for one more step, so the graph value stays within -3..3, pretax within
// 1..1000 and cash within 1..100, matching ScaleAtLimit. Sales may always be pressed because
// ScalePressed stops it at 10 and 1000 itself.
bool ScalePressAllowed(ScaleButton b, int v) {
    switch (b) {
    case ScaleButton::GraphPlus: return v <= 2;
    case ScaleButton::GraphMinus: return v >= -2;
    case ScaleButton::SalesPlus:
    case ScaleButton::SalesMinus: return true;
    case ScaleButton::PretaxPlus: return v >= 10;
    case ScaleButton::PretaxMinus: return v <= 100;
    case ScaleButton::CashPlus: return v <= 10;
    case ScaleButton::CashMinus: return v >= 10;
    }
    return false;
}

int ScalePressed(ScaleButton b, int v) {
    if (!ScalePressAllowed(b, v)) return v;
    switch (b) {
    case ScaleButton::GraphPlus: return v + 1;
    case ScaleButton::GraphMinus: return v - 1;
    case ScaleButton::SalesPlus: return v == 1000 ? 100 : 10;
    case ScaleButton::SalesMinus: return v == 10 ? 100 : 1000;
    // Pretax and cash run in opposite directions: plus takes pretax from 100 to 10, but cash from
    // 10 to 100.
    case ScaleButton::PretaxPlus: return v / 10;
    case ScaleButton::PretaxMinus: return v * 10;
    case ScaleButton::CashPlus: return v * 10;
    case ScaleButton::CashMinus: return v / 10;
    }
    return v;
}

bool ScaleAtLimit(ScaleButton b, int v) {
    switch (b) {
    case ScaleButton::GraphPlus: return v == 3;
    case ScaleButton::GraphMinus: return v == -3;
    case ScaleButton::SalesPlus: return v == 10;
    case ScaleButton::SalesMinus: return v == 1000;
    case ScaleButton::PretaxPlus: return v == 1;
    case ScaleButton::PretaxMinus: return v == 1000;
    case ScaleButton::CashPlus: return v == 100;
    case ScaleButton::CashMinus: return v == 1;
    }
    return false;
}

void DrawQuarterlyResultBox(Graphics& g, const QuarterlyResultBox& b) {
    const int W = b.pictureW, H = b.pictureH;
    const int X = b.X, Y = b.Y;
    g.SetForeColor(0x808080u);
    g.DrawLine(0, 0, 0, H - 1);
    g.DrawLine(0, 0, W - 1, 0);
    g.SetForeColor(0xE0E0E0u);
    g.DrawLine(W - 1, 0, W - 1, H - 1);
    g.DrawLine(W - 1, H - 1, 0, H - 1);
    g.SetForeColor(0x000000u);
    // The frame above follows the picture's size, while these axis edges follow the canvas size
    // and its margins.
    g.DrawLine(X, Y, X, b.canvasH - b.Yinset);
    g.DrawLine(X, b.canvasH - b.Yinset, b.canvasW - b.Xinset, b.canvasH - b.Yinset);

    // The large layout shifts text with leading spaces; otherwise the counts are 0, the pads are
    // empty and the offsets vanish.
    const int a = b.large ? 15 : 0, bb = b.large ? 10 : 0, c = b.large ? 4 : 0, u = b.large ? 25 : 0;
    const double body = b.large ? 10 : 9;
    const QString A(a, QLatin1Char(' ')), B(bb, QLatin1Char(' ')), C(c, QLatin1Char(' '));
    // d is measured in the size the picture has on entry.
    const int d = a > 0 ? int(std::lround(g.StringWidth(A))) : 0;
    const int e = d > 0 ? int(std::lround(d / 2.0 - 10)) : 0;

    g.SetBold(true);
    g.DrawString(A + QStringLiteral("Recent Quarterly Results"), X + 30, Y + 15);
    g.SetBold(false);
    g.SetTextSize(body);
    g.DrawString(A + QStringLiteral("Earnings"), X + 158, Y + 40);
    g.DrawString(B + QStringLiteral("Sales         ") + C + QStringLiteral("Per Share"), X + 110, Y + 50);
    g.DrawString(B + QStringLiteral(" ($M)                ") + C + QStringLiteral("($)   "), X + 110, Y + 60);
    static const char* labels[3] = {"Latest Quarter", "Year Ago Quarter", "Percentage Change"};
    for (int k = 0; k < 3; ++k) {
        const int yk = Y + 80 + 20 * k;
        g.DrawString(QString::fromLatin1(labels[k]), X + 5, yk);
        g.DrawLine(X + 100 + u, yk + 1, X + 140 + u, yk + 1);
        g.DrawLine(X + 152 + d, yk + 1, X + 197 + d, yk + 1);
        const QString s = b.cells[size_t(k)][1];
        // Subtracting the text width right-aligns the figure: one 30 wide starts at X + 107 and
        // ends at X + 137, before any padding.
        g.DrawString(B + s, std::lround(X + 137 - g.StringWidth(s)), yk);
        const QString t = b.cells[size_t(k)][0];
        const int right = k == 2 ? X + 190 : X + 185;
        g.DrawString(A + t, std::lround(right - g.StringWidth(t) + e), yk);
    }
    // The quarter's end as typed, of any length, within the box's frame (or, without a box,
    // the plot).
    SemiLogScale sc;
    // The scale gets the same margins and canvas as this box, so that the frame it reports fits
    // the coordinates used here.
    sc.Xoffset = X;
    sc.Yoffset = Y;
    sc.Xinset = b.Xinset;
    sc.Yinset = b.Yinset;
    sc.width = b.canvasW;
    sc.height = b.canvasH;
    sc.placeYears();
    const QRect box = sc.quarterBox();
    const int frame = box.isEmpty() ? b.canvasW - b.Xinset : box.right() - 1;
    // The width left runs from the text's start at X + 5 to 2 short of the frame: with X = 30 and
    // a frame at 300 it is 263.
    g.DrawString(g.FittedDateLine(QStringLiteral("Latest Quarter: "), b.quarterEnds, frame - 2 - (X + 5)), X + 5,
                 Y + 145);
}
