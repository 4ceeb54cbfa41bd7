// Printing from the analysis window: the first two-page print (front and back page as one
// job, written as a PDF) after a study is opened, and a later one from the same window.
// Texts of free length laid out for paper: wrapped alone, in the company data report and in
// the review print, written with spaces or without (as Chinese and Japanese are); their time
// grows with the text's length, not its square or cube.
#include "BenchCannotMeasure.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "framework/Window.h"
#include "printing/ReviewPrint.h"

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

// Each iteration one print, to the finished file; the files go between them, untimed.
template <class Print>
void timePrints(benchmark::State& state, PdfFolder& folder, Print print) {
    for (auto _ : state) {
        print();
        state.PauseTiming();
        folder.empty();
        state.ResumeTiming();
    }
}
}  // namespace

// Opening is not timed; the print is, from the command to the finished file. The first
// benchmark runs first: its one print is the first of the process, with everything that
// printing loads on first use; the second is the first print of each new window.
static void BM_FirstPrintBoth(benchmark::State& state) {
    const QString text = fixture("steady-grower.ssg");
    if (text.isEmpty()) benchfail::cannotMeasure(__func__, "fixture missing");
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
    timePrints(state, folder, [&] { w->_FilePrintBoth_Action(); });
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
    timePrints(state, folder, [&] { w->_FilePrintPage_Action(); });
}
BENCHMARK(BM_PrintPage)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

namespace {
// A text of `letters` letters: words of five between spaces, or ideographs without a space.
QString longText(qint64 letters, bool spaces) {
    QString t;
    for (qint64 i = 0; i < letters; ++i) {
        if (spaces && i > 0 && i % 5 == 0) t += QLatin1Char(' ');
        t += spaces ? QChar(u'a' + char16_t(i % 26)) : QChar(char16_t(0x4E00 + (i * 7919) % 20000));
    }
    return t;
}

// The length in letters and the kind of text, as the benchmark's arguments give them.
QString argumentText(const benchmark::State& state) { return longText(state.range(0), state.range(1) != 0); }

void lengths(benchmark::internal::Benchmark* b) {
    for (const int spaces : {0, 1})
        for (const int letters : {1000, 3000, 10000}) b->Args({letters, spaces});
    b->ArgNames({"letters", "spaces"});
}
}  // namespace

// The lines of a text in a column of 200 points, 9-point type.
static void BM_WrapLines(benchmark::State& state) {
    const QString text = argumentText(state);
    Picture pic(10, 10);
    Graphics& g = pic.graphics();
    g.SetTextSize(9);
    for (auto _ : state) benchmark::DoNotOptimize(g.WrapLines(text, 200));
}
BENCHMARK(BM_WrapLines)->Apply(lengths)->Unit(benchmark::kMillisecond);

// The company data report of a study whose description is the text: every page of it, to the
// finished file.
static void BM_CompanyDataReportOfLongText(benchmark::State& state) {
    PdfFolder folder;
    auto w = openStudy(fixture("steady-grower.ssg"));
    w->efDescription()->SetText(argumentText(state));
    w->TabPanel1()->SetValue(0);
    QApplication::processEvents();
    timePrints(state, folder, [&] { w->_FilePrintPage_Action(); });
}
BENCHMARK(BM_CompanyDataReportOfLongText)->Apply(lengths)->Unit(benchmark::kMillisecond);

// The review's print of a page of thirteen stocks whose names are the text: each set smaller
// until it takes three lines of its column, or shortened.
static void BM_ReviewPrintOfLongNames(benchmark::State& state) {
    PdfFolder folder;
    Window window;
    auto* par = new ListBox(&window, QStringLiteral("lbPAR"));
    par->SetColumnCount(22);
    QStringList cells(22);
    cells[1] = argumentText(state);
    for (int r = 0; r < 13; ++r) par->AddRow(cells);
    QString settings;
    timePrints(state, folder, [&] { ReviewPrint::PrintReview(par, 13, true, {}, settings); });
}
BENCHMARK(BM_ReviewPrintOfLongNames)->Apply(lengths)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
