#pragma once
// What a pointer handler is told. Positions are window pixels, y down, as the input
// module reports them; UiRect::ScreenToLocal turns them into an element's own units.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    Vec2 position;       // where the pointer is now
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the previous event of this press
    GameObject* pressed = nullptr;  // the object that received the press (may be null)
    GameObject* hit = nullptr;      // the topmost element under the pointer now (may be null)
};

}  // namespace engine
