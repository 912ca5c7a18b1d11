/*
 * Turns a pointer gesture into an aim angle and a shot. A press that is not refused arms
 * isInteractable, drags re-aim only while it is set, and the release clears it before asking
 * Player to shoot. The angle is kept only in the pivot's rotation, and the release does not aim
 * again, so its own position has no effect.
 */
#include "game/play/ui/DragRotation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/play/CtrGame.h"
#include "game/play/Player.h"
#include "game/play/ui/ButtonRocket.h"

namespace game {
namespace {

// A replay being played back aims by itself.
bool Locked() {
    CtrGame* game = CtrGame::instance();
    return !game || game->IsLock() || game->IsReplaying();
}

}  // namespace

// atan2 measures from the x axis, so taking off 90 makes straight up zero: a direction of (1, 1)
// gives 45 - 90 = -45, to the right.
float DragRotation::AimAngle(engine::Vec2 pivot, engine::Vec2 point) {
    const engine::Vec2 d = (point - pivot).Normalized();
    const float angle = std::atan2(d.y, d.x) * 57.29578f - 90.f;
    return std::clamp(angle, -kMaxAngle, kMaxAngle);
}

bool DragRotation::Refused() const {
    return !playerCenter || Locked() || (rocket && rocket->IsChoosing());
}

void DragRotation::ApplyAngle(engine::Vec2 screen) {
    engine::GameObject* pivot = playerCenter.Get();
    engine::Camera* cam = engine::Camera::main();
    if (!pivot || !cam) return;
    const engine::Vec3 world = cam->ScreenToWorld(screen);
    pivot->transform()->SetRotation(AimAngle(pivot->transform()->position().xy(), world.xy()));
}

void DragRotation::OnPointerDown(const engine::PointerEvent& e) {
    if (Refused()) return;
    isInteractable = true;
    ApplyAngle(e.position);
}

void DragRotation::OnDrag(const engine::PointerEvent& e) {
    if (Refused() || !isInteractable) return;
    ApplyAngle(e.position);
}

void DragRotation::OnPointerUp(const engine::PointerEvent&) {
    // A press that was under way when the lanes opened ends here without a shot.
    if (rocket && rocket->IsChoosing()) isInteractable = false;
    if (Refused() || !isInteractable) return;
    isInteractable = false;
    if (Player* p = Player::instance()) p->ShotBall();
}

}  // namespace game
