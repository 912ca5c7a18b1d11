/*
 * Builds sprites: a pixels-per-unit of zero or less becomes 100, so worldSize never divides by
 * zero, and a null surface gives null.
 */
#include "engine/render/Sprite.h"

#include <SDL.h>

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot, float pixelsPerUnit, std::string name)
    : texture_(std::move(texture)), rect_(rect), pivot_(pivot),
      ppu_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.f), name_(std::move(name)) {}

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, float pixelsPerUnit, std::string name, Vec2 pivot) {
    if (!surface) return nullptr;
    // Read before the texture takes the surface over.
    PixelRect r{0, 0, surface->w, surface->h};
    return std::make_shared<Sprite>(Texture::FromSurface(surface), r, pivot, pixelsPerUnit, std::move(name));
}

}  // namespace engine
