/*
 * Keeps one table, made on first use, of layer names, a 32 by 32 bit matrix and a version counter.
 * Layer i is names[i], row i of the matrix and bit i of a mask. Calls that take names resolve them
 * through Index, and a change to a pair is written to both its rows. The version rises with each
 * real change, which tells the physics module to filter again.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Table {
    std::array<std::string, Layers::kCount> names;
    std::array<std::uint32_t, Layers::kCount> matrix;
    std::uint32_t version = 1;
    Table() { Clear(); }
    void Clear() {
        for (auto& n : names) n.clear();
        names[0] = "Default";
        matrix.fill(Layers::kAll);
        // Counts on from the old value, so a reader that remembers an earlier version sees a reset
        // as a change.
        ++version;
    }
};

Table& T() {
    static Table t;
    return t;
}

const std::string kEmpty;

}  // namespace

int Layers::Add(const std::string& name) {
    if (name.empty()) {
        Log::Error("Layers::Add: a layer needs a name");
        return -1;
    }
    int found = Index(name);
    if (found >= 0) return found;
    auto& t = T();
    // Starts at 1 because slot 0 is "Default"; an empty name marks a free slot.
    for (int i = 1; i < kCount; ++i)
        if (t.names[i].empty()) {
            t.names[i] = name;
            return i;
        }
    Log::Error("Layers::Add: all " + std::to_string(kCount) + " layers are used; '" + name + "' not added");
    return -1;
}

int Layers::Index(const std::string& name) {
    // Free slots hold empty names, so an empty query would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& t = T();
    for (int i = 0; i < kCount; ++i)
        if (t.names[i] == name) return i;
    return -1;
}

const std::string& Layers::Name(int layer) { return Valid(layer) ? T().names[layer] : kEmpty; }

std::uint32_t Layers::Mask(std::initializer_list<std::string> names) {
    std::uint32_t m = 0;
    for (const auto& n : names) {
        int i = Index(n);
        if (i < 0) {
            Log::Warning("Layers::Mask: no layer named '" + n + "'");
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9; a repeated name changes nothing.
        m |= 1u << i;
    }
    return m;
}

void Layers::SetCollides(int a, int b, bool collides) {
    if (!Valid(a) || !Valid(b)) {
        Log::Error("Layers::SetCollides: layer index out of range (" + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    auto& t = T();
    const std::uint32_t oldA = t.matrix[a], oldB = t.matrix[b];
    if (collides) {
        // For a = 2 and b = 5, bit 5 of row 2 and bit 2 of row 5 change together, so either row
        // alone answers for the pair.
        t.matrix[a] |= 1u << b;
        t.matrix[b] |= 1u << a;
    } else {
        t.matrix[a] &= ~(1u << b);
        t.matrix[b] &= ~(1u << a);
    }
    if (t.matrix[a] != oldA || t.matrix[b] != oldB) ++t.version;
}

void Layers::SetCollides(const std::string& a, const std::string& b, bool collides) {
    int ia = Index(a), ib = Index(b);
    if (ia < 0 || ib < 0) {
        Log::Error("Layers::SetCollides: unknown layer '" + (ia < 0 ? a : b) + "'");
        return;
    }
    SetCollides(ia, ib, collides);
}

bool Layers::Collides(int a, int b) {
    // Also keeps the shift below within 0 to 31.
    if (!Valid(a) || !Valid(b)) return false;
    return (T().matrix[a] >> b) & 1u;
}

std::uint32_t Layers::CollisionMask(int layer) { return Valid(layer) ? T().matrix[layer] : 0u; }

const std::uint32_t* Layers::Rows() { return T().matrix.data(); }

std::uint32_t Layers::Version() { return T().version; }

void Layers::Reset() { T().Clear(); }

}  // namespace engine
