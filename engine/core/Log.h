#pragma once
// Engine log: debug / info / warning / error lines printed as "[D] …", "[I] …", "[W] …",
// "[E] …" on stderr and, when a log file is open, appended to it with the time.
// Tests capture lines instead of (or as well as) printing them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // Debug lines exist only while SetLevel(Debug) is on: callers on busy paths check
    // DebugOn() first, so they cost nothing otherwise.
    static void Debug(const std::string& text) { Write(LogLevel::Debug, text); }
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);
    static bool DebugOn();

    // Capture: every line is also appended to Captured() while capturing is on.
    static void SetCapture(bool on);
    static const std::vector<LogLine>& Captured();
    static void ClearCaptured();
    // Lines at or above this level are printed to stderr and the log file (default: Info).
    static void SetPrintLevel(LogLevel level);
    // The print level, and whether debug lines are made at all.
    static void SetLevel(LogLevel level);
    // "debug", "info", "warning" or "error"; false for anything else.
    static bool ParseLevel(const std::string& name, LogLevel& out);
    static const char* LevelName(LogLevel level);
    static void SetQuiet(bool quiet);
    // One observer (the trace) may see every line.
    static void SetObserver(std::function<void(const LogLine&)> fn);
    static bool Contains(const std::string& fragment);

    // Appends the printed lines to `path` too (its folder is made). When the file would
    // pass `maxBytes` it is renamed to `path.1` (replacing the one before) and a new file is
    // started, so the log never takes more than twice that. False (with a warning on
    // stderr) if it cannot be opened; the log then goes on without a file.
    static bool OpenFile(const std::string& path, std::int64_t maxBytes = kFileCap);
    static void CloseFile();
    static std::string FilePath();  // "" when no file is open
    static constexpr std::int64_t kFileCap = 1 << 20;
};

}  // namespace engine
