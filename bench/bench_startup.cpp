// Start-up time: from process start to the library window painted on screen, without
// the fixed pause that start-up makes before reading the settings. Each run starts the
// program afresh as a child process (offscreen platform, a throw-away HOME) and reads
// back when its library window was first painted.
//   BM_FirstStart: no settings and no databases yet (both files are created)
//   BM_Start:      the usual start, with both databases already there

#include "BenchChild.h"

#include "app/App.h"
#include "library/LibraryWindow.h"

#include <QApplication>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Child: start as the program does, report the first paint of the library window.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(int fd) : m_fd(fd) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && m_fd >= 0) {
            const long long t = nowNs();
            (void)!write(m_fd, &t, sizeof t);
            close(m_fd);
            m_fd = -1;
            QTimer::singleShot(0, [] { std::_Exit(0); });
        }
        return false;
    }
    bool painted() const { return m_fd < 0; }
private:
    int m_fd;
};

int runChild(int argc, char** argv, int fd) {
    QApplication qa(argc, argv);
    StartArbelo(QStringList{qa.arguments().first()});
    app()->StartPauseTicks = 0;   // the fixed pause is not part of what is measured
    FirstPaint watcher(fd);
    // Runs right after Event_Open, which shows the library window.
    QTimer::singleShot(0, [&watcher, fd] {
        if (App* a = app(); a && a->L) {
            a->L->installEventFilter(&watcher);
            a->L->Content()->installEventFilter(&watcher);
            a->L->update();
        } else {
            benchchild::cannotMeasureHere(fd, "the program did not start: no library window");
        }
    });
    QTimer::singleShot(benchchild::kStepWaitMs, [&watcher, fd] {
        if (!watcher.painted())
            benchchild::cannotMeasureHere(fd, "the library window was not painted after " +
                                                  std::to_string(benchchild::kStepWaitMs / 60000) + " minutes");
    });
    return qa.exec();
}

// One start: the seconds from spawn to the first paint in *seconds; empty, or why there was
// none.
std::string timedStart(const std::string& home, double* seconds) {
    const long long start = nowNs();
    long long shown = 0;
    const std::string why = benchchild::runChild(home, &shown, sizeof shown);
    if (why.empty()) *seconds = double(shown - start) / 1e9;
    return why;
}

std::string freshHome() {
    char tmpl[] = "/tmp/arbelo-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    std::filesystem::create_directories(std::string(dir) + "/Documents");
    return dir;
}

void BM_FirstStart(benchmark::State& state) {
    for (auto _ : state) {
        double s = 0;
        benchchild::untilMeasured(__func__, [&] {
            const std::string home = freshHome();
            const std::string why = timedStart(home, &s);
            std::filesystem::remove_all(home);
            return why;
        });
        state.SetIterationTime(s);
    }
}

void BM_Start(benchmark::State& state) {
    const std::string home = freshHome();
    double s = 0;
    benchchild::untilMeasured(__func__, [&] { return timedStart(home, &s); }, home);   // creates the databases
    for (auto _ : state) {
        benchchild::untilMeasured(__func__, [&] { return timedStart(home, &s); }, home);
        state.SetIterationTime(s);
    }
    std::filesystem::remove_all(home);
}

}  // namespace

BENCHMARK(BM_FirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Start)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") return runChild(argc, argv, std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
