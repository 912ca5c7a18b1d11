/*
 * Quits the application at most once per popup, however often OK is clicked.
 */
#include "game/scenes/PopupExit.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace game {

void PopupExit::Click_Okay() {
    if (isQuit) return;
    isQuit = true;
    engine::Device::Quit();
    engine::Log::Info("Quit");
}

}  // namespace game
