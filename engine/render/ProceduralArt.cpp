/*
 * Paints antialiased shapes into 32-bit surfaces in memory and wraps them as sprites. Solid shapes
 * are given as a signed distance in pixels, negative inside; Coverage turns that into an opacity,
 * PaintFn walks the pixels and Over blends the colour in. The sprite makers follow one path:
 * NewSurface, then painting, then Finish, after which they do not use the surface again. Pixels
 * hold straight alpha, four bytes in the order red, green, blue, alpha.
 */
#include "engine/render/ProceduralArt.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Smoothstep(float a, float b, float x) {
    // Needs a < b, since equal edges would divide by zero; callers pass a positive blur or glow. A
    // quarter of the way gives 0.156, not 0.25.
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}
// Coverage of a pixel by a shape whose signed distance (pixels, negative inside) is d.
float Coverage(float d) { return Clamp01(0.5f - d); }

// Composites colour c at opacity k over one RGBA32 pixel (straight alpha).
void Over(Uint8* px, Color c, float k) {
    float sa = Clamp01(c.a * k);
    if (sa <= 0) return;
    auto byte = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.f + 0.5f); };
    // Covering fully, or over nothing: the colour itself, no blending to work out.
    if (sa >= 1.f || px[3] == 0) {
        // The old RGB is dropped here, so the bleed colour of an empty pixel does not tint what is
        // painted on it.
        px[0] = byte(c.r);
        px[1] = byte(c.g);
        px[2] = byte(c.b);
        px[3] = byte(sa);
        return;
    }
    float da = px[3] / 255.f;
    // Half opacity over half opacity gives oa = 0.75; the new colour weighs 0.5 / 0.75, two
    // thirds, and the old 0.25 / 0.75. oa is at least sa, so it is above zero.
    float oa = sa + da * (1 - sa);
    float dw = da * (1 - sa);
    float rgb[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        float v = (rgb[i] * sa + (px[i] / 255.f) * dw) / oa;
        px[i] = static_cast<Uint8>(Clamp01(v) * 255.f + 0.5f);
    }
    px[3] = static_cast<Uint8>(Clamp01(oa) * 255.f + 0.5f);
}

// Calls alpha(p) for every pixel centre inside the box and composites c by it.
template <class AlphaFn>
void PaintFn(SDL_Surface* s, float x0, float y0, float x1, float y1, Color c, AlphaFn alpha) {
    if (!s) return;
    // Clips the box to the surface, so shapes may hang over its edges.
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(s->w, static_cast<int>(std::ceil(x1))), iy1 = std::min(s->h, static_cast<int>(std::ceil(y1)));
    if (ix0 >= ix1 || iy0 >= iy1) return;
    SDL_LockSurface(s);
    for (int y = iy0; y < iy1; ++y) {
        // Steps by pitch because rows may be padded beyond w * 4 bytes.
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = ix0; x < ix1; ++x) {
            float k = alpha(Vec2{x + 0.5f, y + 0.5f});
            if (k > 0) Over(row + x * 4, c, k);
        }
    }
    SDL_UnlockSurface(s);
}
template <class Sdf>
void PaintSdf(SDL_Surface* s, Color c, Sdf sdf) {
    if (!s) return;
    // A free-form distance function has no known bounds, so the whole surface is visited.
    PaintFn(s, 0, 0, static_cast<float>(s->w), static_cast<float>(s->h), c, [&](Vec2 p) { return Coverage(sdf(p)); });
}

