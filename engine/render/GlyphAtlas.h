#pragma once
// Glyphs drawn once and kept: each (face at a size, character) is rendered by the font
// library the first time it is asked for, cut to its ink with a clear pixel round it, and
// packed into shared page textures. Text is then drawn as one small copy per glyph from a
// page, so a string that changes makes no new texture and, once its glyphs are known, no
// allocation. Pages are 512 x 512 (a glyph too big for one gets a page of its own); past
// kMostPages the atlas starts again (pages still held by a label live on with it).
#include <SDL.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// A page of glyphs, kept twice over: the software path's compositor forgets an image's
// transform whenever a copy of it is drawn unscaled and allocates it again at the next
// scaled copy, so one page drawn both ways in a frame would allocate every frame. Copies
// drawn 1:1 come from one twin, scaled ones from the other.
struct GlyphPage {
    GlyphPage(SDL_Surface* a, SDL_Surface* b) : exact(a), scaled(b) {}
    Texture exact, scaled;
    Texture& For(bool unscaled) { return unscaled ? exact : scaled; }
};

struct Glyph {
    std::shared_ptr<GlyphPage> page;  // null: nothing to draw (a space)
    SDL_Rect src{};                 // the glyph's cell in the page
    int dx = 0, dy = 0;             // the cell's top-left from the pen and the line's top
    int advance = 0;                // pixels to the next pen position
    int left = 0, right = 0;        // the outline's extent from the pen (the library's box)
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 512;
    static constexpr size_t kMostPages = 8;

    // The glyph of `c` in `face` (which must have it or draws its missing-glyph box),
    // rendered now if it is new; null if the font library cannot draw it.
    const Glyph* Find(TTF_Font* face, char32_t c);
    // Forgets every glyph (the fonts are about to close).
    void Clear();

    size_t glyphCount() const { return glyphs_.size(); }
    size_t pageCount() const { return pages_.size(); }
    long long renderedCount() const { return rendered_; }  // glyphs drawn with the font library

private:
    struct Key {
        TTF_Font* face;
        char32_t c;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.face) ^ (static_cast<size_t>(k.c) * 0x9E3779B97F4A7C15ull);
        }
    };
    // Draws a glyph with the font library and keeps it.
    const Glyph* Render(TTF_Font* face, char32_t c);
    // Copies `ink` of `from` into a free cell; the glyph's page and src are set.
    void Pack(SDL_Surface* from, const SDL_Rect& ink, Glyph& g);
    std::shared_ptr<GlyphPage> NewPage(int w, int h);

    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::vector<std::shared_ptr<GlyphPage>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;  // where the next cell goes on the last page
    long long rendered_ = 0;
};

}  // namespace engine
