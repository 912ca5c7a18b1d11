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

enum class TokKind { Word, Space, Break };

struct Tok {
    std::string s;
    size_t run;
    TokKind kind;
    float w = 0;
};

struct Metrics {
    float ascent = 0, height = 0, skip = 0;
};

Metrics MetricsOf(const std::string& file, int px) {
    TTF_Font* f = TextCache::Shared().Font(file, px);
    if (!f) return {px * 0.8f, static_cast<float>(px), px * 1.2f};
    return {static_cast<float>(TTF_FontAscent(f)), static_cast<float>(TTF_FontHeight(f)),
            static_cast<float>(TTF_FontLineSkip(f))};
}

float MeasureW(const std::string& file, int px, const std::string& s) {
    int w = 0, h = 0;
    if (!TextCache::Shared().Measure(file, px, s, w, h)) return static_cast<float>(s.size()) * px * 0.5f;
    return static_cast<float>(w);
}

int PixelsOf(float size, float scale, float floorPx) {
    return std::max({1, static_cast<int>(std::lround(size * scale)), static_cast<int>(std::lround(floorPx))});
}

bool IsLeadByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

size_t CodePoints(const std::vector<RichRun>& runs) {
    size_t n = 0;
    for (const RichRun& r : runs) n += static_cast<size_t>(std::count_if(r.text.begin(), r.text.end(), IsLeadByte));
    return n;
}

// The first `keep` characters of the runs (trailing spaces dropped), then an ellipsis.
std::vector<RichRun> Shortened(const std::vector<RichRun>& runs, size_t keep) {
    if (runs.empty()) return runs;
    std::vector<RichRun> out;
    for (const RichRun& r : runs) {
        size_t end = 0;
        while (end < r.text.size() && (keep > 0 || !IsLeadByte(r.text[end]))) {
            if (IsLeadByte(r.text[end])) --keep;
            ++end;
        }
        out.push_back(r);
        out.back().text.resize(end);
        if (keep == 0) break;
    }
    while (out.size() > 1 || !out.back().text.empty()) {
        std::string& t = out.back().text;
        while (!t.empty() && t.back() == ' ') t.pop_back();
        if (!t.empty() || out.size() == 1) break;
        out.pop_back();
    }
    out.back().text += "\xE2\x80\xA6";
    return out;
}

void SplitRun(const std::string& s, size_t run, std::vector<Tok>& out) {
    size_t i = 0;
    while (i < s.size()) {
        char c = s[i];
        if (c == '\n') {
            out.push_back({"", run, TokKind::Break});
            ++i;
            continue;
        }
        size_t j = i;
        bool space = c == ' ';
        while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
        out.push_back({s.substr(i, j - i), run, space ? TokKind::Space : TokKind::Word});
        i = j;
    }
}

}  // namespace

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
    float boxPx = std::round(boxUnits * scale);
    float wrapPx = wrap_ ? boxPx : -1.f;
    Fit fit{fitMin_ > 0 ? boxPx : -1.f, FloorPixels()};
    if (!dirty_ && scale == laidScale_ && wrapPx == laidWrap_ && fit.widthPx == laidFit_ && fit.floorPx == laidFloor_)
        return;
    laid_ = Compose(scale, wrapPx, fit, true);
    dirty_ = false;
    laidScale_ = scale;
    laidWrap_ = wrapPx;
    laidFit_ = fit.widthPx;
    laidFloor_ = fit.floorPx;
    ++layouts_;
}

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
    const float least = fontSize_ > 0 ? std::min(1.f, fitMin_ / fontSize_) : 1.f;
    shrink = std::max(least, fit.widthPx / w);
    // Glyphs round to whole pixels: step down a pixel at a time until it fits or bottoms out.
    const float pixelStep = 1.f / std::max(1.f, fontSize_ * scale);
    while (!fits(w = width(runs, shrink)) && shrink > least) shrink = std::max(least, shrink - pixelStep);
    if (fits(w)) return;
    // The most characters that still fit before the ellipsis, found by halving.
    size_t lo = 0, hi = CodePoints(runs);
    while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (fits(width(Shortened(runs, mid), shrink))) lo = mid;
        else hi = mid - 1;
    }
    runs = Shortened(runs, lo);
}

