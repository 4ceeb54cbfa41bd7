// Opening a stock must feel instant: parsing and joining one SSG text, and the whole
// load of a document into an offscreen analysis window.
#include "BenchCannotMeasure.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "framework/Controls.h"

#include <QApplication>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

namespace {
QString fixture(const char* name) {
    QFile f(QStringLiteral(ARBELO_TEST_DATA) + "/" + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}
} // namespace

static void BM_ParseJoin(benchmark::State& state) {
    const QString text = fixture("steady-grower.ssg");
    if (text.isEmpty()) benchfail::cannotMeasure(__func__, "fixture missing");
    for (auto _ : state) {
        QStringList lines = ssg::Parse(text);
        QString out = ssg::Join(lines);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ParseJoin)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_ParseLF(benchmark::State& state) {
    const QString text = fixture("lf-lines.ssg");
    for (auto _ : state) {
        QStringList lines = ssg::Parse(text);
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ParseLF)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_LoadSSG(benchmark::State& state) {
    const QString text = fixture("steady-grower.ssg");
    ssWindow w;
    for (auto _ : state) {
        w.ssgdata = ssg::EmptyLines();
        w.ParseSSGdata(text);
        w.LoadSSG();
    }
}
BENCHMARK(BM_LoadSSG)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same load with the Graph page showing, so the semi-log graph is drawn as part of it.
static void BM_LoadSSGGraphPage(benchmark::State& state) {
    const QString text = fixture("steady-grower.ssg");
    ssWindow w;
    w.TabPanel1()->SetValue(1);
    for (auto _ : state) {
        w.ssgdata = ssg::EmptyLines();
        w.ParseSSGdata(text);
        w.LoadSSG();
    }
}
BENCHMARK(BM_LoadSSGGraphPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One study replacing another in a window on show, on the page in the argument (0 Company
// Data, 1 Graph, 2 Analysis, 3 Performance, 4 Data Graphs): the form and the study's
// members start over, the study is loaded and the page on show is drawn, as File > Open or
// a drop does it.
static void BM_ReplaceStudyOnPage(benchmark::State& state) {
    const QString texts[2] = {fixture("steady-grower.ssg"), fixture("rough.ssg")};
    ssWindow w;
    w.RequestsOff = true;   // no chart or quote request leaves
    w.show();
    w.TabPanel1()->SetValue(int(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        w.StartDocument(texts[i++ % 2], QStringLiteral("study.ssg"));
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ReplaceStudyOnPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
