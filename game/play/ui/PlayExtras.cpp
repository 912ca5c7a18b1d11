/*
 * Registers the autoplay-continue option and the play scene's extra templates. The flag is set
 * before the work, so later calls return at once.
 */
#include "game/play/ui/PlayExtras.h"

#include "engine/app/CommandLine.h"

namespace game {

void RegisterPlayExtrasContent() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::CommandLine::AddOption(
        {"autoplay-continue", false, "with --autoplay: take the continue offer whatever the advert mode", {}});
    RegisterComboTemplates();
    RegisterRocketTemplates();
    RegisterFastForwardTemplate();
    RegisterPopupTemplates();
}

}  // namespace game