float SdCircle(Vec2 p, Vec2 c, float r) { return (p - c).Length() - r; }
float SdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    // A radius above half the shorter side would fold the shape; half sizes 10 and 5 with radius 8
    // use 5, a pill.
    r = std::min(r, std::min(half.x, half.y));
    float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    // The first term is the distance outside the inner box, the second the depth inside it; at
    // least one of them is zero.
    float outside = Vec2{std::max(qx, 0.f), std::max(qy, 0.f)}.Length();
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}
float SdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    // The floor avoids 0 / 0 when both ends coincide, which then gives a circle.
    float h = Clamp01(Vec2::Dot(pa, ba) / std::max(Vec2::Dot(ba, ba), 1e-9f));
    return (pa - ba * h).Length() - r;
}
// Exact signed distance to a simple polygon (even-odd inside test).
float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    size_t n = v.size();
    // Too few points count as far outside, so nothing is painted.
    if (n < 3) return 1e9f;
    float d = Vec2::Dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        // b runs from the edge's nearest point to p. Squared distances are compared, so one square
        // root at the end is enough.
        Vec2 b = w - e * Clamp01(Vec2::Dot(w, e) / std::max(Vec2::Dot(e, e), 1e-9f));
        d = std::min(d, Vec2::Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        // Flips once for each edge that a horizontal ray from p crosses, so an odd number means
        // inside, whichever way the points wind.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points) {
    std::vector<Vec2> v;
    // Outer and inner corners alternate, so 5 points give 10 corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        float a = -kPi / 2 + i * kPi / points;  // first point straight up (y down)
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return v;
}

std::shared_ptr<Sprite> Finish(SDL_Surface* s, float ppu, const std::string& name, Vec2 pivot = {0.5f, 0.5f}) {
    return Sprite::FromSurface(s, ppu, name, pivot);
}

}  // namespace

SDL_Surface* ProceduralArt::NewSurface(int w, int h, Color bleed) {
    // RGBA32 fixes the byte order in memory on any platform, which the row[x * 4 + n] accesses
    // rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    Uint8 r = static_cast<Uint8>(Clamp01(bleed.r) * 255.f + 0.5f), g = static_cast<Uint8>(Clamp01(bleed.g) * 255.f + 0.5f),
          b = static_cast<Uint8>(Clamp01(bleed.b) * 255.f + 0.5f);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            row[x * 4 + 0] = r;
            row[x * 4 + 1] = g;
            row[x * 4 + 2] = b;
            // Transparent, yet carrying the bleed colour, so filtering at a shape's edge does not
            // mix in black.
            row[x * 4 + 3] = 0;
        }
    }
    SDL_UnlockSurface(s);
    return s;
}

void ProceduralArt::FillRoundedRect(SDL_Surface* s, float x, float y, float w, float h, float radius, Color c) {
    Vec2 half{w * 0.5f, h * 0.5f}, ctr{x + half.x, y + half.y};
    // One pixel of margin holds the antialiased rim, as Coverage reaches half a pixel past the
    // edge.
    PaintFn(s, x - 1, y - 1, x + w + 1, y + h + 1, c,
            [&](Vec2 p) { return Coverage(SdRoundBox(p, ctr, half, radius)); });
}

void ProceduralArt::MaskRoundedRect(SDL_Surface* s, float radius) {
    if (!s) return;
    const Vec2 half{s->w * 0.5f, s->h * 0.5f};
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // half doubles as the centre because the rectangle fills the surface. Only alpha is
            // scaled, so colours survive under the cut corners.
            const float k = Coverage(SdRoundBox(Vec2{x + 0.5f, y + 0.5f}, half, half, radius));
            row[x * 4 + 3] = static_cast<Uint8>(row[x * 4 + 3] * k + 0.5f);
        }
    }
    SDL_UnlockSurface(s);
}

void ProceduralArt::FillSoftRoundedRect(SDL_Surface* s, float x, float y, float w, float h, float radius, float blur,
                                        Color c) {
    // A blur of zero would give Smoothstep equal edges.
    if (blur <= 0) return FillRoundedRect(s, x, y, w, h, radius, c);
    Vec2 half{w * 0.5f, h * 0.5f}, ctr{x + half.x, y + half.y};
    // Opacity falls from full at blur pixels inside the edge through half on it to none at blur
    // pixels outside, hence the wider box.
    PaintFn(s, x - blur - 1, y - blur - 1, x + w + blur + 1, y + h + blur + 1, c,
            [&](Vec2 p) { return 1.f - Smoothstep(-blur, blur, SdRoundBox(p, ctr, half, radius)); });
}

void ProceduralArt::FillCircle(SDL_Surface* s, float cx, float cy, float r, Color c) {
    PaintFn(s, cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, c,
            [&](Vec2 p) { return Coverage(SdCircle(p, {cx, cy}, r)); });
}

