#pragma once
// The geometry of a circle swept along a straight move, in closed form: against the
// edges and rounded corners of a convex polygon, and against a circle. Projectiles bounce
// by it, Physics::CircleCast asks it, and the planning bot's volley model flies by it,
// so all three agree on where a ball touches. Pure functions on plain data.
//
// A move runs from p by m; t is the fraction of m at the touch, in [0, 1]. A circle
// already touching a shape and moving into it hits it at t = 0; one moving away, or with
// its centre inside a shape (a shape moved onto it), does not: it is let out.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::sweep {

// A circle this close to a surface counts as touching it. A hit leaves the circle on
// the surface (within float error), so the next sweep must see it there, not inside.
inline constexpr float kTouch = 1e-4f;
inline constexpr int kMaxVertices = 8;

// A convex polygon in world space, counter-clockwise, with its outward edge normals
// (n[i] belongs to the edge from v[i] to v[i + 1]).
struct Polygon {
    Vec2 v[kMaxVertices];
    Vec2 n[kMaxVertices];
    int count = 0;
};

// An axis-aligned box, laid out as the physics builds one.
inline Polygon Box(Vec2 center, Vec2 half) {
    Polygon p;
    p.count = 4;
    p.v[0] = {center.x - half.x, center.y - half.y};
    p.v[1] = {center.x + half.x, center.y - half.y};
    p.v[2] = {center.x + half.x, center.y + half.y};
    p.v[3] = {center.x - half.x, center.y + half.y};
    p.n[0] = {0, -1};
    p.n[1] = {1, 0};
    p.n[2] = {0, 1};
    p.n[3] = {-1, 0};
    return p;
}

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Where a point stands against a shape's core: inside it (centre inside the polygon, or
// on the circle's centre), or the distance and direction from the core's nearest point.
struct Standing {
    bool inside = false;
    float distance = 0;
    Vec2 away{};  // unit, from the core's nearest point towards p
};

// How far p lies beyond the farthest of the polygon's edge lines: not above 0 inside it,
// and never more than its distance from the polygon outside.
inline float Separation(const Polygon& poly, Vec2 p) {
    float sep = -1e30f;
    for (int i = 0; i < poly.count; ++i) sep = std::max(sep, Dot(poly.n[i], p - poly.v[i]));
    return sep;
}
// A separation above `reach` by this much means a distance above `reach` too, whatever
// the rounding of either (far more than float error for shapes up to thousands of units).
inline float Slack(Vec2 p) { return 1e-3f + 1e-5f * (std::fabs(p.x) + std::fabs(p.y)); }
// Stand for a p outside the polygon's edge lines (a separation above 0).
inline Standing StandOutside(const Polygon& poly, Vec2 p) {
    Standing st;
    float best = 1e30f;
    Vec2 nearest{};
    for (int i = 0; i < poly.count; ++i) {
        const Vec2 a = poly.v[i], b = poly.v[i + 1 < poly.count ? i + 1 : 0];
        const Vec2 e = b - a;
        const float ee = Dot(e, e);
        const float u = ee > 0 ? Clamp(Dot(p - a, e) / ee, 0.f, 1.f) : 0.f;
        const Vec2 q = a + e * u;
        const float d2 = Dot(p - q, p - q);
        if (d2 < best) {
            best = d2;
            nearest = q;
        }
    }
    st.distance = std::sqrt(best);
    st.away = st.distance > 0 ? (p - nearest) / st.distance : Vec2{};
    st.inside = !(st.distance > 0);
    return st;
}
inline Standing Stand(Vec2 center, Vec2 p) {
    Standing st;
    st.distance = (p - center).Length();
    st.inside = !(st.distance > 1e-7f);
    if (!st.inside) st.away = (p - center) / st.distance;
    return st;
}

