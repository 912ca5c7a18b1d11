#pragma once
// The command line of the one binary. Engine options are built in; the game adds
// its own (e.g. --autoplay) with AddOption before parsing.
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
    std::string dataDir;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string traceFile;
    std::string scene;
    std::vector<ScreenshotRequest> screenshots;
    int windowW = 540, windowH = 960;
    bool renderAll = false;
    std::map<std::string, std::string> extra;  // registered options: name -> value ("1" for flags)
    bool Has(const std::string& opt) const { return extra.count(opt) > 0; }
    std::string Get(const std::string& opt, const std::string& def = "") const {
        auto it = extra.find(opt);
        return it == extra.end() ? def : it->second;
    }
};

class CommandLine {
public:
    struct Option {
        std::string name;  // without dashes
        bool takesValue;
        std::string help;
        std::vector<std::string> choices;  // empty: any value
    };
    static void AddOption(Option o);
    // Returns 0 when parsed; 1 when --help was printed; 2 on a bad argument (message in `error`).
    static int Parse(int argc, const char* const* argv, AppConfig& out, std::string& error);
    static std::string Usage();
};

}  // namespace engine
