/*
 * Turns pointer samples, typed text and key taps into handler calls on UI components. Process
 * splits each sample into Press, Drag and Release; Press finds the handlers under the point and
 * stores them, and the later steps go to those stored objects, so a drag follows the element where
 * the press began. Focus is separate state: a press outside the selected element drops it, and
 * typing reaches it only while it is live and on the top layer. While no dispatcher is active,
 * Process sets systemOnly_, which limits Raycast to ignoresDispatcher canvases.
 */
#include "engine/ui/UiInput.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/IDrag.h"
#include "engine/ui/IPointerClick.h"
#include "engine/ui/IPointerDown.h"
#include "engine/ui/IPointerUp.h"
#include "engine/ui/ISelectable.h"
#include "engine/ui/InputDispatcher.h"
#include "engine/ui/LayerStack.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {

template <class I>
bool Handles(const GameObject* go) {
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Climbs from the object through its parents to the first one with a live component of type I, so
// a press on a label inside a button finds the button. Null when nothing on the path handles it or
// `from` is null.
template <class I>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        if (Handles<I>(t->gameObject())) return t->gameObject();
    return nullptr;
}

// Every live handler on the object gets the call. Pointers are taken first: a handler may
// add components or destroy things.
template <class I, class F>
void Send(GameObject* go, F&& fn) {
    if (!go || !go->activeInHierarchy()) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        // Checked again before each call, since an earlier handler in this loop may have disabled
        // or destroyed this one.
        Component* c = r.Get();
        if (c && c->isActiveAndEnabled()) fn(*dynamic_cast<I*>(c));
    }
}

// A focused field takes typing only while it is live and on the top layer.
bool Typable(Component* c) {
    return c && c->isActiveAndEnabled() && LayerStack::Instance().Accepts(c->gameObject());
}

// The root counts as under itself. A null object is under nothing, which is how a press on empty
// space clears the focus.
bool IsUnder(const GameObject* go, const GameObject* root) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

}  // namespace

UiInput& UiInput::Instance() {
    static UiInput input;
    return input;
}

bool UiInput::Enabled() const { return InputDispatcher::AnyActive(); }

UiHit UiInput::Raycast(Vec2 screen) const {
    std::vector<Canvas*>& order = order_;
    Canvas::DrawOrder(order);
    for (Canvas* c : order) c->Layout();
    // Last drawn is tested first. Decrementing inside the condition lets the unsigned index reach
    // 0 without wrapping: three canvases give 2, 1, 0, and an empty list gives no pass.
    for (size_t i = order.size(); i-- > 0;) {
        if (systemOnly_ && !order[i]->ignoresDispatcher) continue;
        UiHit hit;
        if (order[i]->Raycast(screen, hit)) return hit;
    }
    return {};
}

bool UiInput::IsOverUi(Vec2 screen) const {
    if (!LayerStack::Instance().Empty()) return true;  // a layer owns the whole screen
    if (!Enabled() && !Canvas::AnyIgnoresDispatcher()) return false;
    // Raycast filters by systemOnly_ as the last Process left it.
    return static_cast<bool>(Raycast(screen));
}

void UiInput::Process(const PointerSample& s) {
    systemOnly_ = !Enabled();
    if (systemOnly_) {
        // When input goes off, a press that began on an ignoresDispatcher canvas carries on; any
        // other ends with a release and no click.
        if (pressActive_ && !pressOnSystem_) CancelPress();
        DropFocus();
        if (!Canvas::AnyIgnoresDispatcher()) return;
    }
    if (s.pressed) {
        // The old press must end before Press overwrites its targets, or its element would never
        // get OnPointerUp.
        if (pressActive_) Release(lastPos_);  // a release we never saw
        Press(s.position);
    } else if (pressActive_ && (s.position.x != lastPos_.x || s.position.y != lastPos_.y)) {
        Drag(s.position);
    }
    // Not an else branch: a press and a release in one sample both run, in that order, so a tap
    // shorter than a frame can still click.
    if (s.released && pressActive_) {
        if (s.position.x != lastPos_.x || s.position.y != lastPos_.y) Drag(s.position);
        Release(s.position);
    }
}

void UiInput::Press(Vec2 p) {
    UiHit hit = Raycast(p);
    // Beneath the top layer nothing takes a press: it is swallowed, not passed through.
    const bool layerOpen = !LayerStack::Instance().Empty();
    if (hit && !LayerStack::Instance().Accepts(hit.object)) hit = {};
    if (Component* sel = selected_.Get(); sel && !IsUnder(hit.object, sel->gameObject())) {
        // Cleared before the callback, so focus that OnDeselect sets elsewhere is not wiped
        // afterwards.
        selected_ = nullptr;
        if (auto* s = dynamic_cast<ISelectable*>(sel)) s->OnDeselect();
    }
    // A press on empty space becomes active too, with null targets. The state is complete before
    // any handler runs, so a handler that asks PressOnUi or calls Cancel sees this press.
    pressActive_ = true;
    pressOnSystem_ = hit.canvas && hit.canvas->ignoresDispatcher;
    pressOnUi_ = static_cast<bool>(hit) || layerOpen;
    pressPos_ = lastPos_ = p;
    pressed_ = dragTarget_ = clickTarget_ = nullptr;
    // pressOnUi_ is already set here, so a non-interactable element still blocks the pointer while
    // its targets stay null.
    if (!hit || !CanvasGroup::InteractableAt(hit.object)) return;
    GameObject* down = FindHandler<IPointerDown>(hit.object);
    GameObject* click = FindHandler<IPointerClick>(hit.object);
    // Without a down handler the click handler's object counts as the pressed one and gets
    // OnPointerUp if it takes it.
    pressed_ = down ? down : click;
    clickTarget_ = click;
    dragTarget_ = FindHandler<IDrag>(hit.object);
    PointerEvent e{p, p, {}, pressed_.Get(), hit.object};
    Send<IPointerDown>(down, [&](IPointerDown& h) { h.OnPointerDown(e); });
}

