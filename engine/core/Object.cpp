#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {
struct SlotTable {
    std::vector<std::uint32_t> gens;   // current generation of each slot
    std::vector<std::uint32_t> free;   // slots ready for reuse
};
SlotTable& Table() {
    static SlotTable t;
    return t;
}
}  // namespace

Object::Object() {
    auto& t = Table();
    if (!t.free.empty()) {
        slot_ = t.free.back();
        t.free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.gens.size());
        t.gens.push_back(1);
    }
    gen_ = t.gens[slot_];
}

Object::~Object() {
    auto& t = Table();
    ++t.gens[slot_];  // every Ref to this object now reads null
    t.free.push_back(slot_);
}

bool Object::IsAlive(std::uint32_t slot, std::uint32_t gen) {
    auto& t = Table();
    return slot < t.gens.size() && t.gens[slot] == gen;
}

}  // namespace engine
