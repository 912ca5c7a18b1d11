#include "engine/render/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The smallest box holding every pixel with some coverage; empty when there is none.
SDL_Rect InkOf(SDL_Surface* s) {
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

std::shared_ptr<GlyphPage> GlyphAtlas::NewPage(int w, int h) {
    SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!a || !b) {
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        return nullptr;
    }
    SDL_FillRect(a, nullptr, 0);
    SDL_FillRect(b, nullptr, 0);
    auto page = std::make_shared<GlyphPage>(a, b);
    pages_.push_back(page);
    return page;
}

void GlyphAtlas::Pack(SDL_Surface* from, const SDL_Rect& ink, Glyph& g) {
    // A clear pixel on every side, so a scaled copy never reads a neighbour.
    const int w = ink.w + 2, h = ink.h + 2;
    std::shared_ptr<GlyphPage> page;
    int x = 0, y = 0;
    if (w > kPageSize || h > kPageSize) {
        if (pages_.size() >= kMostPages) Clear();
        page = NewPage(w, h);
        shelfX_ = shelfY_ = kPageSize;  // the next glyph opens a fresh page
        shelfH_ = 0;
    } else {
        if (!pages_.empty() && shelfX_ + w > kPageSize) {
            shelfX_ = 0;
            shelfY_ += shelfH_;
            shelfH_ = 0;
        }
        if (pages_.empty() || shelfY_ + h > kPageSize) {
            if (pages_.size() >= kMostPages) {
                Log::Info("Text: the glyph atlas is full; starting it again");
                Clear();
            }
            NewPage(kPageSize, kPageSize);
            shelfX_ = shelfY_ = shelfH_ = 0;
        }
        page = pages_.back();
        x = shelfX_;
        y = shelfY_;
        shelfX_ += w;
        shelfH_ = std::max(shelfH_, h);
    }
    if (!page) return;
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect at{x + 1, y + 1, ink.w, ink.h};
    for (Texture* twin : {&page->exact, &page->scaled}) {
        SDL_Rect src = ink, to = at;
        SDL_BlitSurface(from, &src, twin->surface(), &to);
        twin->MarkDirty(x, y, w, h);
    }
    g.page = page;
    g.src = {x, y, w, h};
}

const Glyph* GlyphAtlas::Find(TTF_Font* face, char32_t c) {
    if (!face) return nullptr;
    if (auto it = glyphs_.find(Key{face, c}); it != glyphs_.end()) return &it->second;
    // Numbers are the text that changes while playing (scores, counters, bricks): the first
    // digit asked for of a face brings all ten, so a number never renders one mid-play.
    if (c >= U'0' && c <= U'9')
        for (char32_t d = U'0'; d <= U'9'; ++d)
            if (d != c && !glyphs_.count(Key{face, d})) Render(face, d);
    return Render(face, c);
}

const Glyph* GlyphAtlas::Render(TTF_Font* face, char32_t c) {
    const Key key{face, c};
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(face, c, &minx, &maxx, &miny, &maxy, &advance) != 0) return nullptr;
    Glyph g;
    g.advance = advance;
    g.left = minx;
    g.right = maxx;
    if (SDL_Surface* s = TTF_RenderGlyph32_Blended(face, c, SDL_Color{255, 255, 255, 255})) {
        ++rendered_;
        const SDL_Rect ink = InkOf(s);
        if (ink.w > 0) {
            Pack(s, ink, g);
            // The surface starts at the pen and the line's top, or further out where the
            // glyph reaches past them.
            const int penX = minx < 0 ? -minx : 0;
            const int lineTop = std::max(0, maxy - TTF_FontAscent(face));
            g.dx = ink.x - 1 - penX;
            g.dy = ink.y - 1 - lineTop;
        }
        SDL_FreeSurface(s);
    }
    return &glyphs_.emplace(key, std::move(g)).first->second;
}

void GlyphAtlas::Clear() {
    glyphs_.clear();
    pages_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
}

}  // namespace engine
