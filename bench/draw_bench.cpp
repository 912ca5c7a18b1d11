// Ways to draw a play frame in software, side by side in one run, against SDL's own clear
// and present of the same size (the floor: every pixel written once and handed on).
//
// The frame is what a late volley shows: the background gradient, 35 bricks with their
// shadows and number labels, and 210 balls, all from art drawn at 150 pixels per unit
// (a 1080 x 1920 window) and scaled to the window, the balls moving every frame.
//
//   sdl        SDL's software renderer as the engine used it: 42 gradient bands, then
//              scaled, blended copies (SDL makes temporary surfaces for each)
//   sdl-cached SDL's software renderer with what does not change made once at the
//              window's scale: the gradient in one texture, every sprite pre-scaled,
//              so each copy is an unscaled blit
//   own-blit   our own premultiplied blitter (scalar C++, bilinear, two channels per
//              32-bit word) straight into the window surface
//   pixman     pixman's SIMD compositing (bilinear OVER from premultiplied images)
//              straight into the window surface; the gradient as one cached image
//   direct     what the engine does now (SoftwareTarget): pixman's compositing behind
//              the renderer's viewport, clip and tint, the gradient as opaque row fills
//   gpu        SDL's accelerated renderer, when the machine has one
//   spans      (apart) a turned sprite's rows: the plain span against its SSE2 form
//
// Each candidate's frame ends in the same present. Printed: p50 / p99 per frame in ms,
// the p99 as a multiple of the clear-and-present p99, and heap allocations per frame at
// the C allocator (BenchKit.h).
//
//   bench_draw_bench [frames] [candidate]   (default 300 frames per candidate and size, all)
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <pixman.h>

#include "bench/BenchKit.h"
#include "engine/render/PackedPixels.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/TexelSpan.h"
#include "engine/render/Texture.h"

using Clock = std::chrono::steady_clock;
using engine::Color;

namespace {

constexpr float kArtPpu = 150;  // the art's pixels per world unit
constexpr float kFieldWidth = 7.2f;
constexpr int kBricks = 35, kBalls = 210;
std::string g_only;  // one candidate only, for profiling
const Color kTop = Color::RGB(0x241c3a), kBottom = Color::RGB(0x2f2550);

struct Art {
    std::shared_ptr<engine::Texture> brick, shadow, ball, label;
};

Art MakeArt() {
    Art a;
    a.brick = engine::ProceduralArt::RoundedRect(141, 141, 20, Color{1, 1, 1, 1}, {}, kArtPpu)->texture();
    engine::ShadowStyle sh{12, {0, 6}, 0.35f, {0, 0, 0, 1}};
    a.shadow = engine::ProceduralArt::RoundedRect(141, 141, 20, Color{0, 0, 0, 0}, sh, kArtPpu)->texture();
    a.ball = engine::ProceduralArt::Circle(18, Color{1, 1, 1, 1}, kArtPpu)->texture();
    a.label = engine::ProceduralArt::RoundedRect(70, 40, 8, Color{1, 1, 1, 1}, {}, kArtPpu)->texture();
    return a;
}

// One sprite drawn in a frame: which art, where (window pixels), how big, which colour.
struct Item {
    engine::Texture* tex;
    SDL_FRect dst;
    SDL_Color tint;
};

// The frame's sprites for a w-wide window; the balls move with the frame number.
void Layout(const Art& art, int w, int h, int frame, std::vector<Item>& out) {
    out.clear();
    const float ppu = w / kFieldWidth, k = ppu / kArtPpu;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> ux(0, 1);
    for (int i = 0; i < kBricks; ++i) {
        const float x = (i % 7) * w / 7.f + 4, y = h * 0.12f + (i / 7) * w / 7.f;
        const SDL_Color c{static_cast<Uint8>(40 + i * 6), static_cast<Uint8>(200 - i * 3), 180, 255};
        const float sw = art.shadow->width() * k, sh = art.shadow->height() * k;
        out.push_back({art.shadow.get(), {x - (sw - 141 * k) / 2, y - (sh - 141 * k) / 2 + 6 * k, sw, sh}, {255, 255, 255, 255}});
        out.push_back({art.brick.get(), {x, y, 141 * k, 141 * k}, c});
        out.push_back({art.label.get(), {x + 35 * k, y + 50 * k, 70 * k, 40 * k}, {255, 255, 255, 255}});
    }
    for (int i = 0; i < kBalls; ++i) {
        const float x0 = ux(rng) * w, y0 = ux(rng) * h, a = ux(rng) * 6.283f;
        const float x = std::fmod(x0 + std::cos(a) * frame * 3 + 10 * w, static_cast<float>(w));
        const float y = std::fmod(y0 + std::sin(a) * frame * 3 + 10 * h, static_cast<float>(h));
        const float d = art.ball->width() * k;
        out.push_back({art.ball.get(), {x, y, d, d}, {255, 255, 255, 255}});
    }
}

SDL_Color GradientRow(int y, int h) {
    const Color c = Color::Lerp(kTop, kBottom, (y + 0.5f) / h);
    auto b = [](float v) { return static_cast<Uint8>(engine::Clamp01(v) * 255 + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), 255};
}

// The gradient as the engine drew it: bands of rows that share a colour.
template <class FillFn>
void GradientBands(int w, int h, FillFn fill) {
    int start = 0;
    SDL_Color cur = GradientRow(0, h);
    for (int y = 1; y <= h; ++y) {
        const SDL_Color c = y < h ? GradientRow(y, h) : SDL_Color{};
        if (y < h && c.r == cur.r && c.g == cur.g && c.b == cur.b) continue;
        fill(SDL_Rect{0, start, w, y - start}, cur);
        start = y;
        cur = c;
    }
}

SDL_Surface* GradientSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    GradientBands(w, h, [&](SDL_Rect r, SDL_Color c) { SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255)); });
    return s;
}


