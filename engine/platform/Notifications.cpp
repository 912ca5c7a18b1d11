/*
 * Turns Init, Schedule and CancelAll into one shared log line: the first call sets g_logged, later
 * ones return early, and ResetLog re-arms it.
 */
#include "engine/platform/Notifications.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
bool g_logged = false;
}

void Notifications::Note() {
    if (g_logged) return;
    g_logged = true;
    Log::Info("Notifications: none are scheduled on this platform");
}

void Notifications::Init() { Note(); }
void Notifications::Schedule(const std::string&, const std::string&, int) { Note(); }
void Notifications::CancelAll() { Note(); }
void Notifications::ResetLog() { g_logged = false; }

}  // namespace engine
