/*
 * Hands the caller's callback on to the scene registration, which keeps it for every build, and
 * registers sprites and the controls popup's template alongside.
 */
#include "game/home/hub/HomeContent.h"

#include "game/content/HomeArt.h"
#include "game/content/LogoArt.h"
#include "game/home/hub/PopupControls.h"

namespace game {

void RegisterHomeScene(std::function<void()> afterBuild);

void RegisterHomeContent(std::function<void()> afterHomeBuilt) {
    LogoArt::RegisterSprites();
    HomeArt::RegisterSprites();
    RegisterHomeScene(std::move(afterHomeBuilt));
    RegisterPopupControlsTemplate();
}

}  // namespace game
