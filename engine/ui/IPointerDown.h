#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

// The pointer went down on this element (or on a child without its own handler).
class IPointerDown {
public:
    virtual ~IPointerDown() = default;
    virtual void OnPointerDown(const PointerEvent& e) = 0;
};

}  // namespace engine
