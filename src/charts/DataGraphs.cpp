#include "charts/DataGraphs.h"

#include "charts/Performance.h"
#include "evaluation/Ratios.h"
#include "framework/Graphics.h"
#include "framework/Letters.h"
#include "framework/Values.h"

#include <algorithm>
#include <cmath>

namespace {
// QStringList::value gives an empty string for an index past the end, so a short list is read
// without going out of bounds.
double L(const QStringList& lines, int n) { return Val(lines.value(n)); }

double debtSum(const QStringList& lines) {
    double sum = 0;
    for (int n = 165; n <= 174; ++n) sum += L(lines, n);
    return sum;
}

const QString kNA = QStringLiteral("NA");

// A ratio shown with its mask, or "NA" where there is none.
QString ratioText(std::optional<double> ratio, const QString& mask) {
    return ratio ? FormatSigned(*ratio, mask) : kNA;
}

// The P/E of a year's price line over its EPS line; none without the price.
std::optional<double> peOf(const QStringList& lines, int priceLine, int epsLine) {
    // Tested on the text, because Val alone could not tell a missing price from a price of 0.
    if (!HasFigure(lines.value(priceLine))) return std::nullopt;
    return evaluation::PriceEarnings(L(lines, priceLine), L(lines, epsLine));
}
}

// Fills one chart for the given row. A row outside 0 to 4 returns a chart with the year axis set
// but no title and no series, and callers must expect a series without points where no year has a
// figure.
DataGraphChart BuildDataGraph(int row, const QStringList& ssgdata, const QStringList& pretax, const QStringList& roe) {
    DataGraphChart chart;
    chart.xLabel = QStringLiteral("Year");
    const double fy = ValDatePart(ssgdata.value(94));
    // Index 9 is the fiscal year itself: with fy 2020, index 0 gives 2011 and index 9 gives 2020.
    auto year = [&](int i) { return fy - 9 + i; };
    chart.yearsNamed = HasDatePart(ssgdata.value(94));
    DataGraphSeries s;
    switch (row) {
    case 0:
    case 1: {
        // Rows 0 and 1 differ only in their source cells and wording, so they share one loop; a
        // year without a figure is skipped and the later points keep their own year.
        const QStringList& cells = row == 0 ? roe : pretax;
        s.caption = row == 0 ? QStringLiteral("ROE") : QStringLiteral("%Pretax Profit");
        s.name = row == 0 ? QStringLiteral("ROE") : QStringLiteral("% Pretax Profit");
        s.colour = row == 0 ? 0x0000CC : 0xF5781E;
        chart.title = row == 0 ? QStringLiteral("Return On Equity") : QStringLiteral("Percent Pretax Income to Sales");
        chart.yLabel = QStringLiteral("Percent");
        for (int i = 0; i < 10; ++i)
            if (HasFigure(cells.value(i))) s.points << QPointF(year(i), Val(cells.value(i)));
        chart.series << s;
        break;
    }
    case 2:
    case 3: {
        s.caption = row == 2 ? QStringLiteral("Long-Term Debt") : QStringLiteral("Debt to Equity");
        s.name = row == 2 ? QStringLiteral("Total Debt") : QStringLiteral("Debt to Equity");
        s.colour = row == 2 ? 0xCC0000 : 0xCC0011;
        chart.title = row == 2 ? QStringLiteral("Total Long-Term Debt")
                               : QStringLiteral("Long Term Debt to Shareholders' Equity");
        chart.yLabel = row == 2 ? QStringLiteral("$ Millions") : QStringLiteral("Percent");
        const double sum = debtSum(ssgdata);
        if (sum == 0) chart.title = QStringLiteral("No Long Term Debt to Plot");
        // With a total of 0 the loop body never runs, so the series goes into the chart without
        // points, under the replaced title.
        for (int i = 0; i < 10 && sum != 0; ++i) {
            if (!HasFigure(ssgdata.value(165 + i))) continue;
            if (row == 2) {
                s.points << QPointF(year(i), L(ssgdata, 165 + i));
            } else {
                // Equity is the product of two yearly lines, 61 + i and 175 + i, so both blocks
                // must stay aligned with the debts at 165 + i. The table's chart 4 uses the same
                // product.
                const double equity = L(ssgdata, 61 + i) * L(ssgdata, 175 + i);
                if (const auto ratio = evaluation::DebtToEquity(L(ssgdata, 165 + i), equity))
                    s.points << QPointF(year(i), *ratio);
            }
        }
        chart.series << s;
        break;
    }
    case 4: {
        chart.title = QStringLiteral("High and Low PE Ratios");
        chart.yLabel = QStringLiteral("PE Ratio");
        DataGraphSeries low;
        s.caption = QStringLiteral("High PE Ratio");
        s.name = QStringLiteral("High PE");
        s.colour = 0xCC0011;
        low.caption = QStringLiteral("Low PE Ratio");
        low.name = QStringLiteral("Low PE");
        low.colour = 0x00CC11;
        // A year without the price (or with a word for it) has no P/E: no point, rather than
        // one at 0; nor has a year of a loss.
        auto addPE = [&](DataGraphSeries& series, int i, int priceLine) {
            // Formatting and reading back plots the ratio at the two decimals the table prints
            // with the same mask, so point and cell agree.
            if (const auto pe = peOf(ssgdata, priceLine, 71 + i))
                series.points << QPointF(year(i), Val(FormatSigned(*pe, QStringLiteral("#.00"))));
        };
        for (int i = 0; i < 10; ++i) {
            addPE(s, i, 1 + i);
            addPE(low, i, 11 + i);
        }
        chart.series << s << low;
        break;
    }
    default:
        break;
    }
    return chart;
}

