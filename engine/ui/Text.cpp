/*
 * Lays text out in whole pixels for one canvas scale, keeps the result, and draws it as glyph
 * quads taken from the shared text cache. EnsureLayout decides whether the kept layout still
 * holds; if not, Compose parses the text into styled runs, fits them to the box, splits them into
 * tokens, breaks lines and places the glyphs. Layout positions are pixels measured down from the
 * top of the block, while element rectangles are canvas units with y up, so the drawing and
 * measuring methods divide by the scale and flip y. Setters only mark the layout as stale; the
 * work waits until something asks for it.
 */
#include "engine/ui/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/TextCache.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {


// Vertical measures of a font at one pixel size: skip is the distance from one line's top to the
// next, before line spacing.
struct Metrics {
    float ascent = 0, height = 0, skip = 0;
};

Metrics MetricsOf(const std::string& file, int px) {
    TTF_Font* f = TextCache::Shared().Font(file, px);
    // Without a font, estimates keep the layout usable: 20 px gives ascent 16, height 20 and skip
    // 24.
    if (!f) return {px * 0.8f, static_cast<float>(px), px * 1.2f};
    return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(TTF_FontHeight(f)),
            static_cast<float>(TTF_FontLineSkip(f))};
}

float MeasureW(const std::string& file, int px, std::string_view s) {
    int w = 0, h = 0;
    // When measuring fails, each byte counts as half the pixel size.
    if (!TextCache::Shared().Measure(file, px, s, w, h)) return static_cast<float>(s.size()) * px * 0.5f;
    return static_cast<float>(w);
}

// The floor can outweigh the scaled size: size 24 at scale 0.5 is 12 px, but a floor of 14 makes
// it 14. The result is at least 1.
int PixelsOf(float size, float scale, float floorPx) {
    return std::max({1, static_cast<int>(std::lround(size * scale)), static_cast<int>(std::lround(floorPx))});
}

// In UTF-8 every byte after a character's first has the form 10xxxxxx, so counting the other bytes
// counts the characters.
bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t CodePoints(const std::vector<RichRun>& runs) {
    size_t n = 0;
    for (const RichRun& r : runs) n += static_cast<size_t>(std::count_if(r.text.begin(), r.text.end(), IsLeadByte));
    return n;
}

// The first `keep` characters of the runs (trailing spaces dropped), then an ellipsis.
std::vector<RichRun> Shortened(const std::vector<RichRun>& runs, size_t keep) {
    // The trimming below uses out.back(), which needs at least one run.
    if (runs.empty()) return runs;
    std::vector<RichRun> out;
    for (const RichRun& r : runs) {
        size_t end = 0;
        // Once keep reaches 0 the loop still takes continuation bytes, so a character of several
        // bytes is never cut in half.
        while (end < r.text.size() && (keep > 0 || !IsLeadByte(r.text[end]))) {
            if (IsLeadByte(r.text[end])) --keep;
            ++end;
        }
        out.push_back(r);
        out.back().text.resize(end);
        if (keep == 0) break;
    }
    // Runs left empty by the trimming are dropped, except the first, so the ellipsis takes the
    // style of the last run that still shows text.
    while (out.size() > 1 || !out.back().text.empty()) {
        std::string& t = out.back().text;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        if (!t.empty() || out.size() == 1) break;
        out.pop_back();
    }
    out.back().text += "\xE2\x80\xA6";
    return out;
}

// Whether a glyph's copy lands on the screen at its own size, with its edges on whole
// pixels as the draw list puts them (an upright box), so the 1:1 twin of its page draws it.
bool LandsUnscaled(const UiDrawList::Frame& f, const UiBounds& box, const SDL_Rect& src) {
    if (f.angle != 0 || f.flipX) return false;
    const float x0 = f.pivot.x + box.x * f.sx, y0 = f.pivot.y - box.yMax() * f.sy;
    // Rounds the two edges, not the width: a box 12.3 wide starting at 10.4 covers 10 to 23, which
    // is 13 pixels.
    const float w = std::round(x0 + box.w * f.sx) - std::round(x0), h = std::round(y0 + box.h * f.sy) - std::round(y0);
    return static_cast<int>(w) == src.w && static_cast<int>(h) == src.h;
}

}  // namespace

