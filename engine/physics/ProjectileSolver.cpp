/*
 * Collects the shapes around one move and finds the first solid a moving circle touches. Both
 * Gather overloads refill solids_ and sensors_ with pointers, into the grid's shapes or into
 * fromTree_, so they hold only until that storage is refilled. FirstHit then sweeps against
 * solids_.
 */
#include "engine/physics/ProjectileSolver.h"

#include <box2d/box2d.h>

#include "engine/physics/Collider.h"

namespace engine {
namespace {

struct TreeQuery : b2QueryCallback {
    std::uint32_t mask;
    bool wantSensors;
    std::vector<ProjectileSolver::Shape>* out;
    bool ReportFixture(b2Fixture* f) override {
        if (f->GetBody()->GetType() == b2_dynamicBody) return true;
        if (!((mask >> (f->GetFilterData().categoryBits & 31u)) & 1u)) return true;
        if (f->IsSensor() && !wantSensors) return true;
        auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
        if (!c || c->IsDestroyRequested()) return true;
        ProjectileSolver::Shape s;
        if (s.From(f, c)) out->push_back(s);
        return true;
    }
};

}  // namespace

void ProjectileSolver::Gather(ShapeGrid& grid, Vec2 lo, Vec2 hi, std::uint32_t mask) {
    solids_.reserve(grid.size());
    sensors_.reserve(grid.size());
    grid.Gather(lo, hi, mask, solids_, sensors_);
}

void ProjectileSolver::Gather(b2World& world, Vec2 lo, Vec2 hi, std::uint32_t mask, bool sensors) {
    fromTree_.clear();
    TreeQuery q;
    q.mask = mask;
    q.wantSensors = sensors;
    q.out = &fromTree_;
    b2AABB box;
    box.lowerBound.Set(lo.x, lo.y);
    box.upperBound.Set(hi.x, hi.y);
    world.QueryAABB(&q, box);
    solids_.clear();
    sensors_.clear();
    // Pointers are taken only once fromTree_ has stopped growing; during the query a push_back
    // could still move the shapes.
    for (const Shape& s : fromTree_) (s.sensor ? sensors_ : solids_).push_back(&s);
}

bool ProjectileSolver::FirstHit(Vec2 p, Vec2 m, float r, Hit& out) const {
    bool any = false;
    // Above the largest fraction a touch can have, so one at t = 1 still passes the strict
    // comparison, while a later equal t does not.
    out.t = 2;
    for (const Shape* s : solids_) {
        float t;
        Vec2 n;
        if (s->Sweep(p, m, r, t, n) && t < out.t) {
            out = {s, t, n};
            any = true;
        }
    }
    return any;
}

}  // namespace engine
