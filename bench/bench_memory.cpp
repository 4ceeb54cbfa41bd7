// Resident memory of the running program: started afresh as a child process (offscreen
// platform, a throw-away HOME whose library holds 10,000 stocks), its library window
// painted, then five stocks opened into analysis windows by double clicks and painted.
// The figure is the counter RSS_MB (resident set, from /proc), with LibraryOnly_MB before
// the analysis windows opened; the time is that of the whole run and means nothing here.
//
// BM_OpenCloseStudies: in the same set-up, 100 stocks opened from the library and closed
// again one after another (after ten to warm the caches up); the counter GrowthPerWindow_KB
// is how much the resident set grew per study opened and closed, each measure taken after
// malloc_trim, so that only memory the closed windows still hold counts.
//
// BM_OpenClosePreferences: the same for 200 preferences windows, each opened by the
// Preferences command, shown and closed.
//
// BM_ResidentAfterChanges: in the set-up of BM_ResidentWithFiveWindows, ten rounds of a
// Save to Library from one of the five windows and an Update $ of ten checked stocks (the
// quote service's answer handed to the window), the list sorted by Ticker as it opens.
// Before_MB is the resident set with the five windows open, After_MB after the twenty
// changes, without malloc_trim (what the system sees of the program); GrowthPerWindow_KB
// is here the growth per change.
#include "BenchChild.h"
#include "BenchLibrary.h"

#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "library/LibraryWindow.h"
#include "prefs/PrefsWindow.h"

#include <functional>
#include <QApplication>
#include <QSqlDatabase>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWindows = 5;

double residentMB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// The mode of the child, handed down in the environment (no ARBELO_ name: those are not).
constexpr const char* kModeVariable = "BENCH_MEMORY_MODE";
constexpr int kWarmUp = 10;
constexpr int kOpenClose = 100;
constexpr int kPreferences = 200;
constexpr int kChangeRounds = 10;
constexpr int kQuoted = 10;

// Child: opens the stock in row `row` of the library list and closes its window again.
bool openAndClose(ListBox* list, int row) {
    list->SetListIndex(row);
    list->DoubleClick();
    settle();
    ssWindow* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ssWindow*>(w); s && s->isVisible()) opened = s;
    if (!opened || !opened->close()) return false;
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Child: the Preferences command's window, shown and closed again.
bool openAndClosePreferences() {
    app()->_Preferences_Action();
    settle();
    PrefsWindow* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PrefsWindow*>(w); p && p->isVisible()) opened = p;
    if (!opened || !opened->close()) return false;
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

double trimmedResidentMB() {
    malloc_trim(0);
    return residentMB();
}

// Child: the program's start with its library of benchlib::kStocks listed, then `measure`,
// which returns the two resident sizes to report (or an exit code of its own); writes
// them to fd.
int runMeasuringChild(int argc, char** argv, int fd,
                      std::function<int(ListBox* list, double mb[2])> measure) {
    QApplication qa(argc, argv);
    StartArbelo(QStringList{qa.arguments().first()});
    app()->StartPauseTicks = 0;
    QTimer::singleShot(0, [fd, measure] {
        App* a = app();
        if (!a || !a->L) std::_Exit(2);
        settle();
        ListBox* list = a->L->StockLibrary();
        if (list->ListCount() != benchlib::kStocks) std::_Exit(3);
        double mb[2] = {};
        if (const int failed = measure(list, mb)) std::_Exit(failed);
        (void)!write(fd, mb, sizeof mb);
        close(fd);
        std::_Exit(0);
    });
    return qa.exec();
}

// Child: `count` windows opened and closed by `openAndClose` (given their number) after
// kWarmUp more; the resident sizes before and after the `count`.
int runOpenCloseChild(int argc, char** argv, int fd, int count, std::function<bool(ListBox*, int)> openAndClose) {
    return runMeasuringChild(argc, argv, fd, [count, openAndClose](ListBox* list, double mb[2]) {
        for (int i = 0; i < kWarmUp; ++i)
            if (!openAndClose(list, i)) return 4;
        mb[0] = trimmedResidentMB();
        for (int i = kWarmUp; i < kWarmUp + count; ++i)
            if (!openAndClose(list, i)) return 4;
        mb[1] = trimmedResidentMB();
        return 0;
    });
}

// Child: the five windows; the resident sizes with the library window alone, then with
// the five windows.
int runChild(int argc, char** argv, int fd) {
    return runMeasuringChild(argc, argv, fd, [](ListBox* list, double mb[2]) {
        mb[0] = residentMB();
        for (int i = 0; i < kWindows; ++i) {
            list->SetListIndex(i * 997 % list->ListCount());
            list->DoubleClick();
            settle();
        }
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ssWindow*>(w) && w->isVisible()) ++open;
        if (open != kWindows) return 4;
        mb[1] = residentMB();
        return 0;
    });
}

