/*
 * Builds tweens that drive the colour of a sprite or world text through getter and setter lambdas
 * given to ToFloat. The lambdas hold the raw renderer pointer, so Target(r) ties each tween to
 * that component. Both Tint overloads share one template.
 */
#include "engine/render/RenderTweens.h"

#include <memory>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace engine::tween {

Tween& Fade(SpriteRenderer* r, float alpha, float duration) {
    return ToFloat([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, alpha, duration).Target(r);
}

Tween& Fade(WorldText* t, float alpha, float duration) {
    return ToFloat([t] { return t->color.a; }, [t](float a) { t->color.a = a; }, alpha, duration).Target(t);
}

// Colours are tweened as a 0..1 mix from the colour read when the tween begins.
template <class R>
static Tween& TintOf(R* r, Color end, float duration) {
    // Shared by both lambdas: the getter fills it, the setter mixes from it.
    auto from = std::make_shared<Color>();
    return ToFloat([r, from] { *from = r->color; return 0.f; },
                   [r, from, end](float k) { r->color = Color::Lerp(*from, end, k); }, 1.f, duration)
        .Target(r);
}

Tween& Tint(SpriteRenderer* r, Color end, float duration) { return TintOf(r, end, duration); }
Tween& Tint(WorldText* t, Color end, float duration) { return TintOf(t, end, duration); }

}  // namespace engine::tween