// The own blitter candidate: premultiplied source, bilinear sampling with centres
// aligned, packed arithmetic two channels per 32-bit word. White tints with alpha only.
namespace own {
using namespace engine::packed;
// Texel pair and weight (0..256) for destination index i of n over a span of texels.
inline void Sample(int i, int n, int span, int& t0, int& t1, std::uint32_t& w) {
    const long long u = (2LL * i + 1) * span * 128 / n - 128;
    long long k = u >= 0 ? u >> 8 : -1;
    std::uint32_t frac = k < 0 ? 0 : static_cast<std::uint32_t>(u - k * 256);
    k = std::clamp<long long>(k, 0, span - 1);
    if (k == span - 1) frac = 0;
    t0 = static_cast<int>(k);
    t1 = frac ? t0 + 1 : t0;
    w = frac;
}
struct Blitter {
    std::vector<int> cols;
    std::vector<std::uint32_t> weights;
    void Copy(SDL_Surface* s, engine::Texture& tex, const SDL_FRect& dst) {
        const std::uint32_t* px = tex.Premultiplied(SDL_PIXELFORMAT_ARGB8888);
        const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y), w = static_cast<int>(dst.w),
                  h = static_cast<int>(dst.h), tw = tex.width(), th = tex.height();
        const int x0 = std::max(x, 0), x1 = std::min(x + w, s->w), y0 = std::max(y, 0), y1 = std::min(y + h, s->h);
        if (x0 >= x1 || y0 >= y1) return;
        const int n = x1 - x0;
        cols.resize(static_cast<size_t>(2 * n));
        weights.resize(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) Sample(x0 - x + c, w, tw, cols[2 * c], cols[2 * c + 1], weights[c]);
        for (int yy = y0; yy < y1; ++yy) {
            int r0, r1;
            std::uint32_t wy;
            Sample(yy - y, h, th, r0, r1, wy);
            const std::uint32_t* top = px + static_cast<size_t>(r0) * tw;
            const std::uint32_t* bottom = px + static_cast<size_t>(r1) * tw;
            auto* d = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + yy * s->pitch) + x0;
            for (int c = 0; c < n; ++c) {
                const int a = cols[2 * c], b = cols[2 * c + 1];
                const std::uint32_t t0 = top[a], t1 = top[b], b0 = bottom[a], b1 = bottom[b];
                if ((t0 | t1 | b0 | b1) == 0) continue;
                std::uint32_t p = Lerp(t0, t1, weights[c]);
                if (wy) p = Lerp(p, Lerp(b0, b1, weights[c]), wy);
                Over(d[c], p);
            }
        }
    }
};
}  // namespace own

