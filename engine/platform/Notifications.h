#pragma once
// Local notifications (reminders the device posts while the game is closed). This game
// schedules none: every call does nothing, and the first call of a run says so in the log.
#include <string>

namespace engine {

class Notifications {
public:
    static void Init();
    static void Schedule(const std::string& title, const std::string& body, int delaySeconds);
    static void CancelAll();
    // A new run logs again (the platform module calls it at start).
    static void ResetLog();

private:
    static void Note();
};

}  // namespace engine