void ProceduralArt::FillCircleShaded(SDL_Surface* s, float cx, float cy, float r,
                                     const std::function<Color(Vec2 unit)>& shade) {
    if (!s || r <= 0 || !shade) return;
    int ix0 = std::max(0, static_cast<int>(std::floor(cx - r - 1))), iy0 = std::max(0, static_cast<int>(std::floor(cy - r - 1)));
    int ix1 = std::min(s->w, static_cast<int>(std::ceil(cx + r + 1))), iy1 = std::min(s->h, static_cast<int>(std::ceil(cy + r + 1)));
    if (ix0 >= ix1 || iy0 >= iy1) return;
    SDL_LockSurface(s);
    for (int y = iy0; y < iy1; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = ix0; x < ix1; ++x) {
            Vec2 p{x + 0.5f, y + 0.5f};
            float k = Coverage(SdCircle(p, {cx, cy}, r));
            if (k <= 0) continue;
            // shade works on a unit disc with y up: with centre 10, 10 and r = 5, the pixel centre
            // 12.5, 7.5 becomes 0.5, 0.5. Rim pixels can lie slightly beyond length 1.
            Over(row + x * 4, shade(Vec2{(p.x - cx) / r, (cy - p.y) / r}), k);
        }
    }
    SDL_UnlockSurface(s);
}

void ProceduralArt::FillRing(SDL_Surface* s, float cx, float cy, float r, float thickness, Color c, float glow) {
    float reach = r + thickness * 0.5f + glow * 2.f + 1;
    PaintFn(s, cx - reach, cy - reach, cx + reach, cy + reach, c, [&](Vec2 p) {
        // Distance to the band: with r = 20 and thickness 4, a point 23 from the centre gets 1.
        float d = std::fabs((p - Vec2{cx, cy}).Length() - r) - thickness * 0.5f;
        float core = Coverage(d);
        if (glow <= 0) return core;
        // Gaussian halo, faded to exactly nothing at twice the glow width.
        float g = d <= 0 ? 1.f : std::exp(-2.5f * (d / glow) * (d / glow)) * (1.f - Smoothstep(glow, 2 * glow, d));
        // The larger value wins, so the halo never dims the solid band.
        return std::max(core, 0.6f * g);
    });
}

void ProceduralArt::FillCapsule(SDL_Surface* s, Vec2 a, Vec2 b, float radius, Color c) {
    float x0 = std::min(a.x, b.x) - radius - 1, x1 = std::max(a.x, b.x) + radius + 1;
    float y0 = std::min(a.y, b.y) - radius - 1, y1 = std::max(a.y, b.y) + radius + 1;
    PaintFn(s, x0, y0, x1, y1, c, [&](Vec2 p) { return Coverage(SdSegment(p, a, b, radius)); });
}

void ProceduralArt::FillPolygon(SDL_Surface* s, const std::vector<Vec2>& pts, Color c, float round) {
    if (pts.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
    }
    // Subtracting round from the distance swells the polygon by that much and rounds its corners,
    // so the box grows too.
    PaintFn(s, x0 - round - 1, y0 - round - 1, x1 + round + 1, y1 + round + 1, c,
            [&](Vec2 p) { return Coverage(SdPolygon(p, pts) - round); });
}

void ProceduralArt::FillGradient(SDL_Surface* s, Color from, Color to, bool vertical) {
    if (!s) return;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        Uint8* row = static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            // Taken at pixel centres, so 4 rows give 0.125 to 0.875 and never quite reach either
            // colour.
            float t = vertical ? (y + 0.5f) / s->h : (x + 0.5f) / s->w;
            Over(row + x * 4, Color::Lerp(from, to, t), 1.f);
        }
    }
    SDL_UnlockSurface(s);
}

