#pragma once
// The placement of a UI element inside its parent's rectangle.
//
// The anchors (0..1 of the parent's rectangle) pick a reference box in the parent; the
// element's size is that box's size plus sizeDelta; its pivot sits at the box point chosen
// by the pivot, moved by anchoredPosition. The transform's local rotation and scale turn
// and scale the element about its pivot; the transform's local position IS the pivot's
// place in the parent, so transform tweens (LocalMoveY, Scale, Rotate) work on UI objects
// too and anchoredPosition follows them.
//
// Units are canvas reference units (see Canvas). Layout is recomputed every frame before
// input and drawing, and on demand by the queries below, so values read in an update are
// always those of the current tree.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UiBounds.h"

namespace engine {

class Canvas;

class UiRect : public Component {
public:
    // A new object with a UiRect, as a child of `parent` (local values, not world).
    static UiRect* Create(const std::string& name, Transform* parent = nullptr);
    static UiRect* Create(const std::string& name, UiRect* parent);
    // The object's UiRect, added if it has none.
    static UiRect* Of(GameObject* go);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }

    // Conveniences over the fields above.
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    void SetAnchor(Vec2 both) { anchorMin = anchorMax = both; }
    // Fills the parent, inset by `lowerLeft` and `upperRight` (positive = inwards).
    void Stretch(Vec2 lowerLeft = {}, Vec2 upperRight = {});
    // Sets sizeDelta so that the element's size is `size` with the current anchors.
    void SetSize(Vec2 size);
    // Anchor, pivot, position and size in one call for a fixed-size element.
    void Place(Vec2 anchor, Vec2 pivotPoint, Vec2 position, Vec2 size);
    // Distances of the lower-left and upper-right corners from the anchor box corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsets(Vec2 min, Vec2 max);

    // The computed size and the rectangle relative to the pivot, in the element's units.
    Vec2 size() const;
    UiBounds rect() const;

    // The root canvas this element lies under (null outside any canvas).
    Canvas* canvas() const;
    // Element units to canvas units, and to window pixels (y down).
    Affine2 ToCanvas() const;
    Affine2 ToScreen() const;
    // Corners in the order bottom-left, top-left, top-right, bottom-right.
    void GetCanvasCorners(Vec2 out[4]) const;
    void GetScreenCorners(Vec2 out[4]) const;
    UiBounds ScreenBounds() const;  // axis-aligned, window pixels
    Vec2 ScreenCenter() const;
    Vec2 ScreenToLocal(Vec2 screen) const;  // relative to the pivot
    bool ContainsScreenPoint(Vec2 screen) const;

    // --- layout internals (Canvas drives these) --------------------------------
    // Recomputes this element from its parents up to the canvas.
    void Refresh() const;
    // Computes this element inside a parent of the given rectangle and map. Returns the
    // element's own map to canvas space.
    const Affine2& Compute(Vec2 parentSize, Vec2 parentMin, const Affine2& parentToCanvas) const;
    const Affine2& cachedToCanvas() const { return toCanvas_; }

private:
    friend class Canvas;
    mutable Vec2 size_{100, 100};
    mutable Vec2 anchorRef_{};  // pivot's place for anchoredPosition (0, 0)
    mutable Affine2 toCanvas_;
};

}  // namespace engine
