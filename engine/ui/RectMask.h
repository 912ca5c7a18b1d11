#pragma once
// Shows the children of its element only inside the element's box (window-aligned),
// and lets the pointer reach them only there. Nested masks intersect.
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
