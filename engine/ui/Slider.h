#pragma once
// A value between minValue and maxValue, set by pressing or dragging along the slider.
// The fill grows from the start edge to the value and the handle sits on it; both are
// placed through their anchors inside their parents (the fill and handle areas).
// onValueChanged runs whenever the value changes; onRelease when the pointer lets go.
#include "engine/core/Ref.h"
#include "engine/ui/IDrag.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiRect;

class Slider : public Selectable, public IDrag {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    UiEvent<float> onValueChanged;
    UiEvent<> onRelease;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float nv);

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    // Places the fill and handle for the current value (done on every change).
    void UpdateVisuals();

protected:
    void OnCreate() override;

private:
    void Set(float v, bool notify);
    void FromPointer(Vec2 screen);
    UiRect* Area() const;
    float AxisOf(UiRect* area, Vec2 screen) const;  // 0..1 along the direction, unclamped

    float value_ = 0;
    float grabOffset_ = 0;
};

}  // namespace engine
