#include "game/scenes/ScenesContent.h"

#include "game/content/UiKit.h"

namespace game {

void RegisterCommonUITemplate();
void RegisterPopupExitTemplate();
void RegisterCommonUIExample();

void RegisterScenesContent() {
    UiKit::RegisterSprites();
    RegisterCommonUITemplate();
    RegisterPopupExitTemplate();
    RegisterCommonUIExample();
}

}  // namespace game
