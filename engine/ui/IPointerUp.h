#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

// The pointer that went down on this element came up, wherever it is now.
class IPointerUp {
public:
    virtual ~IPointerUp() = default;
    virtual void OnPointerUp(const PointerEvent& e) = 0;
};

}  // namespace engine
