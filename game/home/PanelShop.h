#pragma once
// The shop panel: free rewards and coin offers.
#include "game/scenes/PanelBase.h"

namespace engine {
class UiRect;
}

namespace game {

class PanelShop : public PanelBase {
public:
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelShop* BuildPanelShop(engine::UiRect* parent);

}  // namespace game
