// The camera shake: it stays inside its radius in x and y, keeps z, comes back to rest,
// and overlapping shakes share the newest power and end with the first one's wait.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/play/ui/TiltCamera.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::TiltCamera;

namespace {

struct ShakeScene {
    engine::testing::Harness h;
    TiltCamera* tilt = nullptr;
    ShakeScene() : h(Options()) {
        auto* go = engine::GameObject::Create("Play Camera");
        go->transform()->SetLocalPosition({0.5f, -1.f, -10.f});
        go->Add<engine::Camera>();
        tilt = go->Add<TiltCamera>();
        h.Frames(1);  // started: the rest position is taken
    }
    static engine::testing::HarnessOptions Options() {
        static bool registered = false;
        if (!registered) {
            game::testing::RegisterPlainScene("test/tilt/Plain");
            registered = true;
        }
        return game::testing::GameOptions({.scene = "test/tilt/Plain"});
    }
    engine::Vec3 Pos() const { return tilt->transform()->localPosition(); }
};

}  // namespace

TEST(TiltCameraTest, AShakeStaysInsideItsRadiusAndComesBackToRest) {
    ShakeScene s;
    EXPECT_FLOAT_EQ(s.tilt->initialPosition.x, 0.5f);
    s.tilt->Shaking(0.3f);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {  // 0.17 s, inside the 0.2 s shake
        s.h.Frames(1);
        engine::Vec3 p = s.Pos();
        float dx = p.x - 0.5f, dy = p.y + 1.f;
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), 0.3f + 1e-5f);
        EXPECT_FLOAT_EQ(p.z, -10.f);
        moved = moved || std::fabs(dx) > 1e-4f || std::fabs(dy) > 1e-4f;
    }
    EXPECT_TRUE(moved);
    s.h.Seconds(0.1);
    EXPECT_FALSE(s.tilt->isShaking);
    EXPECT_FLOAT_EQ(s.Pos().x, 0.5f);
    EXPECT_FLOAT_EQ(s.Pos().y, -1.f);
}

TEST(TiltCameraTest, ALaterShakeAdoptsItsPowerButEndsWithTheEarlierWait) {
    ShakeScene s;
    s.tilt->Shaking(0.02f);
    s.h.Seconds(0.1);
    s.tilt->Shaking(1.f);
    EXPECT_FLOAT_EQ(s.tilt->shakePower, 1.f);
    // The first shake's 0.2 s run out about 0.1 s from here, and it stops them all.
    s.h.Seconds(0.13);
    EXPECT_FALSE(s.tilt->isShaking);
    EXPECT_FLOAT_EQ(s.Pos().x, 0.5f);
}
