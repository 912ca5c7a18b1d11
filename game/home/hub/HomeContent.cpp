#include "game/home/hub/HomeContent.h"

#include "game/content/HomeArt.h"
#include "game/content/LogoArt.h"
#include "game/home/hub/PopupControls.h"
#include "game/bot/ShopAutoPlay.h"

namespace game {

void RegisterHomeScene();

void RegisterHomeContent() {
    LogoArt::RegisterSprites();
    HomeArt::RegisterSprites();
    RegisterHomeScene();
    RegisterShopAutoPlay();
    RegisterPopupControlsTemplate();
}

}  // namespace game
