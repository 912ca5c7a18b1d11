/*
 * Samples a two-key ramp and builds common ones; colour and alpha are ordered by time and mixed
 * separately, so their keys may sit at different times.
 */
#include "engine/render/Gradient.h"

namespace engine {
namespace {
float KeyMix(float t, float t0, float t1) {
    // Keys sharing a time make a hard step instead of a division by zero: with both at 0.5, t =
    // 0.5 already gives the second key.
    if (t1 <= t0) return t < t1 ? 0.f : 1.f;
    return Clamp01((t - t0) / (t1 - t0));
}
}  // namespace

Color Gradient::Evaluate(float t) const {
    const auto& c0 = colorKeys[0].time <= colorKeys[1].time ? colorKeys[0] : colorKeys[1];
    const auto& c1 = &c0 == &colorKeys[0] ? colorKeys[1] : colorKeys[0];
    const auto& a0 = alphaKeys[0].time <= alphaKeys[1].time ? alphaKeys[0] : alphaKeys[1];
    const auto& a1 = &a0 == &alphaKeys[0] ? alphaKeys[1] : alphaKeys[0];
    Color c = Color::Lerp(c0.color, c1.color, KeyMix(t, c0.time, c1.time));
    // Replaces the alpha that came out of the colour mix.
    c.a = Lerp(a0.alpha, a1.alpha, KeyMix(t, a0.time, a1.time));
    return c;
}

Gradient Gradient::Fade(Color c, float a0, float a1) {
    Gradient g;
    g.colorKeys = {GradientColorKey{c, 0.f}, GradientColorKey{c, 1.f}};
    g.alphaKeys = {GradientAlphaKey{a0, 0.f}, GradientAlphaKey{a1, 1.f}};
    return g;
}

Gradient Gradient::Between(Color from, Color to) {
    Gradient g;
    g.colorKeys = {GradientColorKey{from, 0.f}, GradientColorKey{to, 1.f}};
    g.alphaKeys = {GradientAlphaKey{from.a, 0.f}, GradientAlphaKey{to.a, 1.f}};
    return g;
}

}  // namespace engine
