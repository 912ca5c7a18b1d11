#pragma once
// Shared by the render tests: a headless app with a camera, builders for sprites and
// lines, and pixel reads of the drawn frame at world or screen points.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ProceduralArt.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"

namespace render_test {

using namespace engine;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}
inline Rgba ToRgba(Color c) {
    auto b = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
// Colour distance: the largest difference of r, g, b.
inline int Diff(Rgba a, Rgba b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A frame read back from the renderer.
struct Frame {
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    Rgba At(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1, -1};
        const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    Rgba At(Vec2 screen) const {
        return At(static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y)));
    }
};

inline const Color kBackground = Color::RGB(0x000000);

// A harness with a main camera of the given size at the origin on a black background.
class Scene2D {
public:
    explicit Scene2D(int w = 540, int h = 960, float camSize = 5.f)
        : h_(engine::testing::HarnessOptions{.windowW = w, .windowH = h}) {
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->Add<Camera>();
        cam->size = camSize;
        cam->background = kBackground;
    }
    engine::testing::Harness& harness() { return h_; }
    Camera* cam = nullptr;

    Frame Read() {
        Frame f;
        EXPECT_TRUE(RenderModule::Instance() && RenderModule::Instance()->ReadPixels(f.px, f.w, f.h));
        return f;
    }
    Rgba AtWorld(const Frame& f, Vec2 world) const { return f.At(cam->WorldToScreen(world)); }

    // A square sprite of `side` world units in one colour.
    SpriteRenderer* Square(const std::string& name, Vec2 at, float side, Color c, int order = 0) {
        if (!white_) white_ = Sprite::FromSurface(Solid(32, 32), 32.f, "white");
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(side);
        auto* sr = go->Add<SpriteRenderer>(white_, c);
        sr->sortingOrder = order;
        return sr;
    }
    LineRenderer* Line(const std::string& name, std::vector<Vec3> pts, float width, Gradient g) {
        GameObject* go = GameObject::Create(name);
        auto* l = go->Add<LineRenderer>();
        l->SetPositions(pts);
        l->SetWidth(width);
        l->colorGradient = g;
        return l;
    }
    static SDL_Surface* Solid(int w, int h) {
        SDL_Surface* s = ProceduralArt::NewSurface(w, h);
        ProceduralArt::FillGradient(s, Color{1, 1, 1, 1}, Color{1, 1, 1, 1});
        return s;
    }

private:
    engine::testing::Harness h_;
    std::shared_ptr<Sprite> white_;
};

}  // namespace render_test
