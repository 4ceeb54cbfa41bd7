#pragma once
// The ratios of a study's figures over a base. Each is one only where its base makes it
// one: over no base, or over a base below 0, there is none (a loss over a negative book
// value would read as a gain, a price over a loss as a multiple of earnings). Where such a
// ratio would show, "NMF" shows; averages leave it out, and nothing is worked out from it.
// Every place that shows, averages or compares one of them asks here.

#include <QString>
#include <optional>

namespace evaluation {

// Pretax profit on sales, in percent.
std::optional<double> PretaxMargin(double pretax, double sales);

// Return on equity: the EPS over the book value per share, in percent.
std::optional<double> ReturnOnEquity(double eps, double bookValue);

// Long-term debt over shareholders' equity (book value per share x shares), in percent.
// Debt over an equity of 0 or below is none, whatever the sign of the debt (a negative
// debt over a negative equity would read as a sound ratio), and so is a debt below 0; no
// debt over a negative equity is a ratio of 0.
std::optional<double> DebtToEquity(double debt, double equity);

// A year's payout: the dividend over the EPS, in percent. None over a loss or no earnings:
// a dividend paid out of a loss is no share of earnings.
std::optional<double> PayoutRatio(double dividend, double eps);

// A price over earnings per share: none over a loss or no earnings, or without a price.
std::optional<double> PriceEarnings(double price, double eps);

// A P/E as its label shows it, to one decimal: the current P/E of the Analysis page, the
// projected P/E there and in line 92, and the review's P/E.
QString PELabel(double pe);

// A P/E as a percentage of the average P/E it is measured against; none of a P/E that is
// none (0 or below, as a stored one may read).
std::optional<double> RelativeToAverage(double pe, double averagePE);

// The PEG ratio: a P/E over the growth of earnings in percent (or as a fraction: the
// review's). None of a P/E that is none, and none over a shrinking (or flat) growth.
std::optional<double> PriceEarningsToGrowth(double pe, double growthPercent);

// The same two for a P/E shown on its label, as the Analysis page's relative value and PEG
// ratio and the review's are: worked from the P/E as PELabel shows it, so that they agree
// with the label beside them (13.04 shows 13.0 and measures as 13.0). A P/E below .05
// shows ".0" and is a P/E all the same: its relative value is 0 (".0%"), not none. None
// of a P/E that is none.
std::optional<double> RelativeToAverageAsShown(double pe, double averagePE);
std::optional<double> PriceEarningsToGrowthAsShown(double pe, double growthPercent);

}  // namespace evaluation
