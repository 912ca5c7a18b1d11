#pragma once
// Engine log: info / warning / error lines printed as "[I] …", "[W] …", "[E] …".
// Tests capture lines instead of (or as well as) printing them.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // Capture: every line is also appended to Captured() while capturing is on.
    static void SetCapture(bool on);
    static const std::vector<LogLine>& Captured();
    static void ClearCaptured();
    // Lines at or above this level are printed to stderr (default: Info).
    static void SetPrintLevel(LogLevel level);
    static void SetQuiet(bool quiet);
    // One observer (the trace) may see every line.
    static void SetObserver(std::function<void(const LogLine&)> fn);
    static bool Contains(const std::string& fragment);
};

}  // namespace engine
