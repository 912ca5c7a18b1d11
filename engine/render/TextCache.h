#pragma once
// Fonts and their glyphs, shared by world text and the UI. Fonts are opened once per
// (file, pixel size); a line of text is laid out as glyphs from the glyph atlas (drawn
// once each, in white: tint them when drawing), so laying out a string that changes
// allocates nothing once its characters have been seen.
//
// A font file that cannot be opened or read (missing, damaged) is replaced by the nearest
// installed face, with one error line. A character the font lacks is drawn in an installed
// face that has it (found through fontconfig once, then kept): a string is cut into runs by
// the face that draws them, kerned within a run, side by side on the font's baseline.
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/render/GlyphAtlas.h"
#include "engine/render/TextShaper.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One glyph of a laid-out line: its cell in an atlas page and where the cell's top-left
// stands, in pixels from the line's start and top.
struct GlyphQuad {
    std::shared_ptr<GlyphPage> page;
    SDL_Rect src{};
    int x = 0, y = 0;
};

class TextCache {
public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    static TextCache& Shared();
    // DejaVu Sans, regular or bold.
    static const std::string& DefaultFont(bool bold);

    // Lays out one line (no '\n') and returns its width in pixels (the pens' advance);
    // the glyphs that draw ink are appended to `out` when it is given. 0 if no font opens.
    int Line(const std::string& fontFile, int pixelSize, std::string_view text, std::vector<GlyphQuad>* out);
    // Size in pixels the text would have (its line's width and the font's height). False if
    // no font opens.
    bool Measure(const std::string& fontFile, int pixelSize, std::string_view text, int& w, int& h);
    // The opened font (owned by the cache), or its stand-in when the file cannot be used;
    // null if neither opens (logged once).
    TTF_Font* Font(const std::string& fontFile, int pixelSize);
    // The face that draws `c` in text of `fontFile`: the font itself when it has the glyph,
    // else an installed face that has it; the font itself (its missing-glyph box) when none has.
    TTF_Font* FaceFor(const std::string& fontFile, int pixelSize, char32_t c);
    // Characters met that no installed face has (drawn as the font's missing-glyph box).
    long long uncoveredCount() const { return uncovered_; }

    const GlyphAtlas& atlas() const { return atlas_; }
    long long renderedCount() const { return atlas_.renderedCount(); }  // glyphs drawn with the font library
    // Forgets the glyphs and closes the fonts; glyph pages still held elsewhere stay valid.
    void Clear();
    // Clear, then stops the font library and fontconfig (at exit; they start again when
    // text is next asked for).
    void Shutdown();

private:
    TTF_Font* Open(const std::string& file, int pixelSize, std::string& why) const;
    std::string StandIn(const std::string& file, int pixelSize, const std::string& why);
    TTF_Font* FallbackFace(int pixelSize, char32_t c);
    int Spaced(TTF_Font* face, std::string_view text, size_t begin, size_t end);

    GlyphAtlas atlas_;
    TextShaper shaper_;
    std::vector<TextShaper::Placed> placed_;  // scratch, kept for its room
    // Looked up by (file, size) without building a key: asked for on every measure.
    struct FontKeyLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            int c = std::string_view(a.first).compare(std::string_view(b.first));
            return c < 0 || (c == 0 && a.second < b.second);
        }
    };
    std::map<std::pair<std::string, int>, TTF_Font*, FontKeyLess> fonts_;
    std::map<std::string, std::string> standIns_;  // font files that failed -> the face used instead ("" none)
    std::vector<std::string> broken_;               // files that did not open
    std::vector<std::string> fallbacks_;            // faces found for characters fonts lack
    std::unordered_set<char32_t> noFace_;           // characters no installed face has
    long long uncovered_ = 0;
    bool libraryFailed_ = false;  // logged once
};

}  // namespace engine
