#pragma once
// The preferred procedure: EPS five years out from projected sales, the five-year average
// pretax margin, the tax rate, the preferred dividend and the share count; its growth
// rate; and the growth that carries the graph's last plotted EPS to a chosen EPS.

#include "evaluation/EvalCommon.h"

#include <optional>

namespace evaluation {

struct PreferredInputs {
    QString commonAuth;              // efCommonAuth (authorised shares, when none are issued)
    QString commonIssued;            // efCommonIssued (shares outstanding, used first)
    QString prefDiv;                 // efPrefDiv (total preferred dividend)
    double projSales = 0;            // ProjSales
    OmitFlags dontPlot{};
    std::array<QString, 10> taxCells;   // lbAnnualData rows 0..9, column 8 ("% Tax")
    QString marginCell;              // lbSection2 row 0, column 10 (five-year pretax margin)
};

// The dialog's worksheet as PreferredProcedure fills it.
struct PreferredWorksheet {
    QString sales;      // efsales, "#.00"
    QString expenses;   // efexpenses
    QString taxes;      // eftaxes
    QString prefDiv;    // efprefdiv (the text as typed on the Company Data page)
    QString numShares;  // efnumshares (plain conversion)
    QString taxRate;    // eftaxrate, "#.0"
    QString earnings;   // efEarnings, "-#.00"
    QString total;      // eftotal, "#.00"
    double income = 0;  // Income
};

struct PreferredResult {
    int prefyears = 0;                 // Prefyears
    float preferred = 0;               // preferred; NaN without shares (no growth rate then)
    QString label;                     // stpreferred (then shown)
    QString line140;                   // line 140
    PreferredWorksheet sheet;
};

// PreferredProcedure. Nothing when the projected sales are not above 0 (everything keeps
// what it holds).
std::optional<PreferredResult> PreferredProcedure(const PreferredInputs& in);

// GetPrefRate. Reads the projection base (ProjectionType, numQtrs, QTRdata), the omit
// flags, the graph's EPS series, preferred and Prefyears. The rate is unset when it has no
// finite value (a base of 0, or a negative ratio): the label then shows "NMF".
struct PrefRate {
    std::optional<float> rate;          // percent
    float lastyearnumplotted = 0;       // written always
    std::optional<double> lastepsplotted;  // written with the quarterly base only
};
PrefRate GetPrefRate(int projectionType, int numQtrs, const QList<double>& qtrData,
                     const OmitFlags& dontPlot, const QList<double>& eYvalue,
                     float preferred, int prefyears);

// "Preferred EPS Growth Rate = " + the rate "-#.00" (+ "%" when withPercent), or "NMF".
QString PrefRateText(const std::optional<float>& rate, bool withPercent);

// The compound yearly growth in percent that carries lastepsplotted (at graph year
// lastyearnumplotted) to eps at graph year 15: the projected EPS commits and the dialog's
// Use. Unset when there is no finite rate (no plotted base, or a negative ratio).
std::optional<double> GrowthToReach(double eps, double lastepsplotted, double lastyearnumplotted);

// Why `eps` cannot be a study's projected EPS; none when it can. The study keeps the
// projected EPS its graph's projection reaches, at a growth rate, from the last plotted EPS
// (lastepsplotted; 0 when nothing is plotted, and then any EPS above 0 is kept as it is):
// no growth rate reaches earnings of 0 or below, and no high price is forecast from them;
// nor does one reach earnings above 0 from a plotted loss.
struct ProjectedEPSRefused {
    bool noEarnings = false;   // earnings of 0 or below (else: earnings from a plotted loss)
    QString why;               // the reason, to follow a colon: "no growth rate reaches ..."
};
std::optional<ProjectedEPSRefused> ProjectedEPSRefusal(double eps, double lastepsplotted, double lastyearnumplotted);

// The dialog's recomputation: earnings = sales - expenses - taxes - preferred dividend,
// total = earnings / shares, 0 when the share count is not above 0.
struct WorksheetTotals {
    double earnings = 0;
    double total = 0;
};
WorksheetTotals PreferredTotals(double sales, double expenses, double taxes, double prefDiv, double shares);

// The worksheet's taxes at a rate, in percent, of the pretax income it shows (sales less
// expenses), to the cent as the worksheet shows them ("-#.00").
QString TaxesAtRate(double sales, double expenses, double ratePercent);
// The rate, in percent, of those taxes on that pretax income: with one decimal, or as many
// more as it takes for the rate to give the same taxes again. None where there is no
// pretax income to take a rate of.
std::optional<QString> RateOfTaxes(double sales, double expenses, double taxes);

}  // namespace evaluation
