/*
 * Maps progress from 0 to 1 onto an eased value through one formula per curve. Evaluate pins both
 * ends before choosing a curve, and the result stays within 0 to 1 except where OutBack and
 * OutElastic overshoot.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kPiF = 3.14159265358979f;
float OutBounceF(float t) {
    // Since n is d squared, the first arc reaches 1 at t = 1/d. Each later arc is shifted to its
    // own low point and raised so that it starts and ends at 1; the second dips to 0.75 at t =
    // 1.5/d.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Evaluate(Ease e, float t) {
    if (t <= 0) return 0;
    // Needed for an exact finish: the OutElastic formula alone gives about 1.0005 at t = 1.
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad:
        case Ease::OutFlash: return 1 - (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
        // Both halves give 0.5 at t = 0.5, so the curve has no jump.
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::OutSine: return std::sin(t * kPiF / 2);
        case Ease::InOutSine: return -(std::cos(kPiF * t) - 1) / 2;
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            // Peaks near 1.1 at about t = 0.58, then settles back to 1.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutElastic: {
            const float c4 = (2 * kPiF) / 3;
            return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        }
        case Ease::OutBounce: return OutBounceF(t);
        case Ease::InOutFlash: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    }
    // A value outside the enum eases linearly.
    return t;
}

const char* EaseName(Ease e) {
    switch (e) {
        case Ease::Linear: return "Linear";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::OutCirc: return "OutCirc";
        case Ease::OutBack: return "OutBack";
        case Ease::OutElastic: return "OutElastic";
        case Ease::OutBounce: return "OutBounce";
        case Ease::OutFlash: return "OutFlash";
        case Ease::InOutFlash: return "InOutFlash";
    }
    return "?";
}

}  // namespace engine
