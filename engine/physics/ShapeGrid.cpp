/*
 * Keeps the world's non-dynamic shapes in world space and answers which of them meet a box.
 * Rebuild compares the fixtures with the recorded sources and calls Remake only when they differ;
 * that refills shapes_ and sources_, and PlaceInCells sets a shape's bit in each cell its box
 * covers. Gather ORs the cells under the query box, then checks the boxes and layers themselves.
 * Bit i stands for shapes_[i], so bits and shape pointers do not outlive a remake.
 */
#include "engine/physics/ShapeGrid.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/physics/Collider.h"

namespace engine {
namespace {

// Shape::From copies m_count vertices without a bound check of its own and relies on this.
static_assert(b2_maxPolygonVertices <= sweep::kMaxVertices);

inline Vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

// The cell of a coordinate, clamped into the grid (NaN and infinities included). Never
// decreasing in x, so a shape's cells and a box's cells share one wherever they meet.
inline int CellOf(float x, float origin, float perCell, float last) {
    // NaN fails f >= 0 and lands in cell 0. The clamp comes before the cast, as casting a float
    // too large for int is undefined. With origin 0, perCell 2 and last 9, x = 1.3 gives cell 2, x
    // = -4 gives 0 and x = 100 gives 9.
    const float f = (x - origin) * perCell;
    return static_cast<int>(std::min(f >= 0 ? f : 0.f, last));
}

}  // namespace

inline ShapeGrid::Span ShapeGrid::Cells(Vec2 lo, Vec2 hi) const {
    return {CellOf(lo.x, origin_.x, perCell_, lastCell_.x), CellOf(lo.y, origin_.y, perCell_, lastCell_.y),
            CellOf(hi.x, origin_.x, perCell_, lastCell_.x), CellOf(hi.y, origin_.y, perCell_, lastCell_.y)};
}

bool ShapeGrid::Shape::From(b2Fixture* f, Collider* c) {
    fixture = f;
    collider = c;
    // categoryBits is read as a layer number, not as a set of bits; the & 31 keeps the shift
    // within the 32-bit mask.
    layerBit = 1u << (f->GetFilterData().categoryBits & 31u);
    sensor = f->IsSensor();
    const b2Shape* shape = f->GetShape();
    const b2Transform& xf = f->GetBody()->GetTransform();
    switch (shape->GetType()) {
        case b2Shape::e_polygon: {
            auto* s = static_cast<const b2PolygonShape*>(shape);
            circle = false;
            polygon.count = s->m_count;
            lo = hi = V(b2Mul(xf, s->m_vertices[0]));
            for (int i = 0; i < s->m_count; ++i) {
                const Vec2 v = V(b2Mul(xf, s->m_vertices[i]));
                polygon.v[i] = v;
                // Normals are directions, so they take the rotation alone; the full transform
                // would add the body's position.
                polygon.n[i] = V(b2Mul(xf.q, s->m_normals[i]));
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
            }
            return true;
        }
        case b2Shape::e_circle: {
            auto* s = static_cast<const b2CircleShape*>(shape);
            circle = true;
            center = V(b2Mul(xf, s->m_p));
            radius = s->m_radius;
            lo = center - Vec2{radius, radius};
            hi = center + Vec2{radius, radius};
            return true;
        }
        default: return false;  // the engine builds only circles and boxes
    }
}

bool ShapeGrid::Shape::Sweep(Vec2 p, Vec2 m, float r, float& t, Vec2& n) const {
    return circle ? sweep::SweepCircle(center, radius, p, m, r, t, n) : sweep::SweepPolygon(polygon, p, m, r, t, n);
}

bool ShapeGrid::Shape::Overlaps(Vec2 p, float r) const {
    return circle ? sweep::Overlaps(center, radius, p, r) : sweep::Overlaps(polygon, p, r);
}

bool ShapeGrid::Source::operator==(const Source& o) const {
    // The pose is compared as bytes: a NaN equals itself and does not force a remake each step,
    // while 0 against -0 counts as a change and costs just one remake.
    return fixture == o.fixture && serial == o.serial && category == o.category && sensor == o.sensor &&
           std::memcmp(pose, o.pose, sizeof pose) == 0;
}

// Shapes of dynamic or disabled bodies and of colliders being destroyed are not taken.
bool ShapeGrid::Takes(b2Fixture* f) {
    const b2Body* b = f->GetBody();
    if (b->GetType() == b2_dynamicBody || !b->IsEnabled()) return false;
    auto* c = reinterpret_cast<const Collider*>(f->GetUserData().pointer);
    return c && !c->IsDestroyRequested();
}

ShapeGrid::Source ShapeGrid::SourceOf(b2Fixture* f) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    // Takes must have accepted f before this, since the collider is used without a null check.
    const auto* c = reinterpret_cast<const Collider*>(f->GetUserData().pointer);
    return {f, c->serial(), f->GetFilterData().categoryBits, f->IsSensor(), {xf.p.x, xf.p.y, xf.q.s, xf.q.c}};
}

