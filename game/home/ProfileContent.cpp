/*
 * Registers the profile page's content in one call: icon sprites, the two nickname templates and
 * the profile autoplay.
 */
#include "game/home/ProfileContent.h"

#include "game/content/ProfileIcons.h"
#include "game/home/PanelNickName.h"
#include "game/home/ProfileAutoPlay.h"
#include "game/home/PopupInputName.h"

namespace game {

void RegisterProfileContent() {
    ProfileIcons::RegisterSprites();
    RegisterPanelNickNameTemplate();
    RegisterPopupInputNameTemplate();
    RegisterProfileAutoPlay();
}

}  // namespace game
