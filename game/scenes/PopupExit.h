#pragma once
// The quit confirmation the home screen opens on the back key. OK quits (once); the
// back key or the close button closes it.
#include "game/scenes/PopupBase.h"

namespace game {

class PopupExit : public PopupBase {
public:
    bool isQuit = false;

    void Click_Okay();
};

}  // namespace game
