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
#include <QDeadlineTimer>
#include <QPointer>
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

const std::string kWaited = " after " + std::to_string(benchchild::kStepWaitMs / 60000) + " minutes";

// Child: the events the program posted handled until `done` holds, up to the step's deadline
// (benchchild::kStepWaitMs); whether it holds. Sleeps while nothing comes, looking again at
// least every 20 ms.
bool waitUntil(const std::function<bool()>& done) {
    if (done()) return true;
    const QDeadlineTimer deadline(benchchild::kStepWaitMs);
    QTimer look;
    look.start(20);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Child: what the step just taken posted handled (three rounds, each taking what the one
// before posted: a window shown is painted), then waitUntil(done).
bool settle(const std::function<bool()>& done = [] { return true; }) {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    return waitUntil(done);
}

// The mode of the child, handed down in the environment (no ARBELO_ name: those are not).
constexpr const char* kModeVariable = "BENCH_MEMORY_MODE";
constexpr int kWarmUp = 10;
constexpr int kOpenClose = 100;
constexpr int kPreferences = 200;
constexpr int kChangeRounds = 10;
constexpr int kQuoted = 10;

// Child: the analysis windows on show, and the one of them not in `known` (null when none).
int studiesOnShow(const QVector<ssWindow*>& known = {}, ssWindow** other = nullptr) {
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ssWindow*>(w); s && s->isVisible()) {
            ++open;
            if (other && !known.contains(s)) *other = s;
        }
    return open;
}

// Child: the stock in row `row` opened by a double click on it, its window in *opened; why
// not, when it did not open.
std::string openStudy(ListBox* list, int row, const QVector<ssWindow*>& known, ssWindow** opened) {
    list->SetListIndex(row);
    list->DoubleClick();
    *opened = nullptr;
    if (!settle([&] {
            studiesOnShow(known, opened);
            return *opened != nullptr;
        }))
        return "the double click on row " + std::to_string(row) + " opened no analysis window" + kWaited;
    return {};
}

// Child: `window` closed, and gone (deleted, as its close asks: the deferred deletes are sent
// here, where the child runs inside a round of the event loop, which leaves them).
template <class W>
std::string closeWindow(W* window, const char* what) {
    const QPointer<W> closing(window);
    if (!window->close()) return std::string("the ") + what + " refused to close";
    if (!settle([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return closing.isNull();
        }))
        return std::string("the ") + what + " closed but was not deleted" + kWaited;
    return {};
}

// Child: opens the stock in row `row` of the library list and closes its window again.
std::string openAndClose(ListBox* list, int row) {
    ssWindow* opened = nullptr;
    if (std::string why = openStudy(list, row, {}, &opened); !why.empty()) return why;
    return closeWindow(opened, "analysis window");
}

// Child: the Preferences command's window, shown and closed again.
std::string openAndClosePreferences() {
    app()->_Preferences_Action();
    PrefsWindow* opened = nullptr;
    const auto shown = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PrefsWindow*>(w); p && p->isVisible()) opened = p;
        return opened != nullptr;
    };
    if (!settle(shown)) return "the Preferences command showed no preferences window" + kWaited;
    return closeWindow(opened, "preferences window");
}

double trimmedResidentMB() {
    malloc_trim(0);
    return residentMB();
}

// Child: the program's start with its library of benchlib::kStocks listed, then `measure`,
// which gives the two resident sizes to report, or says why it could not; sends them, or
// why not, to fd.
int runMeasuringChild(int argc, char** argv, int fd,
                      std::function<std::string(ListBox* list, double mb[2])> measure) {
    QApplication qa(argc, argv);
    StartArbelo(QStringList{qa.arguments().first()});
    app()->StartPauseTicks = 0;
    QTimer::singleShot(0, [fd, measure] {
        App* a = app();
        if (!a || a->Failed() || !a->L) benchchild::cannotMeasureHere(fd, "the program did not start: no library window");
        ListBox* list = a->L->StockLibrary();
        if (!settle([list] { return list->ListCount() == benchlib::kStocks; }))
            benchchild::cannotMeasureHere(fd, "the library listed " + std::to_string(list->ListCount()) + " of " +
                                                  std::to_string(benchlib::kStocks) + " stocks" + kWaited);
        double mb[2] = {};
        if (const std::string why = measure(list, mb); !why.empty()) benchchild::cannotMeasureHere(fd, why);
        benchchild::measured(fd, mb, sizeof mb);
    });
    return qa.exec();
}

// Child: `count` windows opened and closed by `openAndClose` (given their number) after
// kWarmUp more; the resident sizes before and after the `count`.
int runOpenCloseChild(int argc, char** argv, int fd, int count,
                      std::function<std::string(ListBox*, int)> openAndClose) {
    return runMeasuringChild(argc, argv, fd, [count, openAndClose](ListBox* list, double mb[2]) {
        for (int i = 0; i < kWarmUp; ++i)
            if (std::string why = openAndClose(list, i); !why.empty()) return why;
        mb[0] = trimmedResidentMB();
        for (int i = kWarmUp; i < kWarmUp + count; ++i)
            if (std::string why = openAndClose(list, i); !why.empty()) return why;
        mb[1] = trimmedResidentMB();
        return std::string();
    });
}

