/*
 * Gathers the registrations of the scene flow behind one call.
 */
#include "game/scenes/ScenesContent.h"

#include "game/content/UiKit.h"

namespace game {

// Declared here by hand, so the files that define these functions need no headers; a changed
// signature must be changed here too.
void RegisterGetItemTemplates();
void RegisterCommonUITemplate();
void RegisterPopupExitTemplate();
void RegisterCommonUIExample();
void RegisterSplashScene();
void RegisterTitleScene();

void RegisterScenesContent() {
    UiKit::RegisterSprites();
    RegisterGetItemTemplates();
    RegisterCommonUITemplate();
    RegisterPopupExitTemplate();
    RegisterCommonUIExample();
    RegisterSplashScene();
    RegisterTitleScene();
}

}  // namespace game
