#include "engine/core/Object.h"

namespace engine {

Object::SlotTable& Object::Table() {
    // Made on first use and never freed: an object destroyed during the program's exit
    // still finds it.
    if (!table_) table_ = new SlotTable;
    return *table_;
}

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
    ++freed_;
}

}  // namespace engine
