#pragma once
// Rendered strings, kept as textures: a (font file, pixel size, text) is drawn once with
// SDL2_ttf in white (tint it when drawing) and reused until evicted. Least recently used
// entries go first once there are more than `capacity`, but never one that somebody still
// holds. Fonts are opened once per (file, size). Shared by world text and the UI.
//
// A font file that cannot be opened or read (missing, damaged) is replaced by the nearest
// installed face, with one error line. A character the font lacks is drawn in an installed
// face that has it (found through fontconfig once, then kept): a string is cut into runs by
// the face that draws them, each run shaped on its own, side by side on one baseline.
#include <cstddef>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Texture.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine {

class TextCache {
public:
    explicit TextCache(size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    static TextCache& Shared();
    // DejaVu Sans, regular or bold.
    static const std::string& DefaultFont(bool bold);

    // The texture of one line of text; null for empty text or a font that cannot be opened.
    std::shared_ptr<Texture> Get(const std::string& fontFile, int pixelSize, const std::string& text);
    // Size in pixels the text would have, without rendering it. False if the font is missing.
    bool Measure(const std::string& fontFile, int pixelSize, const std::string& text, int& w, int& h);
    // The opened font (owned by the cache), or its stand-in when the file cannot be used;
    // null if neither opens (logged once).
    TTF_Font* Font(const std::string& fontFile, int pixelSize);
    // The face that draws `c` in text of `fontFile`: the font itself when it has the glyph,
    // else an installed face that has it; the font itself (its missing-glyph box) when none has.
    TTF_Font* FaceFor(const std::string& fontFile, int pixelSize, char32_t c);
    // Characters met that no installed face has (drawn as the font's missing-glyph box).
    long long uncoveredCount() const { return uncovered_; }

    size_t size() const { return entries_.size(); }
    size_t capacity() const { return capacity_; }
    void SetCapacity(size_t n);
    long long renderedCount() const { return rendered_; }  // strings drawn with the font library
    // Drops every entry and closes the fonts; textures still held elsewhere stay valid.
    void Clear();
    // Clear, then stops the font library and fontconfig (at exit; they start again when
    // text is next asked for).
    void Shutdown();
    // Frees the textures evicted since the last call. Destroying a texture while a frame
    // is being drawn forces the renderer to flush (costly in software), so eviction only
    // parks them and the render module calls this once the frame is presented.
    void ReleaseEvicted() { evicted_.clear(); }
    size_t evictedCount() const { return evicted_.size(); }

private:
    struct Entry {
        std::string key;
        std::shared_ptr<Texture> texture;
    };
    // A stretch of a string drawn by one face.
    struct Run {
        TTF_Font* face;
        size_t begin, end;  // bytes
    };
    void Trim();
    TTF_Font* Open(const std::string& file, int pixelSize, std::string& why) const;
    std::string StandIn(const std::string& file, int pixelSize, const std::string& why);
    TTF_Font* FallbackFace(int pixelSize, char32_t c);
    // Cuts the text into runs_ by face; false when the font cannot be opened.
    bool SplitRuns(const std::string& fontFile, int pixelSize, const std::string& text);
    const char* RunText(const std::string& text, const Run& r);
    SDL_Surface* RenderRuns(TTF_Font* font, const std::string& text);

    size_t capacity_;
    long long rendered_ = 0;
    std::list<Entry> lru_;  // front: most recent
    std::vector<std::shared_ptr<Texture>> evicted_;
    std::unordered_map<std::string, std::list<Entry>::iterator> entries_;
    // Looked up by (file, size) without building a key: asked for on every measure.
    struct FontKeyLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            int c = std::string_view(a.first).compare(std::string_view(b.first));
            return c < 0 || (c == 0 && a.second < b.second);
        }
    };
    std::map<std::pair<std::string, int>, TTF_Font*, FontKeyLess> fonts_;
    std::string key_;  // scratch for entry lookups, kept for its capacity
    std::map<std::string, std::string> standIns_;  // font files that failed -> the face used instead ("" none)
    std::vector<std::string> broken_;               // files that did not open
    std::vector<std::string> fallbacks_;            // faces found for characters fonts lack
    std::unordered_set<char32_t> noFace_;           // characters no installed face has
    long long uncovered_ = 0;
    bool libraryFailed_ = false;  // logged once
    std::vector<Run> runs_;  // scratch, kept for its capacity
    std::string runText_;    // scratch
};

}  // namespace engine
