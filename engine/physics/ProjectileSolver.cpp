#include "engine/physics/ProjectileSolver.h"

#include <cmath>

#include "engine/physics/Collider.h"

namespace engine {
namespace {

// A circle this close to a surface counts as touching it. A hit leaves the circle on
// the surface (within float error), so the next sweep must see it there, not inside.
constexpr float kTouch = 1e-4f;

inline Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Where the circle stands against one shape: inside its core (centre inside the
// polygon, or on the circle's centre), or the distance and direction from the nearest
// point of the core.
struct Standing {
    bool inside = false;
    float distance = 0;
    Vec2 away{};  // unit, from the core's nearest point towards p
};

struct Polygon {
    Vec2 v[b2_maxPolygonVertices];
    Vec2 n[b2_maxPolygonVertices];
    int count = 0;
};

Polygon ToWorld(const b2PolygonShape& s, const b2Transform& xf) {
    Polygon p;
    p.count = s.m_count;
    for (int i = 0; i < s.m_count; ++i) {
        p.v[i] = V(b2Mul(xf, s.m_vertices[i]));
        p.n[i] = V(b2Mul(xf.q, s.m_normals[i]));
    }
    return p;
}

Standing Stand(const Polygon& poly, Vec2 p) {
    Standing st;
    float sep = -1e30f;
    for (int i = 0; i < poly.count; ++i) sep = std::max(sep, Dot(poly.n[i], p - poly.v[i]));
    if (sep <= 0) {
        st.inside = true;
        return st;
    }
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

Standing Stand(Vec2 center, Vec2 p) {
    Standing st;
    st.distance = (p - center).Length();
    st.inside = !(st.distance > 1e-7f);
    if (!st.inside) st.away = (p - center) / st.distance;
    return st;
}

// Earliest t in [0, limit) at which p + m t reaches distance R from c; the start is
// outside that distance.
bool SweepPoint(Vec2 p, Vec2 m, Vec2 c, float R, float limit, float& t) {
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

// A start touching the shape: a hit at once if the move goes into it.
bool TouchHit(const Standing& st, Vec2 m, float& t, Vec2& n) {
    if (Dot(m, st.away) >= 0) return false;
    t = 0;
    n = st.away;
    return true;
}

// Polygons are met at their exact outline, not Box2D's skin around it.
bool SweepPolygon(const Polygon& poly, Vec2 p, Vec2 m, float r, float& t, Vec2& n) {
    const float R = r;
    const Standing st = Stand(poly, p);
    if (st.inside) return false;  // a shape moved onto the circle: let it leave
    if (st.distance < R + kTouch) return TouchHit(st, m, t, n);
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

bool SweepCircle(Vec2 c, float radius, Vec2 p, Vec2 m, float r, float& t, Vec2& n) {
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

bool Sweep(const ProjectileSolver::Shape& s, Vec2 p, Vec2 m, float r, float& t, Vec2& n) {
    const b2Shape* shape = s.fixture->GetShape();
    const b2Transform& xf = s.fixture->GetBody()->GetTransform();
    switch (shape->GetType()) {
        case b2Shape::e_polygon:
            return SweepPolygon(ToWorld(*static_cast<const b2PolygonShape*>(shape), xf), p, m, r, t, n);
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            return SweepCircle(V(b2Mul(xf, c->m_p)), c->m_radius, p, m, r, t, n);
        }
        default: return false;  // the engine builds only circles and boxes
    }
}

struct GatherQuery : b2QueryCallback {
    std::uint32_t mask;
    bool wantSensors;
    std::vector<ProjectileSolver::Shape>* solids;
    std::vector<ProjectileSolver::Shape>* sensors;
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() == b2_dynamicBody) return true;
        if (!((mask >> (f->GetFilterData().categoryBits & 31u)) & 1u)) return true;
        auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        if (!c || c->IsDestroyRequested()) return true;
        if (f->IsSensor()) {
            if (wantSensors) sensors->push_back({f, c});
        } else {
            solids->push_back({f, c});
        }
        return true;
    }
};

}  // namespace

void ProjectileSolver::Gather(b2World& world, Vec2 lo, Vec2 hi, std::uint32_t mask, bool sensors) {
    solids_.clear();
    sensors_.clear();
    GatherQuery q;
    q.mask = mask;
    q.wantSensors = sensors;
    q.solids = &solids_;
    q.sensors = &sensors_;
    b2AABB box;
    box.lowerBound.Set(lo.x, lo.y);
    box.upperBound.Set(hi.x, hi.y);
    world.QueryAABB(&q, box);
}

bool ProjectileSolver::FirstHit(Vec2 p, Vec2 m, float r, Hit& out) const {
    bool any = false;
    out.t = 2;
    for (const Shape& s : solids_) {
        float t;
        Vec2 n;
        if (Sweep(s, p, m, r, t, n) && t < out.t) {
            out = {s, t, n};
            any = true;
        }
    }
    return any;
}

bool ProjectileSolver::Overlaps(const Shape& s, Vec2 p, float r) {
    const b2Shape* shape = s.fixture->GetShape();
    const b2Transform& xf = s.fixture->GetBody()->GetTransform();
    switch (shape->GetType()) {
        case b2Shape::e_polygon: {
            auto* ps = static_cast<const b2PolygonShape*>(shape);
            const Standing st = Stand(ToWorld(*ps, xf), p);
            return st.inside || st.distance < r;
        }
        case b2Shape::e_circle: {
            auto* c = static_cast<const b2CircleShape*>(shape);
            return (p - V(b2Mul(xf, c->m_p))).Length() < r + c->m_radius;
        }
        default: return false;
    }
}

}  // namespace engine
