#include "engine/render/RenderModule.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/AppConfig.h"
#include "engine/core/ModuleHost.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
RenderModule* g_instance = nullptr;
SDL_Color ToSdl(Color c) {
    auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

RenderModule::RenderModule() { g_instance = this; }

RenderModule::~RenderModule() {
    Shutdown();
    SetWindowIcon(nullptr);
    if (g_instance == this) g_instance = nullptr;
}

RenderModule* RenderModule::Instance() { return g_instance; }

bool RenderModule::Init(ModuleHost& host) {
    const AppConfig& cfg = host.config();
    int w = std::max(cfg.windowW, 1), h = std::max(cfg.windowH, 1);
    bool headless = cfg.headless;
    // Headless runs draw offscreen unless the environment picks a driver (e.g. a virtual X).
    if (headless && !std::getenv("SDL_VIDEODRIVER") && !SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Headless draws in software; without this SDL backs the window surface with a GL
    // context, which loads the whole GL driver stack for nothing (and leaks inside it).
    if (headless && !std::getenv("SDL_FRAMEBUFFER_ACCELERATION"))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        videoInit_ = true;
        // A window reopens as the player left it; --window asks for a plain window of its size.
        windowed_ = !headless;
        if (windowed_) window_ = desktop_.Open(w, h, cfg.windowGiven, icon_);
        else window_ = SDL_CreateWindow("Volley", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
        if (!window_ && !windowed_) Log::Warning(std::string("Render: no window: ") + SDL_GetError());
    } else {
        Log::Warning(std::string("Render: no video: ") + SDL_GetError());
    }
    if (window_ && !headless) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) Log::Warning(std::string("Render: no accelerated renderer, drawing in software: ") + SDL_GetError());
    }
    if (window_ && !renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = renderer_ != nullptr;
    }
    if (!renderer_) {
        if (!headless) {
            Log::Error(std::string("Render: cannot open a window to draw in: ") + SDL_GetError());
            return false;
        }
        // Headless without a window: draw into a plain surface.
        target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
        software_ = true;
        if (!renderer_) {
            Log::Error(std::string("Render: cannot create a renderer: ") + SDL_GetError());
            return false;
        }
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        Log::Warning(std::string("Render: PNG support missing: ") + IMG_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    RefreshSize();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    Log::Info(std::string("Render: ") + std::to_string(w_) + "x" + std::to_string(h_) + " with " +
              (info.name ? info.name : "?"));
    return true;
}

bool RenderModule::fullscreen() const { return windowed_ && desktop_.fullscreen(); }

void RenderModule::ToggleFullscreen() {
    if (windowed_) desktop_.ToggleFullscreen();
}

void RenderModule::SetWindowIcon(SDL_Surface* icon) {
    if (icon_) SDL_FreeSurface(icon_);
    icon_ = icon;
    if (icon_ && window_) SDL_SetWindowIcon(window_, icon_);
}

void RenderModule::Shutdown() {
    overlays_.clear();
    TextCache::Shared().Shutdown();
    soft_.Unbind();
    softBound_ = false;
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        Texture::RendererLost();  // its textures went with it
    }
    if (windowed_) desktop_.Close();  // saves the window's place
    else if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    windowed_ = false;
    if (target_) SDL_FreeSurface(target_);
    target_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
    w_ = h_ = 0;
    content_ = {};
}

PixelBox RenderModule::Letterbox(int w, int h, float minAspect, float maxAspect) {
    PixelBox box{0, 0, std::max(w, 0), std::max(h, 0)};
    if (w <= 0 || h <= 0) return box;
    // Half a pixel of slack, so a window of exactly the limiting shape keeps every pixel.
    if (maxAspect > 0 && w > h * maxAspect + 0.5f) box.w = std::max(1, static_cast<int>(std::lround(h * maxAspect)));
    if (minAspect > 0 && w < h * minAspect - 0.5f) box.h = std::max(1, static_cast<int>(std::lround(w / minAspect)));
    box.x = (w - box.w) / 2;
    box.y = (h - box.h) / 2;
    return box;
}

void RenderModule::SetAspectLimits(float minAspect, float maxAspect) {
    minAspect_ = std::max(minAspect, 0.f);
    maxAspect_ = std::max(maxAspect, 0.f);
    if (maxAspect_ > 0 && minAspect_ > maxAspect_) std::swap(minAspect_, maxAspect_);
    RefreshSize();
}

void RenderModule::RefreshSize() {
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w_, &h_);
    content_ = Letterbox(w_, h_, minAspect_, maxAspect_);
}

int RenderModule::AddOverlay(Overlay draw, int order) {
    int id = nextOverlay_++;
    OverlayEntry e{id, order, std::move(draw)};
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                               [](int o, const OverlayEntry& x) { return o < x.order; });
    overlays_.insert(at, std::move(e));
    return id;
}

void RenderModule::RemoveOverlay(int id) {
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](auto& e) { return e.id == id; }),
                    overlays_.end());
}

