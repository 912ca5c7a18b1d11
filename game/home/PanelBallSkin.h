#pragma once
// The ball-skin panel: the skins to own and equip.
#include "game/scenes/PanelBase.h"

namespace engine {
class UiRect;
}

namespace game {

class PanelBallSkin : public PanelBase {
public:
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelBallSkin* BuildPanelBallSkin(engine::UiRect* parent);

}  // namespace game
