#pragma once
// The "Controls" popup of the settings sheet: the keyboard and gamepad bindings in three
// columns. Close or the back key closes it.
#include "game/scenes/PopupBase.h"

namespace game {

class PopupControls : public PopupBase {
public:
    // A new popup from the "Popup/Popup_Controls" template, opened at once.
    static PopupControls* Create();
};

void RegisterPopupControlsTemplate();

}  // namespace game
