#include "engine/render/Texture.h"

#include <SDL.h>
#include <pixman.h>

#include <algorithm>
#include <span>

#include "engine/core/Log.h"
#include "engine/render/PixmanReady.h"
#include "engine/render/SoftwareTarget.h"

namespace engine {
namespace {
unsigned g_generation = 1;
long long g_uploads = 0;

// Draws recorded for later read this texture's pixels, images and copies as they are:
// they are played before any of those change or go.
void PlayRecordedDraws() {
    if (SoftwareTarget* target = SoftwareTarget::Bound()) target->Flush();
}
}  // namespace

Texture::Texture(SDL_Surface* surface, bool smooth) : surface_(surface), smooth_(smooth) {
    if (surface_) {
        w_ = surface_->w;
        h_ = surface_->h;
    }
    // Made while a software target draws: premultiplied now, not in the frame that first shows it.
    if (SoftwareTarget* target = SoftwareTarget::Bound()) SoftwareImage(target->sourceFormat());
}

Texture::~Texture() {
    DropSoftwareImage();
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

void Texture::Premultiply(std::uint32_t* px, int w, int h, int stride) {
    // Both layouts keep alpha in the top byte; colours scale by it, rounded.
    for (int y = 0; y < h; ++y)
        for (std::uint32_t& p : std::span(px + static_cast<size_t>(y) * stride, static_cast<size_t>(w))) {
            const std::uint32_t a = p >> 24;
            if (a == 255) continue;
            auto ch = [&](int shift) { return ((p >> shift & 0xff) * a + 127) / 255 << shift; };
            p = a << 24 | ch(16) | ch(8) | ch(0);
        }
}

void Texture::MarkDirty(int x, int y, int w, int h) {
    dirty_ = true;  // a GPU texture is uploaded again whole
    if (premulFormat_ == 0 || premul_.empty()) return;  // made whole at its next use
    const int x0 = std::max(x, 0), y0 = std::max(y, 0), x1 = std::min(x + w, w_), y1 = std::min(y + h, h_);
    if (x0 >= x1 || y0 >= y1) return;
    PlayRecordedDraws();
    // Only the area is made again: the images over the buffer and the other copies stay.
    std::uint32_t* to = premul_.data() + static_cast<size_t>(y0) * w_ + x0;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const auto* from = static_cast<const Uint8*>(surface_->pixels) + y0 * surface_->pitch +
                       x0 * surface_->format->BytesPerPixel;
    const int rc = SDL_ConvertPixels(x1 - x0, y1 - y0, surface_->format->format, from, surface_->pitch, premulFormat_,
                                     to, w_ * 4);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    if (rc != 0) {
        MarkDirty();
        return;
    }
    Premultiply(to, x1 - x0, y1 - y0, w_);
    copies_.Forget(x0, y0, x1 - x0, y1 - y0);
}

const std::uint32_t* Texture::Premultiplied(std::uint32_t format) {
    if (!surface_ || w_ <= 0 || h_ <= 0) return nullptr;
    if (premulFormat_ == format) return premul_.empty() ? nullptr : premul_.data();
    PlayRecordedDraws();
    // The images over the buffer stay while it stays where it is; the copies go.
    const std::uint32_t* before = premul_.data();
    premul_.resize(static_cast<size_t>(w_) * h_);
    if (premul_.data() != before) DropSoftwareImage();
    copies_.Clear();
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const int rc = SDL_ConvertPixels(w_, h_, surface_->format->format, surface_->pixels, surface_->pitch, format,
                                     premul_.data(), w_ * 4);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    if (rc != 0) {
        Log::Error(std::string("Texture: cannot convert for software drawing: ") + SDL_GetError());
        premul_.clear();
        premulFormat_ = format;  // logged once; MarkDirty tries again
        return nullptr;
    }
    Premultiply(premul_.data(), w_, h_, w_);
    premulFormat_ = format;
    ++g_uploads;  // made ready for drawing, as an upload does for a GPU
    return premul_.data();
}

pixman_image_t* Texture::SoftwareImage(std::uint32_t format, bool scaling) {
    const std::uint32_t* px = Premultiplied(format);
    if (!px) return nullptr;
    if (image_ && imageFormat_ == format) return scaling ? scalingImage_ : image_;
    DropSoftwareImage();
    const pixman_format_code_t code = format == SDL_PIXELFORMAT_ABGR8888 ? PIXMAN_a8b8g8r8 : PIXMAN_a8r8g8b8;
    for (pixman_image_t** img : {&image_, &scalingImage_}) {
        *img = pixman_image_create_bits(code, w_, h_, const_cast<std::uint32_t*>(px), w_ * 4);
        if (!*img) {
            DropSoftwareImage();
            return nullptr;
        }
        pixman_image_set_filter(*img, smooth_ ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(*img, PIXMAN_REPEAT_PAD);  // edges clamp, as SDL's scaling does
    }
    // Its transform is set for each scaled draw; set once here, pixman's storage for it is
    // made with the image rather than at the first such draw.
    pixman_transform_t half;
    pixman_transform_init_scale(&half, pixman_int_to_fixed(2), pixman_int_to_fixed(2));
    pixman_image_set_transform(scalingImage_, &half);
    MakeReadyForThreads(image_);  // composited from several lanes at once; the scaling one is not
    imageFormat_ = format;
    return scaling ? scalingImage_ : image_;
}

void Texture::DropSoftwareImage() {
    PlayRecordedDraws();
    if (image_) pixman_image_unref(image_);
    if (scalingImage_) pixman_image_unref(scalingImage_);
    image_ = scalingImage_ = nullptr;
    imageFormat_ = 0;
    copies_.Clear();
}

void Texture::RendererLost() { ++g_generation; }

long long Texture::UploadCount() { return g_uploads; }

}  // namespace engine