// Builds the texts for one chart. Cells that are not set stay empty strings, and an empty average
// tells the painter to draw none.
DataGraphTable BuildDataGraphTable(int chart, const QStringList& ssgdata, const QStringList& pretax,
                                   const QStringList& roe, const std::array<bool, 11>& omitted) {
    DataGraphTable t;
    t.chart = chart;
    // Without a fiscal year the columns name no year.
    if (HasDatePart(ssgdata.value(94))) {
        const int fy = int(ValDatePart(ssgdata.value(94)));
        for (int k = 0; k < 10; ++k) t.years[size_t(k)] = QString::number(fy - 9 + k);
    }
    // Size 16 is the default for each value; only the debt chart changes it.
    t.sizes.fill(16);
    switch (chart) {
    case 1:
    case 2: {
        const QStringList& cells = chart == 1 ? roe : pretax;
        t.heading = chart == 1 ? QStringLiteral("Return on Equity (%)  -  (Percent Earned on Capital)")
                               : QStringLiteral("Percent Pretax Profit (%)");
        for (int k = 0; k < 10; ++k) t.values[size_t(k)] = cells.value(k);
        // A ratio that is not meaningful, or a year without it, stays out of the average
        // rather than counting as 0.
        double sum = 0;
        int counted = 0;
        // Indexes 5 to 9 are the five latest years, and omitted counts years from 1, hence k + 1.
        // With 12, 14, blank, 16 and 18 the sum is 60 over 4 years, giving 15.
        for (int k = 5; k <= 9; ++k) {
            if (omitted[size_t(k + 1)] || !HasFigure(cells.value(k))) continue;
            sum += Val(cells.value(k));
            ++counted;
        }
        if (counted > 0) t.average = FormatSigned(sum / counted, QStringLiteral("-#.00"));
        break;
    }
    case 3: {
        t.heading = QStringLiteral("Long-Term Debt  ($ Millions)");
        bool wide = false;
        for (int k = 0; k < 10; ++k) {
            t.values[size_t(k)] = FormatSigned(L(ssgdata, 165 + k), QStringLiteral("#.0"));
            // More than five characters, such as 1234.5, brings the whole row down from 16 to 14.
            if (t.values[size_t(k)].size() > 5) wide = true;
        }
        double size = wide ? 14 : 16;
        for (int k = 0; k < 10; ++k) {
            // The size is kept from column to column: a text of eight or more characters sets 13
            // for itself and the columns after it, while earlier columns keep 14 or 16.
            if (t.values[size_t(k)].size() > 7) size = 13;
            t.sizes[size_t(k)] = size;
        }
        double sum = 0;
        for (int n = 170; n <= 174; ++n) sum += L(ssgdata, n);
        t.average = FormatSigned(sum / 5, QStringLiteral("-#.00"));
        break;
    }
    case 4: {
        t.heading = QStringLiteral("Long Term Debt to Shareholders' Equity (%)");
        double sum = 0;
        int counted = 0;
        for (int k = 0; k < 10; ++k) {
            // A year without a debt line shows nothing and, as on the Analysis page, counts
            // in no average.
            if (!HasFigure(ssgdata.value(165 + k))) continue;
            const auto ratio = evaluation::DebtToEquity(L(ssgdata, 165 + k), L(ssgdata, 61 + k) * L(ssgdata, 175 + k));
            t.values[size_t(k)] = ratioText(ratio, QStringLiteral("-#.00"));
            // A shown NA has no ratio to add, and an omitted year still shows its value in the row
            // though it is left out of the sum.
            if (k >= 5 && ratio && !omitted[size_t(k + 1)]) {
                sum += *ratio;
                ++counted;
            }
        }
        if (counted > 0) t.average = FormatSigned(sum / counted, QStringLiteral("-#.00"));
        break;
    }
    case 5: {
        t.heading = QStringLiteral("High PE Ratios & Low PE Ratios");
        // Without the price or earnings there is no P/E to show.
        for (int k = 0; k < 10; ++k) {
            // The high and low rows go through the same helper, so a year without earnings shows
            // NA in both, while a missing price affects only its own row.
            t.values[size_t(k)] = ratioText(peOf(ssgdata, 1 + k, 71 + k), QStringLiteral("#.00"));
            t.lowValues[size_t(k)] = ratioText(peOf(ssgdata, 11 + k, 71 + k), QStringLiteral("#.00"));
        }
        break;
    }
    default:
        break;
    }
    return t;
}

