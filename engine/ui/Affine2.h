#pragma once
// A 2D affine map p -> (a*x + c*y + tx, b*x + d*y + ty). UI nodes keep one from their
// local space to their canvas's space; it holds what Transform's lossy scale cannot (skew).
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 TRS(Vec2 t, float degrees, Vec2 s) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this ∘ o: first o, then this.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // A collapsed map (a zero scale) has no inverse; the result then maps everything to
    // a far-away point so that hit tests fail instead of dividing by zero.
    Affine2 Inverse() const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 1e30f, 1e30f};
        float id = 1.f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
};

}  // namespace engine
