/*
 * Polls the store's problem text on every update and turns each outage into one toast with an
 * error sound.
 */
#include "game/scenes/SaveProblemNotice.h"

#include "engine/core/GameObject.h"
#include "game/data/PlayerStore.h"
#include "game/scenes/CommonUI.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

void SaveProblemNotice::OnUpdate() {
    const std::string& problem = PlayerStore().SaveProblem();
    if (problem.empty()) {
        told_ = false;  // saving works again: the next time it stops is news
        return;
    }
    if (told_) return;
    CommonUI* ui = gameObject()->Get<CommonUI>();
    // Leaves told_ false, so the notice is tried again on the next update.
    if (!ui) return;
    told_ = true;
    ui->SetToast(kPrefix + problem, 1.5f);
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_common_sfx_error, 1);
}

}  // namespace game