// Appends tokens as byte ranges of one run, so no token spans two runs. "a  b" followed by a
// newline gives a word, one space token for both spaces, a word and an empty break.
void Text::SplitRun(const std::string& s, size_t run, std::vector<Tok>& out) {
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '\n') {
            out.push_back({run, i, i, TokKind::Break});
            ++i;
            continue;
        }
        size_t j = i;
        bool space = c == ' ';
        while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
        out.push_back({run, i, j, space ? TokKind::Space : TokKind::Word});
        i = j;
    }
}

// This and the setters below return early on an equal value, so assigning the same text every
// frame costs no new layout.
void Text::SetText(const std::string& s) {
    if (s == text_) return;
    text_ = s;
    Dirty();
}
void Text::SetFontSize(float s) {
    if (s == fontSize_) return;
    fontSize_ = s;
    Dirty();
}
void Text::SetBold(bool b) {
    if (b == bold_) return;
    bold_ = b;
    Dirty();
}
void Text::SetLineSpacing(float s) {
    if (s == lineSpacing_) return;
    lineSpacing_ = s;
    Dirty();
}
void Text::SetRichText(bool on) {
    if (on == rich_) return;
    rich_ = on;
    Dirty();
}
void Text::SetWrap(bool on) {
    if (on == wrap_) return;
    wrap_ = on;
    Dirty();
}
void Text::SetFit(float minSize) {
    // A negative size becomes 0, which EnsureLayout reads as fitting switched off.
    minSize = std::max(minSize, 0.f);
    if (minSize == fitMin_) return;
    fitMin_ = minSize;
    Dirty();
}
void Text::SetFont(const std::string& file) {
    if (file == font_) return;
    font_ = file;
    Dirty();
}

float Text::PixelScale() const {
    UiRect* r = rect();
    Canvas* c = r ? r->canvas() : nullptr;
    return c ? c->scale() : 1.f;
}

float Text::FloorPixels() const {
    UiRect* r = rect();
    Canvas* c = r ? r->canvas() : nullptr;
    return c ? c->minTextPixels : 0.f;
}

void Text::EnsureLayout(float scale, float boxUnits) {
    // Whole pixels make the cache steadier: widths of 200.1 and 200.3 at scale 1 share one layout.
    float boxPx = std::round(boxUnits * scale);
    // A width of -1 means no limit. With wrapping and fitting both off, resizing the box therefore
    // keeps the layout.
    float wrapPx = wrap_ ? boxPx : -1.f;
    Fit fit{fitMin_ > 0 ? boxPx : -1.f, FloorPixels()};
    if (!dirty_ && scale == laidScale_ && wrapPx == laidWrap_ && fit.widthPx == laidFit_ && fit.floorPx == laidFloor_)
        return;
    Compose(scale, wrapPx, fit, true, laid_);
    dirty_ = false;
    laidScale_ = scale;
    laidWrap_ = wrapPx;
    laidFit_ = fit.widthPx;
    laidFloor_ = fit.floorPx;
    ++layouts_;
}

// Tries three steps in turn: the text as it is, a smaller size no lower than the fit minimum, and
// last a cut with an ellipsis. The runs keep their nominal sizes; the caller applies shrink itself
// when it picks pixel sizes.
void Text::FitRuns(std::vector<RichRun>& runs, float& shrink, float scale, Fit fit) const {
    auto fileOf = [&](bool b) -> const std::string& { return font_.empty() ? TextCache::DefaultFont(b) : font_; };
    auto width = [&](const std::vector<RichRun>& rs, float k) {
        float w = 0;
        for (const RichRun& r : rs) w += MeasureW(fileOf(r.bold), PixelsOf(r.size, scale * k, fit.floorPx), r.text);
        return w;
    };
    auto fits = [&](float w) { return w <= fit.widthPx + 0.5f; };
    float w = width(runs, 1);
    if (runs.empty() || fits(w)) return;
    // Capped at 1, so a minimum above the font size never enlarges the text.
    const float least = fontSize_ > 0 ? std::min(1.f, fitMin_ / fontSize_) : 1.f;
    // The first guess assumes width follows size: 400 px of text in a 300 px box starts at 0.75.
    // At font size 40 and minimum 20 it may go down to 0.5.
    shrink = std::max(least, fit.widthPx / w);
    // Glyphs round to whole pixels: step down a pixel at a time until it fits or bottoms out.
    const float pixelStep = 1.f / std::max(1.f, fontSize_ * scale);
    while (!fits(w = width(runs, shrink)) && shrink > least) shrink = std::max(least, shrink - pixelStep);
    if (fits(w)) return;
    // The most characters that still fit before the ellipsis, found by halving.
    size_t lo = 0, hi = CodePoints(runs);
    while (lo < hi) {
        // Rounded up so that lo = mid always makes progress: with lo 3 and hi 4, a mid of 3 would
        // repeat for ever. If no count fits, lo stays 0 and the ellipsis stands alone.
        size_t mid = (lo + hi + 1) / 2;
        if (fits(width(Shortened(runs, mid), shrink))) lo = mid;
        else hi = mid - 1;
    }
    runs = Shortened(runs, lo);
}

