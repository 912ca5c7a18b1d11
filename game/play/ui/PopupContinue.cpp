#include "game/play/ui/PopupContinue.h"

#include <memory>

#include "engine/app/App.h"
#include "engine/core/Trace.h"
#include "engine/platform/AdsSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/Data.h"
#include "game/data/Utility.h"
#include "game/play/CtrGame.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ADManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

void PopupContinue::UIReset() {
    // The advert SDK starts loading only once its manager exists, which takes a moment;
    // made here, with the play scene, an advert is ready by the time a run can end.
    ADManager::Instance();
    if (engine::CanvasGroup* g = canvasGroup.Get()) g->alpha = 0;
    if (engine::GameObject* b = btnNoThanks.Get()) b->transform()->SetLocalScale(0.f);
    if (engine::GameObject* p = popupBg.Get()) p->transform()->SetLocalScale(0.f);
}

void PopupContinue::Open() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_continue_sfx_default, 1);
    if (engine::GameObject* icon = iconAds.Get()) icon->SetActive(false);
    CtrGame* game = CtrGame::instance();
    if (game) game->isGameOver = true;
    if (engine::Text* t = textTurn.Get()) t->SetText("Turn " + std::to_string(game ? game->turnCount : 0));
    if (engine::Text* t = textScore.Get()) t->SetText("0");

    gameObject()->SetActive(true);
    // On top while it offers; the back key waits for the player's choice.
    layer_.Open("PopupContinue", gameObject());
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        engine::tween::Kill(g);
        engine::tween::Fade(g, 1.f, 0.15f).SetEase(engine::Ease::OutCubic);
    }
    if (engine::GameObject* p = popupBg.Get())
        engine::tween::Scale(p->transform(), 1.f, 0.2f).SetEase(engine::Ease::OutBack);
    engine::Trace::Event("continueoffer", {{"turn", game ? game->turnCount : 0}});
    scoreRoutine_ = StartRoutine(ScoreCo());
}

engine::Routine PopupContinue::ScoreCo() {
    PlayManager* pm = PlayManager::Instance();
    const int score = pm ? pm->score : 0;
    // Shared with the count: the tween may outlive this routine if the popup closes early.
    auto shown = std::make_shared<int>(0);
    engine::tween::Count(0, score, 0.5f, [shown](int v) { *shown = v; }).SetEase(engine::Ease::Linear).Target(this);
    SoundManager* sm = SoundManager::Instance();
    if (sm) sm->PlayEffectLoop(SoundList::sound_result_sfx_score, 1);

    float countdown = 0.5f;
    while (countdown > 0) {
        countdown -= engine::Time::delta();
        if (engine::Text* t = textScore.Get()) t->SetText(Utility::ChangeThousandsSeparator(*shown));
        co_await engine::NextFrame();
    }
    if ((sm = SoundManager::Instance())) sm->StopEffectLoop();
    if (engine::Text* t = textScore.Get()) t->SetText(Utility::ChangeThousandsSeparator(score));
    co_await engine::Seconds(1.0f);
    if (engine::GameObject* b = btnNoThanks.Get())
        engine::tween::Scale(b->transform(), 1.f, 0.25f).SetEase(engine::Ease::OutCubic);
}

// Closed by a finished advert: the run is back in play at once. Lingering, the popup
// would flash back over the field without its continue button once the advert is gone.
void PopupContinue::Close() {
    layer_.Close();
    if (engine::CanvasGroup* g = canvasGroup.Get()) engine::tween::Kill(g);
    gameObject()->SetActive(false);
}

void PopupContinue::Click_Continue() {
    if (isClick) return;
    isClick = true;
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    engine::AdsSdk* sdk = engine::AdsSdk::Instance();
    const bool showing = sdk && sdk->IsReady(ads->myPlacementId);
    engine::Ref<PopupContinue> self = this;
    ads->ShowRewardedVideo([self](engine::ShowResult result) {
        PopupContinue* popup = self.Get();
        if (!popup) return;  // the play scene is gone: nothing left to continue
        popup->SetHidden(false);
        if (result == engine::ShowResult::Finished) {
            engine::Trace::Event("continue", {{"result", engine::ShowResultName(result)}});
            if (CtrGame* game = CtrGame::instance()) game->Continue();
        } else {
            engine::Trace::Event("continuedeclined", {{"result", engine::ShowResultName(result)}});
            popup->isClick = false;
        }
        if (engine::GameObject* b = popup->buttonContinue.Get()) b->SetActive(false);
    });
    // The advert covers the offer; the popup stays out of sight until the answer says
    // whether it closes (finished) or comes back without its continue button.
    if (showing) SetHidden(true);
}

void PopupContinue::SetHidden(bool hidden) {
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        engine::tween::Kill(g);
        g->alpha = hidden ? 0.f : 1.f;
    }
}

void PopupContinue::Click_NoThanks() {
    if (CtrGame* game = CtrGame::instance()) {
        if (ReplayRecorder* rec = game->recorder.Get()) rec->Declined();
        game->EndRun();
    } else if (PlayManager* pm = PlayManager::Instance()) {
        pm->LoadScene(Data::scene_result, false);
    }
}

bool PopupContinue::IsOpen() const { return gameObject()->activeSelf(); }

bool PopupContinue::IsDeclineShown() const {
    engine::GameObject* b = btnNoThanks.Get();
    return IsOpen() && b && b->activeInHierarchy() && b->transform()->localScale().x >= 0.999f;
}

bool PopupContinue::CanContinue() const {
    engine::GameObject* b = buttonContinue.Get();
    return IsOpen() && !isClick && b && b->activeInHierarchy();
}

bool PopupContinue::AutoplayAcceptsContinue() {
    engine::App* app = engine::App::Instance();
    if (!app) return false;
    const engine::AppConfig& cfg = app->config();
    if (!cfg.Has("autoplay")) return false;
    if (cfg.Has("autoplay-continue")) return true;
    // A finishing stand-in advert is the only kind the bot can watch to the end; the
    // default headless mode is finish.
    const std::string ads = cfg.Get("ads", cfg.headless ? "finish" : "interactive");
    return ads == "finish";
}

}  // namespace game
