/*
 * Turns a sprite, or a plain colour when there is none, into quads and triangles on the canvas
 * draw list. Draw settles the colour and the box, then hands over by type: sliced sprites go to
 * DrawSliced, filled ones to DrawFilled, which passes radial fills on to DrawRadial and bordered
 * bars back to DrawSliced under a clip. Boxes are in the element's own units with y upward, while
 * texture rows run downward, so each path flips the vertical source coordinates.
 */
#include "engine/ui/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace engine {

namespace {
constexpr float kReferencePixelsPerUnit = 100.f;

// Canvas units covered by one sprite pixel: 1 at 100 pixels per unit, 0.5 at 200. A density of
// zero or less counts as 100, which avoids dividing by zero.
float UnitsPerPixel(const Sprite& s) { return kReferencePixelsPerUnit / (s.pixelsPerUnit() > 0 ? s.pixelsPerUnit() : 100.f); }

SDL_Rect SrcOf(const Sprite& s) {
    PixelRect p = s.rect();
    return {p.x, p.y, p.w, p.h};
}

// The colour of a sliced sprite's middle when every pixel of it is the same (a rounded
// panel's is): the middle is then drawn as a plain fill, which costs far less than a
// stretched picture in the software renderer and looks the same.
std::optional<Color> SolidMiddle(const std::shared_ptr<Sprite>& sp) {
    struct Entry {
        std::weak_ptr<Sprite> owner;
        std::optional<Color> colour;
    };
    // Keyed by address, which a new sprite may reuse after the old one dies. The weak owner tells
    // them apart, so a stale entry is never taken for the new sprite's.
    static std::unordered_map<const Sprite*, Entry> cache;
    auto it = cache.find(sp.get());
    if (it != cache.end() && !it->second.owner.expired() && it->second.owner.lock() == sp) return it->second.colour;
    std::optional<Color> out;
    SDL_Surface* surf = sp->texture() ? sp->texture()->surface() : nullptr;
    SpriteBorder b = sp->border();
    PixelRect r = sp->rect();
    int x0 = r.x + static_cast<int>(b.left), x1 = r.x + r.w - static_cast<int>(b.right);
    int y0 = r.y + static_cast<int>(b.top), y1 = r.y + r.h - static_cast<int>(b.bottom);
    // The lock comes last in the chain: it is taken only when the middle is not empty and its far
    // edges lie within the surface, and every successful lock reaches the unlock below.
    if (surf && x1 > x0 && y1 > y0 && x1 <= surf->w && y1 <= surf->h && SDL_LockSurface(surf) == 0) {
        const int bpp = surf->format->BytesPerPixel;
        auto at = [&](int x, int y) {
            const Uint8* p = static_cast<const Uint8*>(surf->pixels) + y * surf->pitch + x * bpp;
            Uint32 v = 0;
            std::memcpy(&v, p, static_cast<size_t>(std::min(bpp, 4)));
            return v;
        };
        // Raw pixel values are compared and only the first is converted to a colour, so the scan
        // stops at the first difference without decoding each pixel.
        Uint32 first = at(x0, y0);
        bool same = true;
        for (int y = y0; y < y1 && same; ++y)
            for (int x = x0; x < x1 && same; ++x) same = at(x, y) == first;
        if (same) {
            Uint8 cr, cg, cb, ca;
            SDL_GetRGBA(first, surf->format, &cr, &cg, &cb, &ca);
            out = Color{cr / 255.f, cg / 255.f, cb / 255.f, ca / 255.f};
        }
        SDL_UnlockSurface(surf);
    }
    // A middle that is not uniform, or could not be read, is stored too, as an empty colour, so
    // the scan runs once per living sprite rather than on every draw.
    cache[sp.get()] = {sp, out};
    return out;
}
}  // namespace

Vec2 Image::NativeSize() const {
    if (!sprite) return {};
    float k = UnitsPerPixel(*sprite);
    return {sprite->rect().w * k, sprite->rect().h * k};
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (UiRect* r = rect()) r->SetSize(NativeSize());
}

