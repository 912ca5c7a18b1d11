#pragma once
// A sprite, or a plain colour when it has none, drawn in its element's box.
//
// Simple: the sprite fills the box (or the largest box of its shape, preserveAspect).
// Sliced: the sprite's border keeps its size and the middle stretches (rounded panels).
// Filled: only fillAmount (0..1) of it shows — Horizontal from fillOrigin Left or Right,
// Vertical from Bottom or Top (a sprite with a border, such as a rounded bar, keeps its
// ends and is cut by a clip on the window's axes), Radial360 as a sweep round the centre starting at
// fillOrigin and going clockwise unless fillClockwise is false.
//
// Sizes: a sprite's native size in canvas units is its pixels × 100 / pixelsPerUnit, so a
// sprite drawn at the canvas's pixel scale with pixelsPerUnit = 100 × scale is crisp.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBounds.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class FillOrigin { Left, Right, Bottom, Top };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float pixelsPerUnitMultiplier = 1;  // scales a sliced border
    // How far the picture reaches past the box on each side, in canvas units: a panel's
    // soft shadow lies outside the panel, but the box (and what it hits) is the panel.
    SpriteBorder outset;

    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); }

    // The sprite's size in canvas units (zero without a sprite).
    Vec2 NativeSize() const;
    void SetNativeSize();

    void Draw(UiDrawContext& ctx) override;

private:
    UiBounds DrawBox(UiBounds r) const;
    void DrawSliced(UiDrawContext& ctx, const UiBounds& r, Color c);
    void DrawFilled(UiDrawContext& ctx, const UiBounds& r, Color c);
    void DrawRadial(UiDrawContext& ctx, const UiBounds& r, Color c);

    float fillAmount_ = 1;
};

}  // namespace engine
