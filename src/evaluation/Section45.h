#pragma once
// Sections 4 and 5: forecast prices, buy/hold/sell zoning, upside-downside ratio,
// recommendation, yields, appreciation, compounded returns, projected P/E and PEG; the
// zoning rule; and the commits of the payout override and the analysts' estimate.

#include "evaluation/EvalCommon.h"
#include "evaluation/Section3.h"

#include <optional>

namespace evaluation {

// What CompleteSection3 reads besides the lines (93 and 110).
struct Section45Inputs {
    QString currentPrice, yearHigh, yearLow;   // efCurrentPrice, efYearHigh, efYearLow
    QString aveHighPE, projEPS, highPrice;     // efAveHighPE, efProjEPS, efHighPrice as it stands
    QString aveLowPE, lowEPS, lowPrice;        // efAveLowPE, efLowEPS, efLowPrice
    QString zoningType;                        // ZoningType: "Normal" thirds, anything else 25/50/25
    QString estEPSGrowth;                      // EstEPSGrowth (percent)
    QString avePayoutField;                    // efAvePayout: the payout in use
    QString avePayoutLabel;                    // stAvePayout: the computed average payout
    QString avePELabel;                        // stAvePE
    QString currentPELabel;                    // stCurrentPE before this run
    std::array<QString, 4> quarterEPS;         // lbQTRdata rows 1..4, column 2
    OmitFlags dontPlot{};                      // with the years that have no EPS: the latest counted one has it
    QList<double> eYvalue;                     // ThePlot.eYvalue: element y = EPS of year y
};

// Step 4, the upside-downside ratio: only with a selected low price and a forecast high
// price (above 0). Without them the labels and line 133 are empty; without a current price
// there is no ratio (upDown and line 133 empty) and no recommendation.
struct Upside {
    QString highPrice;                   // stHighPrice
    QString currentPrice;                // stCurrentPrice and stCurrentPrice2
    QString lowPrice;                    // stLowPrice
    QString upDown;                      // stUpDown: "-#.0" or "99.9+"
    QString line133;                     // line 133 ("-#.0" or "99.9+")
};

// Step 4, the zones: only with an upside-downside ratio and a forecast high above the
// selected low (zones never run downwards). Without them the window shows none.
struct Zones {
    double zoning = 0, buyZone = 0, holdZone = 0;   // the window properties
    QString zoningText;                  // stzoning
    QString buy, hold, sell;             // stBuyZone, stHoldZone, stSellZone
    QString recommendation;              // stRecommendation
};

struct Section45Result {
    // Step 1.
    QString presentPrice, yearHighLabel, yearLowLabel;   // stPresentPrice, st52weekHigh, st52WeekLow
    // Step 2: efHighPrice, empty when there is no forecast high (ForecastHigh). When it
    // differs from the field's text, the field's change handling writes line 151, marks the
    // document changed and runs this computation once more (which then gives the same figures).
    QString highPrice;
    bool highPriceChanged = false;
    // Step 3: efCalcLow (CalculatedLow); its change handling writes line 145 = line145,
    // both empty without a calculated low.
    QString calcLow, line145;
    std::optional<Upside> upside;               // step 4
    std::optional<Zones> zones;                 // step 4
    // Step 5: the average five-year yield, only from a growth estimate, a price and a profit
    // to come (AverageEPSToCome) of this run (a payout of 0 gives 0); none otherwise, not an
    // earlier run's.
    QString fiveYrYield;                        // st5YrYield; empty: its blank form
    std::optional<double> pr5YrYield;           // the window's pr5YrYield, the library's Yield
    // The figures that rest on the forecast high price or on the current price are empty
    // without them: the formula lines then show their blank form, the others nothing, and
    // lines 133, 197 and 354 are empty.
    QString priceTarget;                        // stPriceTarget
    QString aveTotReturn;                       // stAveTotReturn, also empty without a five-year yield
    QString aveYield;                           // stAveYield, empty without an average P/E above 0, a profit to come or a payout
    QString currentYield;                       // stCurrentYield, empty without a price or on a dividend below 0 (0.00% without a dividend figure)
    QString line354;                            // line 354, likewise empty without a price or a yield
    QString aveYield1;                          // stAveYield1
    QString appreciation;                       // stAppreciation
    QString returnText;                         // stReturn
    QString line197;                            // line 197
    QString aveReturn;                          // stAveReturn, empty without its inputs
    QString par;                                // stPAR, likewise
    // Step 13, empty without a growth estimate or trailing EPS (stprojratio then shows its
    // blank form); without a price no P/E in its brackets and no relative value.
    QString projRatio, projRV;                  // stprojratio, stProjRV
    QString line92;                             // line 92, empty without a meaningful ratio
    std::optional<QString> lowPriceField;       // efLowPrice from line 110 (step 14)
    // Step 15: each only when its P/E was worked out in this run and the growth is not 0;
    // otherwise empty. "NMF" where that P/E is "NMF" or the growth is below 0.
    QString peg, projPeg;                       // stPEG, stProjPEG
    RelativeValue rv;                           // CalculateRV (step 16)
};

// The Up/Down as every place shows it: the ratio under `mask` ("-#.0" on the page, the list
// and the comparison, "-#.00" in the review), or "99.9+" at or below the selected low, where
// no downside is left; empty where there is none (no forecast prices, no price).
QString UpDownText(std::optional<double> ratio, bool upside, const QString& mask);
// The same of a line 133 as the Analysis page writes it (a ratio, or "99.9+").
QString UpDownText(const QString& line133, const QString& mask);

// The high-case yield (stAveYield1): the payout in use times the projected EPS over the
// forecast high price, 0 without a high or on a payout below 0 (none is paid). The price
// plays no part in it.
double HighCaseYield(const QString& payout, const QString& projEPS, const QString& highPrice);

// The figures of sections 4 and 5 that move with the price, from the forecast prices and the
// high-case yield: what the Analysis page shows at a price, and what the library stores when
// a quote brings a new one. Without a price to work from (WorksFromPrice) there is none of them.
struct PriceFigures {
    // The upside-downside ratio, only with a forecast high and a selected low: none at or
    // below the low (line 133 then reads "99.9+").
    bool upside = false;
    std::optional<double> ratio;
    QString line133;
    // The current yield: DividendYield of the dividend at the price; none on a dividend below 0.
    std::optional<double> currentYield;
    bool dividend = false;        // a dividend figure to show the yield's formula with
    QString line354;              // "#.000", empty without a yield
    // With a forecast high: the compound growth to it in five years, and the return, that
    // growth plus the high-case yield, both in percent.
    std::optional<double> growth, total;
    QString line197;              // the return, "-#.0"
};
PriceFigures FiguresAtPrice(double price, const QString& highPrice, const QString& lowPrice, double highCaseYield,
                            const QString& dividend);

// The average EPS of the next five years (step 5): the latest counted EPS grown three years
// at the estimate (in percent). None without a profit to come: where the latest EPS is a
// loss or 0 (grown at any rate it is no profit, though the cube of a loss shrunk below
// -100 % is above 0), or where the estimate is -100 % or below and leaves no earnings to grow.
std::optional<double> AverageEPSToCome(double latestEPS, double growth);

// Step 13, the projected P/E: the price over the trailing four quarters' EPS grown one year at
// the estimate. Nothing without a growth estimate or quarters; without a price no P/E.
struct ProjectedPE {
    std::optional<double> eps;    // the projected EPS
    std::optional<double> pe;     // the ratio, when it means something
    QString line92;               // "#.0", empty without a ratio
};
ProjectedPE ProjectedPEAt(double price, const QString& estEPSGrowth, const std::array<QString, 4>& quarterEPS);

// The selected low price as the Analysis page shows it from line 110 ("-#.0"); empty
// when the study has none, or one that is no low price (LowPriceOf): a low of 0 or below
// that a study saved before kept is shown and zoned from nowhere, and left in its line.
QString SelectedLowPrice(const Lines& ssgdata);

// CompleteSection3: one recomputation of sections 4 and 5 from the fields as they stand.
// Reads the inputs above and lines 93 and 110; returns every text, line and property it
// writes (an unset optional leaves the control as it is, but for the upside and the zones,
// which the window empties). The PEG ratio uses the current P/E of this same run.
Section45Result CompleteSection3(const Lines& ssgdata, const Section45Inputs& in);

// What the forecast prices carry, wherever a stock's figures are shown: the returns rest
// on a forecast high above 0 (none, or one of 0, is no price to rise to); the
// upside-downside ratio also on a selected low price (LowPriceOf: none of 0 or below); the
// zones and the verdict also on a high above that low, so that they never run downwards.
struct ForecastSpan {
    bool high = false, upside = false, zones = false;
};
ForecastSpan ForecastSpanOf(const QString& highPrice, const QString& lowPrice);

// The zones from a selected low to a forecast high that carry them: thirds, or 25/50/25.
struct ZoneBounds {
    double width = 0;     // a third or a quarter of the range
    double buyTop = 0;    // the buy zone runs from the low up to here
    double holdTop = 0;   // the hold zone from buyTop up to here, the sell zone on to the high
};
ZoneBounds ZoneBoundsOf(double high, double low, bool thirds);
// The zone a price is in: "BUY" up to the buy-zone top, "HOLD" up to the hold-zone top, "SELL" above.
QString ZoneOf(double price, const ZoneBounds& zones);

// The forecast high price, average high P/E x projected EPS, "#.0"; empty when the product
// is no price (a factor missing, 0 or below 0: a projected loss), so that no high of 0 or
// below is shown or stored, and nothing is worked out from one.
QString ForecastHigh(const QString& aveHighPE, const QString& projEPS);

// The calculated low price, average low P/E x estimated low EPS, "#.00"; empty when the
// product is no low price (a factor missing, 0 or below 0: a loss in the low EPS), so that
// no low of .00 or below is shown, stored or selected.
QString CalculatedLow(const QString& aveLowPE, const QString& lowEPS);
// Line 145 for a calculated low as shown: "-#.0", empty without one or for one that is no
// low price (a figure typed below 0 or of 0).
QString CalculatedLowLine(const QString& calcLow);

// The zoning rule of a window: ZoningType, the caption of the menu item DataZoning and the
// text of stZoningType.
struct ZoningRule {
    QString type;
    QString menuCaption;
    QString label;
};
// From App.ZoningPref when the window is prepared: "Normal" gives thirds, anything else 25/50/25.
ZoningRule ZoningFromPref(const QString& zoningPref);
// _DataZoning_Action: the other rule (the window then runs CompleteSection3).
ZoningRule ToggleZoning(const QString& zoningType);

// Commit of the average-payout pop-over (Tab, Return or Enter in efAvePayout). Reads the
// field's and stAvePayout's texts.
struct PayoutCommit {
    QString field;      // efAvePayout, "-#.0"; the computed average for an entry without a figure
    QString line148;    // the override, or empty when the entry equals the computed average or holds no figure
    bool userPayout;    // True: st5YrYield, stAveYield, stAveYield1 red; False: black
    // The override is part of the document: the window marks it changed.
};
PayoutCommit CommitAvePayout(const QString& fieldText, const QString& avePayoutLabel);

// Commit of the analysts' growth estimate efACEestimate; nothing when the text holds no
// figure (empty, a blank, a word).
struct ACECommit {
    QString field;     // efACEestimate, "-#.0"
    QString line229;   // the fraction, "-#.000"
    QString label;     // stACEestimate
};
std::optional<ACECommit> CommitACEestimate(const QString& fieldText);
// The same field and label for a study's line 229 (kept as it is): nothing when the line
// holds no figure, as a data service's "n/a" or "--" is none.
std::optional<ACECommit> ACEestimateOfLine(const QString& line229);

}  // namespace evaluation
