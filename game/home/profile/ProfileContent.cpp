#include "game/home/profile/ProfileContent.h"

#include "game/content/ProfileIcons.h"
#include "game/home/profile/PanelNickName.h"
#include "game/bot/ProfileAutoPlay.h"
#include "game/home/profile/PopupInputName.h"

namespace game {

void RegisterProfileContent() {
    ProfileIcons::RegisterSprites();
    RegisterPanelNickNameTemplate();
    RegisterPopupInputNameTemplate();
    RegisterProfileAutoPlay();
}

}  // namespace game
