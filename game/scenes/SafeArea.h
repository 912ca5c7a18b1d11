#pragma once
// Fits a panel to the device's safe area (with the game's own top and bottom bands).
// Nothing calls it on its own; a screen may.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class UiRect;
}

namespace game {

class SafeArea : public engine::Component {
public:
    engine::Ref<engine::UiRect> safeArea;
    engine::Vec3 saAnchorMin{};
    engine::Vec3 saAnchorMax{};

    void UpdateSafeArea();
};

}  // namespace game
