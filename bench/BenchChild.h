#pragma once
// Runs this benchmark program again as a child process, the way the program is started:
// offscreen, in a throw-away HOME, with the project's resources. The child is started with
// the arguments "--child <fd>" and reports through that pipe: its measurement (a fixed number
// of bytes) and exit status 0, or a text that says why it could not measure and exit status 1.

#include "BenchCannotMeasure.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace benchchild {

// How long a child waits for one step of what it measures to be taken (the list filled, a
// window open, a save, a quote answer) before it gives up: minutes, for a machine busy with
// other work, where the program takes many times as long as on a quiet one.
constexpr int kStepWaitMs = 3 * 60 * 1000;
// How long the parent waits for a child to end before it ends the child: longer than the
// child's own waits together are likely to take.
constexpr int kChildWaitMs = 30 * 60 * 1000;
// How many children are started for one measurement before the program gives up on it.
constexpr int kTries = 3;

inline std::string& self() {
    static std::string path = std::filesystem::canonical("/proc/self/exe").string();
    return path;
}

// Starts the child; returns its pid and the read end of its pipe in *readFd (0 on failure).
inline pid_t spawnChild(const std::string& home, int* readFd) {
    int fds[2];
    if (pipe(fds) != 0) return 0;
    std::vector<std::string> envs = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                                     "XDG_DATA_HOME=" + home + "/.local/share", "QT_QPA_PLATFORM=offscreen",
                                     "XDG_RUNTIME_DIR=" + home, "ARBELO_RESOURCES=" ARBELO_TEST_DATA "/../../resources"};
    for (char** e = environ; *e; ++e) {
        const std::string s(*e);
        if (s.rfind("HOME=", 0) && s.rfind("XDG_", 0) && s.rfind("QT_QPA_PLATFORM=", 0) && s.rfind("ARBELO_", 0))
            envs.push_back(s);
    }
    std::vector<char*> envp;
    for (auto& s : envs) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string fdArg = std::to_string(fds[1]);
    std::string childFlag = "--child";
    std::vector<char*> args = {self().data(), childFlag.data(), fdArg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self().c_str(), nullptr, nullptr, args.data(), envp.data()) != 0) pid = 0;
    close(fds[1]);
    if (!pid) {
        close(fds[0]);
        return 0;
    }
    *readFd = fds[0];
    return pid;
}

// ---- In the child ----

inline void writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= size_t(n);
    }
}

// The measurement sent, and the child ended.
[[noreturn]] inline void measured(int fd, const void* data, size_t size) {
    writeAll(fd, data, size);
    close(fd);
    std::_Exit(0);
}

// Why the child cannot measure sent, and the child ended.
[[noreturn]] inline void cannotMeasureHere(int fd, const std::string& why) {
    writeAll(fd, why.data(), why.size());
    close(fd);
    std::_Exit(1);
}

// ---- In the parent ----

// Runs a child in `home` to its end and takes its measurement of `size` bytes into `data`.
// Empty when it measured; else why not, as the child said it or as it ended.
inline std::string runChild(const std::string& home, void* data, size_t size) {
    int fd = -1;
    const pid_t pid = spawnChild(home, &fd);
    if (!pid) return "the program could not be started";
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kChildWaitMs);
    std::string got;
    int status = 0;
    bool ended = false, late = false;
    auto readSome = [&] {
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, size_t(n));
        return n;
    };
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1000) > 0) {
            const ssize_t n = readSome();
            // The whole measurement: the child ends right after sending it.
            if (n > 0 && got.size() == size) break;
            if (n > 0 || (n < 0 && errno == EINTR)) continue;
            break;   // every writer gone: the child has ended
        }
        // Ended, while something it started still holds the pipe: what it wrote is there.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ended = true;
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            while (readSome() > 0) {
            }
            break;
        }
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            late = true;
            break;
        }
    }
    close(fd);
    if (!ended) waitpid(pid, &status, 0);
    if (late) return "the program was not done after " + std::to_string(kChildWaitMs / 60000) + " minutes and was ended";
    if (WIFSIGNALED(status))
        return "the program ended by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0 && got.size() == size) {
        std::memcpy(data, got.data(), size);
        return {};
    }
    if (code != 0)
        return got.empty() ? "the program ended with exit status " + std::to_string(code) + " and did not say why" : got;
    return "the program sent " + std::to_string(got.size()) + " bytes, not " + std::to_string(size);
}

// Runs `attempt` (one child started, returning why it could not measure, empty when it did)
// until one measures, kTries times at most, each failure told on stderr; after the last the
// program ends (benchfail::cannotMeasure), the throw-away `home` the children shared removed.
inline void untilMeasured(const std::string& benchmark, const std::function<std::string()>& attempt,
                          const std::string& home = {}) {
    for (int i = 1; i <= kTries; ++i) {
        const std::string why = attempt();
        if (why.empty()) return;
        if (i == kTries) {
            if (!home.empty()) std::filesystem::remove_all(home);
            benchfail::cannotMeasure(benchmark, why + " (" + std::to_string(kTries) + " children started, none measured)");
        }
        std::fprintf(stderr, "%s: child %d of %d could not measure, starting another: %s\n", benchmark.c_str(), i, kTries,
                     why.c_str());
    }
}

}  // namespace benchchild
