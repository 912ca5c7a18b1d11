#pragma once
// What a drawable needs to draw itself this frame: the renderer and the camera's view.
#include "engine/core/Math.h"

struct SDL_Renderer;

namespace engine {

struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0;  // output size in pixels
    Vec2 cameraPos;             // world point at the centre of the output
    float pixelsPerUnit = 1;    // output pixels per world unit

    Vec2 ToScreen(Vec2 world) const {
        return {width * 0.5f + (world.x - cameraPos.x) * pixelsPerUnit,
                height * 0.5f - (world.y - cameraPos.y) * pixelsPerUnit};
    }
    // Visible world rectangle, for skipping what lies outside.
    float left() const { return cameraPos.x - width * 0.5f / pixelsPerUnit; }
    float right() const { return cameraPos.x + width * 0.5f / pixelsPerUnit; }
    float bottom() const { return cameraPos.y - height * 0.5f / pixelsPerUnit; }
    float top() const { return cameraPos.y + height * 0.5f / pixelsPerUnit; }
};

}  // namespace engine
