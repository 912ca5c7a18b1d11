#pragma once
#include "engine/ui/Affine2.h"

namespace engine {

class UiDrawList;

// What a graphic needs while its canvas draws: the list, the alpha inherited from its
// canvas groups, and how canvas units reach the window.
struct UiDrawContext {
    UiDrawList& list;
    float alpha = 1;
    float canvasScale = 1;  // window pixels per canvas unit
    Affine2 canvasToScreen;
};

}  // namespace engine