void ProceduralArt::DrawIcon(SDL_Surface* s, IconKind kind, float ox, float oy, float S, Color color) {
    // Icons are designed on a unit square; P maps a unit point, R a unit length.
    const IconSquare sq{ox, oy, S};
    auto P = [&](float x, float y) { return sq.At(x, y); };
    auto R = [&](float r) { return sq.Length(r); };
    auto poly = [&](std::initializer_list<Vec2> unitPts) { return sq.Polygon(unitPts); };
    switch (kind) {
    case IconKind::Pause:
        FillRoundedRect(s, P(0.27f, 0.2f).x, P(0.27f, 0.2f).y, R(0.16f), R(0.6f), R(0.05f), color);
        FillRoundedRect(s, P(0.57f, 0.2f).x, P(0.57f, 0.2f).y, R(0.16f), R(0.6f), R(0.05f), color);
        break;
    case IconKind::Play:
        FillPolygon(s, poly({{0.33f, 0.22f}, {0.33f, 0.78f}, {0.8f, 0.5f}}), color, R(0.04f));
        break;
    case IconKind::Home: {
        auto roof = poly({{0.5f, 0.13f}, {0.9f, 0.5f}, {0.1f, 0.5f}});
        Vec2 bodyC = P(0.5f, 0.66f), bodyH{R(0.27f), R(0.2f)};
        Vec2 doorC = P(0.5f, 0.77f), doorH{R(0.075f), R(0.13f)};
        PaintSdf(s, color, [&](Vec2 p) {
            // The smaller distance joins shapes; the larger, taken with a negated one, cuts the
            // door out. One combined distance also means a translucent colour is laid down once
            // where roof and body overlap.
            float house = std::min(SdPolygon(p, roof) - R(0.02f), SdRoundBox(p, bodyC, bodyH, R(0.03f)));
            return std::max(house, -SdRoundBox(p, doorC, doorH, R(0.03f)));
        });
        break;
    }
    case IconKind::ArrowLeft:
    case IconKind::ArrowRight: {
        bool left = kind == IconKind::ArrowLeft;
        // The right arrow is the left one mirrored: 0.2 becomes 0.8.
        auto X = [&](float x) { return left ? x : 1.f - x; };
        float w = R(0.075f);
        Vec2 tip = P(X(0.2f), 0.5f);
        PaintSdf(s, color, [&](Vec2 p) {
            float shaft = SdSegment(p, tip, P(X(0.8f), 0.5f), w);
            float up = SdSegment(p, tip, P(X(0.47f), 0.23f), w);
            float down = SdSegment(p, tip, P(X(0.47f), 0.77f), w);
            return std::min(shaft, std::min(up, down));
        });
        break;
    }
    case IconKind::Close: {
        float w = R(0.075f);
        PaintSdf(s, color, [&](Vec2 p) {
            return std::min(SdSegment(p, P(0.25f, 0.25f), P(0.75f, 0.75f), w),
                            SdSegment(p, P(0.75f, 0.25f), P(0.25f, 0.75f), w));
        });
        break;
    }
    case IconKind::Star:
        // Centred at 0.54 because a five-pointed star reaches less far down than up: it spans 0.12
        // to about 0.88 before rounding.
        FillPolygon(s, StarPoints(P(0.5f, 0.54f), R(0.42f), R(0.18f), 5), color, R(0.025f));
        break;
    }
}

std::shared_ptr<Sprite> ProceduralArt::RoundedRect(int w, int h, float radius, Color fill, ShadowStyle shadow,
                                                   float ppu, const std::string& name) {
    // Padding on each side so the whole shadow fits.
    float reach = shadow.blur > 0 ? shadow.blur + 1 : 0;
    // A blur of 8 gives a reach of 9; with offset 0, 4 the pads are 9 left and right, 5 on top and
    // 13 below. An offset beyond the reach leaves a zero pad, not a negative one.
    int padL = static_cast<int>(std::ceil(std::max(0.f, reach - shadow.offset.x)));
    int padR = static_cast<int>(std::ceil(std::max(0.f, reach + shadow.offset.x)));
    int padT = static_cast<int>(std::ceil(std::max(0.f, reach - shadow.offset.y)));
    int padB = static_cast<int>(std::ceil(std::max(0.f, reach + shadow.offset.y)));
    SDL_Surface* s = NewSurface(w + padL + padR, h + padT + padB, fill);
    if (!s) return nullptr;
    if (shadow.blur > 0)
        FillSoftRoundedRect(s, padL + shadow.offset.x, padT + shadow.offset.y, static_cast<float>(w),
                            static_cast<float>(h), radius, shadow.blur, shadow.color.WithAlpha(shadow.alpha));
    FillRoundedRect(s, static_cast<float>(padL), static_cast<float>(padT), static_cast<float>(w), static_cast<float>(h),
                    radius, fill);
    float tw = static_cast<float>(s->w), th = static_cast<float>(s->h);
    // Centres the pivot on the rectangle rather than the padded image. y is measured from the
    // bottom, hence padB.
    Vec2 pivot{(padL + w * 0.5f) / tw, (padB + h * 0.5f) / th};
    auto sprite = Finish(s, ppu, name, pivot);
    // The radius is limited as in SdRoundBox, and the extra pixel keeps the antialiased corner
    // inside the border.
    float r = std::ceil(std::min(radius, std::min(w, h) * 0.5f)) + 1;
    sprite->SetBorder({padL + r, padB + r, padR + r, padT + r});
    return sprite;
}

