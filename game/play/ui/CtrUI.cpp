#include "game/play/ui/CtrUI.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/data/Utility.h"
#include "game/play/CtrGame.h"
#include "game/content/PlayLayout.h"
#include "game/play/Player.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/ComboEffectText.h"
#include "game/play/ui/PopupContinue.h"
#include "game/play/ui/PopupPause.h"
#include "game/scenes/CommonUI.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {
namespace {

// The ball count stands just above the launch point and beside it, clear of the aim line.
constexpr float kCountOffsetX = 0.46f, kCountOffsetY = 0.3f;
// A touch this far below the launch point still aims; lower down is the buttons' band.
constexpr float kAimBelowLauncher = 0.5f;

}  // namespace

CtrUI* CtrUI::instance() {
    if (CtrUI* c = _instance.Get(); c && !c->IsDestroyRequested()) return c;
    _instance = engine::Find<CtrUI>();
    return _instance.Get();
}

float CtrUI::CameraSizeFor(float ratio) {
    // The visible width comes to 7.2 units on the common phone shapes. The table leaves
    // 0.47, 0.48 and 0.495 themselves open; each takes the size of the range above it.
    if (ratio < 0.47f) return 7.8f;
    if (ratio < 0.48f) return 7.6f;
    if (ratio < 0.495f) return 7.4f;
    if (ratio < 0.55f) return 7.2f;
    return 6.4f;
}

void CtrUI::OnCreate() {
    if (_PopupPause) _PopupPause->UIReset();
    if (_PopupContinue) _PopupContinue->UIReset();
    if (_ComboEffectText) _ComboEffectText->UIReset();
    SetReturnBallButton(false);
    SetResolutionScreen();
}

void CtrUI::OnStart() {
    BaseStart();
    // Without the common layer there is no switch for UI input; the field brings its own
    // so that it still takes touches. With the layer, its switch alone decides.
    PlayManager* pm = PlayManager::Instance();
    const bool layer = pm && pm->commonUI && pm->commonUI->eventSystem;
    if (!layer && !engine::InputDispatcher::AnyActive()) gameObject()->Add<engine::InputDispatcher>();
}

float CtrUI::FittedCameraSize(float ratio) {
    // The table leaves the field a little wider than the view on shapes between the common
    // ones (0.55 shows 7.04 units); no shape may hide the side columns.
    const float fit = ratio > 0 ? PlayLayout::kHalfWidth / ratio : 0.f;
    return std::max(CameraSizeFor(ratio), fit);
}

void CtrUI::SetResolutionScreen() {
    const int w = engine::Device::ScreenWidth(), h = engine::Device::ScreenHeight();
    if (h <= 0) return;
    fittedW_ = w;
    fittedH_ = h;
    const float ratio = static_cast<float>(w) / static_cast<float>(h);
    if (engine::Camera* cam = mainCamera.Get()) cam->size = FittedCameraSize(ratio);
}

void CtrUI::SetTurn(int num) {
    engine::Text* t = textTurn.Get();
    if (!t) return;
    const std::string text = std::to_string(num);
    if (t->text() == text) return;
    t->SetText(text);
    // The number changes as the rows step down, which is also when a run can end: a small
    // pop makes sure the player sees the turn that the result screen will name.
    engine::tween::Kill(t->transform());
    t->transform()->SetLocalScale(1.35f);
    engine::tween::Scale(t->transform(), 1.f, 0.3f).SetEase(engine::Ease::OutCubic);
}

void CtrUI::SetBallCount(int ballCount) {
    if (textBallCount) textBallCount->SetText("x" + std::to_string(ballCount));
}

void CtrUI::SetReturnBallButton(bool value) {
    engine::GameObject* button = btnReturnBall.Get();
    if (!button) return;
    engine::tween::Kill(button->transform());
    if (value) engine::tween::Scale(button->transform(), 1.f, 0.1f).SetEase(engine::Ease::OutCubic);
    else button->transform()->SetLocalScale(0.f);
}

void CtrUI::Click_ReturnBall() {
    Player* player = Player::instance();
    if (!player || player->isReturnBall) return;
    if (CtrGame* game = CtrGame::instance())
        if (ReplayRecorder* rec = game->recorder.Get()) rec->CallBack();
    CallBallsBack();
}

