#include "game/scenes/CtrSplash.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/data/Data.h"
#include "game/scenes/CoinGem.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"

namespace game {

void CtrSplash::OnCreate() {
    if (engine::Image* logo = imageLogo.Get()) logo->color.a = 0;
}

void CtrSplash::OnStart() {
    StartRoutine(StartCo());
    BaseStart();
}

engine::Routine CtrSplash::StartCo() {
    if (engine::Image* logo = imageLogo.Get()) engine::tween::Fade(logo, 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
    co_await engine::Seconds(2);
    if (engine::Image* logo = imageLogo.Get()) engine::tween::Fade(logo, 0.f, 0.2f).SetEase(engine::Ease::InCubic);
    co_await engine::Seconds(0.2);
    // The first use of the play manager in a normal start: it is created here, with the
    // common UI layer, which fades the screen in when it starts next frame.
    if (PlayManager* pm = PlayManager::Instance()) {
        pm->isFade = true;
        // The start-up screens show no counters; home brings the bar in.
        if (pm->commonUI)
            if (CoinGem* bar = pm->commonUI->_CoinGem.Get()) bar->Hide();
    }
    co_await CheckUpdateCo();
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_title, false);
}

engine::Routine CtrSplash::CheckUpdateCo() { co_await engine::Seconds(1); }

}  // namespace game
