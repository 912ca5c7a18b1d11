/*
 * Keeps a cached reference to the element's rectangle and gives derived graphics a default hit
 * test and a final colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

void Graphic::OnCreate() { rect_ = UiRect::Of(gameObject()); }

UiRect* Graphic::rect() const {
    // An empty reference is looked up again, so a later rectangle is still found.
    if (UiRect* r = rect_.Get()) return r;
    rect_ = gameObject()->Get<UiRect>();
    return rect_.Get();
}

bool Graphic::RaycastHit(Vec2 local) const {
    UiRect* r = rect();
    return r && r->rect().Contains(local);
}

Color Graphic::FinalColor(const UiDrawContext& ctx) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * ctx.alpha};
}

}  // namespace engine
