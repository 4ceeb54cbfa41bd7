// The library window over a real collection: 10,000 stocks with SSG texts of full size.
// Opening the window filled, one search keystroke's refill, sorting by a numeric and by
// a date column, and switching to a portfolio of 500 stocks.
#include "BenchLibrary.h"
#include "app/Menus.h"
#include "framework/ListBox.h"
#include "library/LibraryListbox.h"
#include "library/LibraryWindow.h"
#include "library/SearchField.h"

#include <QApplication>
#include <QHeaderView>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int kStocks = 10000;
constexpr int kPortfolio = 500;

const char* const kWords[] = {"North", "Pacific", "United", "General", "Allied", "Summit", "Harbor", "Crown", "Delta",
                              "Granite", "Liberty", "Metro", "Pioneer", "Royal", "Sterling", "Vector", "Western", "Zenith"};
const char* const kKinds[] = {"Holdings", "Industries", "Systems", "Foods", "Energy", "Bancorp", "Labs", "Motors"};

QString ticker(int i) {
    QString t;
    int n = i;
    for (int k = 0; k < 4; ++k) {
        t.prepend(QChar('A' + n % 26));
        n /= 26;
    }
    return t;
}

// An SSG text as the analysis window saves it: 537 lines, figures with decimals, CR+LF.
QString ssgText(int i) {
    QStringList l;
    l.reserve(537);
    for (int n = 1; n <= 537; ++n) {
        if (n % 11 == 0) l << QString();
        else l << QString::number(100.0 + (i * 37 + n * 13) % 9000 / 7.0, 'f', 2);
    }
    l[126 - 1] = QString::number(0.05 + (i % 20) / 100.0, 'f', 3);
    l[133 - 1] = QString::number(0.3 + (i % 40) / 10.0, 'f', 1);
    l[197 - 1] = QString::number(4 + (i % 25), 'f', 1);
    l[229 - 1] = QString::number(0.04 + (i % 15) / 100.0, 'f', 3);
    l[354 - 1] = QString::number((i % 6) / 100.0, 'f', 3);
    l[236 - 1] = QString("%1 %2 %3").arg(kWords[i % 18], kWords[(i / 18) % 18], kKinds[i % 8]);
    l[237 - 1] = ticker(i);
    l[240 - 1] = QString("%1/%2/%3").arg(1 + i % 12).arg(1 + i % 28).arg(2015 + i % 10);
    return l.join("\r\n") + "\r\n";
}

struct Library {
    QTemporaryDir dir;
    Library() {
        OpenBenchLibrary(dir.path(), "bench_library");
        App* a = app();
        a->StocksDB.transaction();
        QSqlQuery q(a->StocksDB);
        q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES (?,?,?,?,?,?,?)");
        QStringList members;
        for (int i = 1; i <= kStocks; ++i) {
            const QString text = ssgText(i);
            const QStringList l = text.split("\r\n");
            q.addBindValue(i);
            q.addBindValue(l[236]);
            q.addBindValue(l[235]);
            q.addBindValue(l[239]);
            q.addBindValue(l[90]);
            q.addBindValue(l[239]);
            q.addBindValue(text);
            q.exec();
            if (i % (kStocks / kPortfolio) == 0) members << QString::number(i);
        }
        q.exec("INSERT INTO PortfolioList VALUES (1, 'Five hundred', '" + members.join(',') + "')");
        a->StocksDB.commit();
        a->NumberofStocks = kStocks;
    }
};

Library& benchLibrary() {
    static Library lib;
    return lib;
}

LibraryWindow* openWindow() {
    auto* w = new LibraryWindow;
    w->show();
    w->UpdateLibraryList();   // as the program's start does
    QApplication::processEvents();
    return w;
}
}  // namespace

static void BM_OpenFilled(benchmark::State& state) {
    benchLibrary();
    for (auto _ : state) {
        LibraryWindow* w = openWindow();
        state.PauseTiming();
        if (w->StockLibrary()->ListCount() != kStocks) state.SkipWithError("not filled");
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenFilled)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->ReportAggregatesOnly(true);

// One keystroke of a search: arg 0 types "E" (nearly every name), arg 1 types "ANZ" (a few tickers).
static void BM_SearchKeystroke(benchmark::State& state) {
    benchLibrary();
    LibraryWindow* w = openWindow();
    const QString text = state.range(0) == 0 ? "E" : "ANZ";
    for (auto _ : state) {
        w->DWSearchField1()->SetText(text);
        state.PauseTiming();
        state.counters["rows"] = w->StockLibrary()->ListCount();
        w->DWSearchField1()->SetText(QString());
        state.ResumeTiming();
    }
    delete w;
}
BENCHMARK(BM_SearchKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A press on a heading: arg 3 Price (numbers), arg 2 ARB Date (through its hidden key).
static void BM_SortColumn(benchmark::State& state) {
    benchLibrary();
    LibraryWindow* w = openWindow();
    QHeaderView* head = w->StockLibrary()->horizontalHeader();
    const int col = int(state.range(0));
    for (auto _ : state) emit head->sectionClicked(col);
    delete w;
}
BENCHMARK(BM_SortColumn)->Arg(3)->Arg(2)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SwitchToPortfolio(benchmark::State& state) {
    benchLibrary();
    LibraryWindow* w = openWindow();
    LibraryListbox* side = w->libraryList();
    for (auto _ : state) {
        side->SetSelectedIndex(1);
        state.PauseTiming();
        if (w->StockLibrary()->ListCount() != kPortfolio) state.SkipWithError("portfolio not shown");
        side->SetSelectedIndex(0);
        state.ResumeTiming();
    }
    delete w;
}
BENCHMARK(BM_SwitchToPortfolio)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
