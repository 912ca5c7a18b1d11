/*
 * Offers to resume a saved run at half its turn and score in exchange for a rewarded video, or
 * goes straight into play when the saved turn is too low. SetPanelStart shows the panel and
 * shrinks the home screen behind it; Close undoes both. Click_Replay marks the next game as a
 * resumed one once the video finishes, then takes the same route as Click_Play. The isClick flag
 * is shared by Click_Replay and Close, so neither starts while the other is under way.
 */
#include "game/home/hub/PanelStart.h"

#include <string>

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/home/hub/CtrHome.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/services/ADManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

void PlayEffect(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}

// False when the panel opens, true when it closes; nothing happens if the current scene is not
// home.
void ShrinkHome(bool restore) {
    PlayManager* pm = PlayManager::Instance();
    if (auto* home = pm ? dynamic_cast<CtrHome*>(pm->currentBase()) : nullptr) home->SetHomeUI(restore);
}

}  // namespace

void PanelStart::UIReset() {
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        engine::tween::Kill(g);
        g->alpha = 0;
    }
    engine::tween::Kill(transform());
    // The opening tween grows from this 0.9 to 1, so the scale has to be put back before each
    // showing.
    transform()->SetLocalScale(0.9f);
}

void PanelStart::SetPanelStart() {
    // The test reads the stored turn before it is halved below, so the turn offered can be under
    // kMinOfferTurn. A stored 40 that passes is offered as 20, and the next showing starts from
    // 20.
    if (GameData::Save_Turn() < kMinOfferTurn) {
        Click_Play();
        return;
    }
    if (engine::Image* light = replayLight.Get()) {
        // The blink loops forever, so an earlier one is stopped and the alpha reset to 1 before a
        // new loop starts.
        engine::tween::Kill(light);
        light->color.a = 1;
        engine::tween::Fade(light, 0.f, 0.5f).SetEase(engine::Ease::OutSine).Loops(-1, engine::LoopType::Yoyo);
    }
    // Both pairs name the same stored values: every showing halves the offer again.
    GameData::SetSave_Turn(GameData::Turn() / 2);
    GameData::SetSave_Score(GameData::Score() / 2);
    const int turn = GameData::Save_Turn(), score = GameData::Save_Score();
    if (engine::Text* t = textTurnScore.Get())
        t->SetText("<size=18>TURN</size> " + std::to_string(turn) + " <size=18>SCORE</size> " + std::to_string(score));
    engine::Trace::Event("startoffer", {{"turn", turn}, {"score", score}});

    gameObject()->SetActive(true);
    // On top until it closes; the back key does not close it (it stays with the panel).
    layer_.Open("PanelStart", gameObject());
    engine::tween::Kill(transform());
    engine::tween::Scale(transform(), 1.f, 0.2f).SetEase(engine::Ease::OutBack);
    if (engine::CanvasGroup* g = canvasGroup.Get()) {
        // Close switches this off, so each showing has to switch it on again.
        g->interactable = true;
        engine::tween::Kill(g);
        engine::tween::Fade(g, 1.f, 0.2f).SetEase(engine::Ease::OutCubic);
    }
    ShrinkHome(false);
}

void PanelStart::Click_Play() {
    PlayManager* pm = PlayManager::Instance();
    // A switch that cannot happen (one under way) must not sound as if it did.
    if (!pm || !pm->CanLoadScene(Data::scene_play)) return;
    pm->LoadScene(Data::scene_play, false);
    PlayEffect(SoundList::sound_home_btn_start);
    PlayEffect(SoundList::sound_common_btn_in);
    PlayEffect(SoundList::sound_play_sfx_in);
}

void PanelStart::Click_Replay() {
    if (isClick) return;
    isClick = true;
    ADManager* ads = ADManager::Instance();
    if (!ads) {
        isClick = false;
        return;
    }
    // The advert service stays silent when it has nothing to show; then the panel must
    // not wait for an answer that never comes.
    const bool ready = ads->RewardedReady();
    // The answer can arrive after the panel is gone, so the callbacks hold a Ref and check it
    // instead of capturing this.
    engine::Ref<PanelStart> self = this;
    ads->ShowRewardedVideo([self](engine::ShowResult result) {
        PanelStart* p = self.Get();
        if (!p) return;
        if (result == engine::ShowResult::Finished) {
            // Set before the scene load is requested, so the flag is already in place when the
            // play scene starts. isClick stays true here, which keeps Close and a second replay
            // out during the switch.
            if (PlayManager* pm = PlayManager::Instance()) pm->isSaveGameStart = true;
            p->Click_Play();
            return;
        }
        // Any other result gives no resume and frees the buttons for another try.
        p->isClick = false;
    });
    if (!ready) {
        NoVideo();
        return;
    }
    // The first lambda tells whether the press is still waiting for its answer: it turns false
    // once isClick is cleared or the panel is destroyed. The second gives up the wait through
    // NoVideo.
    StartRoutine(ADManager::WatchStart([self] { return self && self->isClick; },
                                       [self] {
                                           if (PanelStart* p = self.Get()) p->NoVideo();
                                       }));
}

void PanelStart::NoVideo() {
    isClick = false;
    ADManager::SayNoVideo();
}

void PanelStart::Close() {
    // Ignored while a video is pending, and on a second press during the fade, because isClick is
    // cleared only in hide.
    if (isClick) return;
    isClick = true;
    engine::CanvasGroup* g = canvasGroup.Get();
    layer_.Close();
    if (g) g->interactable = false;  // fading out, it takes no more presses
    PlayEffect(SoundList::sound_common_btn_close);
    engine::Ref<PanelStart> self = this;
    auto hide = [self] {
        PanelStart* p = self.Get();
        if (!p) return;
        p->isClick = false;
        p->gameObject()->SetActive(false);
        engine::tween::Kill(p->transform());
        p->transform()->SetLocalScale(0.9f);
    };
    // Hiding waits for the fade to end; without a canvas group there is nothing to fade, so it
    // happens at once.
    if (g) {
        engine::tween::Kill(g);
        engine::tween::Fade(g, 0.f, 0.2f).SetEase(engine::Ease::OutCubic).OnComplete(hide);
    } else {
        hide();
    }
    ShrinkHome(true);
}

}  // namespace game
