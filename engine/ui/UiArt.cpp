/*
 * Draws plain UI pictures on demand and keeps them in one static map, so a repeated request gets
 * the same shared sprite. Each builder makes a key from its arguments and the current pixel scale,
 * looks it up, and on a miss converts canvas units to whole pixels and has ProceduralArt draw the
 * picture. When the scale changes the keys change too, so new pictures are drawn while the old
 * entries stay until Clear.
 */
#include "engine/ui/UiArt.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
// The outset is kept beside the sprite so that a cache hit can return it too. Only RoundedBox with
// a shadow fills it in.
struct Boxed {
    std::shared_ptr<Sprite> sprite;
    SpriteBorder outset;
};
std::map<std::string, Boxed>& Cache() {
    static std::map<std::string, Boxed> c;
    return c;
}
// std::to_string prints six decimals, so sizes that agree that far share an entry. A radius of 24
// with a shadow at scale 1.5 gives "box:24.000000:1.000000:1.500000:0".
std::string Key(const char* kind, float a, float b, float scale, std::uint32_t extra = 0) {
    return std::string(kind) + ":" + std::to_string(a) + ":" + std::to_string(b) + ":" + std::to_string(scale) + ":" +
           std::to_string(extra);
}
// Colours that round to the same four bytes give the same key. Opaque white packs to 0xFFFFFFFF.
std::uint32_t Pack(Color c) {
    auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * 255)); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}
}  // namespace

float UiArt::PixelScale() { return Canvas::DefaultScale(); }

std::shared_ptr<Sprite> UiArt::RoundedBox(float radius, bool shadow, SpriteBorder* outset) {
    float k = PixelScale();
    std::string key = Key("box", radius, shadow, k);
    auto& c = Cache();
    auto it = c.find(key);
    if (it == c.end()) {
        int r = std::max(1, static_cast<int>(std::lround(radius * k)));
        // Two corners plus 4 pixels between them: radius 24 at scale 1.5 gives r = 36 and a side
        // of 76.
        int side = 2 * r + 4;
        ShadowStyle sh;
        if (shadow) {
            sh.blur = 14 * k;
            sh.offset = {0, 6 * k};
            sh.alpha = 0.35f;
        }
        Boxed b;
        b.sprite = ProceduralArt::RoundedRect(side, side, static_cast<float>(r), {1, 1, 1, 1}, sh, 100.f * k, key);
        if (b.sprite && shadow) {
            // The same padding ProceduralArt adds round the box for the shadow.
            float reach = sh.blur + 1;
            // Rounds up to whole pixels before going back to canvas units. At scale 1 the reach is
            // 15 and the offset 6 down, so the outset is 15, 21, 15, 9: deepest below, shallowest
            // above.
            auto pad = [&](float v) { return std::ceil(std::max(0.f, v)) / k; };
            b.outset = {pad(reach - sh.offset.x), pad(reach + sh.offset.y), pad(reach + sh.offset.x),
                        pad(reach - sh.offset.y)};
        }
        it = c.emplace(key, b).first;
    }
    if (outset) *outset = it->second.outset;
    return it->second.sprite;
}

void UiArt::MakeRounded(Image* image, Color color, float radius, bool shadow) {
    if (!image) return;
    image->sprite = RoundedBox(radius, shadow, &image->outset);
    image->type = Image::Type::Sliced;
    image->color = color;
}

std::shared_ptr<Sprite> UiArt::Circle(float diameter) {
    float k = PixelScale();
    std::string key = Key("circle", diameter, 0, k);
    auto& c = Cache();
    auto it = c.find(key);
    if (it == c.end()) {
        int d = std::max(2, static_cast<int>(std::lround(diameter * k)));
        it = c.emplace(key, Boxed{ProceduralArt::Circle(d, {1, 1, 1, 1}, 100.f * k, key), {}}).first;
    }
    return it->second.sprite;
}

std::shared_ptr<Sprite> UiArt::Ring(float diameter, float thickness) {
    float k = PixelScale();
    std::string key = Key("ring", diameter, thickness, k);
    auto& c = Cache();
    auto it = c.find(key);
    if (it == c.end()) {
        int d = std::max(2, static_cast<int>(std::lround(diameter * k)));
        it = c.emplace(key, Boxed{ProceduralArt::Ring(d, thickness * k, {1, 1, 1, 1}, 0, 100.f * k, key), {}}).first;
    }
    return it->second.sprite;
}

std::shared_ptr<Sprite> UiArt::Icon(IconKind kind, float size, Color color) {
    float k = PixelScale();
    // The colour is part of the key because icons are drawn in their colour, whereas the other
    // pictures are drawn white and tinted.
    std::string key = Key("icon", static_cast<float>(kind), size, k, Pack(color));
    auto& c = Cache();
    auto it = c.find(key);
    if (it == c.end()) {
        int px = std::max(2, static_cast<int>(std::lround(size * k)));
        it = c.emplace(key, Boxed{ProceduralArt::Icon(kind, px, color, 100.f * k, key), {}}).first;
    }
    return it->second.sprite;
}

std::shared_ptr<Sprite> UiArt::RoundedRing(float radius, float thickness) {
    float k = PixelScale();
    std::string key = Key("rring", radius, thickness, k);
    auto& c = Cache();
    auto it = c.find(key);
    if (it == c.end()) {
        const int r = std::max(2, static_cast<int>(std::lround(radius * k)));
        // The border below takes r pixels from each side, leaving 2 in the middle to stretch: r =
        // 30 gives a 62-pixel ring.
        auto sprite = ProceduralArt::Ring(2 * r + 2, thickness * k, {1, 1, 1, 1}, 0, 100.f * k, key);
        if (sprite) {
            const float b = static_cast<float>(r);
            sprite->SetBorder({b, b, b, b});
        }
        it = c.emplace(key, Boxed{sprite, {}}).first;
    }
    return it->second.sprite;
}

// Sprites still held by images outlive this through their shared_ptr; the next request draws a new
// one.
void UiArt::Clear() { Cache().clear(); }

}  // namespace engine
