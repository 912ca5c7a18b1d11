#pragma once
// A line of text as the engine draws it, painted into plain coverage: the glyph cells that
// TextCache::Line lays out, white over clear, so tests can read its pixels or hold it
// against the font library's own rendering of the whole string.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/TextCache.h"

namespace text_test {

struct Coverage {
    int w = 0, h = 0;
    std::vector<int> a;  // 0-255 a pixel, rows top down
    int At(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[static_cast<size_t>(y * w + x)]; }
    int Ink() const { return static_cast<int>(std::count_if(a.begin(), a.end(), [](int v) { return v > 128; })); }
};

inline int AlphaAt(SDL_Surface* s, int x, int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    return static_cast<int>(row[x] >> 24);
}

// The engine's line: glyph cells composited (over) at their places.
inline Coverage Painted(engine::TextCache& cache, const std::string& font, int px, const std::string& text) {
    Coverage c;
    std::vector<engine::GlyphQuad> quads;
    int h = 0;
    cache.Measure(font, px, text, c.w, h);
    c.h = h;
    c.a.assign(static_cast<size_t>(std::max(0, c.w * c.h)), 0);
    cache.Line(font, px, text, &quads);
    for (const engine::GlyphQuad& q : quads) {
        SDL_Surface* page = q.page->exact.surface();
        for (int y = 0; y < q.src.h; ++y)
            for (int x = 0; x < q.src.w; ++x) {
                const int tx = q.x + x, ty = q.y + y;
                if (tx < 0 || ty < 0 || tx >= c.w || ty >= c.h) continue;
                int& d = c.a[static_cast<size_t>(ty * c.w + tx)];
                const int s = AlphaAt(page, q.src.x + x, q.src.y + y);
                d = s + d * (255 - s) / 255;
            }
    }
    return c;
}

// The font library's rendering of the whole string in one go.
inline Coverage Reference(TTF_Font* font, const std::string& text) {
    Coverage c;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return c;
    c.w = s->w;
    c.h = s->h;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) c.a.push_back(AlphaAt(s, x, y));
    SDL_FreeSurface(s);
    return c;
}

}  // namespace text_test
