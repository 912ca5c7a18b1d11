#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    bool capture = false;
    bool quiet = false;
    LogLevel printLevel = LogLevel::Info;
    std::vector<LogLine> captured;
    std::function<void(const LogLine&)> observer;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "[I] ";
        case LogLevel::Warning: return "[W] ";
        case LogLevel::Error: return "[E] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = State();
    if (!s.quiet && static_cast<int>(level) >= static_cast<int>(s.printLevel))
        std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    LogLine line{level, text};
    if (s.capture) s.captured.push_back(line);
    if (s.observer) s.observer(line);
}

void Log::SetCapture(bool on) { State().capture = on; }
const std::vector<LogLine>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }
void Log::SetPrintLevel(LogLevel level) { State().printLevel = level; }
void Log::SetQuiet(bool quiet) { State().quiet = quiet; }
void Log::SetObserver(std::function<void(const LogLine&)> fn) { State().observer = std::move(fn); }
bool Log::Contains(const std::string& fragment) {
    for (auto& l : State().captured)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