struct Candidate {
    std::string name;
    std::function<void(int frame)> draw;  // one frame, present included
};

struct Result {
    double p50 = 0, p99 = 0, allocs = 0;
};

Result Measure(const std::function<void(int)>& draw, int frames) {
    for (int i = 0; i < 20; ++i) draw(i);  // uploads, first-use tables
    std::vector<double> ms;
    const long a0 = bench::Allocations();
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        draw(20 + i);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    Result r;
    r.allocs = static_cast<double>(bench::Allocations() - a0) / frames;
    if (r.allocs > 0 && std::getenv("DRAW_BENCH_SITES")) {  // where they come from
        bench::StartRecording();
        draw(frames);
        bench::StopRecording();
        bench::ReportAllocationSites(1);
    }
    std::sort(ms.begin(), ms.end());
    r.p50 = ms[ms.size() / 2];
    r.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    return r;
}

void RunSize(int w, int h, int frames, const Art& art) {
    SDL_Window* win = SDL_CreateWindow("draw bench", 0, 0, w, h, 0);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Surface* surface = win ? SDL_GetWindowSurface(win) : nullptr;
    if (!r || !surface) {
        std::printf("%dx%d: no software window: %s\n", w, h, SDL_GetError());
        return;
    }
    std::vector<Item> items;
    std::vector<Candidate> cands;

    // The floor: clear and present.
    auto clearPresent = [&](int) {
        SDL_SetRenderDrawColor(r, 0x24, 0x1c, 0x3a, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    };

    cands.push_back({"sdl", [&](int f) {
                         SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                         GradientBands(w, h, [&](SDL_Rect rc, SDL_Color c) {
                             SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
                             SDL_RenderFillRect(r, &rc);
                         });
                         SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                         Layout(art, w, h, f, items);
                         for (const Item& it : items) {
                             SDL_Texture* t = it.tex->Handle(r);
                             SDL_SetTextureColorMod(t, it.tint.r, it.tint.g, it.tint.b);
                             SDL_SetTextureAlphaMod(t, it.tint.a);
                             SDL_RenderCopyF(r, t, nullptr, &it.dst);
                         }
                         SDL_RenderPresent(r);
                     }});

    // Pre-scaled copies at the window's scale, and the gradient in one texture.
    const float k = (w / kFieldWidth) / kArtPpu;
    auto scaled = [&](const engine::Texture& t) {
        const int sw = std::max(1, static_cast<int>(t.width() * k)), sh = std::max(1, static_cast<int>(t.height() * k));
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sw, sh, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_SetSurfaceBlendMode(t.surface(), SDL_BLENDMODE_NONE);
        SDL_Rect to{0, 0, sw, sh};
        SDL_BlitScaled(t.surface(), nullptr, s, &to);
        SDL_SetSurfaceBlendMode(t.surface(), SDL_BLENDMODE_BLEND);
        return engine::Texture::FromSurface(s);
    };
    auto sBrick = scaled(*art.brick), sShadow = scaled(*art.shadow), sBall = scaled(*art.ball), sLabel = scaled(*art.label);
    auto pick = [&](engine::Texture* t) {
        return t == art.brick.get() ? sBrick.get() : t == art.shadow.get() ? sShadow.get() : t == art.ball.get() ? sBall.get() : sLabel.get();
    };
    auto gradient = engine::Texture::FromSurface(GradientSurface(w, h));
    cands.push_back({"sdl-cached", [&](int f) {
                         SDL_Texture* g = gradient->Handle(r);
                         SDL_SetTextureBlendMode(g, SDL_BLENDMODE_NONE);
                         SDL_RenderCopy(r, g, nullptr, nullptr);
                         Layout(art, w, h, f, items);
                         for (const Item& it : items) {
                             engine::Texture* pre = pick(it.tex);
                             SDL_Texture* t = pre->Handle(r);
                             SDL_SetTextureColorMod(t, it.tint.r, it.tint.g, it.tint.b);
                             SDL_SetTextureAlphaMod(t, it.tint.a);
                             SDL_Rect d{static_cast<int>(it.dst.x), static_cast<int>(it.dst.y), pre->width(), pre->height()};
                             SDL_RenderCopy(r, t, nullptr, &d);
                         }
                         SDL_RenderPresent(r);
                     }});

    // Images over the engine's premultiplied pixels and the window surface, made once.
    auto image = [](engine::Texture& t) {
        auto* px = const_cast<std::uint32_t*>(t.Premultiplied(SDL_PIXELFORMAT_ARGB8888));
        pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, t.width(), t.height(), px, t.width() * 4);
        pixman_image_set_filter(img, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        return img;
    };
    struct Img {
        engine::Texture* tex;
        pixman_image_t* img;
    };
    std::vector<Img> imgs = {{art.brick.get(), image(*art.brick)}, {art.shadow.get(), image(*art.shadow)},
                             {art.ball.get(), image(*art.ball)}, {art.label.get(), image(*art.label)}};
    pixman_image_t* dest = pixman_image_create_bits(PIXMAN_x8r8g8b8, surface->w, surface->h,
                                                    static_cast<std::uint32_t*>(surface->pixels), surface->pitch);
    SDL_Surface* gs = GradientSurface(w, h);
    pixman_image_t* grad = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, static_cast<std::uint32_t*>(gs->pixels), gs->pitch);
    // Brick colours as masks, one per colour (a coloured mask tints the opaque bricks right).
    std::vector<pixman_image_t*> masks;
    auto mask = [&](SDL_Color c) {
        pixman_color_t pc{static_cast<uint16_t>(c.r * 257), static_cast<uint16_t>(c.g * 257), static_cast<uint16_t>(c.b * 257),
                          static_cast<uint16_t>(c.a * 257)};
        pixman_image_t* m = pixman_image_create_solid_fill(&pc);
        pixman_image_set_component_alpha(m, 1);
        masks.push_back(m);
        return m;
    };
    std::vector<std::pair<std::uint32_t, pixman_image_t*>> maskByColour;
    cands.push_back({"pixman", [&](int f) {
                         pixman_image_composite32(PIXMAN_OP_SRC, grad, nullptr, dest, 0, 0, 0, 0, 0, 0, w, h);
                         Layout(art, w, h, f, items);
                         for (const Item& it : items) {
                             pixman_image_t* src = nullptr;
                             for (const Img& i : imgs)
                                 if (i.tex == it.tex) src = i.img;
                             const int dx = static_cast<int>(it.dst.x), dy = static_cast<int>(it.dst.y);
                             const int dw = static_cast<int>(it.dst.w), dh = static_cast<int>(it.dst.h);
                             if (dw <= 0 || dh <= 0) continue;
                             pixman_transform_t tr;
                             pixman_transform_init_scale(&tr, pixman_double_to_fixed(double(it.tex->width()) / dw),
                                                         pixman_double_to_fixed(double(it.tex->height()) / dh));
                             pixman_image_set_transform(src, &tr);
                             pixman_image_t* m = nullptr;
                             const std::uint32_t key = std::uint32_t(it.tint.r) << 24 | it.tint.g << 16 | it.tint.b << 8 | it.tint.a;
                             if (key != 0xffffffffu) {
                                 for (auto& [kc, mm] : maskByColour)
                                     if (kc == key) m = mm;
                                 if (!m) maskByColour.push_back({key, m = mask(it.tint)});
                             }
                             pixman_image_composite32(PIXMAN_OP_OVER, src, m, dest, 0, 0, 0, 0, dx, dy, dw, dh);
                         }
                         SDL_UpdateWindowSurface(win);
                     }});

    own::Blitter blit;
    cands.push_back({"own-blit", [&](int f) {
                         GradientBands(w, h, [&](SDL_Rect rc, SDL_Color c) {
                             SDL_FillRect(surface, &rc, SDL_MapRGB(surface->format, c.r, c.g, c.b));
                         });
                         Layout(art, w, h, f, items);
                         for (const Item& it : items) blit.Copy(surface, *it.tex, it.dst);
                         SDL_UpdateWindowSurface(win);
                     }});

    engine::SoftwareTarget target;
    target.Bind(r, surface);
    cands.push_back({"direct", [&](int f) {
                         GradientBands(w, h, [&](SDL_Rect rc, SDL_Color c) {
                             target.Fill(SDL_FRect{float(rc.x), float(rc.y), float(rc.w), float(rc.h)}, c, true);
                         });
                         Layout(art, w, h, f, items);
                         for (const Item& it : items) {
                             const SDL_Rect all{0, 0, it.tex->width(), it.tex->height()};
                             target.Copy(*it.tex, all, it.dst, it.tint);
                         }
                         SDL_RenderPresent(r);
                     }});

    // Clear-and-present is measured before and after the candidates; the better of the
    // two is the floor, so a busy machine does not flatter the ratios.
    const Result floorA = Measure(clearPresent, frames);
    std::vector<Result> results;
    for (const Candidate& c : cands)
        results.push_back(g_only.empty() || g_only == c.name ? Measure(c.draw, frames) : Result{});
    const Result floorB = Measure(clearPresent, frames);
    const double floorP99 = std::min(floorA.p99, floorB.p99);
    std::printf("\n%dx%d, %d sprites a frame, %d frames each\n", w, h, kBricks * 3 + kBalls, frames);
    const double floorP50 = std::min(floorA.p50, floorB.p50);
    std::printf("%-12s %9s %9s %12s %12s %14s\n", "candidate", "p50 ms", "p99 ms", "p99 / floor", "p50 / floor",
                "allocs/frame");
    std::printf("%-12s %9.3f %9.3f %12s %12s %14.1f\n", "clear+present", floorP50, floorP99, "1.00", "1.00",
                floorA.allocs);
    for (size_t i = 0; i < cands.size(); ++i)
        std::printf("%-12s %9.3f %9.3f %12.2f %12.2f %14.1f\n", cands[i].name.c_str(), results[i].p50, results[i].p99,
                    results[i].p99 / floorP99, results[i].p50 / floorP50, results[i].allocs);

    target.Unbind();
    for (auto& i : imgs) pixman_image_unref(i.img);
    for (auto* m : masks) pixman_image_unref(m);
    pixman_image_unref(dest);
    pixman_image_unref(grad);
    SDL_FreeSurface(gs);
    SDL_DestroyRenderer(r);
    engine::Texture::RendererLost();
    SDL_DestroyWindow(win);
}

