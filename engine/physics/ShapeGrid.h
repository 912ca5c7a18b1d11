#pragma once
// The world's static and kinematic shapes in a uniform grid of cells: the projectiles'
// broad phase. Rebuilt once per step, after Box2D's step and before the projectiles
// move (no user code runs in between), with each shape already in world space, so a
// ball asks only the few cells around its move and never walks Box2D's tree. A step in
// which no shape came, went or moved keeps the last step's grid.
//
// Shapes of dynamic bodies, of disabled bodies and of colliders being destroyed are
// left out, as the projectiles never meet them.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Sweep.h"

class b2Fixture;
class b2World;

namespace engine {

class Collider;

class ShapeGrid {
public:
    // One shape as the sweep sees it: its outline in world space at this step's pose.
    struct Shape {
        b2Fixture* fixture = nullptr;
        Collider* collider = nullptr;
        std::uint32_t layerBit = 0;
        bool sensor = false;
        bool circle = false;
        sweep::Polygon polygon;  // unless circle
        Vec2 center{};           // circle
        float radius = 0;        // circle
        Vec2 lo{}, hi{};         // bounding box

        // From a fixture's shape at its body's pose; false for a kind the engine never builds.
        bool From(b2Fixture* f, Collider* c);
        bool Sweep(Vec2 p, Vec2 m, float r, float& t, Vec2& n) const;
        bool Overlaps(Vec2 p, float r) const;
    };

    void Rebuild(b2World& world);
    size_t size() const { return shapes_.size(); }
    // How many of the rebuilds made the shapes again (the others found them unchanged).
    std::uint64_t remade() const { return remade_; }
    // The shapes in `mask` whose box meets [lo, hi], solid and trigger apart, each list
    // in the shapes' order in the grid (so ties between shapes break the same way always).
    void Gather(Vec2 lo, Vec2 hi, std::uint32_t mask, std::vector<const Shape*>& solids,
                std::vector<const Shape*>& sensors);

private:
    static constexpr int kMaxCellsPerSide = 64;

    // What a shape was made from: the same fixture (a new one gets a new serial), filter
    // and body pose give the same shape.
    struct Source {
        const b2Fixture* fixture;
        std::uint32_t serial;
        std::uint16_t category;
        bool sensor;
        float pose[4];  // the body's position and rotation (sin, cos), as Box2D keeps them
        bool operator==(const Source&) const;
    };
    static bool Takes(b2Fixture* f);
    static Source SourceOf(b2Fixture* f);
    bool Unchanged(b2World& world) const;
    void Remake(b2World& world);
    void PlaceInCells();

    struct Span {
        int x0, y0, x1, y1;
        bool operator==(const Span&) const = default;
    };
    Span Cells(Vec2 lo, Vec2 hi) const;

    std::vector<Shape> shapes_;
    std::vector<Source> sources_;  // per shape
    // Per cell one bit per shape, in words of 64 (cell c: bits_[c * words_, (c + 1) * words_)):
    // a gather ORs the cells it meets, and the set bits, lowest first, are its shapes in
    // their order, each once.
    std::vector<std::uint64_t> bits_;
    std::vector<std::uint64_t> union_;  // gather scratch, words_ long
    // The cells union_ was last ORed over: balls in a volley follow one another, so the
    // next gather often meets the same cells. Invalid after a remake.
    Span unionOf_{};
    bool unionValid_ = false;
    size_t words_ = 0;
    std::vector<float> sizes_;  // rebuild scratch
    std::uint64_t remade_ = 0;
    Vec2 origin_{};
    float cell_ = 1;
    float perCell_ = 1;  // 1 / cell_
    int nx_ = 0, ny_ = 0;
    Vec2 lastCell_{};  // nx_ - 1 and ny_ - 1, as the floats a cell is clamped to
};

}  // namespace engine
