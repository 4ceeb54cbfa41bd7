#include "evaluation/Ratios.h"

#include "evaluation/EvalCommon.h"

#include <cmath>

namespace evaluation {

namespace {
// part / base, when the base is above 0 and the quotient a number.
std::optional<double> overPositive(double part, double base)
{
    if (!(base > 0) || !std::isfinite(part))
        return std::nullopt;
    const double q = part / base;
    return std::isfinite(q) ? std::optional<double>(q) : std::nullopt;
}
}  // namespace

std::optional<double> PretaxMargin(double pretax, double sales)
{
    return overPositive(pretax * 100, sales);
}

std::optional<double> ReturnOnEquity(double eps, double bookValue)
{
    return overPositive(eps * 100, bookValue);
}

std::optional<double> DebtToEquity(double debt, double equity)
{
    if (equity == 0 || !std::isfinite(equity) || !std::isfinite(debt))
        return std::nullopt;
    if (debt == 0)
        return 0.0;   // no debt, whatever the equity (never a "-0")
    // The equity decides, not the quotient's sign: a debt below 0 over an equity below 0
    // gives a positive quotient that is no ratio.
    if (!(debt > 0))
        return std::nullopt;
    return overPositive(debt * 100, equity);
}

std::optional<double> PayoutRatio(double dividend, double eps)
{
    return overPositive(dividend * 100, eps);
}

std::optional<double> PriceEarnings(double price, double eps)
{
    if (!(price > 0))
        return std::nullopt;
    return overPositive(price, eps);
}

QString PELabel(double pe)
{
    return Fmt(pe, QStringLiteral("-#.0"));
}

namespace {
// The figure a ratio on a P/E is worked from: the P/E itself, or the P/E as its label
// shows it. None of a P/E that is none.
std::optional<double> peFigure(double pe, bool asShown)
{
    if (!(pe > 0) || !std::isfinite(pe))
        return std::nullopt;
    return asShown ? Val(PELabel(pe)) : pe;
}

std::optional<double> relativeTo(std::optional<double> pe, double averagePE)
{
    return pe ? overPositive(*pe * 100, averagePE) : std::nullopt;
}

std::optional<double> overGrowth(std::optional<double> pe, double growthPercent)
{
    return pe ? overPositive(*pe, growthPercent) : std::nullopt;
}
}  // namespace

std::optional<double> RelativeToAverage(double pe, double averagePE)
{
    return relativeTo(peFigure(pe, false), averagePE);
}

std::optional<double> PriceEarningsToGrowth(double pe, double growthPercent)
{
    return overGrowth(peFigure(pe, false), growthPercent);
}

std::optional<double> RelativeToAverageAsShown(double pe, double averagePE)
{
    return relativeTo(peFigure(pe, true), averagePE);
}

std::optional<double> PriceEarningsToGrowthAsShown(double pe, double growthPercent)
{
    return overGrowth(peFigure(pe, true), growthPercent);
}

}  // namespace evaluation
