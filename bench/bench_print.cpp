// Printing from the analysis window: the first two-page print (front and back page as one
// job, written as a PDF) after a study is opened, and a later one from the same window.
#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "framework/Controls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

namespace {
QString fixture(const char* name) {
    QFile f(QStringLiteral(ARBELO_TEST_DATA) + "/" + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// A study opened as the library opens one: a new window, the text loaded, the window shown.
std::unique_ptr<ssWindow> openStudy(const QString& text) {
    auto w = std::make_unique<ssWindow>();
    w->ParseSSGdata(text);
    w->LoadSSG();
    w->show();
    QApplication::processEvents();
    return w;
}

// Every print of the run goes to a PDF in a throw-away folder, without a dialog.
struct PdfFolder {
    QTemporaryDir dir;
    PdfFolder() { qputenv("ARBELO_PRINT_PDF", dir.path().toUtf8()); }
    ~PdfFolder() { qunsetenv("ARBELO_PRINT_PDF"); }
    void empty() {
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
    }
};
}  // namespace

// Opening is not timed; the print is, from the command to the finished file. The first
// benchmark runs first: its one print is the first of the process, with everything that
// printing loads on first use; the second is the first print of each new window.
static void BM_FirstPrintBoth(benchmark::State& state) {
    const QString text = fixture("steady-grower.ssg");
    if (text.isEmpty()) {
        state.SkipWithError("fixture missing");
        return;
    }
    PdfFolder folder;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = openStudy(text);
        state.ResumeTiming();
        w->_FilePrintBoth_Action();
        state.PauseTiming();
        w.reset();
        folder.empty();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPrintBoth)->Name("BM_FirstPrintOfProcess")->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_FirstPrintBoth)->Unit(benchmark::kMillisecond)->Iterations(14)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_RepeatPrintBoth(benchmark::State& state) {
    const QString text = fixture("steady-grower.ssg");
    PdfFolder folder;
    auto w = openStudy(text);
    w->_FilePrintBoth_Action();
    for (auto _ : state) {
        w->_FilePrintBoth_Action();
        state.PauseTiming();
        folder.empty();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RepeatPrintBoth)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// File > Print Page on the page in the argument (0 Company Data, 1 Graph, 2 Analysis,
// 3 Performance, 4 Data Graphs with a chart chosen), shown before: from the command to
// the finished file. Each printout is worked out from the study as it prints.
static void BM_PrintPage(benchmark::State& state) {
    PdfFolder folder;
    auto w = openStudy(fixture("steady-grower.ssg"));
    w->TabPanel1()->SetValue(int(state.range(0)));
    w->BuildDataGraphChart(4);
    QApplication::processEvents();
    for (auto _ : state) {
        w->_FilePrintPage_Action();
        state.PauseTiming();
        folder.empty();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
