/*
 * Drives the rocket button through charging, ready, choosing a lane and launch. SetFillAmount()
 * shows reloadCount on the gauge and calls Reload() once it is full; Click_Rocket() then swaps the
 * launcher for the lane areas. From there either Cancel() gives the charge back or
 * Click_Rocket_Area() spends it and spawns the rocket. isRocketReady is true only between Reload()
 * and the click that opens the choice, while the choice itself is read from whether rocketArea is
 * active.
 */
#include "game/play/ui/ButtonRocket.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Trace.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTweens.h"
#include "game/content/Palette.h"
#include "game/play/CtrGame.h"
#include "game/play/CtrPool.h"
#include "game/content/PlayLayout.h"
#include "game/play/Player.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/CtrUI.h"
#include "game/play/ui/Roket.h"
#include "game/replay/ReplayRecorder.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {

void PlayEffect(const std::string& name) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

// The ready mark is the gauge's first child; a gauge without children has none, and callers skip
// it.
engine::GameObject* ReadyMark(engine::Image* gauge) {
    if (!gauge || gauge->transform()->childCount() == 0) return nullptr;
    return gauge->transform()->GetChild(0)->gameObject();
}

}  // namespace

float ButtonRocket::AreaWorldX(int num) const {
    return PlayLayout::ColumnX(PlayLayout::RocketCentreColumn(num));
}

bool ButtonRocket::IsChoosing() const {
    const engine::GameObject* area = rocketArea.Get();
    return area && area->activeSelf();
}

void ButtonRocket::OnStart() {
    // References already supplied are kept, and madeShotPos_ then stays empty, so OnDestroy()
    // removes only the objects made here.
    if (!rokectShotPos.empty()) return;
    // The launch references stand in the world, on the launcher line below each area.
    for (int i = 0; i < 3; ++i) {
        auto* go = engine::GameObject::Create("RokectShotPos" + std::to_string(i));
        go->transform()->SetPosition({AreaWorldX(i), PlayLayout::kLauncherY, 0});
        rokectShotPos.emplace_back(go->transform());
        madeShotPos_.emplace_back(go);
    }
}

void ButtonRocket::OnDestroy() {
    // The burst is created as an object of its own in the world, so it has to be destroyed
    // explicitly along with the button.
    if (engine::ParticleBurst* fx = fxRocketOn.Get()) engine::Destroy(fx->gameObject());
    for (auto& ref : madeShotPos_)
        if (engine::GameObject* go = ref.Get()) engine::Destroy(go);
}

// Call it after changing reloadCount. A reloadMaxCount of 0 or less shows a full gauge instead of
// dividing by it, and counts as charged at once.
void ButtonRocket::SetFillAmount() {
    if (engine::Image* gauge = rocketFiilAmount.Get()) {
        engine::tween::Kill(gauge);
        engine::tween::Fill(gauge, reloadMaxCount > 0 ? reloadCount / reloadMaxCount : 1.f, 0.15f)
            .SetEase(engine::Ease::InOutCubic);
    }
    if (reloadCount >= reloadMaxCount) {
        PlayEffect(SoundList::sound_rocket_sfx_cool);
        Reload();
    }
}

// Makes the rocket ready, both when the gauge fills and when Cancel() returns an unspent charge.
// Setting the count to the maximum also trims any excess.
void ButtonRocket::Reload() {
    reloadCount = reloadMaxCount;
    if (engine::GameObject* mark = ReadyMark(rocketFiilAmount.Get())) mark->SetActive(true);
    if (engine::Image* icon = imageRocket.Get()) {
        engine::tween::Kill(icon);
        icon->SetAlpha(1);
    }
    isRocketReady = true;
    PlaceReadyEffect();
    if (engine::ParticleBurst* fx = fxRocketOn.Get()) fx->Play();
}

void ButtonRocket::PlaceReadyEffect() {
    // Built on first use and then kept; only the position below is worked out again each time,
    // from where the button is on the screen at that moment.
    if (!fxRocketOn) {
        // A world burst behind the button: it sparkles out past the button's disc.
        auto* go = engine::GameObject::Create("FxRocketOn");
        auto* burst = go->Add<engine::ParticleBurst>();
        // Leaves the firing to Reload(), which places the burst first.
        burst->playOnEnable = false;
        burst->count = 28;
        burst->lifetimeMin = 0.4f;
        burst->lifetimeMax = 0.75f;
        burst->speedMin = 1.8f;
        burst->speedMax = 3.6f;
        burst->emitRadius = 0.55f;
        burst->drag = 2.5f;
        burst->startSize = 0.16f;
        burst->endSize = 0.02f;
        burst->startColor = Palette::Accent;
        burst->endColor = Palette::RocketFlame.WithAlpha(0);
        burst->additive = true;
        burst->sortingOrder = 60;
        fxRocketOn = burst;
    }
    engine::ParticleBurst* fx = fxRocketOn.Get();
    engine::GameObject* button = buttonRocket.Get();
    if (!fx || !button) return;
    auto* rect = button->Get<engine::UiRect>();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    engine::Vec3 w = canvas->ScreenToWorld(rect->ScreenCenter());
    fx->transform()->SetPosition({w.x, w.y, 0});
}

