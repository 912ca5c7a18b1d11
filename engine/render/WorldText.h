#pragma once
// One line of text placed in the world (brick numbers, combo counts). `fontSize` is the
// font's em size in world units before the transform's scale; the line is centred
// vertically on the position and aligned horizontally by `alignment`.
// The line is laid out as glyphs of the shared TextCache once per (text, pixel size) and
// kept here, so an unchanged text costs one small copy per glyph a frame, and a changed
// one no allocation once its characters have been drawn before.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextCache.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class WorldText : public Drawable {
public:
    WorldText() = default;
    explicit WorldText(std::string text, float size = 0.5f, Color c = {}) : fontSize(size), color(c), text_(std::move(text)) {}

    float fontSize = 0.5f;
    Color color;
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    std::string fontFile;  // empty: DejaVu Sans, regular or bold

    const std::string& text() const { return text_; }
    void SetText(const std::string& t) { text_ = t; }

    // Pixel size the text is rendered at for a wanted size: rounded up to a fixed ladder
    // of sizes, so a scale animation reuses a few textures instead of making new ones.
    static int PixelBucket(float pixels);
    // Size of the drawn line in world units with the current scale and camera; zero if
    // nothing can be measured.
    Vec2 worldSize() const;

    void Draw(const RenderContext& ctx) override;

private:
    const std::string& FontPath() const;

    std::string text_;
    // The laid-out line, for (laidText_, laidFont_, laidPx_).
    std::vector<GlyphQuad> quads_;
    int lineW_ = 0, lineH_ = 0;
    std::string laidText_;
    std::string laidFont_;
    int laidPx_ = 0;
};

}  // namespace engine
