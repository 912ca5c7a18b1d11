#pragma once
// A vertical list that the pointer drags and the mouse wheel scrolls. Put it on the
// viewport element (with a RectMask, so rows outside are cut off) and give it `content`:
// a child anchored to the viewport's top whose height is the list's height. Dragging moves
// the content; it never goes above its top or below its end. Without a mouse it is a stop
// of the focus ring while it has something to scroll: Up and Down scroll it by wheelStep.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDrag.h"
#include "engine/ui/IKeyStep.h"
#include "engine/ui/IPointerDown.h"

namespace engine {

class UiRect;

class ScrollRect : public Component, public IPointerDown, public IDrag, public IKeyStep {
public:
    Ref<UiRect> content;
    float wheelStep = 120;  // canvas units per wheel step

    // How far the content is scrolled down from its top, in canvas units.
    float offset() const;
    float maxOffset() const;
    void SetOffset(float y);  // clamped to 0..maxOffset
    void ScrollToTop() { SetOffset(0); }

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    bool Steppable() const override { return maxOffset() > 0.5f; }
    bool Step(int dx, int dy) override;
    // Scrolls as little as needed to show all of `rect`, a part of the content.
    void ScrollIntoView(const UiRect* rect);

protected:
    void OnUpdate() override;
};

}  // namespace engine
