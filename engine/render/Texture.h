#pragma once
// Pixels that can be drawn: an SDL_Surface kept in memory plus the SDL_Texture made from
// it. Art is drawn into the surface before any window exists; the texture is uploaded the
// first time it is drawn with a renderer, and again if the renderer is replaced.
// Owns both; share it through std::shared_ptr. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/CopyCache.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
union pixman_image;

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
    // The pixels premultiplied by alpha, rows of width() words in a 32-bit layout
    // (SDL_PIXELFORMAT_ARGB8888 or ABGR8888) for drawing in software; made on first use
    // (or when made while a software target is bound) and again after MarkDirty. Null if
    // there is nothing to draw.
    const std::uint32_t* Premultiplied(std::uint32_t format);
    // Those pixels as an image for compositing (filtered as the texture is); kept with the
    // texture, remade with them. Null if there is nothing to draw. Scaled copies take a
    // second image of the same pixels, whose transform is set anew for each: pixman frees
    // an image's transform when it is cleared and allocates it again when it is set.
    pixman_image* SoftwareImage(std::uint32_t format, bool scaling = false);
    // Copies of those pixels at the sizes and angles this texture keeps being drawn at.
    CopyCache& copies() { return copies_; }
    bool smooth() const { return smooth_; }
    // The surface's pixels changed: upload again at the next draw.
    void MarkDirty() {
        dirty_ = true;
        premulFormat_ = 0;
    }
    // Only the pixels in this area changed (a glyph added to a page): the software copy is
    // brought up to date there, and kept copies elsewhere in the texture stay.
    void MarkDirty(int x, int y, int w, int h);

    // Textures made ready for drawing so far (uploaded, or premultiplied for software),
    // for tests and stats.
    static long long UploadCount();
    // Called by the render module. Textures made by a lost renderer were freed with it,
    // so they are never touched again.
    static void RendererLost();

private:
    void DropSoftwareImage();
    static void Premultiply(std::uint32_t* px, int w, int h, int stride);

    SDL_Surface* surface_ = nullptr;
    SDL_Texture* tex_ = nullptr;
    SDL_Renderer* owner_ = nullptr;
    unsigned gen_ = 0;
    int w_ = 0, h_ = 0;
    bool smooth_ = true;
    bool dirty_ = false;
    std::vector<std::uint32_t> premul_;
    std::uint32_t premulFormat_ = 0;  // 0: not made
    pixman_image* image_ = nullptr;
    pixman_image* scalingImage_ = nullptr;
    std::uint32_t imageFormat_ = 0;
    CopyCache copies_;
};

}  // namespace engine
