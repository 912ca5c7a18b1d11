#include "game/GameSetup.h"

#include "engine/app/CommandLine.h"
#include "game/scenes/ScenesContent.h"

namespace game {

// Each subsystem registers its own sprites, templates and scenes; one line per subsystem.
void RegisterGameOptions();

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGameOptions();
    RegisterScenesContent();
}

const char* FirstScene() { return "3_Play"; }

void RegisterGameOptions() {
    engine::CommandLine::AddOption({"autoplay", false, "a seeded bot aims and shoots whenever it may", {}});
}

}  // namespace game
