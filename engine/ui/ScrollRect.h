#pragma once
// A vertical list that the pointer drags and the mouse wheel scrolls. Put it on the
// viewport element (with a RectMask, so rows outside are cut off) and give it `content`:
// a child anchored to the viewport's top whose height is the list's height. Dragging moves
// the content; it never goes above its top or below its end.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IDrag.h"
#include "engine/ui/IPointerDown.h"

namespace engine {

class UiRect;

class ScrollRect : public Component, public IPointerDown, public IDrag {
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

protected:
    void OnUpdate() override;
};

}  // namespace engine
