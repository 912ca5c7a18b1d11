#pragma once
// On a wall the aim line's rays look for: when it starts, it moves its wall inward by one
// ball radius, to where a ball's centre turns, so the predicted path is the centre's.
#include "engine/core/Component.h"
#include "game/play/ui/TriggerType.h"

namespace game {

class SetTriggerPos : public engine::Component {
public:
    TriggerType triggerType = TriggerType::Left;

protected:
    void OnStart() override;
};

}  // namespace game
