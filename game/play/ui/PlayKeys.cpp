#include "game/play/ui/PlayKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/UiInput.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/DragRotation.h"
#include "game/play/ui/FastForward.h"

namespace game {

namespace {

using engine::Input;
using engine::Key;

bool Down(Key a, Key b) { return Input::GetKeyDown(a) || Input::GetKeyDown(b); }

// A tap on the button in `go` (or on `go` itself), as the pointer gives it; only while
// the button shows (a button scaled away cannot be pressed by touch either).
void TapShown(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy() || go->transform()->localScale().x < 0.5f) return;
    auto* button = go->GetInChildren<engine::Button>();
    if (button) engine::UiInput::Instance().Tap(button->gameObject());
}

}  // namespace

void PlayKeys::OnEnable() { engine::FocusNavigator::Instance().navigateBase = false; }

void PlayKeys::OnDisable() { engine::FocusNavigator::Instance().navigateBase = true; }

void PlayKeys::OnUpdate() {
    if (!engine::LayerStack::Instance().Empty()) return;
    ButtonRocket* r = rocket.Get();
    if (r && r->IsChoosing()) {
        ChooseLane();
        return;
    }
    if (choosing_) {  // the lanes closed: the keys aim again
        choosing_ = false;
        engine::FocusNavigator::Instance().navigateBase = false;
    }
    if (DragRotation* a = aim.Get()) {
        const float dir = static_cast<float>(Input::GetKey(Key::Left)) - static_cast<float>(Input::GetKey(Key::Right));
        const float speed = Input::GetKey(Key::Shift) ? kFineTurnSpeed : kTurnSpeed;
        if (dir != 0) a->TurnBy(dir * speed * engine::Time::realDelta());
        if (Input::GetKeyDown(Key::Space) || Down(Key::Return, Key::PadA)) a->Fire();
    }
    if (Down(Key::R, Key::PadRightShoulder) && r) {
        rocketByKey_ = true;
        TapShown(r->buttonRocket.Get());
    }
    if (Down(Key::C, Key::PadLeftShoulder)) TapShown(buttonReturn.Get());
    if (Down(Key::F, Key::PadY))
        if (FastForward* ff = fastForward.Get(); ff && ff->buttonShown()) TapShown(ff->button.Get());
    if (Down(Key::P, Key::PadStart)) TapShown(buttonPause.Get());
}

// While the rocket's lanes are up, the focus ring picks one: Left and Right move it,
// Return fires the rocket up the lane (the lane's own button).
void PlayKeys::ChooseLane() {
    engine::FocusNavigator& nav = engine::FocusNavigator::Instance();
    nav.navigateBase = true;
    if (choosing_) return;
    choosing_ = true;
    if (!rocketByKey_) return;
    rocketByKey_ = false;
    ButtonRocket* r = rocket.Get();
    engine::GameObject* area = r ? r->rocketArea.Get() : nullptr;
    engine::Transform* centre = area ? area->transform()->Find("Lanes/Area1") : nullptr;
    if (centre) nav.Focus(centre->gameObject());
}

}  // namespace game
