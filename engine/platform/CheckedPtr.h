#pragma once
// A pointer to something the platform code calls back (a listener, a presenter) that it
// does not own. When the target is an engine object, Get() reads null once it has been
// freed, so a component that forgot to unregister is skipped instead of called dead.
#include "engine/core/Object.h"

namespace engine {

template <class T>
class CheckedPtr {
public:
    CheckedPtr() = default;
    CheckedPtr(T* p) { Reset(p); }

    void Reset(T* p) {
        ptr_ = p;
        obj_ = dynamic_cast<const Object*>(p);
        if (obj_) {
            slot_ = obj_->Slot();
            gen_ = obj_->Generation();
        }
    }
    T* Get() const {
        if (!ptr_ || (obj_ && !Object::IsAlive(slot_, gen_))) return nullptr;
        return ptr_;
    }
    // Identity, whether or not the target still lives.
    bool Is(const T* p) const { return ptr_ == p; }

private:
    T* ptr_ = nullptr;
    const Object* obj_ = nullptr;
    std::uint32_t slot_ = 0, gen_ = 0;
};

}  // namespace engine
