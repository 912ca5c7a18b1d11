#include "engine/render/Texture.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
unsigned g_generation = 1;
long long g_uploads = 0;
}  // namespace

Texture::Texture(SDL_Surface* surface, bool smooth) : surface_(surface), smooth_(smooth) {
    if (surface_) {
        w_ = surface_->w;
        h_ = surface_->h;
    }
}

Texture::~Texture() {
    if (tex_ && gen_ == g_generation) SDL_DestroyTexture(tex_);
    if (surface_) SDL_FreeSurface(surface_);
}

SDL_Texture* Texture::Handle(SDL_Renderer* renderer) {
    if (!surface_ || !renderer) return nullptr;
    bool valid = tex_ && owner_ == renderer && gen_ == g_generation;
    if (valid && !dirty_) return tex_;
    if (valid) {
        SDL_DestroyTexture(tex_);
    }
    tex_ = SDL_CreateTextureFromSurface(renderer, surface_);
    owner_ = renderer;
    gen_ = g_generation;
    dirty_ = false;
    if (!tex_) {
        Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
        // Keep the surface; forget the renderer so the next draw tries again.
        owner_ = nullptr;
        return nullptr;
    }
    ++g_uploads;
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex_, smooth_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return tex_;
}

void Texture::RendererLost() { ++g_generation; }

long long Texture::UploadCount() { return g_uploads; }

}  // namespace engine
