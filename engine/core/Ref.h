#pragma once
// A checked reference: reads as null once its target has been destroyed.
// Use it for every pointer that may outlive what it points at.
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) { Reset(o.Get()); }

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p) {
            const Object* o = p;
            slot_ = o->Slot();
            gen_ = o->Generation();
        }
    }
    T* Get() const { return ptr_ && Object::IsAlive(slot_, gen_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    Ref& operator=(T* p) { Reset(p); return *this; }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t gen_ = 0;
};

}  // namespace engine
