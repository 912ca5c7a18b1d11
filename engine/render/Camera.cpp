/*
 * Tracks the enabled cameras and converts between window pixels and world units. Both conversions
 * and MakeView derive their scale from height and SafeSize, so a wider output shows more world at
 * the same scale. Positions agree with the drawing only when the viewport passed matches the
 * output.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/RenderModule.h"

namespace engine {
namespace {
std::vector<Camera*>& Live() {
    static std::vector<Camera*> v;
    return v;
}
void Unlist(Camera* c) {
    auto& v = Live();
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}
}  // namespace

// The list holds raw pointers, so a destroyed camera must leave it.
Camera::~Camera() { Unlist(this); }

void Camera::OnEnable() {
    // Prevents a duplicate entry; a camera enabled again moves to the end, which can change
    // main()'s fallback.
    Unlist(this);
    Live().push_back(this);
}

void Camera::OnDisable() { Unlist(this); }

const std::vector<Camera*>& Camera::All() { return Live(); }

Camera* Camera::main() {
    for (Camera* c : Live())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return Live().empty() ? nullptr : Live().front();
}

Vec2 Camera::CurrentViewport() {
    if (RenderModule* rm = RenderModule::Instance(); rm && rm->width() > 0)
        return {static_cast<float>(rm->width()), static_cast<float>(rm->height())};
    return {540.f, 960.f};  // nothing draws: the portrait size the game is laid out for
}

Vec3 Camera::ScreenToWorld(Vec2 screen, Vec2 viewport) const {
    float k = viewport.y / (2.f * SafeSize());
    Vec3 c = transform()->position();
    // With a 540 × 960 viewport and size 5, k is 96: for a camera at the origin, pixel (366, 384)
    // gives world (1, 1), y negated because screen y runs down.
    return {c.x + (screen.x - viewport.x * 0.5f) / k, c.y - (screen.y - viewport.y * 0.5f) / k, 0.f};
}

Vec2 Camera::WorldToScreen(Vec3 world, Vec2 viewport) const {
    float k = viewport.y / (2.f * SafeSize());
    Vec3 c = transform()->position();
    return {viewport.x * 0.5f + (world.x - c.x) * k, viewport.y * 0.5f - (world.y - c.y) * k};
}

RenderContext Camera::MakeView(const Camera* cam, SDL_Renderer* r, int width, int height) {
    RenderContext ctx;
    ctx.renderer = r;
    ctx.width = width;
    ctx.height = height;
    float size = cam ? cam->SafeSize() : 5.f;
    ctx.pixelsPerUnit = height / (2.f * size);
    if (cam) ctx.cameraPos = cam->transform()->position().xy();
    return ctx;
}

}  // namespace engine
