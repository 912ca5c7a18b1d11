#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/FontLookup.h"
#include "engine/render/SoftwareTarget.h"

namespace engine {

TextCache::TextCache(size_t capacity) : capacity_(capacity) {}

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
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, kProbe, &w, &h) != 0 || w <= 0) {
        why = std::string("its glyphs cannot be read: ") + TTF_GetError();
        TTF_CloseFont(f);
        return nullptr;
    }
    // Numbers and labels look best with light hinting at small sizes.
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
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

bool TextCache::SplitRuns(const std::string& fontFile, int pixelSize, const std::string& text) {
    runs_.clear();
    if (!Font(fontFile, pixelSize)) return false;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        TTF_Font* face = FaceFor(fontFile, pixelSize, Utf8::Next(text, i));
        if (!runs_.empty() && runs_.back().face == face) runs_.back().end = i;
        else runs_.push_back({face, at, i});
    }
    return true;
}

const char* TextCache::RunText(const std::string& text, const Run& r) {
    runText_.assign(text, r.begin, r.end - r.begin);
    return runText_.c_str();
}

// Each run drawn by its face, side by side on the font's baseline, in a surface of the
// font's height (what the layout measured).
SDL_Surface* TextCache::RenderRuns(TTF_Font* font, const std::string& text) {
    const SDL_Color white{255, 255, 255, 255};
    if (runs_.size() == 1 && runs_[0].face == font) return TTF_RenderUTF8_Blended(font, text.c_str(), white);
    std::vector<SDL_Surface*> parts;
    int w = 0;
    for (const Run& r : runs_) {
        SDL_Surface* p = TTF_RenderUTF8_Blended(r.face, RunText(text, r), white);
        parts.push_back(p);
        if (p) w += p->w;
    }
    SDL_Surface* out = w > 0 ? SDL_CreateRGBSurfaceWithFormat(0, w, TTF_FontHeight(font), 32, SDL_PIXELFORMAT_ARGB8888)
                             : nullptr;
    int x = 0;
    for (size_t k = 0; k < parts.size(); ++k) {
        SDL_Surface* p = parts[k];
        if (!p) continue;
        if (out) {
            SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, TTF_FontAscent(font) - TTF_FontAscent(runs_[k].face), p->w, p->h};
            SDL_BlitSurface(p, nullptr, out, &at);
        }
        x += p->w;
        SDL_FreeSurface(p);
    }
    if (out) SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    return out;
}

std::shared_ptr<Texture> TextCache::Get(const std::string& fontFile, int pixelSize, const std::string& text) {
    if (text.empty()) return nullptr;
    std::string& key = key_;
    key.clear();
    key.append(fontFile).push_back('\x1f');
    char px[16];
    int n = std::snprintf(px, sizeof px, "%d", pixelSize);
    key.append(px, static_cast<size_t>(n)).push_back('\x1f');
    key.append(text);
    if (auto it = entries_.find(key); it != entries_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }
    if (!SplitRuns(fontFile, pixelSize, text)) return nullptr;
    SDL_Surface* s = RenderRuns(Font(fontFile, pixelSize), text);
    if (!s) {
        Log::Warning("Text: cannot render '" + text + "': " + TTF_GetError());
        return nullptr;
    }
    ++rendered_;
    auto tex = Texture::FromSurface(s);
    // Drawing in software wants the pixels premultiplied: made now, with the text, so the
    // frame that draws it first does not allocate.
    if (SoftwareTarget* soft = SoftwareTarget::Bound()) tex->SoftwareImage(soft->sourceFormat());
    lru_.push_front(Entry{key, tex});
    entries_[key] = lru_.begin();
    Trim();
    return tex;
}

bool TextCache::Measure(const std::string& fontFile, int pixelSize, const std::string& text, int& w, int& h) {
    w = h = 0;
    if (!SplitRuns(fontFile, pixelSize, text)) return false;
    TTF_Font* font = Font(fontFile, pixelSize);
    h = TTF_FontHeight(font);
    if (text.empty()) return true;
    if (runs_.size() == 1 && runs_[0].face == font) return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0;
    for (const Run& r : runs_) {
        int rw = 0, rh = 0;
        if (TTF_SizeUTF8(r.face, RunText(text, r), &rw, &rh) != 0) return false;
        w += rw;
    }
    return true;
}

void TextCache::SetCapacity(size_t n) {
    capacity_ = n;
    Trim();
}

void TextCache::Trim() {
    if (entries_.size() <= capacity_) return;
    for (auto it = lru_.end(); it != lru_.begin() && entries_.size() > capacity_;) {
        --it;
        if (it->texture.use_count() > 1) continue;  // still on screen somewhere
        evicted_.push_back(std::move(it->texture));
        entries_.erase(it->key);
        it = lru_.erase(it);
    }
}

void TextCache::Clear() {
    evicted_.clear();
    entries_.clear();
    lru_.clear();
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