void Text::ParseRuns(std::vector<RichRun>& runs) const {
    // Text without a "<" cannot hold a tag and skips the markup parser.
    if (rich_ && text_.find('<') != std::string::npos) {
        runs = RichText::Parse(text_, fontSize_, bold_);
        return;
    }
    if (text_.empty()) {
        runs.clear();
        return;
    }
    // Plain text: one run, refilled in place so its string keeps its room.
    runs.resize(1);
    RichRun& r = runs[0];
    r.text = text_;
    r.size = fontSize_;
    r.bold = bold_;
    r.hasColor = false;
    r.color = {};
}

// Fills `out` from scratch, using work buffers in scratch_ that keep their room between calls.
// With glyphs false it yields the same lines and sizes but no pieces, which is enough for
// measuring.
void Text::Compose(float scale, float wrapPx, Fit fit, bool glyphs, Laid& out) const {
    out.pieces.clear();
    out.lines.clear();
    out.shown.clear();
    out.w = out.h = 0;
    if (scale <= 0) return;
    std::vector<RichRun>& runs = scratch_.runs;
    ParseRuns(runs);
    float shrink = 1;
    if (fit.widthPx > 0) FitRuns(runs, shrink, scale, fit);
    for (const RichRun& r : runs) out.shown += r.text;
    auto fileOf = [&](bool b) -> const std::string& { return font_.empty() ? TextCache::DefaultFont(b) : font_; };
    auto pxOf = [&](float size) { return PixelsOf(size, scale * shrink, fit.floorPx); };
    auto textOf = [&](const Tok& t) { return std::string_view(runs[t.run].text).substr(t.begin, t.end - t.begin); };

    std::vector<Tok>& toks = scratch_.toks;
    toks.clear();
    for (size_t i = 0; i < runs.size(); ++i) SplitRun(runs[i].text, i, toks);
    // Measured after fitting, because the pixel size of each run depends on shrink.
    for (Tok& t : toks)
        if (t.kind != TokKind::Break) t.w = MeasureW(fileOf(runs[t.run].bold), pxOf(runs[t.run].size), textOf(t));

    // Greedy lines, as ranges of kept tokens: a word that would pass the width starts a new
    // line, unless it is the line's first (a lone long word overflows rather than vanishing).
    std::vector<size_t>& kept = scratch_.kept;    // token indices, line after line
    std::vector<size_t>& ends = scratch_.lineEnds;  // where each line's tokens end in `kept`
    kept.clear();
    ends.clear();
    size_t lineStart = 0;
    float cur = 0;
    bool hasWord = false;
    auto endLine = [&] {
        // Without wrapping, trailing spaces stay and count in the width, so a space typed at the
        // end moves EndCaret.
        if (wrapPx > 0)  // a wrapped line does not end in the spaces it broke at
            while (kept.size() > lineStart && toks[kept.back()].kind == TokKind::Space) kept.pop_back();
        ends.push_back(kept.size());
        lineStart = kept.size();
        cur = 0;
        hasWord = false;
    };
    for (size_t ti = 0; ti < toks.size(); ++ti) {
        const Tok& t = toks[ti];
        if (t.kind == TokKind::Break) {
            endLine();
            continue;
        }
        // Half a pixel of tolerance: at a wrap width of 100, a line at 60 still takes a word of
        // 40.4, but one of 41 starts a new line.
        if (t.kind == TokKind::Word && wrapPx > 0 && hasWord && cur + t.w > wrapPx + 0.5f) endLine();
        // The check on ends keeps the leading spaces of the very first line.
        if (t.kind == TokKind::Space && wrapPx > 0 && !hasWord && !ends.empty() && kept.size() == lineStart)
            continue;  // a wrapped line does not start with the space it broke at
        kept.push_back(ti);
        cur += t.w;
        hasWord |= t.kind == TokKind::Word;
    }
    // Runs even without tokens, so empty text has one line and text ending in a newline has an
    // empty last line for the caret.
    endLine();

    std::vector<GlyphQuad>& quads = scratch_.quads;
    Metrics base = MetricsOf(fileOf(bold_), pxOf(fontSize_));
    float top = 0;
    size_t from = 0;
    for (size_t end : ends) {
        Metrics m{};
        bool any = false;
        for (size_t k = from; k < end; ++k) {
            const RichRun& r = runs[toks[kept[k]].run];
            Metrics sm = MetricsOf(fileOf(r.bold), pxOf(r.size));
            m.ascent = std::max(m.ascent, sm.ascent);
            m.height = std::max(m.height, sm.height);
            m.skip = std::max(m.skip, sm.skip);
            any = true;
        }
        // A line without tokens takes the height of the label's own font, so blank lines keep
        // their room.
        if (!any) m = base;
        Line line;
        line.top = top;
        line.height = m.height;
        line.first = out.pieces.size();
        float x = 0;
        // Neighbouring tokens of one run are laid as one stretch: kerned across the spaces.
        for (size_t k = from; k < end;) {
            const Tok& first = toks[kept[k]];
            size_t stop = k + 1;
            while (stop < end && toks[kept[stop]].run == first.run) ++stop;
            const RichRun& r = runs[first.run];
            const std::string& file = fileOf(r.bold);
            const int px = pxOf(r.size);
            const Tok& last = toks[kept[stop - 1]];
            // Spaces are dropped only at the ends of a line, so the tokens between are adjacent
            // and one substring covers exactly them.
            const std::string_view stretch = std::string_view(r.text).substr(first.begin, last.end - first.begin);
            const Metrics sm = MetricsOf(file, px);
            // Puts runs of different sizes on one baseline: with a line ascent of 32, a run of
            // ascent 16 starts 16 pixels lower.
            const float y = top + m.ascent - sm.ascent;
            quads.clear();
            // Without glyphs the cleared quads stay empty and only the width is used.
            const int w = TextCache::Shared().Line(file, px, stretch, glyphs ? &quads : nullptr);
            for (const GlyphQuad& q : quads) {
                Piece p;
                p.page = q.page;
                p.src = q.src;
                // The stretch's origin and the glyph's whole-pixel offset are kept apart as well
                // as summed, because Draw rounds the origin alone when on the pixel grid.
                p.runX = x;
                p.runY = y;
                p.runH = sm.height;
                p.dx = q.x;
                p.dy = q.y;
                p.x = x + static_cast<float>(q.x);
                p.y = y + static_cast<float>(q.y);
                p.w = static_cast<float>(q.src.w);
                p.h = static_cast<float>(q.src.h);
                p.hasColor = r.hasColor;
                p.color = r.color;
                out.pieces.push_back(std::move(p));
            }
            x += static_cast<float>(w);
            k = stop;
        }
        line.count = out.pieces.size() - line.first;
        line.width = x;
        out.lines.push_back(line);
        out.w = std::max(out.w, x);
        // The last line counts with its height, not its skip: two lines of height 20 and skip 24
        // make 44 at line spacing 1.
        out.h = top + m.height;
        top += m.skip * lineSpacing_;
        from = end;
    }
}