// Fits the sprite's proportions inside the box and centres the result. A square sprite in a 200 by
// 100 box becomes 100 by 100, moved 50 to the right. The height is floored at a tiny value so that
// a flat box does not divide by zero.
UiBounds Image::DrawBox(UiBounds r) const {
    if (!preserveAspect || !sprite || sprite->rect().w <= 0 || sprite->rect().h <= 0) return r;
    float aspect = static_cast<float>(sprite->rect().w) / static_cast<float>(sprite->rect().h);
    float w = r.w, h = r.h;
    if (w / std::max(h, 1e-6f) > aspect) w = h * aspect;
    else h = w / aspect;
    return {r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
}

void Image::Draw(UiDrawContext& ctx) {
    UiRect* rt = rect();
    if (!rt) return;
    Color c = FinalColor(ctx);
    if (c.a <= 0) return;
    UiBounds r = rt->rect();
    // The outset widens only what is drawn; the element's rectangle, which layout and hit tests
    // use, stays as it is.
    if (!outset.empty()) {
        r = {r.x - outset.left, r.y - outset.bottom, r.w + outset.left + outset.right, r.h + outset.bottom + outset.top};
    }
    // Tested before the aspect fit, so a sliced picture always fills its whole box. A sliced type
    // without a sprite or without borders falls through to the plain quad.
    if (type == Type::Sliced && sprite && !sprite->border().empty()) {
        DrawSliced(ctx, r, c);
        return;
    }
    r = DrawBox(r);
    if (type == Type::Filled) {
        DrawFilled(ctx, r, c);
        return;
    }
    auto f = UiDrawList::FrameOf(ctx.canvasToScreen * rt->cachedToCanvas());
    if (sprite) {
        SDL_Rect src = SrcOf(*sprite);
        ctx.list.AddQuad(sprite->texture().get(), &src, f, r, c);
    } else {
        ctx.list.AddQuad(nullptr, nullptr, f, r, c);
    }
}

void Image::DrawSliced(UiDrawContext& ctx, const UiBounds& r, Color c) {
    auto f = UiDrawList::FrameOf(ctx.canvasToScreen * rect()->cachedToCanvas());
    SpriteBorder b = sprite->border();
    SDL_Rect src = SrcOf(*sprite);
    // The scale applies only to the borders' size on the canvas; the source cuts below stay in
    // texture pixels. A 16 pixel border at k = 2 is drawn 32 units thick.
    float k = UnitsPerPixel(*sprite) * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1);
    float l = b.left * k, rt = b.right * k, bt = b.bottom * k, tp = b.top * k;
    // A box smaller than its borders shrinks them in proportion.
    if (l + rt > r.w && l + rt > 0) {
        // With borders of 20 and 40 in a box 30 wide, s is 0.5 and they become 10 and 20, which
        // leaves the middle column with no width instead of a negative one.
        float s = r.w / (l + rt);
        l *= s;
        rt *= s;
    }
    if (bt + tp > r.h && bt + tp > 0) {
        float s = r.h / (bt + tp);
        bt *= s;
        tp *= s;
    }
    // Four cut lines on each axis bound the three columns and three rows; sx and sy hold the
    // matching cuts in the texture, index for index.
    float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    float ys[4] = {r.y, r.y + bt, r.yMax() - tp, r.yMax()};  // bottom to top
    int sx[4] = {src.x, src.x + static_cast<int>(b.left), src.x + src.w - static_cast<int>(b.right), src.x + src.w};
    // Texture rows run top-down, so the bottom slice is the last one.
    int sy[4] = {src.y + src.h, src.y + src.h - static_cast<int>(b.bottom), src.y + static_cast<int>(b.top), src.y};
    Texture* tex = sprite->texture().get();
    if (f.angle != 0 && tex) {
        // Turned: one mesh with shared corners, so the nine pieces cannot open seams.
        float tw = static_cast<float>(std::max(1, tex->width())), th = static_cast<float>(std::max(1, tex->height()));
        SDL_Color col = UiDrawList::ToSdl(c);
        SDL_Vertex v[16];
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) {
                Vec2 p = f.toScreen.Apply({xs[i], ys[j]});
                v[j * 4 + i] = {{p.x, p.y}, col, {sx[i] / tw, sy[j] / th}};
            }
        int idx[54];
        int n = 0;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Corners of one cell in the 4 by 4 grid: a and b on its lower edge, d and e above
                // them. The middle cell has a = 5, b = 6, d = 9, e = 10. Nine cells of two
                // triangles give the 54 indices.
                int a = j * 4 + i, b = a + 1, d = a + 4, e = d + 1;
                for (int k : {a, b, e, a, e, d}) idx[n++] = k;
            }
        ctx.list.AddGeometry(tex, v, 16, idx, 54);
        return;
    }
    std::optional<Color> solid = SolidMiddle(sprite);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            UiBounds piece{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // sy falls as j rises, so the slice starts at sy[j + 1] and its height is sy[j] minus
            // that.
            SDL_Rect s{sx[i], sy[j + 1], sx[i + 1] - sx[i], sy[j] - sy[j + 1]};
            if (s.w <= 0 || s.h <= 0) continue;
            // The sprite's own middle colour has to be multiplied in here, because no texture is
            // drawn to supply it.
            if (i == 1 && j == 1 && solid) {
                ctx.list.AddQuad(nullptr, nullptr, f, piece,
                                 {c.r * solid->r, c.g * solid->g, c.b * solid->b, c.a * solid->a});
                continue;
            }
            ctx.list.AddQuad(tex, &s, f, piece, c);
        }
}

