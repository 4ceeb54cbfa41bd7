#pragma once
// Runs this benchmark program again as a child process, the way the program is started:
// offscreen, in a throw-away HOME, with the project's resources. The child is started with
// the arguments "--child <fd>" and reports through that pipe.

#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace benchchild {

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

}  // namespace benchchild