float Text::BlockTop(const UiBounds& r, float blockH) const {
    // Alignment values run three to a row from the top left: 5 gives row 1 and column 2, the
    // middle right.
    const int row = static_cast<int>(alignment) / 3;
    return row == 0 ? r.yMax() : row == 1 ? r.center().y + blockH * 0.5f : r.y + blockH;
}

float Text::LineLeft(const UiBounds& r, float lineW) const {
    const int col = static_cast<int>(alignment) % 3;
    return col == 0 ? r.x : col == 1 ? r.center().x - lineW * 0.5f : r.xMax() - lineW;
}

Vec2 Text::PreferredSize() {
    float scale = PixelScale();
    // Measures without wrapping or fitting, and into a separate result, so the layout kept for
    // drawing is untouched.
    Compose(scale, -1, Fit{-1, FloorPixels()}, false, scratch_.measured);
    return {scratch_.measured.w / scale, scratch_.measured.h / scale};
}

UiBounds Text::EndCaret() {
    UiRect* rt = rect();
    if (!rt) return {};
    float scale = PixelScale();
    UiBounds r = rt->rect();
    EnsureLayout(scale, r.w);
    float top = BlockTop(r, laid_.h / scale);
    float lw = 0, ltop = 0, lh = 0;
    if (!laid_.lines.empty()) {
        const Line& l = laid_.lines.back();
        lw = l.width / scale;
        ltop = l.top / scale;
        lh = l.height / scale;
    } else {
        lh = fontSize_ * 1.15f;
    }
    float lx = LineLeft(r, lw);
    // A box of zero width whose y is its bottom edge: the line's top and height are both
    // subtracted, since y points up here.
    return {lx + lw, top - ltop - lh, 0, lh};
}

