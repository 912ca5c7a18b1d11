#include "game/GameSetup.h"

#include "engine/app/CommandLine.h"
#include "game/play/PlayContent.h"
#include "game/play/ui/PlayExtras.h"
#include "game/scenes/ScenesContent.h"

namespace game {

// Each subsystem registers its own sprites, templates and scenes; one line per subsystem.
void RegisterGameOptions();

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGameOptions();
    RegisterPlayContent();
    RegisterScenesContent();
    RegisterPlayExtrasContent();
}

const char* FirstScene() { return "3_Play"; }

void RegisterGameOptions() {
    engine::CommandLine::AddOption({"autoplay", false, "a seeded bot aims and shoots whenever it may", {}});
}

}  // namespace game