// The accelerated renderer, when there is one: the same frame as "sdl", on the GPU.
void RunGpu(int w, int h, int frames, const Art& art) {
    SDL_Window* win = SDL_CreateWindow("draw bench", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_RendererInfo info{};
    if (r) SDL_GetRendererInfo(r, &info);
    if (!r || (info.flags & SDL_RENDERER_SOFTWARE)) {
        std::printf("%dx%d gpu: no accelerated renderer here (%s)\n", w, h, r ? info.name : SDL_GetError());
        if (r) SDL_DestroyRenderer(r);
        if (win) SDL_DestroyWindow(win);
        return;
    }
    std::vector<Item> items;
    // A GPU works on after the calls return: reading one pixel back waits for the frame.
    auto finish = [&] {
        Uint32 px;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    };
    auto clearPresent = [&](int) {
        SDL_RenderClear(r);
        finish();
        SDL_RenderPresent(r);
    };
    auto draw = [&](int f) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        GradientBands(w, h, [&](SDL_Rect rc, SDL_Color c) {
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
            SDL_RenderFillRect(r, &rc);
        });
        Layout(art, w, h, f, items);
        for (const Item& it : items) {
            SDL_Texture* t = it.tex->Handle(r);
            SDL_SetTextureColorMod(t, it.tint.r, it.tint.g, it.tint.b);
            SDL_RenderCopyF(r, t, nullptr, &it.dst);
        }
        finish();
        SDL_RenderPresent(r);
    };
    const Result floor = Measure(clearPresent, frames), res = Measure(draw, frames);
    std::printf("%dx%d gpu (%s): clear+present p99 %.3f ms, frame p50 %.3f p99 %.3f ms, %.2f x floor, %.1f allocs/frame\n",
                w, h, info.name, floor.p99, res.p50, res.p99, res.p99 / floor.p99, res.allocs);
    SDL_DestroyRenderer(r);
    engine::Texture::RendererLost();
    SDL_DestroyWindow(win);
}

