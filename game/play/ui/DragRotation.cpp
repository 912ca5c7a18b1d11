#include "game/play/ui/DragRotation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/play/CtrGame.h"
#include "game/play/Player.h"

namespace game {
namespace {

bool Locked() {
    CtrGame* game = CtrGame::instance();
    return !game || game->IsLock();
}

}  // namespace

float DragRotation::AimAngle(engine::Vec2 pivot, engine::Vec2 point) {
    const engine::Vec2 d = (point - pivot).Normalized();
    const float angle = std::atan2(d.y, d.x) * 57.29578f - 90.f;
    return std::clamp(angle, -kMaxAngle, kMaxAngle);
}

void DragRotation::ApplyAngle(engine::Vec2 screen) {
    engine::GameObject* pivot = playerCenter.Get();
    engine::Camera* cam = engine::Camera::main();
    if (!pivot || !cam) return;
    const engine::Vec3 world = cam->ScreenToWorld(screen);
    pivot->transform()->SetRotation(AimAngle(pivot->transform()->position().xy(), world.xy()));
}

void DragRotation::OnPointerDown(const engine::PointerEvent& e) {
    if (!playerCenter || Locked()) return;
    isInteractable = true;
    ApplyAngle(e.position);
}

void DragRotation::OnDrag(const engine::PointerEvent& e) {
    if (Locked() || !playerCenter || !isInteractable) return;
    ApplyAngle(e.position);
}

void DragRotation::OnPointerUp(const engine::PointerEvent&) {
    if (Locked() || !playerCenter || !isInteractable) return;
    isInteractable = false;
    if (Player* p = Player::instance()) p->ShotBall();
}

}  // namespace game
