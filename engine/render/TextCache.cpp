#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/FontLookup.h"

namespace engine {

TextCache::~TextCache() { Clear(); }

TextCache& TextCache::Shared() {
    static TextCache cache;
    return cache;
}

const std::string& TextCache::DefaultFont(bool bold) {
    // Looked up once per process; an empty answer (no font at all) keeps the known file's
    // name, so the one "cannot open" line names what is missing.
    auto find = [](bool b) {
        const std::string known = b ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::string f = FontLookup::Find("DejaVu Sans", b, known);
        return f.empty() ? known : f;
    };
    static const std::string regular = find(false);
    static const std::string boldFile = find(true);
    return bold ? boldFile : regular;
}

namespace {

constexpr size_t kMostFallbacks = 8;   // faces kept for characters fonts lack
constexpr size_t kMostNoFace = 4096;   // characters remembered as drawn by no face
constexpr const char* kProbe = "Volley 0123456789";

std::string Hex(char32_t c) {
    char b[16];
    std::snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(c));
    return b;
}

}  // namespace

// The font, checked: a file that opens but whose glyphs cannot be read (cut short) would
// draw nothing at all, so it is refused here like one that does not open.
TTF_Font* TextCache::Open(const std::string& file, int pixelSize, std::string& why) const {
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) {
        why = TTF_GetError();
        return nullptr;
    }
    // Numbers and labels look best with light hinting at small sizes. Set before anything
    // is measured: the shaper keeps the advances it saw first.
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, kProbe, &w, &h) != 0 || w <= 0) {
        why = std::string("its glyphs cannot be read: ") + TTF_GetError();
        TTF_CloseFont(f);
        return nullptr;
    }
    return f;
}

// The nearest installed face that opens, in place of a file that does not; "" if none.
std::string TextCache::StandIn(const std::string& file, int pixelSize, const std::string& why) {
    broken_.push_back(file);
    const bool bold = file == DefaultFont(true);
    for (int tries = 0; tries < 4; ++tries) {
        std::string other = FontLookup::Replacement(broken_, bold);
        if (other.empty()) break;
        std::string whyNot;
        if (TTF_Font* f = Open(other, pixelSize, whyNot)) {
            TTF_CloseFont(f);
            Log::Error("Text: cannot open font '" + file + "' (" + why + "); drawing its text in " + other + " instead");
            return other;
        }
        broken_.push_back(other);
    }
    Log::Error("Text: cannot open font '" + file + "' (" + why + ") and no other font opens; its text will not be drawn");
    return "";
}

TTF_Font* TextCache::Font(const std::string& fontFile, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    if (auto it = fonts_.find(std::pair<std::string_view, int>(fontFile, pixelSize)); it != fonts_.end())
        return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!libraryFailed_) Log::Error(std::string("Text: the font library did not start: ") + TTF_GetError());
        libraryFailed_ = true;
        return nullptr;
    }
    std::string why;
    TTF_Font* f = nullptr;
    auto standIn = standIns_.find(fontFile);
    if (standIn == standIns_.end()) {
        f = Open(fontFile, pixelSize, why);
        if (!f) standIn = standIns_.emplace(fontFile, StandIn(fontFile, pixelSize, why)).first;
    }
    if (!f && !standIn->second.empty()) f = Open(standIn->second, pixelSize, why);
    if (!f) return nullptr;
    shaper_.Add(f, standIn == standIns_.end() ? fontFile : standIn->second, pixelSize);
    fonts_.emplace(std::make_pair(fontFile, pixelSize), f);
    return f;
}

TTF_Font* TextCache::FallbackFace(int pixelSize, char32_t c) {
    for (const std::string& file : fallbacks_)
        if (TTF_Font* f = Font(file, pixelSize); f && TTF_GlyphIsProvided32(f, c)) return f;
    if (noFace_.count(c)) return nullptr;
    std::string file = FontLookup::ForCharacter(c, false);
    bool known = std::find(fallbacks_.begin(), fallbacks_.end(), file) != fallbacks_.end();
    if (!file.empty() && !known && fallbacks_.size() < kMostFallbacks) {
        fallbacks_.push_back(file);
        if (TTF_Font* f = Font(file, pixelSize); f && TTF_GlyphIsProvided32(f, c)) {
            Log::Info("Text: drawing " + Hex(c) + " and what else the fonts lack in " + file);
            return f;
        }
    }
    if (noFace_.size() >= kMostNoFace) noFace_.clear();
    if (noFace_.insert(c).second && noFace_.size() <= 8) Log::Warning("Text: no installed font has " + Hex(c));
    return nullptr;
}

