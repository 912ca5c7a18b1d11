/*
 * Maps a pointer position to a 0..1 place along the slider's direction, then to a clamped value,
 * and shows that value by moving the anchors of the fill and the handle. Presses, drags and both
 * public setters end in Set, the one place that changes the value and raises the change event. The
 * grab offset measured on a press stays in force for the drags that follow it.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Slider::OnCreate() {
    Selectable::OnCreate();
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Also holds for a range that runs downwards: min 10, max 0 and value 2.5 give 0.75.
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float nv) { SetValue(Lerp(minValue, maxValue, Clamp01(nv))); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // An equal value neither raises the event nor moves the visuals. After changing the range or
    // direction alone, call UpdateVisuals.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    float nv = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    auto axis = [&](Vec2& v) -> float& { return vertical ? v.y : v.x; };
    if (UiRect* f = fillRect.Get()) {
        // At 0.25 a reversed fill spans anchors 0.75 to 1 and the handle sits at 0.75.
        axis(f->anchorMin) = reversed ? 1 - nv : 0;
        axis(f->anchorMax) = reversed ? 1 : nv;
    }
    if (UiRect* h = handleRect.Get()) {
        float at = reversed ? 1 - nv : nv;
        axis(h->anchorMin) = at;
        axis(h->anchorMax) = at;
    }
}

// The travel area is the handle's parent, else the fill's parent, else the slider's own rectangle,
// matching the space in which the anchors are placed.
UiRect* Slider::Area() const {
    if (UiRect* h = handleRect.Get(); h && h->transform()->parent())
        if (auto* r = h->transform()->parent()->gameObject()->Get<UiRect>()) return r;
    if (UiRect* f = fillRect.Get(); f && f->transform()->parent())
        if (auto* r = f->transform()->parent()->gameObject()->Get<UiRect>()) return r;
    return gameObject()->Get<UiRect>();
}

float Slider::AxisOf(UiRect* area, Vec2 screen) const {
    Vec2 p = area->ScreenToLocal(screen);
    UiBounds r = area->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    // An area without length counts as place 0 instead of dividing by zero.
    float t = vertical ? (r.h > 0 ? (p.y - r.y) / r.h : 0) : (r.w > 0 ? (p.x - r.x) / r.w : 0);
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    return reversed ? 1 - t : t;
}

void Slider::FromPointer(Vec2 screen) {
    UiRect* area = Area();
    if (!area) return;
    SetNormalizedValue(AxisOf(area, screen) - grabOffset_);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    grabOffset_ = 0;
    // Taking hold of the handle keeps the spot under the finger; elsewhere the handle jumps.
    if (UiRect* h = handleRect.Get(); h && h->ContainsScreenPoint(e.position))
        if (UiRect* area = Area()) grabOffset_ = AxisOf(area, e.position) - AxisOf(area, h->ScreenCenter());
    FromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnPointerUp(const PointerEvent& e) {
    Selectable::OnPointerUp(e);
    onRelease.Invoke();
}

}  // namespace engine