UiBounds Text::DrawnBounds() {
    UiRect* rt = rect();
    if (!rt) return {};
    float scale = PixelScale();
    UiBounds r = rt->rect();
    EnsureLayout(scale, r.w);
    if (laid_.lines.empty() || r.w <= 0 || r.h <= 0) return {};
    float bh = laid_.h / scale;
    float top = BlockTop(r, bh);
    // Starting from the opposite edges lets the first line replace both.
    float left = r.xMax(), right = r.x;
    for (const Line& l : laid_.lines) {
        float lw = l.width / scale;
        float lx = LineLeft(r, lw);
        left = std::min(left, lx);
        right = std::max(right, lx + lw);
    }
    // Element units to the element's screen box (upright labels).
    UiBounds sb = rt->ScreenBounds();
    float kx = sb.w / r.w, ky = sb.h / r.h;
    // Screen y grows downwards, so the gap between the element's top and the block's top is added.
    return {sb.x + (left - r.x) * kx, sb.y + (r.yMax() - top) * ky, (right - left) * kx, bh * ky};
}

std::string Text::ShownText() {
    // The kept text is what remains after fitting, so the layout must be current before it is
    // returned.
    if (UiRect* rt = rect()) EnsureLayout(PixelScale(), rt->rect().w);
    return laid_.shown;
}

void Text::Draw(UiDrawContext& ctx) {
    UiRect* rt = rect();
    if (!rt || text_.empty()) return;
    Color base = FinalColor(ctx);
    if (base.a <= 0) return;
    // The layout is cached for one scale; if this differs from PixelScale, a size or caret query
    // between two draws lays the text out again.
    float scale = ctx.canvasScale > 0 ? ctx.canvasScale : 1.f;
    UiBounds r = rt->rect();
    EnsureLayout(scale, r.w);
    if (laid_.pieces.empty()) return;
    auto f = UiDrawList::FrameOf(ctx.canvasToScreen * rt->cachedToCanvas());
    // Upright at the size it was laid out for: a stretch of text lands on the pixel grid once
    // and its glyphs keep their whole-pixel places from there, as a string drawn whole did.
    const bool onGrid =
        f.angle == 0 && !f.flipX && std::fabs(f.sx / scale - 1) < 1e-3f && std::fabs(f.sy / scale - 1) < 1e-3f;
    float top = BlockTop(r, laid_.h / scale);
    for (const Line& l : laid_.lines) {
        float lx = LineLeft(r, l.width / scale);
        for (size_t i = l.first; i < l.first + l.count; ++i) {
            const Piece& p = laid_.pieces[i];
            Color c = base;
            // A run's own colour replaces the label's but still takes the tint, and its alpha is
            // multiplied by the final alpha so that fades reach it.
            if (p.hasColor) c = {p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * base.a};
            if (onGrid) {
                UiDrawList::Frame g;  // window pixels, y up from the glyph cell's top-left
                // The stretch's box as one piece of its line's height (rounded as such a box is).
                const UiBounds run{lx + p.runX / scale, top - (p.runY + p.runH) / scale, 0, p.runH / scale};
                // Rounding once per stretch keeps the glyph spacing: an origin of 10.4 becomes 10,
                // and glyphs at offsets 0, 7 and 13 land on 10, 17 and 23.
                g.pivot = {std::round(f.pivot.x + run.x * f.sx) + static_cast<float>(p.dx),
                           std::round(f.pivot.y - run.yMax() * f.sy) + static_cast<float>(p.dy)};
                ctx.list.AddQuad(&p.page->exact, &p.src, g, UiBounds{0, -p.h, p.w, p.h}, c, true);
                continue;
            }
            // Off the grid each glyph is placed by its own box in canvas units, turned from y down
            // to y up, and the frame scales or rotates it.
            UiBounds box{lx + p.x / scale, top - (p.y + p.h) / scale, p.w / scale, p.h / scale};
            ctx.list.AddQuad(&p.page->For(LandsUnscaled(f, box, p.src)), &p.src, f, box, c, true);
        }
    }
}

}  // namespace engine
