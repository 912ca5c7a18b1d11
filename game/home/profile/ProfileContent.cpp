/*
 * Registers the profile icon sprites, then the templates of the nickname sheet and the nickname
 * popup.
 */
#include "game/home/profile/ProfileContent.h"

#include "game/content/ProfileIcons.h"
#include "game/home/profile/PanelNickName.h"
#include "game/home/profile/PopupInputName.h"

namespace game {

void RegisterProfileContent() {
    ProfileIcons::RegisterSprites();
    RegisterPanelNickNameTemplate();
    RegisterPopupInputNameTemplate();
}

}  // namespace game
