#include "evaluation/Section3.h"

#include "evaluation/Ratios.h"
#include "framework/Values.h"

#include <algorithm>
#include <cmath>

namespace evaluation {

namespace {
const QString kNMF = QStringLiteral("NMF");

// A low-price candidate as block B offers it: one that works out to a figure that is no
// low price (0 or below, from lows or a dividend below 0 in the study) is none; "NMF" stays,
// telling that the figure could not be had.
QString lowCandidate(const QString& shown)
{
    return HasFigure(shown) && !LowPriceOf(shown) ? QString() : shown;
}

void blankRow(Section3Grid& g, int row)
{
    for (int c = ColHigh; c <= ColHighYield; ++c)
        g.cell[row][c] = Section3Grid::emptyCell(c);
}

// Writes a P/E ratio into its cell, or "NMF" with the cell excluded, italic and centred.
void putPE(Section3Grid& g, int row, int column, std::optional<double> ratio)
{
    if (ratio) {
        g.cell[row][column] = Fmt(PEAdjust(*ratio), QStringLiteral("-#.0"));
    } else {
        g.cell[row][column] = kNMF;
        g.excluded[row][column - ColPEHigh] = true;
        g.italic[row][column] = true;
        g.centred[row][column] = true;
    }
}

// The P/E a cell of the table shows: none in an empty cell or one of "NMF" (a year of a loss,
// or without a price); a P/E below .05 shows ".0" and is one.
std::optional<double> shownPE(const QString& cell)
{
    if (!HasFigure(cell))
        return std::nullopt;
    const double pe = Val(cell);
    return pe >= 0 && std::isfinite(pe) ? std::optional<double>(pe) : std::nullopt;
}

// The two P/E cells of a year: its high and low prices over its EPS; a year without
// earnings has none.
void putPEs(Section3Grid& g, int row, const QString& high, const QString& low, double eps)
{
    if (eps != 0) {
        putPE(g, row, ColPEHigh, PriceEarnings(Val(high), eps));
        putPE(g, row, ColPELow, PriceEarnings(Val(low), eps));
    } else {
        g.cell[row][ColPEHigh] = Section3Grid::emptyCell(ColPEHigh);
        g.cell[row][ColPELow] = Section3Grid::emptyCell(ColPELow);
    }
}
}  // namespace

Section3Grid::Section3Grid()
{
    for (auto& row : cell)
        for (int c = 0; c < 9; ++c)
            row[c] = emptyCell(c);
}

QString Section3Grid::emptyCell(int column)
{
    return column <= ColPELow ? QStringLiteral(" ") : QString();
}

int Section3RowCount(const Lines& d)
{
    return Section3RowCountOf(LineValue(d, 95));
}

int Section3RowCountOf(double v)
{
    if (v < 4)
        return v >= 1 ? int(v) : 0;
    return 5;
}

PEAverage AveragePE(const Section3Grid& grid, int column, const QString& userLine)
{
    PEAverage r;
    double sum = 0;
    for (int row = 0; row < 5; ++row) {
        if (grid.excluded[row][column - ColPEHigh])
            continue;
        // Every P/E the table shows counts as it shows it: one below .05 shows ".0" and is a
        // P/E all the same, not a year without one.
        const std::optional<double> pe = shownPE(grid.cell[row][column]);
        if (!pe)
            continue;
        sum += *pe;
        ++r.count;
    }
    r.average = PEAdjust(r.count ? sum / r.count : 0);
    r.allCounted = r.count == 5;
    r.label = r.count ? Fmt(r.average, QStringLiteral("-#.0")) : QString();
    r.field = UserPE(userLine) ? HeldFigure(userLine) : r.label;
    return r;
}

bool UserPE(const QString& line)
{
    const double v = Val(line);
    return !line.isEmpty() && v != 0 && std::isfinite(v);
}

PEAverage AveHighPE(const Section3Grid& grid, const QString& line111)
{
    return AveragePE(grid, ColPEHigh, line111);
}

PEAverage AveLowPe(const Section3Grid& grid, const QString& line112)
{
    return AveragePE(grid, ColPELow, line112);
}

std::optional<double> AveragePEOf(std::optional<double> high, std::optional<double> low)
{
    if (!high || !low || *high == 0 || *low == 0)
        return std::nullopt;
    return (*high + *low) / 2;
}

std::optional<double> AveragePEOf(const QString& high, const QString& low)
{
    auto pe = [](const QString& t) { return UserPE(t) ? std::optional<double>(Val(t)) : std::nullopt; };
    return AveragePEOf(pe(high), pe(low));
}

PERatio AvePEratio(const QString& aveHighPELabel, const QString& aveLowPELabel)
{
    PERatio r;
    if (const std::optional<double> p = AveragePEOf(aveHighPELabel, aveLowPELabel)) {
        r.label = Fmt(*p, QStringLiteral("-#.0"));
        r.line132 = std::isfinite(*p) ? r.label : QString();   // LineFmt, without formatting it twice
    }
    return r;
}

RelativeValue CalculateRV(const QString& currentPrice, const std::array<QString, 4>& quarterEPS,
                          const QString& avePELabel)
{
    RelativeValue r;
    const double P = Val(currentPrice);
    if (!HasFigure(currentPrice) || !WorksFromPrice(P))
        return r;
    double s = 0;
    for (const QString& q : quarterEPS)
        s += Val(q);
    if (s == 0)
        return r;
    r.currentRatio = QStringLiteral("Current PE Ratio Based on Current EPS [$")
                     + Fmt(s, QStringLiteral("-#.00")) + QLatin1Char(']');
    // A loss over the quarters gives no P/E, and nothing measured by it. The relative value
    // is read off the two labels as they show the P/Es.
    r.pe = PriceEarnings(P, s);
    r.currentPE = r.pe ? PELabel(*r.pe) : kNMF;
    const std::optional<double> rv = r.pe ? RelativeToAverageAsShown(*r.pe, Val(avePELabel)) : std::nullopt;
    r.relValue = QStringLiteral("Relative Value = ")
                 + (rv ? Fmt(*rv, QStringLiteral("-#.0")) + QLatin1Char('%') : kNMF);
    return r;
}

QString DefaultLowEPS(const Lines& d)
{
    return HasFigure(Line(d, 80)) ? Fmt(LineValue(d, 80), QStringLiteral("#.00")) : QString();
}

void RestoreOmissions(const Lines& d, OmitFlags& dontPlot)
{
    for (int k = 1; k <= 10; ++k) {
        const QString flag = Line(d, 113 + k);
        if (flag == QLatin1String("1"))
            dontPlot[k] = true;
        else if (flag == QLatin1String("0"))
            dontPlot[k] = false;
    }
}

void RestoreExclusions(const Lines& d, OmitFlags& dontPlot, Section3Grid& grid)
{
    RestoreOmissions(d, dontPlot);
    // An omitted year of the table turns italic with both P/E cells marked.
    for (int k = 6; k <= 10; ++k)
        if (Line(d, 113 + k) == QLatin1String("1")) {
            grid.excluded[k - 6] = {true, true};
            grid.italic[k - 6].fill(true);
        }
    const QString marks = Line(d, 252);
    const QList<QStringView> entries = QStringView(marks).split(u',');
    for (int e = 0; e < 10; ++e) {
        const int row = e % 5, k = e / 5;
        const bool on = entries.value(e) == QLatin1String("1");
        grid.excluded[row][k] = on;
        if (on)
            grid.italic[row][ColPEHigh + k] = true;
    }
}

namespace {
// The P/E averages of a filled table and the average P/E, the user's lines 111 and 112 standing.
template <typename Result> void setPEAverages(Result& r, const Section3Grid& g, const Lines& d)
{
    r.high = AveHighPE(g, Line(d, 111));
    r.low = AveLowPe(g, Line(d, 112));
    r.avePE = AvePEratio(r.high.label, r.low.label);
}
}  // namespace

Section3PEs Section3PEAverages(const Lines& d, int rows)
{
    OmitFlags omitted{};
    Section3Grid g;
    RestoreExclusions(d, omitted, g);
    // Only the P/E columns of the counted years: a fresh table holds nothing in the rest.
    for (int j = 0; j < std::min(rows, 5); ++j)
        putPEs(g, 4 - j, Line(d, 10 - j), Line(d, 20 - j), Val(Line(d, 80 - j)));
    Section3PEs r;
    setPEAverages(r, g, d);
    return r;
}

Section3Result FillSection3(const Lines& d, const OmitFlags& dontPlot, const Section3Grid& grid,
                            const Section3Fields& f)
{
    Section3Result r;
    r.grid = grid;
    Section3Grid& g = r.grid;
    const int n = Section3RowCount(d);

    // Year column, all five rows; without a fiscal year no year is named.
    const double latestYear = ValDatePart(Line(d, 94));
    const bool years = HasDatePart(Line(d, 94));
    for (int i = 0; i < 5; ++i) {
        const int row = 4 - i;
        const QString year = Str(latestYear - i);
        const bool omitted = dontPlot[10 - i];
        g.italic[row][ColYear] = omitted;
        g.cell[row][ColYear] = !years ? Section3Grid::emptyCell(ColYear)
                               : omitted ? QLatin1Char('(') + year + QLatin1Char(')') : year;
    }

    // Rows without history hold nothing of an earlier fill.
    for (int row = 0; row < 5 - n; ++row)
        blankRow(g, row);

    double highSum = 0, lowSum = 0;
    int highCount = 0, lowCount = 0;
    for (int j = 0; j < n; ++j) {
        const int row = 4 - j;
        const bool omitted = dontPlot[10 - j];
        const QString high = Line(d, 10 - j), low = Line(d, 20 - j);
        const QString eps = Line(d, 80 - j), div = Line(d, 90 - j);

        // A line without a figure (empty, or a word a data service sent for the year) shows
        // empty and counts in no total, as a year without the price.
        g.cell[row][ColHigh] = !HasFigure(high) ? Section3Grid::emptyCell(ColHigh) : Fmt(Val(high), QStringLiteral("#.0"));
        g.cell[row][ColLow] = !HasFigure(low) ? Section3Grid::emptyCell(ColLow) : Fmt(Val(low), QStringLiteral("#.0"));
        if (!omitted && HasFigure(low)) {
            lowSum += Val(low);
            ++lowCount;
        }
        if (!omitted && HasFigure(high)) {
            highSum += Val(high);
            ++highCount;
        }
        g.cell[row][ColEPS] = !HasFigure(eps) ? Section3Grid::emptyCell(ColEPS) : Fmt(Val(eps), QStringLiteral("-#.00"));

        const double e = Val(eps);
        putPEs(g, row, high, low, e);

        // The dividend as the study holds it.
        g.cell[row][ColDividend] = HeldFigure(div);
        // A year with earnings has its payout; one with a loss or none has no payout ("NMF").
        const std::optional<double> payout = YearPayout(div, e);
        g.cell[row][ColPayout] = payout              ? Fmt(*payout, QStringLiteral("#.0"))
                                 : HasFigure(eps)    ? kNMF
                                                     : Section3Grid::emptyCell(ColPayout);

        // The year's dividend at its low price; none at no low price (0 or below) or on a
        // dividend below 0, which pays nothing.
        const std::optional<double> highYield = DividendYield(Val(low), div);
        g.cell[row][ColHighYield] = highYield ? Fmt(*highYield * 100, QStringLiteral("#.0"))
                                              : Section3Grid::emptyCell(ColHighYield);
    }

    // Recent market low: the lowest of the three latest yearly lows and the 52-week low that
    // are there. An empty one (a year just added) is no low of 0; without any there is none.
    std::optional<double> m;
    for (const QString& low : {Line(d, 20), Line(d, 19), Line(d, 18), f.yearLow})
        if (const std::optional<double> v = FigureOf(low))
            m = std::min(m.value_or(*v), *v);
    r.severeLow = m ? lowCandidate(Fmt(*m, QStringLiteral("#.0"))) : QString();

    // Totals and averages of the counted prices.
    r.totalLow = Fmt(lowSum, QStringLiteral("#.0"));
    r.totalHigh = Fmt(highSum, QStringLiteral("#.0"));
    r.aveLowPrice = lowCount ? Fmt(lowSum / lowCount, QStringLiteral("#.0")) : kNMF;
    r.aveHighPrice = highCount ? Fmt(highSum / highCount, QStringLiteral("#.0")) : kNMF;

    // Average payout, and the user's payout when it differs.
    const Payout payout = AveragePayout(d, dontPlot, n);
    r.avePayout = payout.average;
    r.avePayoutField = payout.inUse;
    r.userPayout = payout.user;

    // P/E averages and the average P/E of the table as filled: a study without history has
    // none (not those of a study shown before), and the user's averages stand.
    setPEAverages(r, g, d);

    r.aveLowPriceField = lowCount ? lowCandidate(r.aveLowPrice) : QString();

    // Estimated low EPS: the latest EPS unless the user's differs.
    r.lowEPS = DefaultLowEPS(d);
    if (HasFigure(Line(d, 124)) && LineValue(d, 124) != LineValue(d, 80)) {
        r.lowEPS = Fmt(LineValue(d, 124), QStringLiteral("#.00"));
        r.userLowEPS = true;
    }

    // Dividend price support from the highest yield shown.
    double h = 0;
    for (int row = 0; row < 5; ++row)
        h = std::max(h, Val(g.cell[row][ColHighYield]));
    const double s = h != 0 ? Val(f.latestDividendCell) / h * 100 : 0;
    if (const QString support = lowCandidate(Fmt(s, QStringLiteral("#.0"))); !support.isEmpty())
        r.divSupport = support;

    // Price variant from the totals as shown; without a 52-week high or either total there
    // is none (no variant of .0 to choose as the low price).
    const double totalLow = Val(r.totalLow), totalHigh = Val(r.totalHigh), yearHigh = Val(f.yearHigh);
    const double variant = yearHigh * (totalLow / totalHigh);
    r.priceVariant = totalLow != 0 && totalHigh != 0 && yearHigh != 0 && std::isfinite(variant)
                         ? lowCandidate(Fmt(variant, QStringLiteral("#.0")))
                         : QString();

    r.line150 = f.projEPSField;
    return r;
}

std::optional<double> YearPayout(const QString& dividend, double eps)
{
    return PayoutRatio(Val(dividend), eps);
}

Payout AveragePayout(const Lines& d, const OmitFlags& dontPlot, int rows)
{
    double sum = 0;
    int count = 0;
    for (int j = 0; j < std::min(rows, 5); ++j) {
        const std::optional<double> p = YearPayout(Line(d, 90 - j), Val(Line(d, 80 - j)));
        if (p && !dontPlot[10 - j] && *p != 0) {
            sum += *p;
            ++count;
        }
    }
    Payout r;
    r.average = count ? Fmt(sum / count, QStringLiteral("#.0")) : QStringLiteral("0.0");
    r.inUse = r.average;
    if (HasFigure(Line(d, 148))) {
        const QString user = Fmt(LineValue(d, 148), QStringLiteral("-#.0"));
        if (user != r.inUse) {
            r.inUse = user;
            r.user = true;
        }
    }
    return r;
}

WeightedPE WeightedPEAverages(const Lines& d, const OmitFlags& dontPlot, const Section3Grid& grid)
{
    const int n = Section3RowCount(d);
    double sum[2] = {0, 0}, weight[2] = {0, 0};
    for (int i = 0; i < n; ++i) {
        const int row = 4 - i;
        if (dontPlot[10 - i])
            continue;
        for (int k = 0; k < 2; ++k) {
            if (const std::optional<double> p = shownPE(grid.cell[row][ColPEHigh + k])) {
                sum[k] += *p * (5 - i);
                weight[k] += 5 - i;
            }
        }
    }
    std::optional<double> avg[2];
    QString label[2];
    bool weighted[2];
    for (int k = 0; k < 2; ++k) {
        weighted[k] = weight[k] != 0;
        if (weighted[k]) {
            avg[k] = sum[k] / weight[k];
            label[k] = Fmt(*avg[k], QStringLiteral("-#.0"));
        } else {
            const PEAverage plain = AveragePE(grid, ColPEHigh + k);
            label[k] = plain.label;
            if (plain.count)
                avg[k] = plain.average;
        }
    }
    WeightedPE r;
    r.highLabel = label[0];
    r.lowLabel = label[1];
    r.highWeighted = weighted[0];
    r.lowWeighted = weighted[1];
    if (const std::optional<double> p = AveragePEOf(avg[0], avg[1]))
        r.avePE = Fmt(*p, QStringLiteral("-#.0"));
    r.line132 = r.avePE;
    return r;
}

QString PEExclusionLine(const Section3Grid& grid)
{
    QString s;
    for (int k = 0; k < 2; ++k)
        for (int row = 0; row < 5; ++row)
            s += grid.excluded[row][k] ? QStringLiteral("1,") : QStringLiteral("0,");
    return s;
}

}  // namespace evaluation