std::shared_ptr<Sprite> ProceduralArt::Circle(int diameter, Color fill, float ppu, const std::string& name) {
    SDL_Surface* s = NewSurface(diameter, diameter, fill);
    if (!s) return nullptr;
    float r = diameter * 0.5f;
    // Half a pixel smaller, so the soft rim fits inside the surface.
    FillCircle(s, r, r, r - 0.5f, fill);
    return Finish(s, ppu, name);
}

std::shared_ptr<Sprite> ProceduralArt::Ring(int diameter, float thickness, Color color, float glow, float ppu,
                                            const std::string& name) {
    SDL_Surface* s = NewSurface(diameter, diameter, color);
    if (!s) return nullptr;
    float c = diameter * 0.5f;
    // Diameter 64, thickness 4 and glow 5 give r = 20, whose halo ends at 20 + 2 + 10 = 32, the
    // surface's edge.
    float r = c - thickness * 0.5f - (glow > 0 ? 2 * glow : 0.5f);
    FillRing(s, c, c, std::max(r, 1.f), thickness, color, glow);
    return Finish(s, ppu, name);
}

std::shared_ptr<Sprite> ProceduralArt::SoftDot(int diameter, Color color, float ppu, const std::string& name) {
    SDL_Surface* s = NewSurface(diameter, diameter, color);
    if (!s) return nullptr;
    float c = diameter * 0.5f;
    PaintFn(s, 0, 0, static_cast<float>(diameter), static_cast<float>(diameter), color, [&](Vec2 p) {
        float t = (p - Vec2{c, c}).Length() / c;
        if (t >= 1) return 0.f;
        // A Gaussian, shifted so it meets zero at the rim.
        float g = std::exp(-4.f * t * t), edge = std::exp(-4.f);
        // Gives 1 at the centre, about 0.36 halfway out and 0 at the rim.
        return (g - edge) / (1 - edge);
    });
    return Finish(s, ppu, name);
}

std::vector<Vec2> IconSquare::Polygon(std::initializer_list<Vec2> unitPoints) const {
    std::vector<Vec2> v;
    for (Vec2 u : unitPoints) v.push_back(At(u.x, u.y));
    return v;
}

// sdf takes a point in surface pixels and returns a distance in pixels, negative inside; it is
// called once for each pixel.
void ProceduralArt::FillSdf(SDL_Surface* s, Color c, const std::function<float(Vec2)>& sdf) { PaintSdf(s, c, sdf); }

std::vector<Vec2> ProceduralArt::Star(Vec2 centre, float outer, float inner, int points) {
    return StarPoints(centre, outer, inner, points);
}

std::shared_ptr<Sprite> ProceduralArt::LinearGradient(int w, int h, Color from, Color to, bool vertical, float ppu,
                                                      const std::string& name) {
    SDL_Surface* s = NewSurface(w, h, from);
    if (!s) return nullptr;
    // The surface is still empty, so Over stores the ramp's colours with their own alpha instead
    // of blending.
    FillGradient(s, from, to, vertical);
    return Finish(s, ppu, name);
}

std::shared_ptr<Sprite> ProceduralArt::Icon(IconKind kind, int size, Color color, float ppu,
                                            const std::string& name) {
    SDL_Surface* s = NewSurface(size, size, color);
    if (!s) return nullptr;
    DrawIcon(s, kind, 0, 0, static_cast<float>(size), color);
    return Finish(s, ppu, name);
}

}  // namespace engine
