#pragma once
// Exact sweeps of a circle through the world's static and kinematic shapes, for
// projectile bodies and for path queries. Box2D's tree finds the shapes near a move;
// the distance and time of impact are solved here in closed form (edges and rounded
// corners of polygons, circles), so a reflection happens exactly where the circle
// touches and the speed is kept.
//
// Dynamic bodies' shapes are never seen: projectiles meet only what stands still or is
// moved by code. Kinematic shapes are taken at their pose of this step.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;

class ProjectileSolver {
public:
    struct Shape {
        b2Fixture* fixture;
        Collider* collider;
    };
    struct Hit {
        Shape shape{};
        float t = 1;    // fraction of the move at the touch
        Vec2 normal{};  // unit, from the shape towards the circle
    };

    // Collects the live shapes whose layer is in `mask` and whose box meets [lo, hi]:
    // solid ones into solids(), triggers into sensors() (when `sensors` is set).
    void Gather(b2World& world, Vec2 lo, Vec2 hi, std::uint32_t mask, bool sensors);
    const std::vector<Shape>& solids() const { return solids_; }
    const std::vector<Shape>& sensors() const { return sensors_; }

    // The first gathered solid that a circle of radius r touches moving from p by m
    // (t in [0, 1]). A circle already touching a shape and moving into it hits it at
    // t = 0; one moving away, or deep inside a shape, does not.
    bool FirstHit(Vec2 p, Vec2 m, float r, Hit& out) const;
    // True when the circle overlaps the shape.
    static bool Overlaps(const Shape& s, Vec2 p, float r);

private:
    std::vector<Shape> solids_, sensors_;
};

}  // namespace engine