// Rows of a turned, tinted sprite (what a turning banner is made of): the plain span and
// its SSE2 form, in turns, best of several rounds each, in ns per pixel. Both draw the
// same pixels (tests/engine/TexelSpanTest.cpp).
void RunSpans() {
    const int tw = 512, th = 256;
    std::vector<std::uint32_t> px(static_cast<size_t>(tw) * th);
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {  // a soft-edged plate: opaque inside, a ramp, clear outside
            const int d = std::abs(x - tw / 2) + std::abs(y - th / 2);
            const std::uint32_t a = d < 150 ? 255 : d < 200 ? static_cast<std::uint32_t>(200 - d) * 5 : 0;
            px[static_cast<size_t>(y) * tw + x] = a << 24 | (a * 3 / 4) << 16 | (a / 2) << 8 | (a / 3);
        }
    std::vector<std::uint32_t> row(512, 0xff203040u);
    auto run = [&](bool fast, std::uint32_t colour) {
        const auto t0 = Clock::now();
        for (int rep = 0; rep < 4000; ++rep) {
            const std::int64_t fu = (10 << 16) + rep * 7, fv = (20 << 16) + (rep % 200) * 65536;
            if (fast)
                engine::span::SmoothInside(row.data(), 0, 399, fu, fv, 60000, 9000, colour, px.data(), tw, th, false);
            else
                engine::span::Plain<true, false>(row.data(), 0, 399, fu, fv, 60000, 9000, colour, px.data(), tw, th,
                                                 false);
        }
        return std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / (4000.0 * 400);
    };
    std::printf("\nturned sprite spans (bilinear, inside the texture), best of 15 rounds, ns per pixel\n");
    for (std::uint32_t colour : {0xffffffffu, 0xc8b48c3cu}) {
        double plain = 1e9, fast = 1e9;
        for (int round = 0; round < 15; ++round) {
            plain = std::min(plain, run(false, colour));
            fast = std::min(fast, run(true, colour));
        }
        std::printf("  %-10s plain %.2f  sse2 %.2f  (%.2fx)\n", colour == 0xffffffffu ? "untinted" : "tinted", plain,
                    fast, plain / fast);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The window surface in plain memory, as the engine's headless runs have it.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    const int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;
    if (argc > 2) g_only = argv[2];
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no video: %s\n", SDL_GetError());
        return 1;
    }
    if (g_only != "spans") {
        const Art art = MakeArt();
        for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) RunSize(w, h, frames, art);
        for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) RunGpu(w, h, frames, art);
    }
    if (g_only.empty() || g_only == "spans") RunSpans();
    SDL_Quit();
    return 0;
}
