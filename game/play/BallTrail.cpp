#include "game/play/BallTrail.h"

#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

namespace game {
namespace {

// Further than a ball travels in one frame at any speed step: the ball was placed, not moved.
constexpr float kJump = 1.5f;

}  // namespace

void BallTrail::Clear() {
    count_ = 0;
    if (engine::LineRenderer* l = line.Get()) l->SetPositionCount(0);
}

void BallTrail::OnLateUpdate() {
    engine::LineRenderer* l = line.Get();
    if (!l) return;
    const engine::Vec3 here = transform()->position();
    if (count_ > 0) {
        const engine::Vec3 d = here - points_[0];
        if (d.x * d.x + d.y * d.y > kJump * kJump) count_ = 0;
    }
    for (int i = std::min(count_, kPoints - 1); i > 0; --i) points_[i] = points_[i - 1];
    points_[0] = here;
    if (count_ < kPoints) ++count_;
    l->SetPositionCount(count_ >= 2 ? count_ : 0);
    if (count_ < 2) return;
    for (int i = 0; i < count_; ++i) l->SetPosition(i, points_[i]);
}

}  // namespace game
