#pragma once
// Where reminders posted while the game is closed would be scheduled. The game posts
// none: every operation does nothing.
#include <string>

#include "engine/core/Component.h"

namespace game {

class Localpush : public engine::Component {
public:
    std::string title = "The bricks are piling up - come and break them!";
    std::string contents = "Play right now!";

    void Init_Notification() {}
    void SetNotification(const std::string& /*title*/, const std::string& /*body*/, int /*second*/) {}
    void CancelAllNotification() {}
};

}  // namespace game