void RenderModule::BindSoftwareTarget() {
    // SDL's software renderer draws into the window's surface (or ours, without a window);
    // the surface is fetched each frame, as a resize replaces it.
    SDL_Surface* s = !software_ ? nullptr : target_ ? target_ : window_ ? SDL_GetWindowSurface(window_) : nullptr;
    softBound_ = directSoftware && SoftwareTarget::Supports(s);
    if (softBound_) {
        soft_.SetLanes(drawLanes);
        soft_.Bind(renderer_, s);
    } else {
        soft_.Unbind();
    }
}

void RenderModule::FillOpaque(const SDL_Rect& r, SDL_Color c) {
    if (softBound_) {
        soft_.Fill(SDL_FRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                             static_cast<float>(r.h)},
                   c, true);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(renderer_, &r);
}

void RenderModule::ClearBackground(int outW, int outH, int areaTop, int areaH) {
    Camera* cam = Camera::main();
    Color top = cam ? cam->background : background;
    SDL_Color t = ToSdl(top);
    if (!cam || !cam->backgroundBottom || areaH <= 0) {
        FillOpaque({0, 0, outW, outH}, t);  // a clear would ignore the viewport and paint the bars
    } else {
        // Bands of rows that share a byte colour: exact for 8-bit output, and far cheaper
        // than interpolated triangles on the software renderer.
        Color bottom = *cam->backgroundBottom;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);  // opaque bands: plain fills
        auto colourOf = [&](int y) {
            float f = std::clamp((y - areaTop + 0.5f) / areaH, 0.f, 1.f);
            return ToSdl(Color::Lerp(top, bottom, f));
        };
        int start = 0;
        SDL_Color cur = colourOf(0);
        for (int y = 0; y <= outH; ++y) {
            SDL_Color c = y < outH ? colourOf(y) : SDL_Color{};
            bool same = y < outH && c.r == cur.r && c.g == cur.g && c.b == cur.b;
            if (same) continue;
            if (y > start) FillOpaque({0, start, outW, y - start}, cur);
            start = y;
            cur = c;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
}

void RenderModule::ClearBars(SDL_Color bars) {
    if (!softBound_) {
        SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    // Only the bars: the drawn area is filled right after.
    const PixelBox& c = content_;
    FillOpaque({0, 0, w_, c.y}, bars);
    FillOpaque({0, c.y + c.h, w_, h_ - c.y - c.h}, bars);
    FillOpaque({0, c.y, c.x, c.h}, bars);
    FillOpaque({c.x + c.w, c.y, w_ - c.x - c.w, c.h}, bars);
}

void RenderModule::DrawFrame() {
    if (!renderer_) return;
    RefreshSize();
    BindSoftwareTarget();
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    const SDL_Rect area{content_.x, content_.y, content_.w, content_.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (letterbox) {
        ClearBars(ToSdl(*letterbox));
        SDL_RenderSetViewport(renderer_, &area);
        ClearBackground(content_.w, content_.h, 0, content_.h);
    } else {
        ClearBackground(w_, h_, content_.y, content_.h);  // the bars continue the background
        SDL_RenderSetViewport(renderer_, &area);
    }
    // Everything else draws inside the drawn area, in its own coordinates.

    RenderContext ctx = Camera::MakeView(Camera::main(), renderer_, content_.w, content_.h);
    // A copy: a drawable that is switched off while drawing must not shift the list.
    const auto& order = Drawable::InDrawOrder();
    drawList_.assign(order.begin(), order.end());
    drawnLast_ = 0;
    for (Drawable* d : drawList_) {
        d->Draw(ctx);
        ++drawnLast_;
    }
    for (auto& o : overlays_) {
        SDL_RenderSetViewport(renderer_, &area);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        o.draw(renderer_);
    }
    if (softBound_) soft_.Flush();
    // Reading the frame back takes the whole output, bars included.
    SDL_RenderSetViewport(renderer_, nullptr);
}

int RenderModule::DefaultDrawLanes() {
    // A few: a 1080 × 1920 frame's 64 bands still shared out well over six (a third less
    // time at p99 than over four), and more would mostly wait on memory.
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 6u));
}

void RenderModule::Render() {
    if (!renderer_) return;
    if (windowed_) desktop_.Tick();
    DrawFrame();
    SDL_RenderPresent(renderer_);
    if (frames_ == 0 && Trace::Enabled()) {
        // When the first frame went out, on the machine's monotonic clock: a start-up bench
        // compares it with the moment it started the binary.
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        Trace::Event("firstframe", {{"monotonic", std::chrono::duration<double>(now).count()}});
    }
    ++frames_;
}

bool RenderModule::ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h, bool wholeOutput) {
    w = h = 0;
    if (!renderer_) return false;
    // Drawn again: after a present the back buffer's content is undefined on most drivers.
    DrawFrame();
    const SDL_Rect area = wholeOutput ? SDL_Rect{0, 0, w_, h_} : SDL_Rect{content_.x, content_.y, content_.w, content_.h};
    w = area.w;
    h = area.h;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    if (w <= 0 || h <= 0) return false;
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        Log::Error(std::string("Render: cannot read the frame back: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool RenderModule::Screenshot(const std::string& path) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h, true)) return false;
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // a screenshot is opaque
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("Render: screenshot surface: ") + SDL_GetError());
        return false;
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("Render: cannot write '" + path + "': " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
