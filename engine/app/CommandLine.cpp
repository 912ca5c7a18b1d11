#include "engine/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
std::vector<CommandLine::Option>& Extra() {
    static std::vector<CommandLine::Option> v = {
        {"ads", true, "advert stand-in behaviour", {"interactive", "finish", "skip", "fail", "never"}},
        {"player-name", true, "display name of the local game-services user", {}},
        {"offline", false, "game-services sign-in fails", {}},
    };
    return v;
}

bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool ParseU64(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s[0] == '-') return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}
}  // namespace

void CommandLine::AddOption(Option o) {
    for (auto& e : Extra())
        if (e.name == o.name) { e = std::move(o); return; }
    Extra().push_back(std::move(o));
}

std::string CommandLine::Usage() {
    std::string u =
        "usage: volley [options]\n"
        "  --headless              run without a window on the virtual 1/60 s clock\n"
        "  --seconds N             stop after N seconds (headless default 10)\n"
        "  --data-dir DIR          where the player store lives\n"
        "  --seed N                seed of the random stream\n"
        "  --trace FILE            write JSON-lines events to FILE\n"
        "  --scene NAME            open this scene first\n"
        "  --screenshot T:FILE     save a PNG of the frame at T seconds (repeatable)\n"
        "  --window WxH            window size (default 540x960)\n"
        "  --render-all            headless: draw every frame (benchmarks)\n"
        "  --help                  show this text\n";
    for (auto& o : Extra()) {
        std::string left = "  --" + o.name + (o.takesValue ? "=VALUE" : "");
        if (left.size() < 26) left.resize(26, ' ');
        u += left + o.help;
        if (!o.choices.empty()) {
            u += " (";
            for (size_t i = 0; i < o.choices.size(); ++i) u += (i ? "|" : "") + o.choices[i];
            u += ")";
        }
        u += "\n";
    }
    return u;
}

int CommandLine::Parse(int argc, const char* const* argv, AppConfig& cfg, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument '" + arg + "'";
            return 2;
        }
        std::string name = arg.substr(2), value;
        bool hasInline = false;
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasInline = true;
        }
        auto takeValue = [&]() -> bool {
            if (hasInline) return true;
            if (i + 1 >= argc) {
                error = "--" + name + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        auto noValue = [&]() -> bool {
            if (hasInline) error = "--" + name + " takes no value";
            return !hasInline;
        };
        if (name == "help") {
            return 1;
        } else if (name == "headless") {
            if (!noValue()) return 2;
            cfg.headless = true;
        } else if (name == "render-all") {
            if (!noValue()) return 2;
            cfg.renderAll = true;
        } else if (name == "seconds") {
            if (!takeValue()) return 2;
            double s;
            if (!ParseDouble(value, s) || s <= 0 || s > 1e6) {
                error = "--seconds wants a positive number of seconds, not '" + value + "'";
                return 2;
            }
            cfg.seconds = s;
        } else if (name == "data-dir") {
            if (!takeValue()) return 2;
            if (value.empty()) { error = "--data-dir wants a folder"; return 2; }
            cfg.dataDir = value;
        } else if (name == "seed") {
            if (!takeValue()) return 2;
            if (!ParseU64(value, cfg.seed)) {
                error = "--seed wants a non-negative integer, not '" + value + "'";
                return 2;
            }
            cfg.seedGiven = true;
        } else if (name == "trace") {
            if (!takeValue()) return 2;
            if (value.empty()) { error = "--trace wants a file"; return 2; }
            cfg.traceFile = value;
        } else if (name == "scene") {
            if (!takeValue()) return 2;
            cfg.scene = value;
        } else if (name == "screenshot") {
            if (!takeValue()) return 2;
            auto colon = value.find(':');
            double t;
            if (colon == std::string::npos || !ParseDouble(value.substr(0, colon), t) || t < 0 ||
                colon + 1 >= value.size()) {
                error = "--screenshot wants T:FILE (seconds and a PNG path), not '" + value + "'";
                return 2;
            }
            cfg.screenshots.push_back({t, value.substr(colon + 1)});
        } else if (name == "window") {
            if (!takeValue()) return 2;
            auto x = value.find('x');
            double w = 0, h = 0;
            if (x == std::string::npos || !ParseDouble(value.substr(0, x), w) ||
                !ParseDouble(value.substr(x + 1), h) || w < 100 || h < 100 || w > 8192 || h > 8192) {
                error = "--window wants WxH between 100 and 8192, not '" + value + "'";
                return 2;
            }
            cfg.windowW = static_cast<int>(w);
            cfg.windowH = static_cast<int>(h);
        } else {
            const Option* opt = nullptr;
            for (auto& o : Extra())
                if (o.name == name) opt = &o;
            if (!opt) {
                error = "unknown option '--" + name + "'";
                return 2;
            }
            if (opt->takesValue) {
                if (!takeValue()) return 2;
                if (!opt->choices.empty()) {
                    bool ok = false;
                    for (auto& c : opt->choices) ok |= c == value;
                    if (!ok) {
                        error = "--" + name + " does not accept '" + value + "'";
                        return 2;
                    }
                }
                cfg.extra[name] = value;
            } else {
                if (!noValue()) return 2;
                cfg.extra[name] = "1";
            }
        }
    }
    if (cfg.headless && cfg.seconds < 0) cfg.seconds = 10;
    return 0;
}

}  // namespace engine
