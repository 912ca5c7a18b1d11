#include "game/play/ui/SetTriggerPos.h"

#include "engine/core/Transform.h"
#include "game/content/BallSkins.h"

namespace game {

void SetTriggerPos::OnStart() {
    // Every ball template stores the same collider radius; the first skin's stands for all.
    const float r = BallSkins::ColliderRadius();
    engine::Vec3 d{};
    switch (triggerType) {
        case TriggerType::Left: d.x = r; break;
        case TriggerType::Right: d.x = -r; break;
        case TriggerType::Top: d.y = -r; break;
        case TriggerType::Bot: d.y = r; break;
    }
    transform()->Translate(d);
}

}  // namespace game
