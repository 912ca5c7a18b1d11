#include "game/scenes/CtrTitle.h"

#include "game/data/Data.h"
#include "game/scenes/CoinGem.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/LoadingAnim.h"
#include "game/scenes/PlayManager.h"

namespace game {

void CtrTitle::OnStart() {
    StartRoutine(StartCo());
    BaseStart();
}

engine::Routine CtrTitle::StartCo() {
    // A loading screen shows no counters; home brings the bar back as it comes in.
    if (PlayManager* pm = PlayManager::Instance(); pm && pm->commonUI)
        if (CoinGem* bar = pm->commonUI->_CoinGem.Get()) bar->Hide();
    if (LoadingAnim* l = loadingAnim.Get()) l->SetLoading(true);
    co_await LogInCheckCo();
    // The indicator is not hidden: it goes with the scene.
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home, false);
}

engine::Routine CtrTitle::LogInCheckCo() { co_await engine::Seconds(2); }

}  // namespace game
