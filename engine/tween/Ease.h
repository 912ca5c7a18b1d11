#pragma once
// Easing curves: pure functions of t in [0, 1], each 0 at 0 and 1 at 1.
namespace engine {

enum class Ease {
    Linear,      // t
    InQuad,      // t²
    OutQuad,     // decelerating quadratic (the default)
    InCubic,     // t³
    OutCubic,    // decelerating cubic
    InOutCubic,  // cubic in, cubic out
    OutSine,     // quarter sine
    InOutSine,   // half cosine
    OutCirc,     // quarter circle
    OutBack,     // overshoots by about 10 % then settles
    OutElastic,  // springs past the end and rings down
    OutBounce,   // bounces on the end like a dropped ball
    OutFlash,    // a single decelerating flash (quadratic out)
    InOutFlash,  // a single flash in and out (quadratic in-out)
};

float Evaluate(Ease e, float t);
const char* EaseName(Ease e);

}  // namespace engine
