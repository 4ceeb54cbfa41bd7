#include "evaluation/Section2.h"

#include "evaluation/Ratios.h"
#include "framework/Values.h"

namespace evaluation {

namespace {
const QString kBlank = QStringLiteral(" ");
const QString kNMF = QStringLiteral("NMF");
const QString kMask = QStringLiteral("-#.0");
}  // namespace

Section2State::Section2State()
{
    for (auto& row : cells)
        row.fill(kBlank);
}

Section2Result FillSection2(const Lines& d, const OmitFlags& dontPlot, const Section2State& previous)
{
    Section2Result r;
    r.state = previous;
    auto& cells = r.state.cells;

    // Headings.
    if (HasDatePart(Line(d, 94))) {
        const int y = int(ValDatePart(Line(d, 94)));
        QStringList h;
        for (int c = 0; c < 10; ++c) {
            QString year = QString::number(y - 9 + c);
            h << (dontPlot[c + 1] ? QLatin1Char('(') + year + QLatin1Char(')') : year);
        }
        h << QStringLiteral("5 Yr Ave") << QStringLiteral("Trend");
        r.headings = h;
    }

    // Yearly ratios, of the years whose lines hold the figures (a word is no figure); a
    // ratio over a base that makes it none is "NMF".
    auto ratioText = [](std::optional<double> ratio) { return ratio ? Fmt(*ratio, kMask) : kNMF; };
    for (int i = 0; i < 10; ++i) {
        // Pretax profit on sales.
        if (HasFigure(Line(d, 21 + i)) && HasFigure(Line(d, 41 + i)))
            cells[0][i] = ratioText(PretaxMargin(LineValue(d, 41 + i), LineValue(d, 21 + i)));
        else
            cells[0][i] = kBlank;

        // Earned on equity, and for the latest year the sustainable growth, which rests on
        // it: none where the return is none.
        if (HasFigure(Line(d, 71 + i)) && HasFigure(Line(d, 61 + i))) {
            const std::optional<double> roe = ReturnOnEquity(LineValue(d, 71 + i), LineValue(d, 61 + i));
            cells[1][i] = ratioText(roe);
            const double eps = LineValue(d, 80);
            if (i == 9 && (!roe || eps != 0))
                r.susGrowth = QStringLiteral("Sustainable Growth = ")
                              + (roe ? Fmt(*roe * (1 - LineValue(d, 90) / eps), kMask) : kNMF);
        } else {
            cells[1][i] = kBlank;
        }

        // Long-term debt to equity.
        const double equity = LineValue(d, 61 + i) * LineValue(d, 175 + i);
        if (HasFigure(Line(d, 165 + i)) && equity != 0)
            cells[2][i] = ratioText(DebtToEquity(LineValue(d, 165 + i), equity));
        else
            cells[2][i] = kBlank;
    }

    // Five-year averages over the counted latest years, from the shown one-decimal texts.
    for (int row = 0; row < 3; ++row) {
        double sum = 0;
        int count = 0;
        for (int j = 5; j <= 9; ++j) {
            const QString& t = cells[row][j];
            if (dontPlot[j + 1] || t == kNMF || t.isEmpty() || t == kBlank)
                continue;
            sum += Val(t);
            ++count;
        }
        if (count > 0) {
            const double avg = sum / count;
            r.state.trend[row] = avg;
            cells[row][10] = Fmt(avg, kMask);
        } else {
            cells[row][10] = kNMF;
        }
        if (row == 2 && (count == 0 || sum / count == 0))
            r.state.trend[2] = 0;
    }

    // Trends: the latest year against the average, 5 % either way. A latest year without
    // the ratio (a year just added, a ratio that means nothing) has no trend, not one of 0.
    for (int row = 0; row < 3; ++row) {
        const QString& latest = cells[row][9];
        if (latest.isEmpty() || latest == kBlank || latest == kNMF) {
            cells[row][11].clear();
            r.state.arrow[row].clear();
            continue;
        }
        const double v = Val(latest);
        const double a = r.state.trend[row];
        QString shown, stored;
        if (v < a * 0.95) {
            shown = stored = QStringLiteral("DOWN");
        } else if (v > a * 1.05) {
            shown = stored = QStringLiteral("UP");
        } else {
            stored = QStringLiteral("FLAT");
            shown = row == 0 ? QStringLiteral("EVEN") : stored;
        }
        if (row == 2 && r.state.trend[2] == 0) {
            shown.clear();
            stored = QStringLiteral("NUL");  // no debt, no trend
        }
        cells[row][11] = shown;
        r.state.arrow[row] = stored;
    }
    return r;
}

}  // namespace evaluation
