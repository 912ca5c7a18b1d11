/*
 * Registers the controller and triggers the game manager's initialisation, skipping either step
 * when that manager's Instance() is null.
 */
#include "game/scenes/CtrBase.h"

#include "game/scenes/PlayManager.h"
#include "game/services/GameManager.h"

namespace game {

void CtrBase::BaseCreate() {
    if (auto* pm = PlayManager::Instance()) pm->SetCurrentBase(this);
}

void CtrBase::BaseStart() {
    if (auto* gm = GameManager::Instance()) gm->Initialized();
}

}  // namespace game