// Earliest t in [0, limit) at which p + m t reaches distance R from c; the start is
// outside that distance.
inline bool SweepPoint(Vec2 p, Vec2 m, Vec2 c, float R, float limit, float& t) {
    const Vec2 w = p - c;
    const float a = Dot(m, m), b = Dot(w, m), cc = Dot(w, w) - R * R;
    if (!(a > 0) || b >= 0) return false;
    const float disc = b * b - a * cc;
    if (disc < 0) return false;
    const float ti = std::max(0.f, (-b - std::sqrt(disc)) / a);
    if (ti >= limit) return false;
    t = ti;
    return true;
}

// Earliest t in [0, 1] at which p + m t is within R of c: 0 when it starts there. For
// overlaps along a move (a trigger passed on the way), where SweepPoint finds touches.
inline bool Reaches(Vec2 p, Vec2 m, Vec2 c, float R, float& t) {
    const Vec2 w = p - c;
    const float cc = Dot(w, w) - R * R;
    if (cc <= 0) {
        t = 0;
        return true;
    }
    float ti;
    if (!SweepPoint(p, m, c, R, 1.0001f, ti) || ti > 1) return false;
    t = ti;
    return true;
}

// A start touching the shape: a hit at once if the move goes into it.
inline bool TouchHit(const Standing& st, Vec2 m, float& t, Vec2& n) {
    if (Dot(m, st.away) >= 0) return false;
    t = 0;
    n = st.away;
    return true;
}

// A circle of radius r against the polygon's exact outline; n is the unit normal from
// the polygon towards the circle at the touch.
inline bool SweepPolygon(const Polygon& poly, Vec2 p, Vec2 m, float r, float& t, Vec2& n) {
    const float R = r;
    // Most shapes met are well clear of the circle: then it neither starts inside nor
    // touches, and the nearest point need not be found.
    const float sep = Separation(poly, p);
    if (sep <= 0) return false;
    if (!(sep > R + kTouch + Slack(p))) {
        const Standing st = StandOutside(poly, p);
        if (st.inside) return false;
        if (st.distance < R + kTouch) return TouchHit(st, m, t, n);
    }
    float best = 2;
    for (int i = 0; i < poly.count; ++i) {
        const float d0 = Dot(poly.n[i], p - poly.v[i]) - R;
        const float dn = Dot(poly.n[i], m);
        if (d0 < 0 || dn >= 0) continue;
        const float ti = d0 / -dn;
        if (ti >= best) continue;
        const Vec2 a = poly.v[i], e = poly.v[i + 1 < poly.count ? i + 1 : 0] - a;
        const float u = Dot(p + m * ti - a, e);
        if (u < 0 || u > Dot(e, e)) continue;  // past the edge: a corner decides
        best = ti;
        n = poly.n[i];
    }
    for (int i = 0; i < poly.count; ++i) {
        float ti;
        if (SweepPoint(p, m, poly.v[i], R, best, ti)) {
            best = ti;
            n = (p + m * ti - poly.v[i]).Normalized();
        }
    }
    if (best > 1) return false;
    t = best;
    return true;
}

// A circle of radius r against a circle of `radius` around c.
inline bool SweepCircle(Vec2 c, float radius, Vec2 p, Vec2 m, float r, float& t, Vec2& n) {
    const float R = r + radius;
    const Standing st = Stand(c, p);
    if (st.inside) return false;
    if (st.distance < R + kTouch) return TouchHit(st, m, t, n);
    float ti;
    if (!SweepPoint(p, m, c, R, 1.0001f, ti) || ti > 1) return false;
    t = ti;
    n = (p + m * ti - c).Normalized();
    return true;
}

inline bool Overlaps(const Polygon& poly, Vec2 p, float r) {
    const float sep = Separation(poly, p);
    if (sep <= 0) return true;
    if (sep > r + Slack(p)) return false;
    const Standing st = StandOutside(poly, p);
    return st.inside || st.distance < r;
}

inline bool Overlaps(Vec2 c, float radius, Vec2 p, float r) { return (p - c).Length() < r + radius; }

// The exact reflection of a direction off a surface with unit normal n.
inline Vec2 Reflect(Vec2 d, Vec2 n) { return d - n * (2 * (d.x * n.x + d.y * n.y)); }

}  // namespace engine::sweep
