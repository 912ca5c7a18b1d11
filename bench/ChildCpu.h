// Runs a child process to its end and counts its CPU time, for the benches that compare
// what the game's own processes cost.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

// CPU seconds (user + system) of `args` run with its output dropped, in `folder` when one is
// given (the current one otherwise); its exit code in `code`. -1 when it could not be run.
// With `enough`, asked every 50 ms, the child is told to stop (SIGTERM) once it says true:
// a run whose result is all that was wanted does not idle on to its time limit. The code
// of a child stopped so is 0 when it left what was wanted.
inline double ChildCpu(std::vector<std::string> args, int& code, const char* folder = nullptr,
                       const std::function<bool()>& enough = nullptr) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (std::FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        if (folder && chdir(folder) != 0) _exit(127);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage use{};
    if (pid < 0) return -1;
    bool stopped = false;
    for (pid_t got = 0; got != pid;) {
        got = wait4(pid, &status, enough ? WNOHANG : 0, &use);
        if (got < 0) return -1;
        if (got == pid) break;
        if (!stopped && enough()) {
            kill(pid, SIGTERM);
            stopped = true;
            got = wait4(pid, &status, 0, &use);
            if (got != pid) return -1;
            break;
        }
        usleep(50 * 1000);
    }
    code = stopped ? 0 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

}  // namespace bench
