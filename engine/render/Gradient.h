#pragma once
// A colour ramp along a line: two colour keys and two alpha keys, each at a time in 0..1.
// Before the first key the first value holds, after the last the last one.
#include <array>

#include "engine/core/Math.h"

namespace engine {

struct GradientColorKey {
    Color color;  // alpha ignored
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

struct Gradient {
    std::array<GradientColorKey, 2> colorKeys{GradientColorKey{Color{}, 0.f}, GradientColorKey{Color{}, 1.f}};
    std::array<GradientAlphaKey, 2> alphaKeys{GradientAlphaKey{1.f, 0.f}, GradientAlphaKey{1.f, 1.f}};

    Color Evaluate(float t) const;
    // One colour whose alpha goes from a0 at the start to a1 at the end.
    static Gradient Fade(Color c, float a0, float a1);
    // From one colour (with its alpha) to another.
    static Gradient Between(Color from, Color to);
    void SetAlphas(float a0, float a1) { alphaKeys[0].alpha = a0; alphaKeys[1].alpha = a1; }
};

}  // namespace engine
