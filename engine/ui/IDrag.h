#pragma once
#include "engine/ui/PointerEvent.h"

namespace engine {

// The pointer moved while held; sent to the element that received the press.
class IDrag {
public:
    virtual ~IDrag() = default;
    virtual void OnDrag(const PointerEvent& e) = 0;
};

}  // namespace engine
