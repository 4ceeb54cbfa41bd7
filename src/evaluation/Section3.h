#pragma once
// Section 3, price-earnings history: the five-year table, its totals and averages, the
// P/E averages (plain and EPS-weighted), the average and current P/E, the relative value,
// and the history-based low-price candidates of section 4.

#include "evaluation/EvalCommon.h"

#include <optional>

namespace evaluation {

// Columns of ssGrid.
enum Section3Column { ColYear = 0, ColHigh, ColLow, ColEPS, ColPEHigh, ColPELow, ColDividend,
                      ColPayout, ColHighYield };

// The state of ssGrid: rows 0..4 (row 4 = the latest fiscal year), nine columns.
// excluded[r][0] / [r][1] are the exclusion marks of the PE High / PE Low cells of row r.
// italic and centred are the cell styles the fill sets ("NMF" cells are centred with
// alignment offset 0; the others stay decimal-aligned). A new grid holds a single blank in
// columns 0 to 5 and nothing in 6 to 8.
struct Section3Grid {
    std::array<std::array<QString, 9>, 5> cell;
    std::array<std::array<bool, 2>, 5> excluded{};
    std::array<std::array<bool, 9>, 5> italic{};
    std::array<std::array<bool, 9>, 5> centred{};
    Section3Grid();
    static QString emptyCell(int column);
};

// One P/E column's average (AveHighPE / AveLowPe).
// A column without a counted cell has no average: an average over nothing is no P/E of 0.
struct PEAverage {
    int count = 0;          // cells that counted
    double average = 0;     // after the display adjustment; 0 when none counted
    QString label;          // stAveHighPE / stAveLowPE: average "-#.0", empty when none counted
    QString field;          // efAveHighPE / efAveLowPE: the user's line text, or the label
    bool allCounted = false;  // all five counted: clear highpechange / lowpechange first
};

// Whether line 111 or 112 holds an average P/E the user set: an empty line, or one whose
// value is 0, holds none, and the computed average is in use.
bool UserPE(const QString& line);

// AveHighPE (column ColPEHigh with line 111) and AveLowPe (ColPELow with line 112).
// Reads the five cells of the column with their exclusion marks and the user's line; a
// cell counts when it shows a P/E (not empty, not "NMF"; one below .05 shows ".0" and counts
// as it shows) and is not excluded.
PEAverage AveHighPE(const Section3Grid& grid, const QString& line111);
PEAverage AveLowPe(const Section3Grid& grid, const QString& line112);
// The same for either column without a user's line (the P/E cell click: field = label).
PEAverage AveragePE(const Section3Grid& grid, int column, const QString& userLine = QString());

// The average P/E: the mean of an average high and an average low P/E. Without either
// (no figure, or 0) there is none: half of the other is no average, and one column alone
// would miss the mid-point by half the range between the two.
std::optional<double> AveragePEOf(std::optional<double> high, std::optional<double> low);
// The same for two texts (labels or fields); a text is a P/E when UserPE holds for it.
std::optional<double> AveragePEOf(const QString& high, const QString& low);

// AvePEratio: the average P/E from the two average labels' texts.
struct PERatio {
    QString label;   // stAvePE, "-#.0"; empty when there is no average P/E
    QString line132; // line 132 (the label's text; empty when not computable)
};
PERatio AvePEratio(const QString& aveHighPELabel, const QString& aveLowPELabel);

// CalculateRV: current P/E and relative value. Reads efCurrentPrice, the EPS of the four
// latest quarters (lbQTRdata rows 1..4, column 2) and stAvePE. Without a price (none, a
// word, 0) or when the quarters add up to 0 there is no current P/E: all three are empty,
// rather than a P/E of .0 or the figures of an earlier price. A loss over the quarters
// gives a P/E of "NMF" and no relative value. The relative value (and the PEG ratio) are
// read off the P/E's label, as it shows the P/E (RelativeToAverageAsShown).
struct RelativeValue {
    QString currentPE;          // stCurrentPE, PELabel, or "NMF"
    std::optional<double> pe;   // the P/E, when there is one
    QString currentRatio;       // stCurrentRatio; empty: its blank form
    QString relValue;           // stRelValue; "Relative Value = NMF" without a P/E or an average P/E
};
RelativeValue CalculateRV(const QString& currentPrice, const std::array<QString, 4>& quarterEPS,
                          const QString& avePELabel);

// The omissions and P/E exclusions a study stores, brought back as opening it does: a year
// whose flag (lines 114-123) reads "1" is omitted and one reading "0" kept, any other text
// leaves it as it stands; an omitted year of the table turns italic with both P/E cells
// marked; then line 252 alone decides the ten P/E marks: an entry "1" marks its cell and
// sets it italic, any other entry, a missing one included, unmarks it.
void RestoreExclusions(const Lines& ssgdata, OmitFlags& dontPlot, Section3Grid& grid);
// Only the omissions of that: the omit flags as the study's lines 114-123 leave them.
void RestoreOmissions(const Lines& ssgdata, OmitFlags& dontPlot);

// Inputs of FillSection3 besides the lines, the omit flags and the grid.
struct Section3Fields {
    QString yearHigh;           // efYearHigh
    QString yearLow;            // efYearLow
    QString projEPSField;       // efProjEPS
    QString latestDividendCell; // lbAnnualData row 9, column 4 ("Div")
};

struct Section3Result {
    Section3Grid grid;
    QString totalHigh, totalLow;          // stTotalHigh, stTotalLow
    QString aveHighPrice, aveLowPrice;    // stAveHighPrice, stAveLowPrice ("NMF": no price counted)
    QString avePayout;                    // stAvePayout ("0.0" when none counted)
    QString avePayoutField;               // efAvePayout
    bool userPayout = false;              // line 148 in use: st5YrYield, stAveYield, stAveYield1 turn red
    PEAverage high, low;                  // AveHighPE / AveLowPe of the filled table
    PERatio avePE;                        // AvePEratio at the end of the fill
    // The low-price candidates (b) to (e): none where one works out to no low price
    // (LowPriceOf: 0 or below), so that no low of 0 or below is offered.
    QString aveLowPriceField;             // efAveLowPrice (empty when no low price counted)
    QString severeLow;                    // efSevereLow
    std::optional<QString> divSupport;    // efDivSupport, only when computed
    QString priceVariant;                 // efPriceVariant (empty without a 52-week high or a total)
    QString lowEPS;                       // efLowEPS (empty without a latest EPS or the user's)
    bool userLowEPS = false;              // line 124 in use: lowepschange becomes True
    QString line150;                      // line 150
};

// FillSection3. Reads lines 10-20 (prices), 18-20, 71-80, 81-90, 94, 95, 111, 112, 124,
// 148, the omit flags, the grid as it stands (marks and styles) and the fields above. Returns the
// whole grid after the fill and every text the fill writes. Cells of rows beyond the
// history, and cells whose inputs are missing, are blanked so that no earlier figure
// feeds the averages. The window runs CompleteSection3 after it, as every caller does.
Section3Result FillSection3(const Lines& ssgdata, const OmitFlags& dontPlot,
                            const Section3Grid& grid, const Section3Fields& fields);

// The payout of section 3: of each of the `rows` latest years with earnings, its dividend
// over its EPS in percent (a year of a loss or no earnings has none, "NMF", and counts in
// nothing); their average over the years not omitted whose payout is not 0
// (stAvePayout, "0.0" when none counts), and the payout in use, the user's (line 148) when
// it differs (efAvePayout). The Analysis page's yields rest on the payout in use.
struct Payout {
    QString average;        // stAvePayout
    QString inUse;          // efAvePayout
    bool user = false;      // line 148 in use
};
Payout AveragePayout(const Lines& ssgdata, const OmitFlags& dontPlot, int rows);
// A year's payout, dividend over EPS in percent (Ratios' PayoutRatio): none over a loss or no
// earnings.
std::optional<double> YearPayout(const QString& dividend, double eps);

// The P/E averages alone of a study as opening it restores them, without the rest of the
// table: the P/E cells of the `rows` latest years (Section3RowCountOf), the study's P/E
// exclusions (RestoreExclusions) and the user's lines 111 and 112. The same high, low and
// avePE that FillSection3 gives for the study on a new grid.
struct Section3PEs {
    PEAverage high, low;
    PERatio avePE;
};
Section3PEs Section3PEAverages(const Lines& ssgdata, int rows);

// The estimated low EPS that efLowEPS shows unless the user set one: the latest year's EPS
// (line 80) "#.00", empty when that year has none.
QString DefaultLowEPS(const Lines& ssgdata);

// Number of section 3 rows line 95 fills: 5 from "4" up, "3" gives 3, below 1 none.
int Section3RowCount(const Lines& ssgdata);
// The same for the value of line 95.
int Section3RowCountOf(double line95);

// The EPS-weighted P/E averages (weights 5 for the latest year down to 1). Reads the P/E
// cells (marks are not consulted; a cell counts as AveragePE counts it), line 95 and the
// omit flags. A column with no weighted
// value falls back to its plain average (AveragePE), which may be none.
struct WeightedPE {
    QString highLabel, lowLabel;        // stAveHighPE, stAveLowPE (and efAveHighPE/efAveLowPE, lines 111/112)
    bool highWeighted = true, lowWeighted = true;  // False: the plain average stood in
    QString avePE;                       // stAvePE (AveragePEOf)
    QString line132;
};
WeightedPE WeightedPEAverages(const Lines& ssgdata, const OmitFlags& dontPlot,
                              const Section3Grid& grid);

// Line 252: ten entries "1," / "0,", PE High rows 0..4 then PE Low rows 0..4.
QString PEExclusionLine(const Section3Grid& grid);

}  // namespace evaluation
