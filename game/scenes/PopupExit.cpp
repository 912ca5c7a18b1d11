#include "game/scenes/PopupExit.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"

namespace game {

void PopupExit::OnUpdate() {
    if (engine::Input::BackDown()) Close();
}

void PopupExit::Click_Okay() {
    if (isQuit) return;
    isQuit = true;
    engine::Device::Quit();
    engine::Log::Info("Quit");
}

}  // namespace game
