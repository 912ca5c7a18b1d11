#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

// Press and release both landed on this element.
class IPointerClick {
public:
    virtual ~IPointerClick() = default;
    virtual void OnPointerClick(const PointerEvent& e) = 0;
};

}  // namespace engine
