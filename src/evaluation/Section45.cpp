#include "evaluation/Section45.h"

#include "evaluation/Ratios.h"
#include "framework/Values.h"

#include <cmath>

namespace evaluation {

namespace {
const QString kNMF = QStringLiteral("NMF");

// A percentage figure: the value "-#.0" followed by "%", or "NMF" without a real value.
QString percent(double value)
{
    return std::isfinite(value) ? Fmt(value, QStringLiteral("-#.0")) + QLatin1Char('%') : kNMF;
}

// A payout below 0 pays no dividend: no yield is worked out on it, nor added to a return.
bool PaysOut(double payout)
{
    return payout >= 0;
}

// Compound yearly growth over five years, in percent.
double fifthRootGrowth(double ratio)
{
    return (std::pow(ratio, 0.2) - 1) * 100;
}
}  // namespace

Section45Result CompleteSection3(const Lines& d, const Section45Inputs& in)
{
    Section45Result r;
    const double P = Val(in.currentPrice);
    const double g = Val(in.estEPSGrowth);
    const double pay = Val(in.avePayoutField);
    const double E = Val(in.projEPS);
    // A growth estimate of a word is none, as an empty one is: no growth of 0 to project on.
    const bool hasGrowth = HasFigure(in.estEPSGrowth);

    // 1. Price labels.
    r.presentPrice = QStringLiteral("Present Price = ") + in.currentPrice;
    r.yearHighLabel = QStringLiteral("52 Week High= ") + in.yearHigh;
    r.yearLowLabel = QStringLiteral("52 Week Low= ") + in.yearLow;

    // 2. Forecast high price. A change of the field recomputes once more, nested, and that
    // run shows the selected low price again from line 110 before this run zones it.
    r.highPrice = ForecastHigh(in.aveHighPE, in.projEPS);
    r.highPriceChanged = r.highPrice != in.highPrice;
    QString lowPrice = in.lowPrice;
    if (r.highPriceChanged && HasFigure(Line(d, 110)))
        lowPrice = SelectedLowPrice(d);

    // 3. Calculated low price.
    r.calcLow = CalculatedLow(in.aveLowPE, in.lowEPS);
    r.line145 = CalculatedLowLine(r.calcLow);

    const double H = Val(r.highPrice);
    const ForecastSpan span = ForecastSpanOf(r.highPrice, lowPrice);
    const bool hasHigh = span.high;
    // A study without a price to work from (none, 0, or one below 0) has no ratio, yield or
    // return measured from it: those stay empty rather than being worked out from it.
    const bool hasPrice = WorksFromPrice(P);
    // The figures that move with the price (steps 4, 9, 11 and 12).
    const double Yh = HighCaseYield(in.avePayoutField, in.projEPS, r.highPrice);
    const PriceFigures atPrice = FiguresAtPrice(P, r.highPrice, lowPrice, Yh, Line(d, 93));

    // 4. Upside-downside ratio, zoning and recommendation.
    if (span.upside) {
        Upside u;
        const double L = Val(lowPrice);
        u.highPrice = r.highPrice;
        u.currentPrice = in.currentPrice;
        u.lowPrice = lowPrice;
        u.upDown = UpDownText(atPrice.ratio, atPrice.upside, QStringLiteral("-#.0"));
        u.line133 = atPrice.line133;
        r.upside = u;

        if (span.zones) {
            Zones z;
            const bool thirds = in.zoningType == QLatin1String("Normal");
            const ZoneBounds b = ZoneBoundsOf(H, L, thirds);
            z.zoning = b.width;
            z.zoningText = QStringLiteral("Selected High of $") + Fmt(H, QStringLiteral("#.00"))
                           + QStringLiteral(" minus Selected Low of $") + Fmt(L, QStringLiteral("#.00"))
                           + QStringLiteral(" = $") + Fmt(H - L, QStringLiteral("#.00"))
                           + (thirds ? QStringLiteral(" Range.   1/3 of Range = $")
                                     : QStringLiteral(" Range.   1/4 of Range = $"))
                           + Fmt(b.width, QStringLiteral("#.000"));
            z.buyZone = b.buyTop;
            z.holdZone = b.holdTop;
            z.buy = QStringLiteral("Buy Zone= $") + lowPrice + QStringLiteral(" to $")
                    + Fmt(z.buyZone, QStringLiteral("#.0"));
            z.hold = QStringLiteral("Hold Zone= $") + Fmt(z.buyZone, QStringLiteral("#.0")) + QStringLiteral(" to $")
                     + Fmt(z.holdZone, QStringLiteral("#.0"));
            z.sell = QStringLiteral("Sell Zone= $") + Fmt(z.holdZone, QStringLiteral("#.0")) + QStringLiteral(" to $")
                     + r.highPrice;
            if (hasPrice)
                z.recommendation = QStringLiteral("Current price of $") + in.currentPrice + QStringLiteral(" is in the ")
                                   + ZoneOf(Val(u.currentPrice), b) + QStringLiteral(" zone");
            r.zones = z;
        }
    }

    // 5. Average five-year yield: the average EPS of the next five years times the payout,
    // over the price. Without one of them there is none, rather than one kept from an
    // earlier run or one of 0 (no EPS year at all). Nor is there one without a profit to
    // come (AverageEPSToCome): no dividend is paid out of a loss, and a yield below 0 means
    // nothing to an investor.
    std::optional<double> E5;
    double Y5 = 0;  // computed in this run, else 0
    if (hasGrowth) {
        const int Y = LatestCountedYear(in.dontPlot);
        if (Y > 0)
            E5 = AverageEPSToCome(in.eYvalue.value(Y), g);
        if (hasPrice && E5) {
            if (Val(in.avePayoutLabel) == 0) {
                r.pr5YrYield = 0;
            } else if (const double y5 = *E5 * pay / P; std::isfinite(y5) && PaysOut(pay)) {
                Y5 = y5;
                r.pr5YrYield = y5;
                r.fiveYrYield = QStringLiteral("Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = (")
                                + Fmt(*E5, QStringLiteral("-#.00")) + QStringLiteral(" * ") + in.avePayoutField
                                + QStringLiteral(")/") + Fmt(P, QStringLiteral("#.0")) + QStringLiteral(" = ")
                                + Fmt(y5, QStringLiteral("-#.0")) + QLatin1Char('%');
            }
            if (r.pr5YrYield == 0.0)
                r.fiveYrYield = QStringLiteral("5 Yr. Yield = 0.0%");
        }
    }

    // 6. Simple price appreciation.
    const double A = (H == 0 || P == 0) ? 0 : ((100 * H / P) - 100) / 5;
    if (hasHigh && hasPrice)
        r.priceTarget = QStringLiteral("Price Appreciation = ((100*Projected High Price÷Current Price)-100)÷5 = ")
                        + Fmt(A, QStringLiteral("-#.0")) + QStringLiteral(" %");

    // 7. Average total return, each term as shown; without a five-year yield of this run
    // there is no total, rather than the appreciation alone.
    const double T = Val(Fmt(Y5, QStringLiteral("-#.0"))) + Val(Fmt(A, QStringLiteral("-#.0")));
    if (hasHigh && hasPrice && r.pr5YrYield)
        r.aveTotReturn = QStringLiteral("Average Total Return = Price Appreciation+Ave. 5 Yr. Yield = ")
                         + Fmt(T, QStringLiteral("-#.0")) + QStringLiteral(" %");

    // 8. Average-case yield: without an average P/E above 0 (of both fields; one below 0 is
    // no price to earn at, as for the forecast high) or an average EPS to come (no growth
    // estimate) there is none, rather than one of 0; nor without a profit to come, as in step 5.
    const double PEavg = AveragePEOf(in.aveHighPE, in.aveLowPE).value_or(0);
    if (PEavg > 0 && E5 && PaysOut(pay))
        r.aveYield = percent(pay / PEavg);

    // 9. Current yield; without a price, or on a dividend below 0, there is none: the formula
    // line shows its blank form and line 354 holds none.
    const std::optional<double> Yc = atPrice.currentYield;
    if (atPrice.dividend)
        r.currentYield = QStringLiteral("Current Yield = (100 * Current Dividend)÷Current Price = 100 * ")
                         + Fmt(LineValue(d, 93), QStringLiteral("-#.00")) + QStringLiteral(" / ")
                         + Fmt(P, QStringLiteral("-#.0")) + QStringLiteral(" = ") + Fmt(*Yc, QStringLiteral("-#.0%"));
    if (Yc == 0.0)
        r.currentYield = QStringLiteral("Current Yield = 0.00%");
    r.line354 = atPrice.line354;

    // 10. High-case yield.
    if (hasHigh && PaysOut(pay))
        r.aveYield1 = percent(Yh);

    // 11. and 12. Compound appreciation to the forecast high price, and the compounded
    // annual return (FiguresAtPrice).
    if (atPrice.growth)
        r.appreciation = percent(*atPrice.growth);
    if (atPrice.total)
        r.returnText = percent(*atPrice.total);
    r.line197 = atPrice.line197;
    // The average case needs a projected EPS, an average P/E and a price to grow from:
    // without one the P.A.R column's appreciation and return are empty, not 0.
    if (hasPrice && E != 0 && PEavg != 0) {
        const double Ga = fifthRootGrowth(PEavg * E / P);
        r.aveReturn = percent(Ga);
        r.par = percent(Yc.value_or(0) != 0 ? Ga + Val(r.aveYield) : Ga);
    }

    // 13. Projected P/E on the trailing EPS grown one year. Without a growth estimate or
    // trailing EPS there is none: its texts and line 92 are empty, not an earlier run's;
    // without a price the projected EPS is there, a P/E on it is not.
    const ProjectedPE projected = ProjectedPEAt(P, in.estEPSGrowth, in.quarterEPS);
    if (projected.eps) {
        const QString pe = projected.pe ? PELabel(*projected.pe) : hasPrice ? kNMF : QStringLiteral(" ");
        r.projRatio = QStringLiteral("Projected PE Ratio of [") + pe + QStringLiteral("] Based on Projected EPS [$")
                      + Fmt(*projected.eps, QStringLiteral("#.0")) + QLatin1Char(']');
        const std::optional<double> rv =
            projected.pe ? RelativeToAverage(*projected.pe, Val(in.avePELabel)) : std::nullopt;
        r.projRV = rv         ? QStringLiteral("Proj Rel Value = ") + Fmt(*rv, QStringLiteral("#.0")) + QLatin1Char('%')
                   : hasPrice ? QStringLiteral("Proj Rel Value = NMF")
                              : QString();
    }
    r.line92 = projected.line92;

    // 14. The selected low price shown again from its line.
    if (HasFigure(Line(d, 110)))
        r.lowPriceField = SelectedLowPrice(d);

    // 16. Current P/E and relative value (computed first so the PEG uses this run's P/E).
    r.rv = CalculateRV(in.currentPrice, in.quarterEPS, in.avePELabel);

    // 15. PEG ratios, each only on a P/E of this run: a P/E that could not be computed (no
    // four quarters, no price) is no P/E of 0, and its PEG no bargain of .00. A P/E that is
    // "NMF", or a shrinking growth, gives a PEG of "NMF". The PEG ratio is read off the
    // current P/E's label, as the relative value is; the projected one rests on the
    // projected P/E itself, as its relative value does.
    if (g != 0) {
        auto peg = [](std::optional<double> x) { return x ? Fmt(*x, QStringLiteral("#.00")) : kNMF; };
        if (!r.rv.currentPE.isEmpty())
            r.peg = QStringLiteral("PEG Ratio = ") + peg(r.rv.pe ? PriceEarningsToGrowthAsShown(*r.rv.pe, g) : std::nullopt);
        if (projected.eps && hasPrice)
            r.projPeg = QStringLiteral("Proj PEG = ")
                        + peg(projected.pe ? PriceEarningsToGrowth(*projected.pe, g) : std::nullopt);
    }
    return r;
}

namespace {
const QString kNoDownside = QStringLiteral("99.9+");
}

QString UpDownText(std::optional<double> ratio, bool upside, const QString& mask)
{
    if (ratio)
        return Fmt(*ratio, mask);
    return upside ? kNoDownside : QString();
}

QString UpDownText(const QString& line133, const QString& mask)
{
    if (WithoutBlanks(line133) == kNoDownside)
        return kNoDownside;
    return UpDownText(FigureOf(line133), false, mask);
}

double HighCaseYield(const QString& payout, const QString& projEPS, const QString& highPrice)
{
    const double H = Val(highPrice), pay = Val(payout);
    return H == 0 || !PaysOut(pay) ? 0 : pay * Val(projEPS) / H;
}

PriceFigures FiguresAtPrice(double P, const QString& highPrice, const QString& lowPrice, double Yh,
                            const QString& dividend)
{
    PriceFigures f;
    if (!WorksFromPrice(P))
        return f;
    const double H = Val(highPrice);
    const ForecastSpan span = ForecastSpanOf(highPrice, lowPrice);

    // The upside-downside ratio; at or below the selected low there is no downside left.
    if (span.upside) {
        f.upside = true;
        const double L = Val(lowPrice);
        if (P - L > 0) {
            f.ratio = (H - P) / (P - L);
            f.line133 = LineFmt(*f.ratio, QStringLiteral("-#.0"));
        } else {
            f.line133 = UpDownText(std::nullopt, true, QString());
        }
    }

    f.currentYield = DividendYield(P, dividend);
    f.dividend = f.currentYield && HasFigure(dividend);
    if (f.currentYield)
        f.line354 = LineFmt(*f.currentYield, QStringLiteral("#.000"));

    // The compound growth to the forecast high, and with the high-case yield the return.
    if (span.high) {
        f.growth = fifthRootGrowth(H / P);
        f.total = Yh + *f.growth;
        f.line197 = LineFmt(*f.total, QStringLiteral("-#.0"));
    }
    return f;
}

std::optional<double> AverageEPSToCome(double latestEPS, double growth)
{
    const double rate = 1 + growth / 100;
    if (!(latestEPS > 0 && rate > 0))
        return std::nullopt;
    const double eps = latestEPS * std::pow(rate, 3);
    return std::isfinite(eps) && eps > 0 ? std::optional<double>(eps) : std::nullopt;
}

ProjectedPE ProjectedPEAt(double P, const QString& estEPSGrowth, const std::array<QString, 4>& quarterEPS)
{
    ProjectedPE r;
    if (!HasFigure(estEPSGrowth))
        return r;
    double Q = 0;
    for (const QString& q : quarterEPS)
        Q += Val(q);
    if (Q == 0)
        return r;
    r.eps = Q * (1 + Val(estEPSGrowth) / 100);
    // A price over a projected loss means nothing.
    if (WorksFromPrice(P))
        r.pe = PriceEarnings(P, *r.eps);
    if (r.pe)
        r.line92 = PELabel(*r.pe);
    return r;
}

QString SelectedLowPrice(const Lines& d)
{
    const QString low = HasFigure(Line(d, 110)) ? Fmt(LineValue(d, 110), QStringLiteral("-#.0")) : QString();
    return LowPriceOf(low) ? low : QString();
}

ForecastSpan ForecastSpanOf(const QString& highPrice, const QString& lowPrice)
{
    ForecastSpan s;
    const double H = Val(highPrice);
    s.high = H > 0;
    // A low of a word ("n/a" in line 110) is no low of 0, and one of 0 or below no low at
    // all: no upside or zones from either.
    s.upside = s.high && LowPriceOf(lowPrice);
    s.zones = s.upside && H - Val(lowPrice) > 0;
    return s;
}

ZoneBounds ZoneBoundsOf(double high, double low, bool thirds)
{
    ZoneBounds z;
    const double range = high - low;
    z.width = thirds ? range / 3 : range / 4;
    z.buyTop = low + z.width;
    z.holdTop = z.buyTop + (thirds ? z.width : 2 * z.width);
    return z;
}

QString ZoneOf(double price, const ZoneBounds& zones)
{
    return price > zones.holdTop  ? QStringLiteral("SELL")
           : price > zones.buyTop ? QStringLiteral("HOLD")
                                  : QStringLiteral("BUY");
}

QString ForecastHigh(const QString& aveHighPE, const QString& projEPS)
{
    // A projected loss (or a P/E below 0) makes no price to rise to, not one below 0.
    const double pe = Val(aveHighPE), eps = Val(projEPS);
    if (!(pe > 0 && eps > 0))
        return QString();
    const QString high = LineFmt(pe * eps, QStringLiteral("-#.0"));
    return Val(high) == 0 ? QString() : high;
}

QString CalculatedLow(const QString& aveLowPE, const QString& lowEPS)
{
    // A loss in the low EPS (or a P/E below 0) makes no price to fall to, not one below 0;
    // both below 0 make none either, though their product is above it.
    const double pe = Val(aveLowPE), eps = Val(lowEPS);
    if (!(pe > 0 && eps > 0))
        return QString();
    const QString low = Fmt(pe * eps, QStringLiteral("#.00"));
    return LowPriceOf(low) ? low : QString();
}

QString CalculatedLowLine(const QString& calcLow)
{
    return LowPriceOf(calcLow) ? LineFmt(TypedVal(calcLow), QStringLiteral("-#.0")) : QString();
}

ZoningRule ZoningFromPref(const QString& zoningPref)
{
    if (zoningPref == QLatin1String("Normal"))
        return {QStringLiteral("Normal"), QStringLiteral("Use 25/50/25 Zoning"), QString()};
    return {QStringLiteral("25"), QStringLiteral("Use 33/33/33 Zoning"), QStringLiteral("25%/50%/25% Zoning")};
}

ZoningRule ToggleZoning(const QString& zoningType)
{
    return ZoningFromPref(zoningType == QLatin1String("Normal") ? QStringLiteral("25") : QStringLiteral("Normal"));
}

PayoutCommit CommitAvePayout(const QString& fieldText, const QString& avePayoutLabel)
{
    PayoutCommit c;
    // Blanks are no payout of 0: the computed average is in use again.
    const std::optional<double> typed = TypedFigure(fieldText, TypedAs::Percentage);
    c.field = typed ? Fmt(*typed, QStringLiteral("-#.0")) : avePayoutLabel;
    c.userPayout = c.field != avePayoutLabel;
    c.line148 = c.userPayout ? c.field : QString();
    return c;
}

namespace {
QString aceLabel(const QString& field)
{
    return QStringLiteral("ACE 5-year EPS Growth Estimate: ") + field + QLatin1Char('%');
}
}  // namespace

std::optional<ACECommit> CommitACEestimate(const QString& fieldText)
{
    const std::optional<double> typed = TypedFigure(fieldText, TypedAs::Percentage);
    if (!typed)   // empty or blanks (the window refuses any other text): no estimate, not one of 0
        return std::nullopt;
    ACECommit c;
    c.field = Fmt(*typed, QStringLiteral("-#.0"));
    c.line229 = LineFmt(Val(c.field) / 100, QStringLiteral("-#.000"));
    c.label = aceLabel(c.field);
    return c;
}

std::optional<ACECommit> ACEestimateOfLine(const QString& line229)
{
    const std::optional<double> fraction = FigureOf(line229);
    if (!fraction)
        return std::nullopt;
    ACECommit c;
    c.field = Fmt(*fraction * 100, QStringLiteral("-#.0"));
    c.line229 = line229;
    c.label = aceLabel(c.field);
    return c;
}

}  // namespace evaluation
