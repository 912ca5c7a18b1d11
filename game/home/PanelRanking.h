#pragma once
// The ranking panel.
#include "game/scenes/PanelBase.h"

namespace engine {
class UiRect;
}

namespace game {

class PanelRanking : public PanelBase {
public:
    // Loads and fills the ranking; called once the panel has become visible.
    void ShowRanking();
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelRanking* BuildPanelRanking(engine::UiRect* parent);

}  // namespace game