// Bit for bit the sources of the last shapes, in the same order.
bool ShapeGrid::Unchanged(b2World& world) const {
    size_t i = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        // Takes would refuse these fixtures too; asking once per body saves walking its list.
        if (b->GetType() == b2_dynamicBody || !b->IsEnabled()) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (!Takes(f)) continue;
            // The size check comes first, so an added fixture ends the comparison instead of
            // reading past sources_. A removed one shows up as a mismatch here or as a short count
            // at the end.
            if (i == sources_.size() || !(SourceOf(f) == sources_[i])) return false;
            ++i;
        }
    }
    return i == sources_.size();
}

void ShapeGrid::Rebuild(b2World& world) {
    if (remade_ > 0 && Unchanged(world)) return;
    Remake(world);
}

void ShapeGrid::Remake(b2World& world) {
    ++remade_;
    shapes_.clear();
    sources_.clear();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody || !b->IsEnabled()) continue;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            if (!Takes(f)) continue;
            Shape s;
            if (!s.From(f, reinterpret_cast<Collider*>(f->GetUserData().pointer))) continue;
            shapes_.push_back(s);
            sources_.push_back(SourceOf(f));
        }
    }
    // Rounded up to whole words: 64 shapes take one word, 65 take two.
    words_ = (shapes_.size() + 63) / 64;
    union_.assign(words_, 0);
    // The same cells may now hold other shapes under the same bits, so the kept union must not be
    // reused.
    unionValid_ = false;
    if (shapes_.empty()) {
        // With nx_ at 0 Gather returns at once, and the next PlaceInCells lays the grid out anew.
        nx_ = ny_ = 0;
        return;
    }
    PlaceInCells();
}

