// Start-up: how long the game takes from exec to its first frame on the screen, headless.
// Each run starts the real binary (`volley --headless --seconds 0.017 --render-all`: one
// frame drawn, then a clean exit) with a trace; the game writes `firstframe` with the
// machine's monotonic clock right after its first present, and the bench subtracts the
// moment just before it forked. Beside it, in the same run: the whole run to its exit, and
// the floor, `volley --version`, which loads the same binary and its libraries and leaves
// at once. The art is drawn when first shown (no cache on disk), so a start with nothing
// cached and a repeated start draw the same: the first run of a fresh data folder (no
// player store yet) is shown apart from the rest.
//
//   bench_startup_bench [runs] [path/to/volley]   (default 15 runs; the volley beside the bench)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double wallMs = -1, cpuMs = 0;  // cpu: user + system time of the child
    double firstFrameMs = -1;       // exec to the first present, from the trace
};

double SinceEpoch(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// The first frame's time on the monotonic clock, from the trace; negative if missing.
double FirstFrame(const std::string& trace) {
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == "firstframe") return j.value("monotonic", -1.0);
    }
    return -1;
}

Run RunOnce(const std::vector<std::string>& args, const std::string& trace = "") {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!trace.empty()) std::remove(trace.c_str());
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
    if (!trace.empty()) {
        const double at = FirstFrame(trace);
        if (at > 0) r.firstFrameMs = (at - SinceEpoch(t0)) * 1e3;
    }
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double Best(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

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
    const std::string trace = std::string(dir) + "/trace.jsonl";
    const std::vector<std::string> frame = {exe,          "--headless", "--seconds", "0.017", "--render-all",
                                            "--data-dir", dir,          "--trace",   trace};
    const std::vector<std::string> bare = {exe, "--version"};
    std::vector<double> first, exitWall, floor, firstCpu, floorCpu;
    Run fresh;
    for (int i = 0; i <= runs; ++i) {  // interleaved, so both see the same machine
        const Run f = RunOnce(frame, trace), b = RunOnce(bare);
        if (f.wallMs < 0 || b.wallMs < 0 || f.firstFrameMs < 0) {
            std::printf("%s did not run cleanly (or wrote no firstframe)\n", exe.c_str());
            return 1;
        }
        if (i == 0) {
            fresh = f;  // a fresh data folder: the player store is made
            continue;
        }
        first.push_back(f.firstFrameMs);
        exitWall.push_back(f.wallMs);
        firstCpu.push_back(f.cpuMs);
        floor.push_back(b.wallMs);
        floorCpu.push_back(b.cpuMs);
    }
    std::string rm = std::string("rm -rf ") + dir;
    if (std::system(rm.c_str()) != 0) std::printf("(could not remove %s)\n", dir);
    std::printf("%d runs each, in ms: wall median (best); CPU of the child median (best)\n", runs);
    std::printf("  %-44s %7.1f (%6.1f)   %7.1f (%6.1f)\n", "--version: exec, load, exit (the floor)", Median(floor),
                Best(floor), Median(floorCpu), Best(floorCpu));
    std::printf("  %-44s %7.1f (%6.1f)\n", "exec to the first present", Median(first), Best(first));
    std::printf("  %-44s %7.1f (%6.1f)   %7.1f (%6.1f)\n", "exec to exit after that frame", Median(exitWall),
                Best(exitWall), Median(firstCpu), Best(firstCpu));
    std::printf("  %-44s %7.1f\n", "exec to the first present, fresh data folder", fresh.firstFrameMs);
    std::printf("target: first frame within 120 ms of exec (median): %s; within 200 ms on a fresh start: %s\n",
                Median(first) <= 120 ? "met" : "NOT met", fresh.firstFrameMs <= 200 ? "met" : "NOT met");
    return 0;
}