TTF_Font* TextCache::FaceFor(const std::string& fontFile, int pixelSize, char32_t c) {
    TTF_Font* font = Font(fontFile, pixelSize);
    if (!font || c < 0x20 || TTF_GlyphIsProvided32(font, c)) return font;
    if (TTF_Font* f = FallbackFace(std::max(pixelSize, 1), c)) return f;
    ++uncovered_;
    return font;
}

// Pen positions from the glyphs' advances alone, for a face HarfBuzz could not open.
int TextCache::Spaced(TTF_Font* face, std::string_view text, size_t begin, size_t end) {
    placed_.clear();
    int x = 0;
    for (size_t i = begin; i < end;) {
        const size_t at = i;
        const Glyph* g = atlas_.Find(face, Utf8::Next(text, i));
        placed_.push_back({at, x, 0});
        if (g) x += g->advance * 64;
    }
    return x;
}

int TextCache::Line(const std::string& fontFile, int pixelSize, std::string_view text, std::vector<GlyphQuad>* out) {
    if (pixelSize < 1) pixelSize = 1;
    TTF_Font* font = Font(fontFile, pixelSize);
    if (!font) return 0;
    const int ascent = TTF_FontAscent(font);
    const size_t firstQuad = out ? out->size() : 0;
    int pen = 0;  // 26.6
    int minX = 0, maxX = 0;
    for (size_t i = 0; i < text.size();) {
        // A run: the characters one face draws, shaped together.
        const size_t begin = i;
        TTF_Font* face = FaceFor(fontFile, pixelSize, Utf8::Next(text, i));
        for (size_t j = i; j < text.size() && FaceFor(fontFile, pixelSize, Utf8::Next(text, j)) == face;) i = j;
        int advance = shaper_.Shape(face, text, begin, i, placed_);
        if (advance < 0) advance = Spaced(face, text, begin, i);
        const int lift = face == font ? 0 : ascent - TTF_FontAscent(face);
        for (const TextShaper::Placed& p : placed_) {
            size_t at = p.at;
            const Glyph* g = atlas_.Find(face, Utf8::Next(text, at));
            if (!g) continue;
            const int x = (pen + p.x) >> 6;  // whole pixels, as the library draws a string
            minX = std::min(minX, x + g->left);
            maxX = std::max(maxX, x + g->right);
            const int y = ((ascent * 64 - p.y) >> 6) - ascent;
            if (out && g->page) out->push_back({g->page, g->src, x + g->dx, y + g->dy + lift});
        }
        pen += advance;
    }
    // A glyph reaching left of the start moves the whole line right, as in a drawn string.
    if (out && minX < 0)
        for (size_t q = firstQuad; q < out->size(); ++q) (*out)[q].x -= minX;
    return std::max(maxX, pen >> 6) - minX;
}

bool TextCache::Measure(const std::string& fontFile, int pixelSize, std::string_view text, int& w, int& h) {
    w = h = 0;
    TTF_Font* font = Font(fontFile, pixelSize);
    if (!font) return false;
    h = TTF_FontHeight(font);
    w = Line(fontFile, pixelSize, text, nullptr);
    return true;
}

void TextCache::Clear() {
    atlas_.Clear();
    shaper_.Clear();
    // After the font library has been shut down its faces are already gone.
    if (TTF_WasInit())
        for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    standIns_.clear();
    broken_.clear();
    fallbacks_.clear();
    noFace_.clear();
}

void TextCache::Shutdown() {
    Clear();
    if (TTF_WasInit()) TTF_Quit();
    // Last, once no font is open: fontconfig's caches would otherwise stay until exit.
    FontLookup::Release();
}

}  // namespace engine
