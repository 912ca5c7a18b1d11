// Camera: screen <-> world mapping at the phone sizes we ship, and which camera is main.
#include <gtest/gtest.h>

#include "RenderTestKit.h"

using namespace render_test;

namespace {

// Window size in pixels, the camera's size (half the visible height in world units) and the
// camera's position.
struct ViewCase {
    int w, h;
    float size;
    Vec3 camPos;
};

class CameraMapping : public ::testing::TestWithParam<ViewCase> {};

TEST_P(CameraMapping, ScreenAndWorldRoundTripAndEdgesMatchSize) {
    const ViewCase vc = GetParam();
    Scene2D s(vc.w, vc.h, vc.size);
    s.cam->transform()->SetPosition(vc.camPos);
    // Checked with ASSERT because every expectation below computes from vc.w and vc.h and would
    // mean nothing at another viewport.
    ASSERT_EQ(Camera::CurrentViewport().x, vc.w);
    ASSERT_EQ(Camera::CurrentViewport().y, vc.h);

    // The centre of the window is the camera's position; the top edge is `size` above it.
    Vec3 centre = s.cam->ScreenToWorld({vc.w / 2.f, vc.h / 2.f});
    EXPECT_NEAR(centre.x, vc.camPos.x, 1e-4);
    EXPECT_NEAR(centre.y, vc.camPos.y, 1e-4);
    Vec3 topLeft = s.cam->ScreenToWorld({0, 0});
    EXPECT_NEAR(topLeft.y, vc.camPos.y + vc.size, 1e-4);
    // Half the width is size times the aspect: at 1080x1920 and size 7.8 that is 4.3875, so a
    // camera at x 0.5 has its left edge at -3.8875.
    EXPECT_NEAR(topLeft.x, vc.camPos.x - vc.size * vc.w / vc.h, 1e-4);
    EXPECT_NEAR(s.cam->halfWidth(), vc.size * vc.w / vc.h, 1e-4);
    // Screen y grows downwards.
    EXPECT_GT(s.cam->WorldToScreen(Vec3{0, -1}).y, s.cam->WorldToScreen(Vec3{0, 1}).y);

    // The last point lies outside every window tested, so the mapping must extend past the edges
    // without clamping.
    for (Vec2 p : {Vec2{0, 0}, Vec2{13.5f, 700.25f}, Vec2{static_cast<float>(vc.w), static_cast<float>(vc.h)},
                   Vec2{-20, 3000}}) {
        Vec2 back = s.cam->WorldToScreen(s.cam->ScreenToWorld(p));
        EXPECT_NEAR(back.x, p.x, 1e-2) << p.x << "," << p.y;
        EXPECT_NEAR(back.y, p.y, 1e-2) << p.x << "," << p.y;
    }
    // The second point is the exact top left corner of the 540x960, size 6.4 view.
    for (Vec3 w : {Vec3{0, 0}, Vec3{-3.6f, 6.4f}, Vec3{2.25f, -4.213f}}) {
        Vec3 back = s.cam->ScreenToWorld(s.cam->WorldToScreen(w));
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
    }
}

// All four are 9:16; the last two move the camera off the origin, so an ignored position would
// show.
INSTANTIATE_TEST_SUITE_P(Sizes, CameraMapping,
                         ::testing::Values(ViewCase{540, 960, 6.4f, {0, 0, -10}}, ViewCase{1080, 1920, 6.4f, {0, 0, -10}},
                                           ViewCase{1080, 1920, 7.8f, {0.5f, -1.25f, -10}},
                                           ViewCase{540, 960, 5.f, {-2, 3, 0}}));

TEST(Camera, SameWorldPointLandsOnTheSameFractionOfTheWindowAtEverySize) {
    Vec2 small, large;
    {
        // 960 pixels cover 12.8 units here, 75 per unit; the second scene has 150, hence the
        // doubling. Each scene ends with its block before the next begins.
        Scene2D s(540, 960, 6.4f);
        small = s.cam->WorldToScreen(Vec3{1.7f, -3.1f});
    }
    {
        Scene2D s(1080, 1920, 6.4f);
        large = s.cam->WorldToScreen(Vec3{1.7f, -3.1f});
    }
    EXPECT_NEAR(large.x, small.x * 2, 1e-2);
    EXPECT_NEAR(large.y, small.y * 2, 1e-2);
}

TEST(Camera, MainIsTheTaggedLiveCamera) {
    Scene2D s;  // its camera is tagged MainCamera
    GameObject* other = GameObject::Create("Other Camera");
    Camera* second = other->Add<Camera>();
    EXPECT_EQ(Camera::main(), s.cam);

    s.cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second) << "an untagged camera stands in";
    s.cam->gameObject()->SetActive(true);
    EXPECT_EQ(Camera::main(), s.cam);

    Destroy(s.cam->gameObject());
    Destroy(other);
    // A frame runs before main() is asked again; s.cam and second are not used after the Destroy
    // calls.
    s.harness().Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
