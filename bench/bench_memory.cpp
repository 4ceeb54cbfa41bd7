// Resident memory of the running program: started afresh as a child process (offscreen
// platform, a throw-away HOME whose library holds 10,000 stocks), its library window
// painted, then five stocks opened into analysis windows by double clicks and painted.
// The figure is the counter RSS_MB (resident set, from /proc), with LibraryOnly_MB before
// the analysis windows opened; the time is that of the whole run and means nothing here.
#include "BenchChild.h"
#include "BenchLibrary.h"

#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/ListBox.h"
#include "library/LibraryWindow.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdlib>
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

// Child: the program's start, then the five windows; writes the resident sizes (with the
// library window alone, then with the five windows) to fd.
int runChild(int argc, char** argv, int fd) {
    QApplication qa(argc, argv);
    StartArbelo(QStringList{qa.arguments().first()});
    app()->StartPauseTicks = 0;
    QTimer::singleShot(0, [fd] {
        App* a = app();
        if (!a || !a->L) std::_Exit(2);
        settle();
        const double library = residentMB();
        ListBox* list = a->L->StockLibrary();
        if (list->ListCount() != benchlib::kStocks) std::_Exit(3);
        for (int i = 0; i < kWindows; ++i) {
            list->SetListIndex(i * 997 % list->ListCount());
            list->DoubleClick();
            settle();
        }
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ssWindow*>(w) && w->isVisible()) ++open;
        if (open != kWindows) std::_Exit(4);
        const double mb[2] = {library, residentMB()};
        (void)!write(fd, mb, sizeof mb);
        close(fd);
        std::_Exit(0);
    });
    return qa.exec();
}

// Resident MB with the library window alone and with the five windows; -1 on failure.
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

void BM_ResidentWithFiveWindows(benchmark::State& state) {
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
    measure(home);   // the first start builds the symbol list
    std::pair<double, double> mb;
    for (auto _ : state) {
        mb = measure(home);
        if (mb.second < 0) {
            state.SkipWithError("the program did not start, list its stocks or open the windows");
            break;
        }
    }
    state.counters["RSS_MB"] = mb.second;
    state.counters["LibraryOnly_MB"] = mb.first;
    std::filesystem::remove_all(home);
}

}  // namespace

BENCHMARK(BM_ResidentWithFiveWindows)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--child") return runChild(argc, argv, std::atoi(argv[2]));
    QCoreApplication qa(argc, argv);   // for the database driver
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
