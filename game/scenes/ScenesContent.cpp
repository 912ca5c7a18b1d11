#include "game/scenes/ScenesContent.h"

#include "game/content/UiKit.h"

namespace game {

void RegisterGetItemTemplates();
void RegisterCommonUITemplate();
void RegisterPopupExitTemplate();
void RegisterCommonUIExample();

void RegisterScenesContent() {
    UiKit::RegisterSprites();
    RegisterGetItemTemplates();
    RegisterCommonUITemplate();
    RegisterPopupExitTemplate();
    RegisterCommonUIExample();
}

}  // namespace game