// Divides the width into sixteenths: columns 3 to 12 hold the years and the space from 13 on holds
// the average. Top to bottom there are three bands, the heading above y2, the years between y2 and
// y1, and the values below y1. With W 800 and H 100, c is 50, y2 is 30, y1 is 56 and the value
// baseline B is 82.
void PaintDataGraphTable(Graphics& g, int W, int H, const DataGraphTable& t, const QString& companyName) {
    const int c = W / 16;
    const int r = H / 10;
    const int y1 = int(std::lround(H / 1.8));
    const int y2 = int(std::lround(H / 3.3));
    const int B = H - r - 8;
    auto centred = [&](const QString& text, int column, int baseline) {
        const double w = g.StringWidth(text);
        // A text wider than its column gives a negative offset and spreads evenly to both sides,
        // which the average's caption relies on.
        g.DrawString(text, column * c + std::lround((c - w) / 2), baseline);
    };

    g.SetForeColor(0xFFFFFFu);
    g.FillRect(0, 0, W, H);
    g.SetForeColor(QColor(237, 243, 254));
    g.FillRoundRect(0, 0, W, y2, 10, 10);
    g.SetForeColor(QColor(208, 255, 205));
    // Tints columns 8 to 12, the five latest years, which the average covers.
    g.FillRect(8 * c, y1, 5 * c, H - y1);
    g.SetForeColor(QColor(204, 204, 204));
    g.DrawRoundRect(0, 0, W, H, 10, 10);
    g.DrawLine(0, y1, W, y1);
    g.DrawLine(0, y2, W, y2);
    for (int k = 3; k <= 13; ++k) g.DrawLine(k * c, y2, k * c, H);

    g.SetForeColor(0x000000u);
    g.SetTextFont(QStringLiteral("Arial"));
    g.SetTextSize(16);
    g.SetBold(true);
    // Column 14 is the middle one of the three after the years, so the caption is centred on the
    // whole average area.
    centred(QStringLiteral("5 Year Average"), 14, 5 * r);
    for (int k = 0; k < 10; ++k) centred(t.years[size_t(k)], 3 + k, 5 * r);
    g.SetBold(false);

    // The name in the table's corner under the rule at y1, in as many lines as there is room
    // for: from its place down, or moved up as far as its lines need.
    {
        const bool small = LettersEnd(companyName, 19) < companyName.size();   // 20 letters or more
        if (small) g.SetTextSize(12);
        const double lh = g.TextHeight(), ascent = g.TextAscent();
        const double lowest = H - 2 - (lh - ascent), highest = y1 + 2 + ascent;
        // The highest and lowest baselines bound the lines that fit: 26 pixels between them at a
        // line height of 14 give 1 + 1 = 2 lines. At least one line is kept however low the band
        // is.
        const int room = std::max(1, int((lowest - highest) / lh) + 1);
        const QStringList lines = g.WrapLines(companyName, small ? 2 * c + 36 : 2 * c + 35, room);
        const double top = small ? B - 5 : B;
        // Each further line lifts the first baseline by one line height, but not above the highest
        // place, so the name stays below the rule.
        g.DrawLines(lines, 5, std::max(highest, std::min(top, lowest - (lines.size() - 1) * lh)));
        g.SetTextSize(16);
    }

    if (t.chart < 1 || t.chart > 5) return;
    g.SetBold(true);
    g.DrawString(t.heading, c / 2, 2 * r);
    g.SetBold(false);
    if (t.chart == 5) {
        // Two rows share the value band under the line at y1: the high row just below the
        // line, clear of the year headings, the low row on the band's floor; a band too low
        // for two lines of 16 takes a smaller size.
        const int band = H - y1 - 2;
        // The formula assumes that size 16 is still set, as restored after the name. A text height
        // of 20 in a band of 30 gives 16 * 30 / 40 = 12, and 6 is the floor.
        if (2 * g.TextHeight() > band)
            g.SetTextSize(std::max(6.0, 16 * band / (2 * g.TextHeight())));
        // Measured after the size may have changed, since both baselines depend on the size really
        // drawn.
        const double descent = g.TextHeight() - g.TextAscent();
        const int high = y1 + 1 + int(std::ceil(g.TextAscent()));
        const int low = std::max(high + int(std::ceil(descent)), H - 2 - int(std::ceil(descent)));
        for (int k = 0; k < 10; ++k) {
            g.SetForeColor(QColor(204, 0, 17));
            centred(t.values[size_t(k)], 3 + k, high);
            g.SetForeColor(QColor(0, 255, 17));
            centred(t.lowValues[size_t(k)], 3 + k, low);
        }
        g.SetForeColor(QColor(204, 0, 17));
        g.DrawString(QStringLiteral("High PE"), 13 * c + 8, high);
        g.SetForeColor(QColor(0, 255, 17));
        g.DrawString(QStringLiteral("Low PE "), 13 * c + 8, low);
        g.SetForeColor(0x000000u);
        g.SetTextSize(16);
        return;
    }
    for (int k = 0; k < 10; ++k) {
        // Each value has its own size, so the size is set inside the loop and put back to 16
        // before the average.
        g.SetTextSize(t.sizes[size_t(k)]);
        centred(t.values[size_t(k)], 3 + k, B);
    }
    g.SetTextSize(16);
    if (!t.average.isEmpty()) g.DrawString(t.average, 14 * c, B);
}