// Called in pairs: off when the lane choice opens, on again from Cancel() or Click_Rocket_Area().
// Leaving out the second call would keep the launcher inactive.
void ButtonRocket::ShowPlayControls(bool on) {
    if (Player* player = Player::instance()) player->gameObject()->SetActive(on);
    if (CtrUI* ui = CtrUI::instance())
        if (engine::Text* count = ui->textBallCount.Get()) count->gameObject()->SetActive(on);
}

std::string ButtonRocket::ChargeHint() const {
    // Rounded up and never below 1: a remainder of 1.5 reads as 2 more turns, and one of 0 still
    // as 1 more turn.
    const int left = std::max(1, static_cast<int>(std::ceil(reloadMaxCount - reloadCount)));
    return "Rocket: " + std::to_string(left) + (left == 1 ? " more turn" : " more turns") + " to charge.";
}

void ButtonRocket::ShowChargeHint() {
    engine::GameObject* button = buttonRocket.Get();
    auto* rect = button ? button->Get<engine::UiRect>() : nullptr;
    // A tap during a shake lets it finish, so the button always comes to rest in its place.
    if (rect && engine::TweenManager::Instance().CountFor(rect) == 0) engine::tween::ShakeX(rect, 14, 0.35f).RealTime();
    PlayManager* pm = PlayManager::Instance();
    if (CommonUI* ui = pm ? pm->commonUI.Get() : nullptr) ui->SetToast(ChargeHint(), 1.5f);
}

void ButtonRocket::Click_Rocket() {
    CtrGame* game = CtrGame::instance();
    if (!game) return;
    // isRocketReady is also false while a lane is being chosen, so IsChoosing() keeps the charge
    // hint from showing then. Such a click, like one during a lock, ends silently at the next
    // test.
    if (!isRocketReady && !IsChoosing()) {
        ShowChargeHint();
        return;
    }
    if (game->IsLock() || !isRocketReady) return;
    isRocketReady = false;
    PlayEffect(SoundList::sound_rocket_sfx_ready);
    ShowPlayControls(false);
    SetActive(rocketArea, true);
    // The charge stays full during the choice; it is spent in Click_Rocket_Area().
    reloadCount = reloadMaxCount;
    SetActive(buttonClose, true);
    SetActive(buttonRocket, false);
}

void ButtonRocket::Cancel() {
    SetActive(rocketArea, false);
    SetActive(buttonClose, false);
    SetActive(buttonRocket, true);
    ShowPlayControls(true);
    Reload();
}

// Relies on Click_Rocket() having cleared isRocketReady, as nothing here does so.
void ButtonRocket::Click_Rocket_Area(int num) {
    if (CtrGame* game = CtrGame::instance())
        if (ReplayRecorder* rec = game->recorder.Get()) rec->Rocket(num);
    PlayEffect(SoundList::sound_rocket_sfx_launch);
    SetActive(buttonClose, false);
    if (engine::GameObject* mark = ReadyMark(rocketFiilAmount.Get())) mark->SetActive(false);
    if (engine::Image* icon = imageRocket.Get()) icon->SetAlpha(0.5f);
    if (engine::Image* gauge = rocketFiilAmount.Get()) {
        // A fill still running would raise the gauge again after it is emptied.
        engine::tween::Kill(gauge);
        gauge->SetFillAmount(0);
    }
    // Comes after the mark is hidden and the icon dimmed, because with a reloadMaxCount of 0
    // SetFillAmount() calls Reload() straight away, which turns both back on.
    reloadCount = 0;
    SetFillAmount();
    SetActive(buttonRocket, true);
    ShowPlayControls(true);

    engine::Trace::Event("rocket", {{"area", num}});
    // A number outside the list launches nothing, though the charge is already spent and the
    // choice still closes.
    if (num >= 0 && num < static_cast<int>(rokectShotPos.size()))
        if (engine::Transform* at = rokectShotPos[static_cast<size_t>(num)].Get()) {
            const engine::Vec3 p = at->position();
            CtrPool* pool = CtrPool::instance();
            const engine::Template* t = pool ? pool->pRoket : nullptr;
            // The rocket starts 3 units below the launch reference, in the column of the chosen
            // area.
            if (engine::GameObject* go = t ? PoolManager::Spawn(t, {p.x, p.y - 3, 0}, 0) : nullptr)
                if (Roket* rocket = go->Get<Roket>()) rocket->SetRoket();
        }
    SetActive(rocketArea, false);
}

}  // namespace game
