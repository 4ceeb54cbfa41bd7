// The document reader and what a load computes from its lines, on any text: no file may
// end the program.
#include "analysis/SSGData.h"
#include "charts/Performance.h"
#include "evaluation/Preferred.h"
#include "evaluation/Section2.h"
#include "evaluation/Section3.h"
#include "evaluation/Section45.h"
#include "framework/Values.h"

#include <cstdint>

using namespace evaluation;

// Runs the input through the reader, then the grid builders, then the evaluation sections, each
// section fed from the lines and from what the one before it returned. Results are mostly thrown
// away, since the check is only that nothing crashes or trips a sanitizer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    // Whatever the text, even an empty one, the list must reach index 255, because lines[255] is
    // read below without a bounds check. Reads through value() give an empty string past the end
    // instead.
    QStringList lines = ssg::Parse(text);
    (void)ssg::Parse(ssg::Join(lines));

    // The grids the load fills.
    const ssg::Cells annual = ssg::AnnualCellsFromLines(lines);
    (void)ssg::EpsYearsMinusOne(lines);
    (void)ssg::QuarterlyCellsFromLines(lines);
    (void)ssg::FiscalYearText(lines);
    (void)QuarterLabels(lines[255], 20, true);
    (void)NextQuarterAfter(lines[255]);
    (void)QuarterlyHistoryValues(lines, true);
    (void)ExtendedAnnualRows(lines);

    // The evaluation the Analysis page shows, with every year omitted or none.
    for (bool omitAll : {false, true}) {
        // The braces clear every flag, so the first pass omits no year; without them the flags
        // could start indeterminate. The second pass sets them all.
        OmitFlags omit{};
        if (omitAll) omit.fill(true);
        (void)FillSection2(lines, omit, Section2State());
        Section3Fields f;
        f.yearHigh = lines.value(252);
        f.yearLow = lines.value(20);
        f.projEPSField = lines.value(150);
        f.latestDividendCell = annual.value(9).value(4);
        // Must run before the next two sections: its grid, labels and low EPS are their inputs.
        const Section3Result s3 = FillSection3(lines, omit, Section3Grid(), f);
        (void)WeightedPEAverages(lines, omit, s3.grid);

        Section45Inputs in;
        in.currentPrice = lines.value(91);
        in.yearHigh = lines.value(10);
        in.yearLow = lines.value(20);
        in.aveHighPE = s3.high.label;
        in.aveLowPE = s3.low.label;
        in.projEPS = lines.value(150);
        in.lowEPS = s3.lowEPS;
        in.lowPrice = lines.value(110);
        in.estEPSGrowth = lines.value(126);
        in.avePayoutField = s3.avePayoutField;
        in.avePayoutLabel = s3.avePayout;
        in.avePELabel = s3.avePE.label;
        in.dontPlot = omit;
        // Appends eleven numbers, index 0 from lines[70] up to index 10 from lines[80].
        // GetPrefRate takes the same list further down.
        for (int y = 0; y <= 10; ++y) in.eYvalue << Val(lines.value(70 + y));
        (void)CompleteSection3(lines, in);

        PreferredInputs p;
        p.commonIssued = lines.value(98);
        p.commonAuth = lines.value(99);
        p.prefDiv = lines.value(137);
        p.projSales = Val(lines.value(50)) * 2;
        p.dontPlot = omit;
        p.marginCell = lines.value(141);
        const auto pref = PreferredProcedure(p);
        if (pref) (void)GetPrefRate(0, 0, {}, omit, in.eYvalue, pref->preferred, pref->prefyears);
    }
    return 0;
}