// Child: the five windows; the resident sizes with the library window alone, then with
// the five windows.
int runChild(int argc, char** argv, int fd) {
    return runMeasuringChild(argc, argv, fd, [](ListBox* list, double mb[2]) {
        mb[0] = residentMB();
        QVector<ssWindow*> windows;
        for (int i = 0; i < kWindows; ++i) {
            ssWindow* opened = nullptr;
            if (std::string why = openStudy(list, i * 997 % list->ListCount(), windows, &opened); !why.empty())
                return why;
            windows << opened;
        }
        if (const int open = studiesOnShow(); open != kWindows)
            return std::to_string(open) + " analysis windows on show, not " + std::to_string(kWindows);
        mb[1] = residentMB();
        return std::string();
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
            ssWindow* opened = nullptr;
            if (std::string why = openStudy(list, i * 997 % list->ListCount(), windows, &opened); !why.empty())
                return why;
            windows << opened;
        }
        mb[0] = residentMB();
        LibraryWindow* library = app()->L;
        for (int round = 0; round < kChangeRounds; ++round) {
            const std::string inRound = " in round " + std::to_string(round + 1);
            // Taken once the window has read back the row it stored (the row it read before
            // stays when the save fails).
            ssWindow* saving = windows[round % kWindows];
            const library::RowState* before = saving->Row.AsRead();
            saving->_SaveToLibrary_Action();
            if (!settle([&] { return saving->Row.AsRead() != before && !saving->TextHasChanged; }))
                return "the Save to Library from the window of " + saving->Title().toStdString() + inRound +
                       " was not taken" + kWaited;
            // Ten stocks spread over the list checked, and a quote of a newer day for each.
            QString answer;
            QHash<int, QString> prices;   // by row
            for (int k = 0; k < kQuoted; ++k) {
                const int row = (round * 7 + k * 1009) % list->ListCount();
                list->SetCellCheck(row, 0, true);
                prices.insert(row, QString::number(20.0 + round + k * 0.25, 'f', 2));
                answer += QStringLiteral("\"%1\",%2,\"12/%3/2026\"\r\n").arg(list->Cell(row, 0), prices[row]).arg(round + 1);
            }
            // The answer's quotes are written in steps while the window answers, a short
            // answer's at once on a quiet machine.
            library->QuoteUpdateSocket_PageReceived(answer);
            int shown = 0;
            const auto taken = [&] {
                if (library->WritingQuotes()) return false;
                shown = 0;
                for (auto it = prices.cbegin(); it != prices.cend(); ++it) shown += list->Cell(it.key(), 3) == it.value();
                return shown == kQuoted;
            };
            if (!waitUntil(taken))
                return (library->WritingQuotes() ? std::string("the quotes were still being written")
                                                 : std::to_string(shown) + " of " + std::to_string(kQuoted) +
                                                       " stocks took their quotes") +
                       inRound + kWaited;
            for (int r = 0; r < list->ListCount(); ++r)
                if (list->CellCheck(r, 0)) list->SetCellCheck(r, 0, false);
            settle();
        }
        if (list->ListCount() != benchlib::kStocks)
            return "the library listed " + std::to_string(list->ListCount()) + " of " +
                   std::to_string(benchlib::kStocks) + " stocks after the changes";
        mb[1] = residentMB();
        return std::string();
    });
}

// The child's two resident sizes (MB): with the library window alone and with the five
// windows, or before and after the studies opened and closed (or the changes). A child that
// cannot measure is started again; when none can, the program ends saying why.
std::pair<double, double> measure(const char* benchmark, const std::string& home) {
    double mb[2] = {-1, -1};
    benchchild::untilMeasured(benchmark, [&] { return benchchild::runChild(home, mb, sizeof mb); }, home);
    return {mb[0], mb[1]};
}

// A throw-away HOME whose library holds the bench stocks, its symbol list built.
std::string preparedHome(const char* benchmark) {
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
    measure(benchmark, home);   // the first start builds the symbol list
    return home;
}

void BM_ResidentWithFiveWindows(benchmark::State& state) {
    const std::string home = preparedHome(__func__);
    std::pair<double, double> mb;
    for (auto _ : state) mb = measure(__func__, home);
    // Both memory benchmarks report the same counters (a CSV report needs one set):
    // before = the library window alone, after = with the five windows.
    state.counters["Before_MB"] = mb.first;
    state.counters["After_MB"] = mb.second;
    state.counters["GrowthPerWindow_KB"] = (mb.second - mb.first) * 1024.0 / 5;
    std::filesystem::remove_all(home);
}

// The child in `mode` opens and closes `count` windows (or makes `count` changes); the
// growth per one.
void measureOpenClose(benchmark::State& state, const char* benchmark, const char* mode, int count) {
    const std::string home = preparedHome(benchmark);
    setenv(kModeVariable, mode, 1);
    std::pair<double, double> mb;
    for (auto _ : state) mb = measure(benchmark, home);
    unsetenv(kModeVariable);
    state.counters["Before_MB"] = mb.first;
    state.counters["After_MB"] = mb.second;
    state.counters["GrowthPerWindow_KB"] = (mb.second - mb.first) * 1024.0 / count;
    std::filesystem::remove_all(home);
}

void BM_OpenCloseStudies(benchmark::State& state) { measureOpenClose(state, __func__, "openclose", kOpenClose); }

void BM_OpenClosePreferences(benchmark::State& state) { measureOpenClose(state, __func__, "preferences", kPreferences); }

void BM_ResidentAfterChanges(benchmark::State& state) {
    measureOpenClose(state, __func__, "changes", 2 * kChangeRounds);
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
