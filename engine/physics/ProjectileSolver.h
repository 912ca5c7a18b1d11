#pragma once
// The shapes near one move and the first of them a circle touches on it (engine/physics/
// Sweep.h solves each in closed form, at the shape's exact outline), so a reflection
// happens exactly where the circle touches and the speed is kept.
//
// The projectiles' step gathers from its grid of the step (ShapeGrid); path queries,
// which may run between steps after the world changed, gather from Box2D's tree.
// Dynamic bodies' shapes are never seen: projectiles meet only what stands still or is
// moved by code. Kinematic shapes are taken at their pose of this step.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ShapeGrid.h"

class b2World;

namespace engine {

class ProjectileSolver {
public:
    using Shape = ShapeGrid::Shape;
    struct Hit {
        const Shape* shape = nullptr;
        float t = 1;    // fraction of the move at the touch
        Vec2 normal{};  // unit, from the shape towards the circle
    };

    // The live shapes whose layer is in `mask` and whose box meets [lo, hi]: solid ones
    // into solids(), triggers into sensors() (from the tree only when `sensors` is set).
    void Gather(ShapeGrid& grid, Vec2 lo, Vec2 hi, std::uint32_t mask);
    void Gather(b2World& world, Vec2 lo, Vec2 hi, std::uint32_t mask, bool sensors);
    const std::vector<const Shape*>& solids() const { return solids_; }
    const std::vector<const Shape*>& sensors() const { return sensors_; }

    // The first gathered solid that a circle of radius r touches moving from p by m
    // (t in [0, 1]); on a tie the one gathered first.
    bool FirstHit(Vec2 p, Vec2 m, float r, Hit& out) const;

private:
    std::vector<Shape> fromTree_;
    std::vector<const Shape*> solids_, sensors_;
};

}  // namespace engine