void ShapeGrid::PlaceInCells() {
    // Cells about the size of the typical shape (a brick): a ball's move then meets a
    // handful. The bounds hold every shape, so a box outside them meets none. The layout
    // stays while the shapes fit in it and their typical size is near its cells, so
    // bricks breaking and coming back do not change it (nor make its lists grow).
    Vec2 lo = shapes_[0].lo, hi = shapes_[0].hi;
    sizes_.clear();
    for (const Shape& s : shapes_) {
        lo = {std::min(lo.x, s.lo.x), std::min(lo.y, s.lo.y)};
        hi = {std::max(hi.x, s.hi.x), std::max(hi.y, s.hi.y)};
        sizes_.push_back(std::max(s.hi.x - s.lo.x, s.hi.y - s.lo.y));
    }
    const auto mid = sizes_.begin() + static_cast<long>(sizes_.size() / 2);
    // Puts the median size at mid without a full sort; a few long walls then do not make the cells
    // large.
    std::nth_element(sizes_.begin(), mid, sizes_.end());
    const float extent = std::max(hi.x - lo.x, hi.y - lo.y);
    // The second term limits the number of cells: with a median of 0.5 and an extent of 128, the
    // cell is 128 / 64 = 2. That gives 64 + 1 cells, clamped to 64 below, and CellOf puts the far
    // edge into the last one.
    float cell = std::max(*mid, extent / kMaxCellsPerSide);
    // Written as a negation so that NaN is caught as well as zero; 1 / cell below needs a
    // positive, finite size.
    if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    const bool fits = nx_ > 0 && lo.x >= origin_.x && lo.y >= origin_.y &&
                      hi.x <= origin_.x + cell_ * static_cast<float>(nx_) &&
                      hi.y <= origin_.y + cell_ * static_cast<float>(ny_) && cell >= cell_ * 0.5f && cell <= cell_ * 2;
    if (!fits) {
        cell_ = cell;
        perCell_ = 1 / cell;
        origin_ = lo;
        nx_ = std::clamp(static_cast<int>((hi.x - lo.x) / cell_) + 1, 1, kMaxCellsPerSide);
        ny_ = std::clamp(static_cast<int>((hi.y - lo.y) / cell_) + 1, 1, kMaxCellsPerSide);
        lastCell_ = {static_cast<float>(nx_ - 1), static_cast<float>(ny_ - 1)};
    }

    // Filled anew even when the layout stays, because the shapes' indices may have changed.
    bits_.assign(static_cast<size_t>(nx_ * ny_) * words_, 0);
    for (size_t i = 0; i < shapes_.size(); ++i) {
        const Span sp = Cells(shapes_[i].lo, shapes_[i].hi);
        // Shape 70, for example, is bit 6 of word 1 in each cell it covers.
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        for (int y = sp.y0; y <= sp.y1; ++y)
            for (int x = sp.x0; x <= sp.x1; ++x) bits_[static_cast<size_t>(y * nx_ + x) * words_ + i / 64] |= bit;
    }
}


void ShapeGrid::Gather(Vec2 lo, Vec2 hi, std::uint32_t mask, std::vector<const Shape*>& solids,
                       std::vector<const Shape*>& sensors) {
    solids.clear();
    sensors.clear();
    if (nx_ == 0) return;
    const Span sp = Cells(lo, hi);
    // Up to 64 shapes (a field of bricks) the cells are one word each.
    const size_t words = words_;
    std::uint64_t* all = union_.data();
    // The union depends on the cells alone, so it serves a different box over the same cells; the
    // box test below sorts out the rest.
    if (!unionValid_ || !(sp == unionOf_)) {
        if (words == 1) {
            std::uint64_t u = 0;
            for (int y = sp.y0; y <= sp.y1; ++y)
                for (int x = sp.x0; x <= sp.x1; ++x) u |= bits_[static_cast<size_t>(y * nx_ + x)];
            all[0] = u;
        } else {
            std::fill(all, all + words, 0);
            for (int y = sp.y0; y <= sp.y1; ++y)
                for (int x = sp.x0; x <= sp.x1; ++x) {
                    const std::uint64_t* cell = &bits_[static_cast<size_t>(y * nx_ + x) * words];
                    for (size_t w = 0; w < words; ++w) all[w] |= cell[w];
                }
        }
        unionOf_ = sp;
        unionValid_ = true;
    }
    // countr_zero finds the lowest set bit and left &= left - 1 clears it: binary 1010 in word 1
    // gives shapes 65 and 67, in that order.
    for (size_t w = 0; w < words; ++w)
        for (std::uint64_t left = all[w]; left; left &= left - 1) {
            const Shape& s = shapes_[w * 64 + static_cast<size_t>(std::countr_zero(left))];
            // Sharing a cell does not mean meeting: cells are coarse, and a box outside the grid
            // is clamped to its edge cells. Boxes that just touch count as meeting.
            if (s.hi.x < lo.x || s.lo.x > hi.x || s.hi.y < lo.y || s.lo.y > hi.y || !(s.layerBit & mask)) continue;
            (s.sensor ? sensors : solids).push_back(&s);
        }
}

}  // namespace engine
