#pragma once
// What the look tests share: where their screenshots go, and reading a named UI element's
// box and the colour drawn inside it from the frame the renderer left.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiRect.h"

namespace game::testing {

struct LookSize {
    int w, h;
};

inline std::string SizeTag(const LookSize& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// $VOLLEY_SHOT_DIR, else a folder under the system's temporary one.
inline std::string ShotDir() {
    const char* env = std::getenv("VOLLEY_SHOT_DIR");
    std::string d = env && *env ? env : (std::filesystem::temp_directory_path() / "volley-look").string();
    std::filesystem::create_directories(d);
    return d;
}

// The screen box of a named element; empty when there is none.
inline engine::UiBounds Bounds(const std::string& name) {
    engine::GameObject* go = engine::World::Instance().FindObject(name);
    engine::UiRect* r = go ? go->Get<engine::UiRect>() : nullptr;
    return r ? r->ScreenBounds() : engine::UiBounds{};
}

inline bool Overlap(const engine::UiBounds& a, const engine::UiBounds& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The colour drawn at a point of a named element (fractions of its box from the top-left);
// transparent black when the element or the frame is missing.
inline engine::Color ColourAt(const std::string& name, engine::Vec2 at) {
    engine::GameObject* go = engine::World::Instance().FindObject(name);
    engine::UiRect* r = go ? go->Get<engine::UiRect>() : nullptr;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!r || !engine::RenderModule::Instance() || !engine::RenderModule::Instance()->ReadPixels(px, w, h)) return {0, 0, 0, 0};
    engine::UiBounds b = r->ScreenBounds();
    int x = static_cast<int>(b.x + b.w * at.x), y = static_cast<int>(b.y + b.h * at.y);
    if (x < 0 || y < 0 || x >= w || y >= h) return {0, 0, 0, 0};
    const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
}

inline bool Near(engine::Color a, engine::Color b, float tol = 0.08f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// Contrast of two colours, as the web's accessibility guidelines define it (1 to 21).
inline float Contrast(engine::Color a, engine::Color b) {
    auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    auto lum = [&](engine::Color c) { return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b); };
    const float x = lum(a), y = lum(b);
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

}  // namespace game::testing
