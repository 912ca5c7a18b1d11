/*
 * Writes tagged lines to stderr under one mutex; the quiet flag silences Info alone, so warnings
 * and errors still appear.
 */
#include "server/ServerLog.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace server {

namespace {
std::mutex gMutex;
std::atomic<bool> gQuiet{false};

void Write(const char* tag, const std::string& line) {
    // Held across print and flush, so lines from different threads cannot mix.
    std::lock_guard<std::mutex> lock(gMutex);
    std::fprintf(stderr, "%s %s\n", tag, line.c_str());
    std::fflush(stderr);
}
}  // namespace

void ServerLog::Info(const std::string& line) {
    if (!gQuiet) Write("[I]", line);
}
void ServerLog::Warning(const std::string& line) { Write("[W]", line); }
void ServerLog::Error(const std::string& line) { Write("[E]", line); }
void ServerLog::SetQuiet(bool quiet) { gQuiet = quiet; }

}  // namespace server
