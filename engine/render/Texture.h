#pragma once
// Pixels that can be drawn: an SDL_Surface kept in memory plus the SDL_Texture made from
// it. Art is drawn into the surface before any window exists; the texture is uploaded the
// first time it is drawn with a renderer, and again if the renderer is replaced.
// Owns both; share it through std::shared_ptr. Main thread only.
#include <memory>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Texture {
public:
    // Takes ownership of the surface (any pixel format).
    explicit Texture(SDL_Surface* surface, bool smooth = true);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface, bool smooth = true) {
        return std::make_shared<Texture>(surface, smooth);
    }

    int width() const { return w_; }
    int height() const { return h_; }
    SDL_Surface* surface() const { return surface_; }
    // The texture for this renderer, uploaded now if needed; null if there is nothing to draw.
    SDL_Texture* Handle(SDL_Renderer* renderer);
    // The surface's pixels changed: upload again at the next draw.
    void MarkDirty() { dirty_ = true; }

    // Called by the render module. Textures made by a lost renderer were freed with it,
    // so they are never touched again.
    static void RendererLost();
    static long long UploadCount();  // textures created so far, for tests and stats

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* tex_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    unsigned gen_ = 0;
    int w_ = 0, h_ = 0;
    bool smooth_ = true;
    bool dirty_ = false;
};

}  // namespace engine
