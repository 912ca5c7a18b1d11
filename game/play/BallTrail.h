#pragma once
// A short fading trail behind a ball in flight: the ball's last few positions, one per
// frame, drawn as a tapering line. Worn by the skins that have one. Fixed storage, so a
// pooled ball allocates nothing per flight; the trail starts afresh each time the ball is
// handed out or jumps (a spawn at the launch point).
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/pool/Pool.h"

namespace engine {
class LineRenderer;
}

namespace game {

class BallTrail : public engine::Component, public Pool::Listener {
public:
    static constexpr int kPoints = 5;
    engine::Ref<engine::LineRenderer> line;

    void OnSpawn() override { Clear(); }
    void Clear();
    int pointCount() const { return count_; }

protected:
    void OnEnable() override { Clear(); }
    void OnLateUpdate() override;

private:
    std::array<engine::Vec3, kPoints> points_{};
    int count_ = 0;
};

}  // namespace game
