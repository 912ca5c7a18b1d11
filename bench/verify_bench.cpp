// Verification speed: turns verified per CPU second. A seeded planning-bot run of N turns
// is played headless once (the reference: what the run cost to play, bot and all, up to
// the moment its replay is written; the bench stops it there), then its replay is
// verified several times with `volley --verify`; both are child processes and their CPU
// time (user + system, from wait4) is what is counted. The ratio says how many times
// faster a run is verified than it was played; the last line holds the verification of
// the run against its aim of 1 CPU s per 300 turns.
//
//   bench_verify_bench [turns=300] [seed=1] [repeats=3]     (volley is found beside the bench)
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ChildCpu.h"
#include "game/replay/ReplayFiles.h"

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::atoi(argv[1]) : 300;
    const int seed = argc > 2 ? std::atoi(argv[2]) : 1;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const std::string volley = (std::filesystem::path(argv[0]).parent_path() / "volley").string();
    const std::string dir = (std::filesystem::temp_directory_path() / ("verify-bench-" + std::to_string(getpid()))).string();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    int code = 0;
    // The replay is written (atomically) when the run ends; the result screen after it
    // would wait out the time limit.
    auto written = [&dir] { return !game::ReplayFiles::List(dir).empty(); };
    const double play = bench::ChildCpu({volley, "--headless", "--scene", "3_Play", "--autoplay", "--autoplay-turns",
                                         std::to_string(turns), "--seed", std::to_string(seed), "--seconds", "1000000",
                                         "--data-dir", dir},
                                        code, nullptr, written);
    const auto runs = game::ReplayFiles::List(dir);
    if (play < 0 || code != 0 || runs.empty()) {
        std::fprintf(stderr, "verify_bench: the run did not leave a replay (exit %d)\n", code);
        std::filesystem::remove_all(dir);
        return 1;
    }
    const std::string file = runs.front().path;
    const int played = runs.front().claim.turn;
    std::vector<double> verify;
    for (int i = 0; i < repeats; ++i) {
        const double cpu = bench::ChildCpu({volley, "--verify", file}, code);
        if (cpu < 0 || code != 0) {
            std::fprintf(stderr, "verify_bench: --verify exited with %d\n", code);
            std::filesystem::remove_all(dir);
            return 1;
        }
        verify.push_back(cpu);
    }
    std::sort(verify.begin(), verify.end());
    const double median = verify[verify.size() / 2];
    std::printf("%-28s %6s %9s %14s\n", "", "turns", "CPU s", "turns / CPU s");
    std::printf("%-28s %6d %9.3f %14.1f\n", "played headless (reference)", played, play, played / play);
    std::printf("%-28s %6d %9.3f %14.1f\n", "--verify (median)", played, median, played / median);
    std::printf("verify is %.2fx the speed of playing\n", play / median);
    // The cost per turn grows with the run (more balls each volley): only a run of 300
    // turns or more says anything about the aim.
    if (played >= 300)
        std::printf("a %d-turn run verified in %.3f CPU s (aim: at most 1 s for 300 turns): %s\n", played, median,
                    median <= 1.0 ? "met" : "not met");
    else
        std::printf("a %d-turn run is too short to judge the aim of 1 CPU s for 300 turns\n", played);
    std::filesystem::remove_all(dir);
    return 0;
}