// Child: the five windows, then kChangeRounds saves and quotes; the resident sizes before
// and after the changes.
int runChangesChild(int argc, char** argv, int fd) {
    return runMeasuringChild(argc, argv, fd, [](ListBox* list, double mb[2]) {
        // The save's question about a price the quote changed is answered Replace; the
        // quote's messages are read.
        SetDialogHook([](const DialogRequest&) { return DialogReply{DialogAnswer::Yes, {}, 0}; });
        QVector<ssWindow*> windows;
        for (int i = 0; i < kWindows; ++i) {
            list->SetListIndex(i * 997 % list->ListCount());
            list->DoubleClick();
            settle();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* s = qobject_cast<ssWindow*>(w); s && s->isVisible() && !windows.contains(s)) windows << s;
        }
        if (windows.size() != kWindows) return 4;
        mb[0] = residentMB();
        LibraryWindow* library = app()->L;
        for (int round = 0; round < kChangeRounds; ++round) {
            windows[round % kWindows]->_SaveToLibrary_Action();
            settle();
            // Ten stocks spread over the list checked, and a quote of a newer day for each.
            QString answer;
            QHash<int, QString> prices;   // by row
            for (int k = 0; k < kQuoted; ++k) {
                const int row = (round * 7 + k * 1009) % list->ListCount();
                list->SetCellCheck(row, 0, true);
                prices.insert(row, QString::number(20.0 + round + k * 0.25, 'f', 2));
                answer += QStringLiteral("\"%1\",%2,\"12/%3/2026\"\r\n").arg(list->Cell(row, 0), prices[row]).arg(round + 1);
            }
            library->QuoteUpdateSocket_PageReceived(answer);
            for (auto it = prices.cbegin(); it != prices.cend(); ++it)
                if (list->Cell(it.key(), 3) != it.value()) return 6;   // the quote was not taken
            for (int r = 0; r < list->ListCount(); ++r)
                if (list->CellCheck(r, 0)) list->SetCellCheck(r, 0, false);
            settle();
        }
        if (list->ListCount() != benchlib::kStocks) return 5;
        mb[1] = residentMB();
        return 0;
    });
}

// The child's two resident sizes (MB): with the library window alone and with the five
// windows, or before and after the studies opened and closed; -1 on failure.
std::pair<double, double> measure(const std::string& home) {
    int fd = -1;
    const pid_t pid = benchchild::spawnChild(home, &fd);
    if (!pid) return {-1, -1};
    double mb[2] = {-1, -1};
    if (read(fd, mb, sizeof mb) != sizeof mb) mb[0] = mb[1] = -1;
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    return {mb[0], mb[1]};
}

// A throw-away HOME whose library holds the bench stocks, its symbol list built.
std::string preparedHome() {
    char tmpl[] = "/tmp/arbelo-bench-XXXXXX";
    const std::string home = mkdtemp(tmpl);
    std::filesystem::create_directories(home + "/Documents");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench_memory");
        db.setDatabaseName(QString::fromStdString(home + "/Documents/StockLibrary.rsd"));
        db.open();
        benchlib::fillLibrary(db);
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_memory");
    unsetenv(kModeVariable);
    measure(home);   // the first start builds the symbol list
    return home;
}

void BM_ResidentWithFiveWindows(benchmark::State& state) {
    const std::string home = preparedHome();
    std::pair<double, double> mb;
    for (auto _ : state) {
        mb = measure(home);
        if (mb.second < 0) {
            state.SkipWithError("the program did not start, list its stocks or open the windows");
            break;
        }
    }
    // Both memory benchmarks report the same counters (a CSV report needs one set):
    // before = the library window alone, after = with the five windows.
    state.counters["Before_MB"] = mb.first;
    state.counters["After_MB"] = mb.second;
    state.counters["GrowthPerWindow_KB"] = (mb.second - mb.first) * 1024.0 / 5;
    std::filesystem::remove_all(home);
}

// The child in `mode` opens and closes `count` windows (or makes `count` changes); the
// growth per one.
void measureOpenClose(benchmark::State& state, const char* mode, int count, const char* failure) {
    const std::string home = preparedHome();
    setenv(kModeVariable, mode, 1);
    std::pair<double, double> mb;
    for (auto _ : state) {
        mb = measure(home);
        if (mb.second < 0) {
            state.SkipWithError(failure);
            break;
        }
    }
    unsetenv(kModeVariable);
    state.counters["Before_MB"] = mb.first;
    state.counters["After_MB"] = mb.second;
    state.counters["GrowthPerWindow_KB"] = (mb.second - mb.first) * 1024.0 / count;
    std::filesystem::remove_all(home);
}

void BM_OpenCloseStudies(benchmark::State& state) {
    measureOpenClose(state, "openclose", kOpenClose,
                     "the program did not start, list its stocks or open and close the studies");
}

void BM_OpenClosePreferences(benchmark::State& state) {
    measureOpenClose(state, "preferences", kPreferences,
                     "the program did not start, or a preferences window did not open or close");
}

void BM_ResidentAfterChanges(benchmark::State& state) {
    measureOpenClose(state, "changes", 2 * kChangeRounds,
                     "the program did not start, list its stocks, open the windows or take the changes");
}

}  // namespace

BENCHMARK(BM_ResidentWithFiveWindows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenCloseStudies)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenClosePreferences)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ResidentAfterChanges)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") {
        const char* mode = std::getenv(kModeVariable);
        const int fd = std::atoi(argv[2]);
        if (mode && std::strcmp(mode, "openclose") == 0)
            return runOpenCloseChild(argc, argv, fd, kOpenClose,
                                     [](ListBox* list, int i) { return openAndClose(list, i * 997 % list->ListCount()); });
        if (mode && std::strcmp(mode, "changes") == 0) return runChangesChild(argc, argv, fd);
        if (mode && std::strcmp(mode, "preferences") == 0)
            return runOpenCloseChild(argc, argv, fd, kPreferences, [](ListBox*, int) { return openAndClosePreferences(); });
        return runChild(argc, argv, fd);
    }
    QCoreApplication qa(argc, argv);   // for the database driver
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