void Image::DrawFilled(UiDrawContext& ctx, const UiBounds& r, Color c) {
    if (fillAmount_ <= 0) return;
    if (fillMethod == FillMethod::Radial360) {
        DrawRadial(ctx, r, c);
        return;
    }
    auto f = UiDrawList::FrameOf(ctx.canvasToScreen * rect()->cachedToCanvas());
    bool vertical = fillMethod == FillMethod::Vertical;
    // Any origin other than the far end of the chosen axis fills from the left or the bottom.
    bool fromEnd = vertical ? fillOrigin == FillOrigin::Top : fillOrigin == FillOrigin::Right;
    UiBounds box = r;
    if (vertical) {
        box.h = r.h * fillAmount_;
        if (fromEnd) box.y = r.yMax() - box.h;
    } else {
        box.w = r.w * fillAmount_;
        // Filling a quarter of a 200 wide box from the right gives a width of 50 starting 150 in,
        // so the right edge stays put.
        if (fromEnd) box.x = r.xMax() - box.w;
    }
    if (!sprite) {
        ctx.list.AddQuad(nullptr, nullptr, f, box, c);
        return;
    }
    if (!sprite->border().empty()) {
        // A rounded bar: the whole sliced picture, shown only over the filled part.
        Vec2 a = f.toScreen.Apply(box.min()), b = f.toScreen.Apply(box.max());
        // The corners are sorted because the transform may swap them, and rounded outward so that
        // a partly covered edge pixel is not cut off.
        int x0 = static_cast<int>(std::floor(std::min(a.x, b.x))), y0 = static_cast<int>(std::floor(std::min(a.y, b.y)));
        int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x))), y1 = static_cast<int>(std::ceil(std::max(a.y, b.y)));
        ctx.list.PushClip({x0, y0, x1 - x0, y1 - y0});
        // Given the full box r, not the filled part, so the rounded ends keep their shape and
        // place as the amount changes.
        DrawSliced(ctx, r, c);
        ctx.list.PopClip();
        return;
    }
    // Whole texture pixels, with the box cut to match, so the picture is never stretched.
    SDL_Rect src = SrcOf(*sprite);
    if (vertical) {
        int px = static_cast<int>(std::lround(src.h * fillAmount_));
        if (px <= 0) return;
        box.h = r.h * static_cast<float>(px) / static_cast<float>(src.h);
        if (fromEnd) box.y = r.yMax() - box.h;
        else src.y += src.h - px;
        src.h = px;
    } else {
        // For a source 10 pixels wide at 0.33, px is 3, and a 200 wide box is cut to 60 rather
        // than 66. An amount that rounds to no pixels draws nothing.
        int px = static_cast<int>(std::lround(src.w * fillAmount_));
        if (px <= 0) return;
        box.w = r.w * static_cast<float>(px) / static_cast<float>(src.w);
        if (fromEnd) {
            box.x = r.xMax() - box.w;
            // A fill from the right shows the picture's right part, so the source start moves
            // along with the box.
            src.x += src.w - px;
        }
        src.w = px;
    }
    ctx.list.AddQuad(sprite->texture().get(), &src, f, box, c);
}

