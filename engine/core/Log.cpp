/*
 * Passes each log line through Write, which decides from the debug switch, print level and quiet
 * flag whether it reaches stderr, the log file, the captured list and the observer. All settings
 * sit in one shared state without a lock. For the file, OpenFile sets the path and cap, ToFile
 * counts the bytes written, and Rotate starts a new file before the cap would be passed.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {
struct LogState {
    bool capture = false;
    bool quiet = false;
    bool debug = false;
    LogLevel printLevel = LogLevel::Info;
    std::vector<LogLine> captured;
    std::function<void(const LogLine&)> observer;
    std::FILE* file = nullptr;
    std::string filePath;
    std::int64_t fileBytes = 0, fileCap = Log::kFileCap;
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "[D] ";
        case LogLevel::Info: return "[I] ";
        case LogLevel::Warning: return "[W] ";
        case LogLevel::Error: return "[E] ";
    }
    return "";
}

std::FILE* OpenAppending(const std::string& path, std::int64_t& size) {
    std::error_code ec;
    const std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    size = 0;
    // The size of an existing file counts towards the cap, so a log continued from an earlier run
    // still rotates on time.
    if (f && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    return f;
}

// The current file moves to <path>.1 and a fresh one starts.
void Rotate(LogState& s) {
    std::fclose(s.file);
    std::error_code ec;
    std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
    s.file = std::fopen(s.filePath.c_str(), ec ? "wb" : "ab");  // could not move it: start it over
    s.fileBytes = 0;
}

void ToFile(LogState& s, LogLevel level, const std::string& text) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &tm);
    // The stamp is 20 characters, the prefix 4 and the newline 1, so a text of 10 bytes counts as
    // 35.
    const std::int64_t bytes = static_cast<std::int64_t>(std::strlen(stamp) + 4 + text.size() + 1);
    // With a cap of 100 and 80 bytes written, a line of 35 rotates first. An empty file is never
    // rotated, so a line longer than the cap is still written whole.
    if (s.fileBytes > 0 && s.fileBytes + bytes > s.fileCap) Rotate(s);
    // Rotate leaves no file if the new one could not be opened.
    if (!s.file) return;
    std::fprintf(s.file, "%s%s%s\n", stamp, Prefix(level), text.c_str());
    std::fflush(s.file);  // a crash loses no line
    s.fileBytes += bytes;
}
}  // namespace

// A debug line is dropped for everyone while debug is off. Other lines below the print level still
// reach the capture and the observer, and quiet silences stderr but not the file.
void Log::Write(LogLevel level, const std::string& text) {
    auto& s = State();
    if (level == LogLevel::Debug && !s.debug) return;
    // Relies on LogLevel being declared from least to most severe.
    const bool printed = static_cast<int>(level) >= static_cast<int>(s.printLevel);
    if (!s.quiet && printed) std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    if (s.file && printed) ToFile(s, level, text);
    LogLine line{level, text};
    if (s.capture) s.captured.push_back(line);
    if (s.observer) s.observer(line);
}

bool Log::DebugOn() { return State().debug; }
void Log::SetCapture(bool on) { State().capture = on; }
const std::vector<LogLine>& Log::Captured() { return State().captured; }
void Log::ClearCaptured() { State().captured.clear(); }
void Log::SetPrintLevel(LogLevel level) { State().printLevel = level; }
void Log::SetLevel(LogLevel level) {
    State().printLevel = level;
    // Any other level turns debug lines off at the source, so they are not captured either;
    // SetPrintLevel alone leaves this switch as it was.
    State().debug = level == LogLevel::Debug;
}

// The match is exact, so "Info" fails, and `out` is left untouched on failure.
bool Log::ParseLevel(const std::string& name, LogLevel& out) {
    for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == LevelName(l)) {
            out = l;
            return true;
        }
    return false;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }
void Log::SetObserver(std::function<void(const LogLine&)> fn) { State().observer = std::move(fn); }
bool Log::Contains(const std::string& fragment) {
    for (auto& l : State().captured)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool Log::OpenFile(const std::string& path, std::int64_t maxBytes) {
    // The previous file is closed even if the new one then fails to open, which also leaves
    // FilePath empty.
    CloseFile();
    auto& s = State();
    s.file = OpenAppending(path, s.fileBytes);
    if (!s.file) {
        // No file is open at this point, so this warning cannot try to write to it.
        Warning("Log: cannot write the log file '" + path + "'; logging to stderr only");
        return false;
    }
    s.filePath = path;
    s.fileCap = maxBytes > 0 ? maxBytes : kFileCap;
    return true;
}

void Log::CloseFile() {
    auto& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.filePath.clear();
    s.fileBytes = 0;
}

std::string Log::FilePath() { return State().filePath; }

}  // namespace engine
