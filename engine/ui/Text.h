#pragma once
// A label. Sizes are reference pixels on the canvas; the string is laid out in glyphs of
// the shared text cache at the canvas's real pixel size (crisp on any window), and only
// again when something that changes the pixels changes: the string, the size, the weight,
// the line spacing, wrapping width or the canvas's scale. Colour, alpha and position
// changes cost nothing; a new plain string (no tags, no fitting cut) allocates nothing
// once its characters have been drawn before.
//
// Rich tags (<size>, <color>, <b>) are honoured unless richText is false; '\n' breaks a
// line; with wrap on, lines also break between words to fit the box's width.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/TextCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiBounds.h"

namespace engine {

class Texture;

class Text : public Graphic {
public:
    enum class Align {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };

    const std::string& text() const { return text_; }
    void SetText(const std::string& s);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float s);
    bool bold() const { return bold_; }
    void SetBold(bool b);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s);
    bool richText() const { return rich_; }
    void SetRichText(bool on);
    bool wrap() const { return wrap_; }
    void SetWrap(bool on);
    // A font file; empty: DejaVu Sans (bold or regular).
    void SetFont(const std::string& file);
    // One-line labels whose content varies (names, titles): when the text is wider than
    // the box, the type shrinks, down to `minSize`, then the end gives way to "…".
    // 0 (the default) lets a long text run past its box.
    float fitMinSize() const { return fitMin_; }
    void SetFit(float minSize);

    Align alignment = Align::MiddleCenter;

    // Size the text needs without wrapping, in canvas units (laid out at scale 1 if the
    // label is not on a canvas).
    Vec2 PreferredSize();
    // Where a caret after the last character stands: x, the bottom of its line and the
    // line's height, in the element's units.
    UiBounds EndCaret();
    // The screen box the laid-out text covers (window pixels, origin top-left): what a
    // reader sees of it, which may be smaller or, without fitting, larger than its box.
    UiBounds DrawnBounds();
    // The string as laid out: the text, or its shortened form when fitting cut it.
    std::string ShownText();

    void Draw(UiDrawContext& ctx) override;

    // How often this label laid its text out (tests: nothing per frame).
    int layoutCount() const { return layouts_; }

private:
    struct Piece {
        std::shared_ptr<GlyphPage> page;  // of the glyph atlas
        SDL_Rect src{};                    // the glyph's cell in it
        float x = 0, y = 0, w = 0, h = 0;  // pixels, from the block's top-left, y down
        float runX = 0, runY = 0, runH = 0;  // where its stretch of text starts (x, y = run + offset), its line height
        int dx = 0, dy = 0;                // whole pixels from there
        bool hasColor = false;
        Color color;
    };
    struct Line {
        float width = 0, top = 0, height = 0;  // pixels
        size_t first = 0, count = 0;           // pieces
    };
    struct Laid {
        std::vector<Piece> pieces;
        std::vector<Line> lines;
        float w = 0, h = 0;  // pixels
        std::string shown;   // the text as laid out, tags taken out
    };
    struct Fit {
        float widthPx = -1;  // the box's width when fitting, else -1
        float floorPx = 0;   // the canvas's smallest pixel size
    };
    float PixelScale() const;
    float FloorPixels() const;
    // Where the laid block's top and a line's left edge stand in the box, by alignment.
    float BlockTop(const UiBounds& r, float blockH) const;
    float LineLeft(const UiBounds& r, float lineW) const;
    void EnsureLayout(float pixelScale, float boxWidthUnits);
    enum class TokKind { Word, Space, Break };
    struct Tok {
        size_t run, begin, end;  // bytes of the run's text
        TokKind kind;
        float w = 0;
    };
    // Buffers that laying out refills, kept for their room.
    struct Scratch {
        std::vector<RichRun> runs;
        std::vector<Tok> toks;
        std::vector<size_t> kept, lineEnds;
        std::vector<GlyphQuad> quads;
        Laid measured;
    };
    static void SplitRun(const std::string& s, size_t run, std::vector<Tok>& out);
    void ParseRuns(std::vector<RichRun>& runs) const;
    // Lines and pieces at a pixel scale into `out`; glyphs only when asked (measuring needs none).
    void Compose(float pixelScale, float wrapWidthPx, Fit fit, bool glyphs, Laid& out) const;
    // Shrinks then shortens the runs until one line of them is at most fit.widthPx wide.
    void FitRuns(std::vector<RichRun>& runs, float& shrink, float scale, Fit fit) const;
    void Dirty() { dirty_ = true; }

    std::string text_;
    std::string font_;
    float fontSize_ = 28;
    bool bold_ = false;
    float lineSpacing_ = 1;
    bool rich_ = true;
    bool wrap_ = true;
    float fitMin_ = 0;

    bool dirty_ = true;
    float laidScale_ = 0, laidWrap_ = -1, laidFit_ = -1, laidFloor_ = 0;
    Laid laid_;
    mutable Scratch scratch_;
    int layouts_ = 0;
};

}  // namespace engine