void CtrUI::CallBallsBack() {
    Player* player = Player::instance();
    if (!player || player->isReturnBall) return;
    player->isReturnBall = true;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_play_common_sfx_ballcollect, 1);
    player->ReturnBall();
}

void CtrUI::Click_Pause() {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_common_btn_in, 1);
    if (_PopupPause) _PopupPause->Open();
}

void CtrUI::AddScore(int num) {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    pm->score += num;
    const int to = pm->score;
    isScoreAnim = true;
    scoreShown_ = to - num;
    engine::tween::Count(to - num, to, 0.5f, [this](int v) { scoreShown_ = v; })
        .SetEase(engine::Ease::OutCubic)
        .Target(this)
        .OnComplete([this, to] {
            isScoreAnim = false;
            if (textScore) textScore->SetText(Utility::ChangeThousandsSeparator(to));
        });
}

void CtrUI::AllClear() {
    if (_ComboEffectText) _ComboEffectText->AllClear();
    if (PlayManager* pm = PlayManager::Instance()) ++pm->countAllClear;
}

void CtrUI::LuckyBonus() {
    if (isLucky) return;
    isLucky = true;
    if (_ComboEffectText) _ComboEffectText->Lucky();
    if (PlayManager* pm = PlayManager::Instance()) ++pm->countLuckyBonus;
}

void CtrUI::NextTurnReady() {
    isLucky = false;
    if (ButtonRocket* rocket = _ButtonRocket.Get(); rocket && !rocket->isRocketReady) {
        rocket->reloadCount += 1;
        rocket->SetFillAmount();
    }
}

void CtrUI::OnUpdate() {
    // The back key (Escape on a desktop) opens the pause popup; once open, the popup
    // is on top and takes the key itself (it closes).
    if (engine::LayerStack::Instance().BackForScene() && _PopupPause && !_PopupPause->isOn) _PopupPause->Open();
    // Leaving the window mid-run pauses it, music and all, as a phone game does.
    if (engine::Input::FocusLost() && _PopupPause && !_PopupPause->isOn) {
        CtrGame* game = CtrGame::instance();
        if (game && game->isStart && !game->isGameOver) _PopupPause->OpenForAbsence();
    }
    if (isScoreAnim && textScore) textScore->SetText(Utility::ChangeThousandsSeparator(scoreShown_));
}

engine::Vec2 CtrUI::WorldToCanvas(engine::Vec2 world) const {
    engine::Camera* cam = mainCamera.Get();
    engine::Canvas* canvas = textScore ? textScore->rect()->canvas() : nullptr;
    if (!cam || !canvas) return world * 100.f;
    return canvas->ScreenToCanvas(cam->WorldToScreen(world));
}

void CtrUI::PlaceBallCount(float worldX) { ballCountX_ = worldX; }

float CtrUI::BallCountSide(float launchX) {
    return launchX + kCountOffsetX > PlayLayout::kHalfWidth - 0.4f ? -1.f : 1.f;
}

void CtrUI::OnLateUpdate() {
    // A verification shows nothing: the HUD need not follow the camera.
    if (CtrGame* game = CtrGame::instance(); game && game->IsVerifying()) return;
    // A resized window fits the camera again.
    if (engine::Device::ScreenWidth() != fittedW_ || engine::Device::ScreenHeight() != fittedH_) SetResolutionScreen();
    // Pieces of the HUD that line up with the field follow the camera's fit.
    const float ceiling = WorldToCanvas({0, PlayLayout::kTop}).y;
    if (engine::UiRect* band = hudBand.Get()) band->SetOffsets({0, ceiling}, {0, 0});
    if (engine::UiRect* area = aimArea.Get())
        area->SetOffsets({0, WorldToCanvas({0, PlayLayout::kLauncherY - kAimBelowLauncher}).y}, {0, ceiling});
    if (engine::Text* count = textBallCount.Get()) {
        const float x = ballCountX_ + BallCountSide(ballCountX_) * kCountOffsetX;
        count->rect()->SetAnchoredPosition(WorldToCanvas({x, PlayLayout::kLauncherY + kCountOffsetY}));
    }
}

}  // namespace game
