#pragma once
// The profile page: nickname, icon and statistics.
#include "game/scenes/PanelBase.h"

namespace engine {
class UiRect;
}

namespace game {

class PanelMyPage : public PanelBase {
public:
    // Fills the page's texts; called by the home header routine.
    void SetMyPage();
};

// Builds the panel's object tree under `parent` (the home screen's canvas), hidden.
PanelMyPage* BuildPanelMyPage(engine::UiRect* parent);

}  // namespace game
