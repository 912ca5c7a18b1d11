/*
 * Scrolls content vertically by moving its anchored y, which is itself the offset, so no second
 * copy can drift from it. Drag, wheel, Step and ScrollIntoView all go through SetOffset, which
 * clamps to 0..maxOffset.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UiBounds.h"
#include "engine/ui/UiRect.h"

namespace engine {

float ScrollRect::offset() const {
    const UiRect* c = content.Get();
    return c ? c->anchoredPosition().y : 0.f;
}

float ScrollRect::maxOffset() const {
    const UiRect* c = content.Get();
    const UiRect* view = UiRect::Of(const_cast<GameObject*>(gameObject()));
    if (!c || !view) return 0;
    // Sizes as they are now, not as the last layout left them.
    c->Refresh();
    view->Refresh();
    // Content 900 high in a view of 600 can move 300; shorter content gives 0 and stays put.
    return std::max(0.f, c->size().y - view->size().y);
}

void ScrollRect::SetOffset(float y) {
    if (UiRect* c = content.Get()) c->SetAnchoredPositionY(std::clamp(y, 0.f, maxOffset()));
}

void ScrollRect::OnPointerDown(const PointerEvent&) {}

void ScrollRect::OnDrag(const PointerEvent& e) {
    UiRect* view = UiRect::Of(gameObject());
    if (!view) return;
    // Window pixels (y down) to the viewport's units (y up): dragging up scrolls down.
    const Vec2 now = view->ScreenToLocal(e.position), before = view->ScreenToLocal(e.position - e.delta);
    // Subtracting two converted points cancels the view's origin, leaving only the movement.
    SetOffset(offset() + (now.y - before.y));
}

bool ScrollRect::Step(int, int dy) {
    const float before = offset();
    if (dy) SetOffset(before + static_cast<float>(dy) * wheelStep);
    // Compared after clamping, so a step at either end reports false.
    return offset() != before;
}

void ScrollRect::ScrollIntoView(const UiRect* rect) {
    const UiRect* view = UiRect::Of(gameObject());
    if (!rect || !view) return;
    const UiBounds v = view->ScreenBounds(), r = rect->ScreenBounds();
    if (v.h <= 0) return;
    // Window pixels to canvas units: the viewport's height in both.
    const float perPixel = view->size().y / v.h;
    // Moves just far enough: a view of 600 units over 300 pixels turns a 20 pixel overhang into 40
    // units. When both edges stick out, the top wins.
    if (r.y < v.y) SetOffset(offset() - (v.y - r.y) * perPixel);
    else if (r.yMax() > v.yMax()) SetOffset(offset() + (r.yMax() - v.yMax()) * perPixel);
}

void ScrollRect::OnUpdate() {
    const Vec2 wheel = Input::Scroll();
    if (wheel.y == 0) return;
    UiRect* view = UiRect::Of(gameObject());
    if (!view || !view->ContainsScreenPoint(Input::PointerPosition())) return;
    SetOffset(offset() - wheel.y * wheelStep);
}

}  // namespace engine
