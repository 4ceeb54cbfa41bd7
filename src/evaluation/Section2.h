#pragma once
// Section 2, management evaluation: pretax profit on sales, return on equity and debt to
// equity for ten years, their five-year averages and trends, and the sustainable growth.

#include "evaluation/EvalCommon.h"

#include <optional>

namespace evaluation {

// What the window keeps of section 2 between runs: the cells of lbSection2 (rows 0..2,
// columns 0..11; a new grid holds a single blank in every cell), the unrounded averages
// Trend1..Trend3 and the trend words salesarrow, capitalarrow, debtarrow.
struct Section2State {
    std::array<std::array<QString, 12>, 3> cells;
    std::array<double, 3> trend{0, 0, 0};
    std::array<QString, 3> arrow;
    Section2State();
};

struct Section2Result {
    // The twelve headings of lbSection2 (ten years, "5 Yr Ave", "Trend"); only when line
    // 94 holds a year. The grid takes them joined with TAB.
    std::optional<QStringList> headings;
    Section2State state;                // the grid's cells, Trend1..3 and the three words
    // stSusGrowth: from the latest year's return on equity and EPS, "NMF" where that return
    // is none; unset (the label kept) without them or with a latest EPS of 0.
    std::optional<QString> susGrowth;
};

// FillSection2. Reads lines 21-30, 41-50, 61-80, 90, 94, 165-184, the omit flags and the
// previous state (averages and words carry over where a run cannot compute them).
// A year cell whose inputs are missing is blanked (" "), so an earlier data set never
// feeds the averages.
Section2Result FillSection2(const Lines& ssgdata, const OmitFlags& dontPlot,
                            const Section2State& previous);

}  // namespace evaluation
