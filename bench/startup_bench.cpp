// Start-up: how long the game takes from exec to its first drawn frame, headless. Each run
// starts the real binary (`volley --headless --seconds 0.017 --render-all`: one frame
// drawn, then a clean exit) and is timed from fork to exit, so the figure includes the
// exit. Beside it, in the same run, the floor: `volley --version`, which loads the same
// binary and its libraries and leaves at once.
//
//   bench_startup_bench [runs] [path/to/volley]   (default 15 runs; the volley beside the bench)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double wallMs = -1, cpuMs = 0;  // cpu: user + system time of the child
};

Run RunOnce(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage use{};
    wait4(pid, &status, 0, &use);
    Run r;
    r.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    r.cpuMs = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) r.wallMs = -1;
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    std::string exe;
    if (argc > 2) {
        exe = argv[2];
    } else {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        exe = n > 0 ? std::string(self, static_cast<size_t>(n)) : "";
        exe = exe.substr(0, exe.rfind('/') + 1) + "volley";
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char dir[] = "/tmp/volley-startup-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::vector<std::string> frame = {exe, "--headless", "--seconds", "0.017", "--render-all", "--data-dir", dir};
    const std::vector<std::string> bare = {exe, "--version"};
    std::vector<double> first, floor, firstCpu, floorCpu;
    for (int i = 0; i < runs; ++i) {  // interleaved, so both see the same machine
        const Run f = RunOnce(frame), b = RunOnce(bare);
        if (f.wallMs < 0 || b.wallMs < 0) {
            std::printf("%s did not run cleanly\n", exe.c_str());
            return 1;
        }
        first.push_back(f.wallMs);
        floor.push_back(b.wallMs);
        firstCpu.push_back(f.cpuMs);
        floorCpu.push_back(b.cpuMs);
    }
    std::string rm = std::string("rm -rf ") + dir;
    if (std::system(rm.c_str()) != 0) std::printf("(could not remove %s)\n", dir);
    const double fm = Median(first), bm = Median(floor);
    auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("%d runs each, in ms: wall median (best), CPU median (best) of the child\n", runs);
    std::printf("  %-42s %7.1f (%6.1f)  %7.1f (%6.1f)\n", "--version: exec, load, exit (the floor)", bm, best(floor),
                Median(floorCpu), best(floorCpu));
    std::printf("  %-42s %7.1f (%6.1f)  %7.1f (%6.1f)\n", "exec to exit after the first drawn frame", fm, best(first),
                Median(firstCpu), best(firstCpu));
    std::printf("target: first frame within 120 ms of exec (best run, as a quiet machine would give): %s\n",
                best(first) <= 120 ? "met" : "NOT met");
    return 0;
}
