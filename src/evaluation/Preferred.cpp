/*
 * Derives earnings per share from projected sales, margin, tax rate, preferred dividends and share
 * count, and converts between an EPS and the yearly growth that leads to it. PreferredProcedure
 * yields the EPS and base year that GetPrefRate has parameters for, and PrefRateText words the
 * resulting rate. The remaining functions check a projected EPS and keep worksheet totals, taxes
 * and tax rate consistent with one another. No state is kept between calls.
 */
#include "evaluation/Preferred.h"

#include "framework/Values.h"

#include <cmath>
#include <limits>

namespace evaluation {

std::optional<PreferredResult> PreferredProcedure(const PreferredInputs& in)
{
    // Earnings per share are over the shares outstanding: the issued count; the authorised
    // count stands in only when no issued count is given.
    double S = Val(in.commonIssued);
    if (!(S > 0))
        S = Val(in.commonAuth);

    if (!(in.projSales > 0) || !std::isfinite(in.projSales))
        return std::nullopt;

    PreferredResult r;
    r.prefyears = LatestCountedYear(in.dontPlot);
    // With every year omitted there is no year to take a tax rate from: none applies.
    const double t = r.prefyears > 0 ? Val(in.taxCells[r.prefyears - 1]) / 100 : 0;
    const double m = Val(in.marginCell) / 100;

    const double sales = in.projSales;
    const double X = sales * (1 - m);
    const double I = sales - X;
    const double T = I * t;
    const double prefDiv = Val(in.prefDiv);

    double eps = 0;
    // Without shares there is no preferred EPS, and no growth rate may come from an old one.
    r.preferred = std::numeric_limits<float>::quiet_NaN();
    if (S > 0) {
        eps = ((sales - X) - T - prefDiv) / S;
        r.preferred = float(eps);
        r.label = QStringLiteral("Preferred Method EPS = $") + Fmt(eps, QStringLiteral("-#.00"));
    } else {
        r.label = QStringLiteral("Preferred Method EPS   = Undefined");
    }
    r.line140 = LineFmt(eps, QStringLiteral("-#.00"));

    PreferredWorksheet& w = r.sheet;
    w.sales = Fmt(sales, QStringLiteral("#.00"));
    w.expenses = Fmt(X, QStringLiteral("#.00"));
    w.taxes = Fmt(T, QStringLiteral("#.00"));
    w.prefDiv = in.prefDiv;
    w.numShares = Str(S);
    w.taxRate = Fmt(t * 100, QStringLiteral("#.0"));
    w.earnings = Fmt(I - T - prefDiv, QStringLiteral("-#.00"));
    w.income = I;
    w.total = Fmt(eps, QStringLiteral("#.00"));
    return r;
}

PrefRate GetPrefRate(int projectionType, int numQtrs, const QList<double>& qtrData,
                     const OmitFlags& dontPlot, const QList<double>& eYvalue,
                     float preferred, int prefyears)
{
    PrefRate r;
    float base;
    // The quarterly branch alone fills lastepsplotted; two quarters put the starting point at year
    // 10.5.
    if (projectionType == 1 && numQtrs > 0) {
        r.lastyearnumplotted = 10 + numQtrs * 0.25f;
        r.lastepsplotted = qtrData.value(numQtrs);
        base = float(*r.lastepsplotted);
    } else {
        const int y = LatestCountedYear(dontPlot);
        r.lastyearnumplotted = float(y);
        base = float(eYvalue.value(y));
    }
    const float ratio = preferred / base;
    // Compound growth over the years from prefyears to year 15: doubling from year 10 gives
    // 2^(1/5) - 1, about 14.87 percent.
    const float p = std::pow(ratio, 1.0f / float(15 - prefyears));
    const float rate = (p - 1) * 100;
    // A NaN preferred EPS, a base of 0 or a ratio below 0 ends up non-finite here and leaves the
    // rate unset.
    if (std::isfinite(rate))
        r.rate = rate;
    return r;
}

QString PrefRateText(const std::optional<float>& rate, bool withPercent)
{
    const QString head = QStringLiteral("Preferred EPS Growth Rate = ");
    if (!rate)
        return head + QStringLiteral("NMF");
    return head + Fmt(*rate, QStringLiteral("-#.00")) + (withPercent ? QStringLiteral("%") : QString());
}

std::optional<double> GrowthToReach(double eps, double lastepsplotted, double lastyearnumplotted)
{
    // Year 15 is the target, so a start at or past it leaves no years to grow over; the negated
    // test also catches NaN.
    if (lastepsplotted == 0 || !(lastyearnumplotted < 15))
        return std::nullopt;
    const double g = (std::pow(eps / lastepsplotted, 1 / (15 - lastyearnumplotted)) - 1) * 100;
    if (!std::isfinite(g))
        return std::nullopt;
    return g;
}

// An empty result means the EPS is accepted. A last plotted EPS of 0 skips the growth test, since
// no rate can be computed from it.
std::optional<ProjectedEPSRefused> ProjectedEPSRefusal(double eps, double lastepsplotted, double lastyearnumplotted)
{
    if (!(eps > 0) || !std::isfinite(eps))
        return ProjectedEPSRefused{true, QStringLiteral("no growth rate reaches earnings of 0 or below, and no high "
                                                        "price can be forecast from them")};
    if (lastepsplotted != 0 && !GrowthToReach(eps, lastepsplotted, lastyearnumplotted))
        return ProjectedEPSRefused{false, QStringLiteral("no growth rate reaches it from the graph's last plotted EPS of ")
                                              + Fmt(lastepsplotted, QStringLiteral("-#.00"))};
    return std::nullopt;
}

WorksheetTotals PreferredTotals(double sales, double expenses, double taxes, double prefDiv, double shares)
{
    WorksheetTotals t;
    t.earnings = sales - expenses - taxes - prefDiv;
    t.total = shares > 0 ? t.earnings / shares : 0;
    return t;
}

QString TaxesAtRate(double sales, double expenses, double ratePercent)
{
    return Fmt((sales - expenses) * (ratePercent / 100), QStringLiteral("-#.00"));
}

// Finds the shortest rate text that TaxesAtRate turns back into the same displayed taxes. For a
// pretax profit of 300 and taxes of 100, 33.3 gives 99.90 and 33.33 gives 99.99, but 33.333 gives
// 100.00 and is returned.
std::optional<QString> RateOfTaxes(double sales, double expenses, double taxes)
{
    const double pretax = sales - expenses;
    const double rate = taxes / pretax * 100;
    if (pretax == 0 || !std::isfinite(rate))
        return std::nullopt;
    const QString shown = Fmt(taxes, QStringLiteral("-#.00"));
    QString mask = QStringLiteral("-#.0");
    for (int decimals = 1; decimals <= 12; ++decimals, mask += QLatin1Char('0')) {
        const QString text = Fmt(rate, mask);
        if (TaxesAtRate(sales, expenses, Val(text)) == shown)
            return text;
    }
    // Reached when even twelve decimals do not reproduce the displayed taxes.
    return Str(rate);
}

}  // namespace evaluation
