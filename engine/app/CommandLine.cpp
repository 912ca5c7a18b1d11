/*
 * Turns the process arguments into an AppConfig by way of one table of options. The table starts
 * with the built-in options, and AddOption extends or overrides it, which has to happen before
 * Parse for the change to count. Parse looks up each argument, has Check test its value, then lets
 * the option's apply write to the config or, if it has none, stores the text in cfg.extra under
 * the option's name. Usage prints the same table, so the help text follows whatever has been
 * added.
 */
#include "engine/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

using Option = CommandLine::Option;
using Kind = Option::Kind;

// Tests the half-open range from..to. An empty range fails, and the parsers rely on that to refuse
// "", "-" and "5.".
bool AllDigits(const std::string& s, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Without an apply, Parse records the flag in cfg.extra with the value "1".
Option Flag(std::string name, std::string help, Option::Apply apply = nullptr) {
    Option o{std::move(name), false, std::move(help), {}};
    o.apply = std::move(apply);
    return o;
}

Option Valued(std::string name, std::string valueName, std::string help, Option::Apply apply) {
    Option o{std::move(name), true, std::move(help), {}};
    o.valueName = std::move(valueName);
    o.apply = std::move(apply);
    return o;
}

// Splits at the first x: "540x960" gives 540 and 960. A sign, a space or a second x fails the
// digit test. w and h are written only on success.
bool ParseSize(const std::string& v, int& w, int& h) {
    const auto x = v.find('x');
    long long a = 0, b = 0;
    if (x == std::string::npos || !AllDigits(v, 0, x) || !AllDigits(v, x + 1, v.size())) return false;
    if (!CommandLine::ParseInteger(v.substr(0, x), a) || !CommandLine::ParseInteger(v.substr(x + 1), b)) return false;
    // Checked while still long long, so a huge number cannot wrap into the range when narrowed to
    // int.
    if (a < 100 || b < 100 || a > 8192 || b > 8192) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

std::vector<Option> BuiltIn() {
    std::vector<Option> v;
    // The assignment doubles as the return value: it sets the field and reports success. Other
    // options below use the same form.
    v.push_back(Flag("headless", "run without a window on the virtual 1/60 s clock",
                     [](const std::string&, AppConfig& c, std::string&) { return c.headless = true; }));
    {
        Option o = Valued("seconds", "N", "stop after N seconds (headless default 10)",
                          [](const std::string& s, AppConfig& c, std::string& e) {
                              // Check has already refused anything but a plain decimal, so strtod
                              // needs no test for leftovers. The range is tested here because
                              // Check's bounds are inclusive and could not leave out 0.
                              c.seconds = std::strtod(s.c_str(), nullptr);
                              if (c.seconds > 0 && c.seconds <= 1e6) return c.secondsGiven = true;
                              e = "--seconds wants a positive number of seconds up to 1000000, not '" + s + "'";
                              return false;
                          });
        o.kind = Kind::Number;
        v.push_back(std::move(o));
    }
    v.push_back(Valued("data-dir", "DIR", "where the player store lives",
                       [](const std::string& s, AppConfig& c, std::string&) {
                           c.dataDir = s;
                           return true;
                       }));
    v.push_back(Valued("seed", "N", "seed of the random stream (0 to 18446744073709551615)",
                       [](const std::string& s, AppConfig& c, std::string& e) {
                           // Parsed here and not as Kind::Integer, since the upper half of the
                           // 64-bit range does not fit a long long.
                           if (!CommandLine::ParseUnsigned(s, c.seed)) {
                               e = "--seed wants a non-negative decimal integer, not '" + s + "'";
                               return false;
                           }
                           return c.seedGiven = true;
                       }));
    v.push_back(Valued("trace", "FILE", "write JSON-lines events to FILE",
                       [](const std::string& s, AppConfig& c, std::string&) {
                           c.traceFile = s;
                           return true;
                       }));
    v.push_back(Valued("scene", "NAME", "open this scene first",
                       [](const std::string& s, AppConfig& c, std::string&) {
                           c.scene = s;
                           return true;
                       }));
    v.push_back(Valued("screenshot", "T:FILE", "save a PNG of the frame at T seconds (repeatable)",
                       [](const std::string& s, AppConfig& c, std::string& e) {
                           // Only the first colon splits, so the path may hold more: "1.5:a:b.png"
                           // is 1.5 s and "a:b.png".
                           const auto colon = s.find(':');
                           double t = 0;
                           // ParseNumber accepts a minus sign, so negative times are refused
                           // separately; the last test refuses "2:", which has no path.
                           if (colon == std::string::npos || !CommandLine::ParseNumber(s.substr(0, colon), t) ||
                               t < 0 || colon + 1 >= s.size()) {
                               e = "--screenshot wants T:FILE (seconds and a PNG path), not '" + s + "'";
                               return false;
                           }
                           c.screenshots.push_back({t, s.substr(colon + 1)});
                           return true;
                       }));
    v.push_back(Valued("window", "WxH", "window size (default 540x960)",
                       [](const std::string& s, AppConfig& c, std::string& e) {
                           if (!ParseSize(s, c.windowW, c.windowH)) {
                               e = "--window wants WxH, whole numbers between 100 and 8192, not '" + s + "'";
                               return false;
                           }
                           return c.windowGiven = true;
                       }));
    {
        Option o = Valued("fps", "N", "headless: N frames per second of the virtual clock (default 60)",
                          [](const std::string& s, AppConfig& c, std::string&) {
                              // The kind and bounds set below make Check let through only whole
                              // numbers from 1 to 1000, so atoi cannot meet bad text.
                              c.headlessFps = std::atoi(s.c_str());
                              return true;
                          });
        o.kind = Kind::Integer;
        o.min = 1;
        o.max = 1000;
        v.push_back(std::move(o));
    }
    v.push_back(Flag("render-all", "headless: draw every frame (benchmarks)",
                     [](const std::string&, AppConfig& c, std::string&) { return c.renderAll = true; }));
    v.push_back(Flag("trace-heap", "trace the heap in use and the live objects as each scene becomes active",
                     [](const std::string&, AppConfig& c, std::string&) { return c.traceHeap = true; }));
    {
        Option o = Valued("log-level", "LEVEL", "what the log keeps: debug, info (default), warning or error",
                          [](const std::string& s, AppConfig& c, std::string&) {
                              c.logLevel = s;
                              return true;
                          });
        // With choices present, Check compares against this list alone and ignores kind and
        // bounds.
        o.choices = {"debug", "info", "warning", "error"};
        v.push_back(std::move(o));
    }
    v.push_back(Valued("log-file", "FILE",
                       "also write the log to FILE (a window's run: $XDG_STATE_HOME/volley/volley.log)",
                       [](const std::string& s, AppConfig& c, std::string&) {
                           c.logFile = s;
                           return true;
                       }));
    // Needs no apply: Parse recognises the name itself and never stores it in cfg.extra.
    v.push_back(Flag("help", "show this text"));
    // This and the options after it have no apply, so their values are left in cfg.extra for other
    // code to read.
    v.push_back(Option{"ads", true, "advert stand-in behaviour", {"interactive", "finish", "skip", "fail", "never"}});
    v.push_back(Option{"player-name", true, "display name of the local game-services user", {}});
    v.push_back(Flag("offline", "game-services sign-in fails"));
    v.push_back(Flag("version", "print the version and exit"));
    return v;
}

// Built on first use, so code that adds options during static initialisation finds the built-in
// ones in place. Additions last for the whole process.
std::vector<Option>& Table() {
    static std::vector<Option> v = BuiltIn();
    return v;
}

// The pointer leads into the table's vector and is good only until an option is added, which may
// move the entries.
const Option* Find(const std::string& name) {
    for (auto& o : Table())
        if (o.name == name) return &o;
    return nullptr;
}

std::string Bounds(const Option& o) {
    auto text = [&](double d) {
        if (o.kind == Kind::Integer) return std::to_string(static_cast<long long>(d));
        std::string s = std::to_string(d);
        // std::to_string gives six decimals: "0.500000" becomes "0.5", while "10.000000" becomes
        // "10." and then loses its point. The zero of 10 survives because trimming stops at the
        // point.
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return text(o.min) + " to " + text(o.max);
}

// Checks a value against its option's kind, bounds and choices.
bool Check(const Option& o, const std::string& value, std::string& error) {
    const std::string opt = "--" + o.name;
    if (!o.choices.empty()) {
        for (auto& c : o.choices)
            if (c == value) return true;
        error = opt + " does not accept '" + value + "'";
        return false;
    }
    // Both bounds at 0 stand for no bounds, so a range of exactly 0 to 0 cannot be expressed.
    const bool bounded = o.min != 0 || o.max != 0;
    switch (o.kind) {
        case Kind::Text:
            // Reached by "--scene=" or by an empty argument after the option.
            if (value.empty()) {
                error = opt + " wants a " + (o.valueName == "VALUE" ? std::string("value") : o.valueName);
                return false;
            }
            return true;
        case Kind::Integer: {
            long long n = 0;
            if (!CommandLine::ParseInteger(value, n) || (bounded && (n < o.min || n > o.max))) {
                error = opt + " wants a decimal integer" + (bounded ? " from " + Bounds(o) : "") + ", not '" +
                        value + "'";
                return false;
            }
            return true;
        }
        case Kind::Number: {
            double d = 0;
            if (!CommandLine::ParseNumber(value, d) || (bounded && (d < o.min || d > o.max))) {
                error = opt + " wants a decimal number" + (bounded ? " from " + Bounds(o) : "") + ", not '" +
                        value + "'";
                return false;
            }
            return true;
        }
    }
    return true;
}

}  // namespace

// The digit test comes first because strtoll alone would skip leading spaces, accept a plus sign
// and stop quietly at trailing text. out means something only when the result is true.
bool CommandLine::ParseInteger(const std::string& s, long long& out) {
    const size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    if (!AllDigits(s, start, s.size())) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise look like a new one.
    errno = 0;
    out = std::strtoll(s.c_str(), nullptr, 10);
    return errno == 0;
}

bool CommandLine::ParseUnsigned(const std::string& s, std::uint64_t& out) {
    // No minus sign is let through: strtoull would accept "-1" and wrap it to
    // 18446744073709551615.
    if (!AllDigits(s, 0, s.size())) return false;
    errno = 0;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return errno == 0;
}

// Takes an optional minus, digits and at most one point with digits on both sides. "-1.5" and "10"
// pass; ".5", "5.", "1e3", "inf" and hex forms, some of which strtod would accept, do not.
bool CommandLine::ParseNumber(const std::string& s, double& out) {
    const size_t start = !s.empty() && s[0] == '-' ? 1 : 0;
    const size_t dot = s.find('.', start);
    if (dot == std::string::npos) {
        if (!AllDigits(s, start, s.size())) return false;
    } else if (!AllDigits(s, start, dot) || !AllDigits(s, dot + 1, s.size())) {
        return false;
    }
    errno = 0;
    out = std::strtod(s.c_str(), nullptr);
    return errno == 0 && std::isfinite(out);
}

// An option with a known name is replaced whole, its apply and limits included, and keeps its
// place in the help text. A new one goes to the end.
void CommandLine::AddOption(Option o) {
    for (auto& e : Table())
        if (e.name == o.name) {
            e = std::move(o);
            return;
        }
    Table().push_back(std::move(o));
}

const std::vector<CommandLine::Option>& CommandLine::Options() { return Table(); }

std::string CommandLine::Usage() {
    std::string u = "usage: volley [options]\n";
    for (auto& o : Table()) {
        std::string left = "  --" + o.name;
        // An option with an implicit value is shown as [=VALUE] because Parse takes its value only
        // after an equals sign, not from the next argument.
        if (o.takesValue) left += o.implicitValue.empty() ? " " + o.valueName : "[=" + o.valueName + "]";
        left += " ";
        // Pads the left part so the help texts line up: "  --seed N " has 11 characters and gets
        // 15 more. A longer part is not cut; its help just starts further right.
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

// Returns 0 to go on, 1 when help was asked for and 2 with error filled in. After a 2, cfg keeps
// what the earlier arguments set.
int CommandLine::Parse(int argc, const char* const* argv, AppConfig& cfg, std::string& error) {
    bool help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Refuses anything without the two dashes, and also a bare "--".
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            error = "unexpected argument '" + arg + "'";
            return 2;
        }
        std::string name = arg.substr(2), value;
        bool inlineValue = false;
        // Splits at the first equals sign, so "--trace=a=b" sets trace to "a=b".
        if (auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const Option* opt = Find(name);
        if (!opt) {
            error = "unknown option '--" + name + "'";
            return 2;
        }
        if (!opt->takesValue) {
            if (inlineValue) {
                error = "--" + name + " takes no value";
                return 2;
            }
            value = "1";
        } else if (!inlineValue) {
            // The next argument is left alone here and is parsed in its own right.
            if (!opt->implicitValue.empty()) {
                value = opt->implicitValue;
            } else if (i + 1 >= argc) {
                error = "--" + name + " needs a value";
                return 2;
            } else {
                // Taken as it stands, dashes included, which lets a negative number follow its
                // option.
                value = argv[++i];
            }
        }
        // Parsing goes on after --help, so a mistake further along still returns 2.
        if (name == "help") {
            help = true;
            continue;
        }
        // Runs before apply, which may therefore count on a value of the right form.
        if (opt->takesValue && !Check(*opt, value, error)) return 2;
        if (opt->apply) {
            if (!opt->apply(value, cfg, error)) return 2;
        } else {
            // When such an option is repeated, the last value wins.
            cfg.extra[name] = value;
        }
    }
    if (help) return 1;
    // A negative value here means no limit was given. Done after the loop so that the order of
    // --headless and --seconds does not matter; at 60 frames per second the default makes about
    // 600 frames.
    if (cfg.headless && cfg.seconds < 0) cfg.seconds = 10;
    return 0;
}

}  // namespace engine
