/*
 * Asks the sound manager to pause, and does nothing when Instance() gives null.
 */
#include "game/sound/StopBMG.h"

#include "game/sound/SoundManager.h"

namespace game {

void StopBMG::OnStart() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PauseBGM();
}

}  // namespace game