void UiInput::Drag(Vec2 p) {
    // The delta needs the old lastPos_, so the event is built before that is overwritten. No
    // raycast is made here, hence the null hit object.
    PointerEvent e{p, pressPos_, p - lastPos_, pressed_.Get(), nullptr};
    lastPos_ = p;
    Send<IDrag>(dragTarget_.Get(), [&](IDrag& h) { h.OnDrag(e); });
}

void UiInput::Release(Vec2 p) {
    pressActive_ = false;
    UiHit hit = Raycast(p);
    PointerEvent e{p, pressPos_, p - lastPos_, pressed_.Get(), hit.object};
    lastPos_ = p;
    GameObject* pressed = pressed_.Get();
    GameObject* click = clickTarget_.Get();
    // Cleared before the callbacks, which work from the locals, so a handler that calls Cancel
    // does not send a second OnPointerUp.
    pressed_ = dragTarget_ = clickTarget_ = nullptr;
    Send<IPointerUp>(pressed, [&](IPointerUp& h) { h.OnPointerUp(e); });
    // The click handler is looked up afresh from the release point. Pressing a button's icon and
    // releasing on its label both lead to the button, so it clicks; releasing on a neighbour leads
    // elsewhere and does not.
    if (click && hit && CanvasGroup::InteractableAt(hit.object) && FindHandler<IPointerClick>(hit.object) == click)
        Send<IPointerClick>(click, [&](IPointerClick& h) { h.OnPointerClick(e); });
}

void UiInput::Tap(GameObject* target) {
    auto* rect = target ? target->Get<UiRect>() : nullptr;
    if (!rect || !target->activeInHierarchy() || !CanvasGroup::InteractableAt(target)) return;
    Canvas* canvas = rect->canvas();
    if (!Enabled() && !(canvas && canvas->ignoresDispatcher)) return;
    const Vec2 c = rect->ScreenCenter();
    GameObject* down = FindHandler<IPointerDown>(target);
    GameObject* click = FindHandler<IPointerClick>(target);
    // Built from locals only: pressed_ and the other press members are left alone, so a pointer
    // press under way keeps its targets.
    PointerEvent e{c, c, {}, down ? down : click, target};
    Send<IPointerDown>(down, [&](IPointerDown& h) { h.OnPointerDown(e); });
    Send<IPointerUp>(down, [&](IPointerUp& h) { h.OnPointerUp(e); });
    Send<IPointerClick>(click, [&](IPointerClick& h) { h.OnPointerClick(e); });
}

void UiInput::Text(const std::string& utf8) {
    if (!Enabled()) return;  // nothing keeps the focus while input is off
    if (auto* s = dynamic_cast<ISelectable*>(selected_.Get()); s && Typable(selected_.Get())) s->OnText(utf8);
}

void UiInput::Backspace() {
    if (!Enabled()) return;
    if (auto* s = dynamic_cast<ISelectable*>(selected_.Get()); s && Typable(selected_.Get())) s->OnBackspace();
}

void UiInput::Submit() {
    if (!Enabled()) return;
    if (auto* s = dynamic_cast<ISelectable*>(selected_.Get()); s && Typable(selected_.Get())) s->OnSubmit();
}

void UiInput::Select(Component* c) {
    if (selected_.Get() == c) return;
    Component* old = selected_.Get();
    // The new focus is stored before the old one is told, so an old field that calls Deselect on
    // itself does not clear its successor.
    selected_ = c;
    if (auto* s = dynamic_cast<ISelectable*>(old)) s->OnDeselect();
}

// Does nothing unless `c` holds the focus, and sends no OnDeselect.
void UiInput::Deselect(Component* c) {
    if (selected_.Get() == c) selected_ = nullptr;
}

void UiInput::CancelPress() {
    if (!pressActive_) return;
    pressActive_ = false;
    GameObject* pressed = pressed_.Get();
    pressed_ = dragTarget_ = clickTarget_ = nullptr;
    PointerEvent e{lastPos_, pressPos_, {}, pressed, nullptr};
    Send<IPointerUp>(pressed, [&](IPointerUp& h) { h.OnPointerUp(e); });
}

void UiInput::DropFocus() {
    if (Component* sel = selected_.Get()) {
        selected_ = nullptr;
        if (auto* s = dynamic_cast<ISelectable*>(sel)) s->OnDeselect();
    }
}

void UiInput::Cancel() {
    CancelPress();
    DropFocus();
}

// Unlike Cancel, calls no handlers. pressOnUi_ may keep its value because PressOnUi also requires
// pressActive_.
void UiInput::Reset() {
    pressed_ = dragTarget_ = clickTarget_ = nullptr;
    selected_ = nullptr;
    pressActive_ = pressOnSystem_ = systemOnly_ = false;
}

}  // namespace engine
