/*
 * Registers the home screen's content in one call: sprites first, then the scene, the shop
 * autoplay and the popup controls template.
 */
#include "game/home/HomeContent.h"

#include "game/content/HomeArt.h"
#include "game/content/LogoArt.h"
#include "game/home/PopupControls.h"
#include "game/home/ShopAutoPlay.h"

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
