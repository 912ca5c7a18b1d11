#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IKeyStep.h"
#include "engine/ui/IPointerClick.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiArt.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiStyle.h"

namespace engine {

namespace {

// The component that makes an object a control: a selectable (button, slider, field), a
// list or carousel the arrows step while it has somewhere to go, or any other click
// handler (a list entry that handles its own taps).
Component* ControlOf(const GameObject* go) {
    for (auto& c : go->components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<Selectable*>(c.get())) return s->IsInteractable() ? s : nullptr;
        if (auto* k = dynamic_cast<IKeyStep*>(c.get())) {
            if (k->Steppable()) return c.get();
            continue;
        }
        if (dynamic_cast<IPointerClick*>(c.get())) return c.get();
    }
    return nullptr;
}

IKeyStep* StepperOf(const GameObject* go) { return dynamic_cast<IKeyStep*>(ControlOf(go)); }

bool IsUnder(const GameObject* go, const GameObject* root) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// The nearest control on `go` or above it: where a press on `go` would go.
const GameObject* ControlAbove(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (ControlOf(t->gameObject())) return t->gameObject();
    return nullptr;
}

// The scrolling list whose content holds `go`, if any.
ScrollRect* ListOf(const GameObject* go) {
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) {
        auto* list = t->gameObject()->Get<ScrollRect>();
        const UiRect* content = list ? list->content.Get() : nullptr;
        if (content && list->isActiveAndEnabled() && IsUnder(go, content->gameObject())) return list;
    }
    return nullptr;
}

// A list entry scrolled out of its viewport is reachable as long as the list is: the
// focus scrolls it into view.
bool InListOutOfView(const GameObject* go, Vec2 centre, const UiHit& listHit) {
    const ScrollRect* list = ListOf(go);
    if (!list) return false;
    const UiBounds view = list->gameObject()->Get<UiRect>()->ScreenBounds();
    return !view.Contains(centre) && listHit && IsUnder(listHit.object, list->gameObject());
}

void Collect(GameObject* go, std::vector<GameObject*>& out) {
    if (!go->activeSelf()) return;
    if (ControlOf(go)) out.push_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i) Collect(t->GetChild(i)->gameObject(), out);
}

// A list whose entries are controls is walked through them, not stepped as one stop.
bool HoldsControls(const ScrollRect* list) {
    std::vector<GameObject*> entries;
    if (const UiRect* content = list->content.Get()) Collect(content->gameObject(), entries);
    return !entries.empty();
}

bool HeldOrDown(Key k) { return Input::GetKeyDown(k); }

}  // namespace

FocusNavigator& FocusNavigator::Instance() {
    static FocusNavigator nav;
    return nav;
}

bool FocusNavigator::InScope() const { return !LayerStack::Instance().Empty() || navigateBase; }

bool FocusNavigator::Reachable(GameObject* go) const {
    if (!go || !go->activeInHierarchy() || !InScope() || !ControlOf(go)) return false;
    if (!LayerStack::Instance().Accepts(go)) return false;
    if (!CanvasGroup::InteractableAt(go) || CanvasGroup::AlphaAt(go) < 0.05f) return false;
    auto* rect = go->Get<UiRect>();
    if (!rect) return false;
    const UiBounds b = rect->ScreenBounds();
    if (b.w < 2 || b.h < 2) return false;  // scaled away
    const Vec2 screen = Canvas::ScreenSize(), c = b.center();
    if (auto* own = go->Get<ScrollRect>(); own && StepperOf(go) == own && HoldsControls(own)) return false;
    UiHit hit;
    if (const ScrollRect* list = ListOf(go)) {
        hit = UiInput::Instance().Raycast(list->gameObject()->Get<UiRect>()->ScreenCenter());
        if (InListOutOfView(go, c, hit)) return UiInput::Instance().Enabled();
    }
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return false;  // parked off screen
    hit = UiInput::Instance().Raycast(b.center());
    if (!hit || !IsUnder(hit.object, go) || ControlAbove(hit.object) != go) return false;
    // While UI input is off only the platform's own overlays take presses.
    return UiInput::Instance().Enabled() || (hit.canvas && hit.canvas->ignoresDispatcher);
}

std::vector<GameObject*> FocusNavigator::Controls() const {
    std::vector<GameObject*> all, out;
    std::vector<Canvas*> canvases;
    Canvas::DrawOrder(canvases);
    for (Canvas* c : canvases) c->Layout();
    for (Canvas* c : canvases) Collect(c->gameObject(), all);
    for (GameObject* go : all)
        if (Reachable(go) && std::find(out.begin(), out.end(), go) == out.end()) out.push_back(go);
    // Reading order: rows from the top (centres within a few pixels share a row), then left
    // to right. A list's entries stay together, in the list's place.
    auto before = [](Vec2 a, Vec2 b) { return std::abs(a.y - b.y) > 8 ? a.y < b.y : a.x < b.x; };
    auto place = [](GameObject* go) {
        const ScrollRect* list = ListOf(go);
        return list ? list->gameObject()->Get<UiRect>()->ScreenCenter() : go->Get<UiRect>()->ScreenCenter();
    };
    std::stable_sort(out.begin(), out.end(), [&](GameObject* a, GameObject* b) {
        if (ListOf(a) != ListOf(b)) return before(place(a), place(b));
        return before(a->Get<UiRect>()->ScreenCenter(), b->Get<UiRect>()->ScreenCenter());
    });
    return out;
}

void FocusNavigator::ShowFocused() {
    GameObject* go = focused_.Get();
    if (ScrollRect* list = go ? ListOf(go) : nullptr) list->ScrollIntoView(go->Get<UiRect>());
}

