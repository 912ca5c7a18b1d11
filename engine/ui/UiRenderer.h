#pragma once
// Plays a UiDrawList on an SDL renderer: RenderCopyEx for pictures and text (tinted by
// colour and alpha modulation), RenderGeometry for radial fills and turned plain boxes,
// plain fills for upright plain boxes, and clip rectangles for masks.
struct SDL_Renderer;

namespace engine {

class UiDrawList;

class UiRenderer {
public:
    static void Execute(SDL_Renderer* r, const UiDrawList& list);
};

}  // namespace engine
