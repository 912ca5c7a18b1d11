#pragma once
// The settings of one run, as the command line gave them. The app owns them; every module
// reads them at its start.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
    double at = 0;  // seconds since start
    std::string file;
    bool done = false;
};

struct AppConfig {
    bool headless = false;
    double seconds = -1;  // headless: stop after this many seconds (default 10); windowed: run until closed
    bool secondsGiven = false;
    std::string dataDir;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string traceFile;
    std::string scene;
    std::vector<ScreenshotRequest> screenshots;
    int windowW = 540, windowH = 960;
    bool windowGiven = false;  // --window was given: it wins over the remembered window
    bool renderAll = false;
    bool traceHeap = false;  // --trace-heap: a heap line each time a scene becomes active
    std::string logLevel;  // --log-level: "debug", "info", "warning", "error"; "" leaves it as it is
    std::string logFile;   // --log-file: "" = the default (windowed runs only)
    int headlessFps = 60;  // frames per second of the headless virtual clock
    // Headless runs take the system's input events too (tests that push real SDL events
    // or attach a virtual gamepad); otherwise they take only injected input.
    bool systemInput = false;
    std::map<std::string, std::string> extra;  // registered options: name -> value ("1" for flags)
    bool Has(const std::string& opt) const { return extra.count(opt) > 0; }
    std::string Get(const std::string& opt, const std::string& def = "") const {
        auto it = extra.find(opt);
        return it == extra.end() ? def : it->second;
    }
};

}  // namespace engine