void Image::DrawRadial(UiDrawContext& ctx, const UiBounds& r, Color c) {
    Affine2 m = ctx.canvasToScreen * rect()->cachedToCanvas();
    Vec2 ctr = r.center();
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    // Degrees counted anticlockwise from the right, with y upward; a clockwise fill walks them
    // with dir = -1.
    float start = fillOrigin == FillOrigin::Top ? 90.f : fillOrigin == FillOrigin::Right ? 0.f
                : fillOrigin == FillOrigin::Bottom ? 270.f : 180.f;
    float dir = fillClockwise ? -1.f : 1.f;
    float sweep = 360.f * fillAmount_;
    // Angles along the sweep: its ends plus every corner crossed, so that each triangle's
    // outer edge lies on one side of the box.
    // At most both ends and four corners: fixed arrays, drawn every frame without allocating.
    float steps[6] = {0.f};
    int nSteps = 1;
    // The angle of the top right corner seen from the centre; the other three follow by symmetry,
    // and it is 45 only for a square box.
    float cornerAt = std::atan2(hh, hw) * kRad2Deg;
    float corners[4] = {cornerAt, 180.f - cornerAt, 180.f + cornerAt, 360.f - cornerAt};
    for (float cw : corners) {
        // Distance travelled from `start` (in the sweep's direction) to reach this corner.
        float d = std::fmod(dir * (cw - start), 360.f);
        // fmod keeps the sign of its input, so negative distances are brought into 0 to 360. In a
        // square box filled clockwise from the top by half, the corners lie at 45, 315, 225 and
        // 135; those below the sweep of 180 give steps 0, 45, 135, 180.
        if (d < 0) d += 360.f;
        if (d > 0 && d < sweep) steps[nSteps++] = d;
    }
    steps[nSteps++] = sweep;
    // Corners are found in angle order, not travel order, and the fan below needs neighbouring
    // steps side by side.
    for (int i = 1; i < nSteps; ++i)
        for (int j = i; j > 0 && steps[j] < steps[j - 1]; --j) std::swap(steps[j], steps[j - 1]);

    SDL_Color col = UiDrawList::ToSdl(c);
    float tw = 1, th = 1;
    SDL_Rect src{0, 0, 1, 1};
    if (sprite && sprite->texture()) {
        tw = static_cast<float>(std::max(1, sprite->texture()->width()));
        th = static_cast<float>(std::max(1, sprite->texture()->height()));
        src = SrcOf(*sprite);
    }
    auto vertex = [&](Vec2 p) {
        Vec2 s = m.Apply(p);
        // Texture coordinates come from the point's place in the whole box, so the picture stays
        // still while the fill uncovers it.
        float u = (src.x + (p.x - r.x) / r.w * src.w) / tw;
        float v = (src.y + (1.f - (p.y - r.y) / r.h) * src.h) / th;
        return SDL_Vertex{{s.x, s.y}, col, {u, v}};
    };
    // The centre plus six steps makes seven vertices, and the five triangles between them need
    // fifteen indices.
    SDL_Vertex verts[7];
    int idx[15];
    int nv = 0, ni = 0;
    verts[nv++] = vertex(ctr);
    for (int k = 0; k < nSteps; ++k) {
        float a = (start + dir * steps[k]) * kDeg2Rad;
        float cs = std::cos(a), sn = std::sin(a);
        // Distance from the centre to the box edge along this angle: the nearer of the vertical
        // and horizontal sides. A ray parallel to a side never meets it, so that side gets a huge
        // distance instead of a division by zero.
        float t = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f,
                           std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f);
        verts[nv++] = vertex({ctr.x + cs * t, ctr.y + sn * t});
    }
    // Each triangle joins the centre, vertex 0, to two neighbouring edge points.
    for (int i = 1; i + 1 < nv; ++i) {
        idx[ni++] = 0;
        idx[ni++] = i;
        idx[ni++] = i + 1;
    }
    ctx.list.AddGeometry(sprite ? sprite->texture().get() : nullptr, verts, static_cast<size_t>(nv), idx,
                         static_cast<size_t>(ni));
}

}  // namespace engine
