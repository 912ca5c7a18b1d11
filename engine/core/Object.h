#pragma once
// Base of everything that lives in a scene. Each object owns a slot in a
// generation table so that Ref<T> can tell, cheaply, when its target is gone.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return gen_; }
    // True from construction until the object is really freed (end of frame after Destroy).
    // Inline: every Ref asks it, many times a step.
    static bool IsAlive(std::uint32_t slot, std::uint32_t gen) {
        return table_ && slot < table_->gens.size() && table_->gens[slot] == gen;
    }
    // True once Destroy was requested; the object still exists until the frame ends.
    bool IsDestroyRequested() const { return destroyRequested_; }
    // How many objects have been freed so far. While it stands still, every Ref that was
    // live still is, so a holder of many Refs can skip re-checking them.
    static std::uint64_t FreedCount() { return freed_; }

protected:
    bool destroyRequested_ = false;

private:
    struct SlotTable {
        std::vector<std::uint32_t> gens;  // current generation of each slot
        std::vector<std::uint32_t> free;  // slots ready for reuse
    };
    static SlotTable& Table();
    static inline SlotTable* table_ = nullptr;
    static inline std::uint64_t freed_ = 0;

    std::uint32_t slot_;
    std::uint32_t gen_;
};

}  // namespace engine
