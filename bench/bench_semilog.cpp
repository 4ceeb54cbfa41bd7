// One drawing pass of the semi-log SSG graph into a 795 x 580 picture: ten years of
// sales, EPS, pretax profit and cash flow with price bars, trends and projections.

#include "charts/SSGgraph.h"
#include "charts/SemiLogPlot.h"
#include "framework/Values.h"

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// The list has a fixed 539 entries, and the file's first line goes to index 1, so an index here is
// the line's number counted from one and entry 0 stays empty. Lines past 538 are dropped; a file
// that does not open leaves every entry empty.
QStringList fixtureLines()
{
    QStringList lines(539);
    QFile f(QStringLiteral(ARBELO_TEST_DATA) + "/charts-growth.ssg");
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList parts = QString::fromUtf8(f.readAll()).split("\r\n");
        for (int i = 0; i < parts.size() && i + 1 < 539; ++i)
            lines[i + 1] = parts[i];
    }
    return lines;
}

void BM_PlotSemiLog(benchmark::State& state)
{
    const QStringList lines = fixtureLines();
    SSGgraph plot;
    const double year = Val(lines[94]);
    for (int r = 0; r < 10; ++r) {
        plot.ListItem.append(r);
        plot.Xvalue.append(year - 10 + r);
        plot.eYvalue.append(Val(lines[71 + r]));
        plot.sYvalue.append(Val(lines[21 + r]));
        plot.pYvalue.append(Val(lines[41 + r]));
        plot.YrHighPrice.append(Val(lines[1 + r]));
        plot.YrLowPrice.append(Val(lines[11 + r]));
        plot.cYvalue.append(Val(lines[185 + r]));
    }
    SemiLogInput in;
    // The input holds only the addresses of plot and lines, so both must outlive the timed loop.
    in.plot = &plot;
    in.ssgdata = &lines;
    in.ExtraCycles = -1;
    in.PlotCashFlow = true;
    in.UseDottedLine = true;
    in.plotqtrs = true;
    in.numQtrs = 2;
    in.QTRdata = {0, 3.45, 3.55, 0, 0};
    in.EstEPSGrowth = "12";
    in.EstSalesGrowth = "8";
    in.efYearHigh = lines[96];
    in.efYearLow = lines[97];
    in.width = 795;
    in.height = 580;
    // Copied once the series are filled; all iterations share this one copy, which is not reset
    // between them.
    SSGgraph holder = plot;
    for (auto _ : state) {
        SemiLogResult r = PlotSemiLogPicture(in, holder);
        benchmark::DoNotOptimize(r.line131);
    }
}
BENCHMARK(BM_PlotSemiLog)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, which picks its platform then; a platform already
    // chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);   // fonts for the labels
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