void FocusNavigator::Focus(GameObject* control) {
    focused_ = control;
    ringVisible_ = control != nullptr;
    EnsureRing();
}

void FocusNavigator::Process() {
    if (Input::PointerPressed()) ringVisible_ = false;
    const bool tab = HeldOrDown(Key::Tab);
    const bool press = HeldOrDown(Key::Return) || HeldOrDown(Key::Space) || HeldOrDown(Key::PadA);
    const int dx = HeldOrDown(Key::Right) - HeldOrDown(Key::Left);
    const int dy = HeldOrDown(Key::Down) - HeldOrDown(Key::Up);
    if (!InScope()) return;

    // A field being typed into keeps its keys (Space types, Return ends the edit); Tab
    // leaves it, Ctrl+A selects all of it.
    auto* field = dynamic_cast<InputField*>(UiInput::Instance().selected());
    if (field && field->isFocused() && LayerStack::Instance().Accepts(field->gameObject())) {
        if (Input::GetKey(Key::Ctrl) && Input::GetKeyDown(Key::A)) field->SelectAll();
        if (!tab) return;
        field->DeactivateInputField();
    }
    const bool used = tab || press || dx || dy;
    if (!used && !(ringVisible_ && !Reachable(focused_.Get()))) return;
    if (used) ringVisible_ = true;

    const std::vector<GameObject*> controls = Controls();
    const auto at = std::find(controls.begin(), controls.end(), focused_.Get());
    if (at == controls.end()) {
        // Nothing focused here yet: the first key shows the ring on the layer's first control.
        focused_ = controls.empty() ? nullptr : controls.front();
        ShowFocused();
        EnsureRing();
        return;
    }
    if (tab) {
        const int n = static_cast<int>(controls.size());
        const int i = static_cast<int>(at - controls.begin());
        focused_ = controls[static_cast<size_t>((i + (Input::GetKey(Key::Shift) ? n - 1 : 1)) % n)];
    } else if (dx || dy) {
        Move(controls, dx, dy);
    } else if (press) {
        Activate(focused_.Get());
    }
    ShowFocused();
    EnsureRing();
}

void FocusNavigator::Move(const std::vector<GameObject*>& controls, int dx, int dy) {
    GameObject* cur = focused_.Get();
    if (IKeyStep* stepper = StepperOf(cur); stepper && stepper->Step(dx, dy)) return;
    if (auto* slider = cur->Get<Slider>(); slider && dx) {
        const float step = slider->wholeNumbers ? 1.f : (slider->maxValue - slider->minValue) / 10.f;
        slider->SetValue(slider->value() + static_cast<float>(dx) * step);
        slider->onRelease.Invoke();
        return;
    }
    // The nearest control in the key's direction; off-axis distance counts double.
    const Vec2 from = cur->Get<UiRect>()->ScreenCenter();
    GameObject* best = nullptr;
    float bestScore = 0;
    for (GameObject* go : controls) {
        if (go == cur) continue;
        const Vec2 d = go->Get<UiRect>()->ScreenCenter() - from;
        const float along = dx ? d.x * static_cast<float>(dx) : d.y * static_cast<float>(dy);
        const float across = std::abs(dx ? d.y : d.x);
        if (along <= 1) continue;
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = go;
            bestScore = score;
        }
    }
    if (best) focused_ = best;
}

void FocusNavigator::Activate(GameObject* control) {
    if (auto* field = control->Get<InputField>()) {
        field->ActivateInputField();
        return;
    }
    if (control->Get<Slider>()) return;  // Left and Right move it
    // A list that only scrolls has nothing to press.
    if (StepperOf(control) && !dynamic_cast<IPointerClick*>(StepperOf(control))) return;
    UiInput::Instance().Tap(control);
}

void FocusNavigator::EnsureRing() {
    if (!ringVisible_ || ringCanvas_.Get()) return;
    Canvas* canvas = Canvas::Create("FocusRing", kRingSortingOrder);
    KeepAcrossScenes(canvas->gameObject());
    UiRect* r = UiRect::Create("Ring", canvas->rootRect());
    auto* img = r->gameObject()->Add<Image>();
    img->sprite = UiArt::RoundedRing(16, kRingWidth);
    img->type = Image::Type::Sliced;
    img->color = UiStyle::accent;
    img->raycastTarget = false;
    ringCanvas_ = canvas;
    ring_ = img;
}

void FocusNavigator::PlaceRing() {
    Image* ring = ring_.Get();
    Canvas* canvas = ringCanvas_.Get();
    if (!ring || !canvas) return;
    GameObject* go = focused_.Get();
    const bool show = ringVisible_ && go && go->activeInHierarchy() && InScope();
    ring->gameObject()->SetActive(show);
    if (!show) return;
    IKeyStep* stepper = StepperOf(go);
    UiRect* rect = stepper ? stepper->RingTarget() : nullptr;
    if (!rect) rect = go->Get<UiRect>();
    if (!rect) return;
    const UiBounds b = rect->ScreenBounds();
    const Vec2 lo = canvas->ScreenToCanvas({b.x, b.yMax()}), hi = canvas->ScreenToCanvas({b.xMax(), b.y});
    UiRect* rr = ring->rect();
    rr->Place({0.5f, 0.5f}, {0.5f, 0.5f}, (lo + hi) * 0.5f,
              {std::abs(hi.x - lo.x) + 2 * kRingMargin, std::abs(hi.y - lo.y) + 2 * kRingMargin});
}

void FocusNavigator::Reset() {
    focused_ = nullptr;
    ringVisible_ = false;
    ringCanvas_ = nullptr;
    ring_ = nullptr;
    navigateBase = true;
}

}  // namespace engine
