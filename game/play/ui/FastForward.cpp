/*
 * Drives the game speed through one volley. BeginVolley resets the clock and the tap flag,
 * OnUpdate uses that clock to reveal the button and raise the speed, and EndVolley goes back to
 * 1x. Taps, automatic steps and the forced speed all pass through SetSpeed, which keeps the speed
 * owner and the label in step.
 */
#include "game/play/ui/FastForward.h"

#include <string>

#include "engine/app/App.h"
#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiArt.h"
#include "game/content/Palette.h"
#include "game/content/UiKit.h"
#include "game/data/GameData.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

void FastForward::OnStart() {
    if (engine::App* app = engine::App::Instance()) {
        const std::string s = app->config().Get("speed");
        // Text other than "1", "2" or "3" counts as no forced speed.
        forcedSpeed = s == "2" ? 2 : s == "3" ? 3 : s == "1" ? 1 : 0;
    }
    ShowButton(false);
    ShowSpeed();
}

void FastForward::BeginVolley() {
    volley_ = true;
    tapped_ = false;
    clock_ = 0;
    // Read once per volley, so a change of the setting waits for the next one.
    autoStep_ = GameData::SpeedUpVolleys();
    ShowButton(false);
    if (forcedSpeed > 0) SetSpeed(forcedSpeed);
}

void FastForward::EndVolley() {
    if (!volley_) return;
    volley_ = false;
    ShowButton(false);
    SetSpeed(1);
}

void FastForward::Click_Speed() {
    if (!volley_ || Held()) return;
    tapped_ = true;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_common_btn_in, 1);
    // The remainder wraps the cycle: 1 gives 2, 2 gives 3, and 3 % 3 + 1 gives 1.
    SetSpeed(speed_ % 3 + 1);
}

bool FastForward::Held() const {
    PlayManager* pm = PlayManager::Instance();
    return pm && (pm->speed.paused() || pm->isLoadScene);
}

void FastForward::SetSpeed(int s) {
    if (s == speed_) return;
    speed_ = s;
    // The speed's owner holds it through a pause; a scene switch starts at 1x anyway.
    PlayManager* pm = PlayManager::Instance();
    if (pm && !pm->isLoadScene) pm->speed.SetFast(speed_);
    if (engine::Trace::Enabled()) engine::Trace::Event("speed", {{"x", speed_}});
    ShowSpeed();
}

void FastForward::OnUpdate() {
    if (!volley_ || Held()) return;
    // Real time, so a faster game does not bring the later steps forward.
    clock_ += engine::Time::realDelta();
    if (!shown_ && clock_ >= kShowAfter) ShowButton(true);
    if (autoStep_ && !tapped_) {
        // The steps only raise the speed: a volley forced to 3x is not pulled down to 2x at five
        // seconds.
        if (clock_ >= kAutoThree && speed_ < 3) SetSpeed(3);
        else if (clock_ >= kAutoTwo && speed_ < 2) SetSpeed(2);
    }
}

void FastForward::ShowButton(bool on) {
    shown_ = on;
    engine::GameObject* b = button.Get();
    if (!b) return;
    // A pop-in still running would otherwise go on scaling the button up after it was hidden.
    engine::tween::Kill(b->transform());
    if (on) engine::tween::Scale(b->transform(), 1.f, 0.1f).SetEase(engine::Ease::OutCubic).RealTime();
    else b->transform()->SetLocalScale(0.f);
}

// Lit (yellow) while the game runs fast; the label names the speed, or the first step up.
void FastForward::ShowSpeed() {
    const bool fast = speed_ > 1;
    if (engine::Image* img = face.Get())
        engine::UiArt::MakeRounded(img, fast ? Palette::Accent : Palette::PanelLight, UiKit::kRadius, true);
    if (engine::Text* t = label.Get()) {
        t->SetText("x" + std::to_string(fast ? speed_ : 2));
        t->color = fast ? Palette::TextDark : Palette::TextPrimary;
    }
}

}  // namespace game
