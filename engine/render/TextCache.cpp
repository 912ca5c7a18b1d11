#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "engine/core/Log.h"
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

TTF_Font* TextCache::Font(const std::string& fontFile, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    if (auto it = fonts_.find(std::pair<std::string_view, int>(fontFile, pixelSize)); it != fonts_.end())
        return it->second;
    if (missing_.count(fontFile)) return nullptr;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Text: the font library did not start: ") + TTF_GetError());
        missing_[fontFile] = true;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (!f) {
        Log::Error("Text: cannot open font '" + fontFile + "': " + TTF_GetError());
        missing_[fontFile] = true;
        return nullptr;
    }
    // Numbers and labels look best with light hinting at small sizes.
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_.emplace(std::make_pair(fontFile, pixelSize), f);
    return f;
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
    TTF_Font* font = Font(fontFile, pixelSize);
    if (!font) return nullptr;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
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
    TTF_Font* font = Font(fontFile, pixelSize);
    if (!font) return false;
    h = TTF_FontHeight(font);
    if (text.empty()) return true;
    return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0;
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
    missing_.clear();
}

}  // namespace engine
