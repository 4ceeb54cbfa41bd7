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
#include <sys/wait.h>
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
private:
    int m_fd;
};

int runChild(int argc, char** argv, int fd) {
    QApplication qa(argc, argv);
    StartArbelo(QStringList{qa.arguments().first()});
    app()->StartPauseTicks = 0;   // the fixed pause is not part of what is measured
    FirstPaint watcher(fd);
    // Runs right after Event_Open, which shows the library window.
    QTimer::singleShot(0, [&watcher] {
        if (App* a = app(); a && a->L) {
            a->L->installEventFilter(&watcher);
            a->L->Content()->installEventFilter(&watcher);
            a->L->update();
        } else {
            std::_Exit(2);
        }
    });
    return qa.exec();
}

// One start; returns seconds from spawn to the first paint.
double timedStart(const std::string& home) {
    const long long start = nowNs();
    int fd = -1;
    const pid_t pid = benchchild::spawnChild(home, &fd);
    if (!pid) return -1;
    long long shown = 0;
    const ssize_t got = read(fd, &shown, sizeof shown);
    close(fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != sizeof shown) return -1;
    return double(shown - start) / 1e9;
}

std::string freshHome() {
    char tmpl[] = "/tmp/arbelo-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    std::filesystem::create_directories(std::string(dir) + "/Documents");
    return dir;
}

void BM_FirstStart(benchmark::State& state) {
    for (auto _ : state) {
        const std::string home = freshHome();
        const double s = timedStart(home);
        std::filesystem::remove_all(home);
        if (s < 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_Start(benchmark::State& state) {
    const std::string home = freshHome();
    if (timedStart(home) < 0) {   // creates the databases
        state.SkipWithError("the program did not start");
        return;
    }
    for (auto _ : state) {
        const double s = timedStart(home);
        if (s < 0) {
            state.SkipWithError("the program did not start");
            break;
        }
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