Text::Laid Text::Compose(float scale, float wrapPx, Fit fit, bool textures) const {
    Laid out;
    if (scale <= 0) return out;
    std::vector<RichRun> runs = rich_ ? RichText::Parse(text_, fontSize_, bold_) : RichText::Plain(text_, fontSize_, bold_);
    float shrink = 1;
    if (fit.widthPx > 0) FitRuns(runs, shrink, scale, fit);
    for (const RichRun& r : runs) out.shown += r.text;
    auto fileOf = [&](bool b) -> const std::string& { return font_.empty() ? TextCache::DefaultFont(b) : font_; };
    auto pxOf = [&](float size) { return PixelsOf(size, scale * shrink, fit.floorPx); };

    std::vector<Tok> toks;
    for (size_t i = 0; i < runs.size(); ++i) SplitRun(runs[i].text, i, toks);
    for (Tok& t : toks)
        if (t.kind != TokKind::Break) t.w = MeasureW(fileOf(runs[t.run].bold), pxOf(runs[t.run].size), t.s);

    // Greedy lines: a word that would pass the width starts a new line, unless it is the
    // line's first (a lone long word overflows rather than vanishing).
    std::vector<std::vector<Tok>> lines(1);
    float cur = 0;
    bool hasWord = false;
    for (Tok& t : toks) {
        if (t.kind == TokKind::Break) {
            lines.emplace_back();
            cur = 0;
            hasWord = false;
            continue;
        }
        if (t.kind == TokKind::Word && wrapPx > 0 && hasWord && cur + t.w > wrapPx + 0.5f) {
            while (!lines.back().empty() && lines.back().back().kind == TokKind::Space) lines.back().pop_back();
            lines.emplace_back();
            cur = 0;
            hasWord = false;
        }
        if (t.kind == TokKind::Space && wrapPx > 0 && !hasWord && lines.size() > 1 && lines.back().empty())
            continue;  // a wrapped line does not start with the space it broke at
        lines.back().push_back(t);
        cur += t.w;
        hasWord |= t.kind == TokKind::Word;
    }

    Metrics base = MetricsOf(fileOf(bold_), pxOf(fontSize_));
    float top = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        auto& toksOfLine = lines[li];
        while (!toksOfLine.empty() && toksOfLine.back().kind == TokKind::Space && wrapPx > 0) toksOfLine.pop_back();
        // Merge neighbours of one run into one texture: fewer draws, proper kerning.
        struct Seg {
            std::string s;
            size_t run;
        };
        std::vector<Seg> segs;
        for (Tok& t : toksOfLine) {
            if (!segs.empty() && segs.back().run == t.run) segs.back().s += t.s;
            else segs.push_back({t.s, t.run});
        }
        Metrics m{};
        bool any = false;
        for (Seg& s : segs) {
            Metrics sm = MetricsOf(fileOf(runs[s.run].bold), pxOf(runs[s.run].size));
            m.ascent = std::max(m.ascent, sm.ascent);
            m.height = std::max(m.height, sm.height);
            m.skip = std::max(m.skip, sm.skip);
            any = true;
        }
        if (!any) m = base;
        Line line;
        line.top = top;
        line.height = m.height;
        line.first = out.pieces.size();
        float x = 0;
        for (Seg& s : segs) {
            const RichRun& r = runs[s.run];
            const std::string& file = fileOf(r.bold);
            int px = pxOf(r.size);
            Metrics sm = MetricsOf(file, px);
            Piece p;
            p.hasColor = r.hasColor;
            p.color = r.color;
            p.x = x;
            p.y = top + m.ascent - sm.ascent;
            bool blank = s.s.find_first_not_of(' ') == std::string::npos;
            if (!blank && textures) p.texture = TextCache::Shared().Get(file, px, s.s);
            if (p.texture) {
                p.w = static_cast<float>(p.texture->width());
                p.h = static_cast<float>(p.texture->height());
                out.pieces.push_back(p);
            } else {
                p.w = MeasureW(file, px, s.s);
            }
            x += p.w;
        }
        line.count = out.pieces.size() - line.first;
        line.width = x;
        out.lines.push_back(line);
        out.w = std::max(out.w, x);
        out.h = top + m.height;
        top += m.skip * lineSpacing_;
    }
    return out;
}

float Text::BlockTop(const UiBounds& r, float blockH) const {
    const int row = static_cast<int>(alignment) / 3;
    return row == 0 ? r.yMax() : row == 1 ? r.center().y + blockH * 0.5f : r.y + blockH;
}

float Text::LineLeft(const UiBounds& r, float lineW) const {
    const int col = static_cast<int>(alignment) % 3;
    return col == 0 ? r.x : col == 1 ? r.center().x - lineW * 0.5f : r.xMax() - lineW;
}

Vec2 Text::PreferredSize() {
    float scale = PixelScale();
    Laid l = Compose(scale, -1, Fit{-1, FloorPixels()}, false);
    return {l.w / scale, l.h / scale};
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
    return {sb.x + (left - r.x) * kx, sb.y + (r.yMax() - top) * ky, (right - left) * kx, bh * ky};
}

std::string Text::ShownText() {
    if (UiRect* rt = rect()) EnsureLayout(PixelScale(), rt->rect().w);
    return laid_.shown;
}

void Text::Draw(UiDrawContext& ctx) {
    UiRect* rt = rect();
    if (!rt || text_.empty()) return;
    Color base = FinalColor(ctx);
    if (base.a <= 0) return;
    float scale = ctx.canvasScale > 0 ? ctx.canvasScale : 1.f;
    UiBounds r = rt->rect();
    EnsureLayout(scale, r.w);
    if (laid_.pieces.empty()) return;
    auto f = UiDrawList::FrameOf(ctx.canvasToScreen * rt->cachedToCanvas());
    float top = BlockTop(r, laid_.h / scale);
    for (const Line& l : laid_.lines) {
        float lx = LineLeft(r, l.width / scale);
        for (size_t i = l.first; i < l.first + l.count; ++i) {
            const Piece& p = laid_.pieces[i];
            UiBounds box{lx + p.x / scale, top - (p.y + p.h) / scale, p.w / scale, p.h / scale};
            Color c = base;
            if (p.hasColor) c = {p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * base.a};
            ctx.list.AddQuad(p.texture.get(), nullptr, f, box, c, true);
        }
    }
}

}  // namespace engine
