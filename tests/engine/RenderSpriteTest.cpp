// Sprites drawn through the camera: colour at the right place, sorting, alpha, pivot and
// rotation, nine-slicing, the live list, overlays and the background.
#include <gtest/gtest.h>

#include "RenderTestKit.h"
#include "engine/render/Drawable.h"

using namespace render_test;

namespace {

TEST(SpriteRender, KnownColourAppearsAtItsWorldPointAndNowhereElse) {
    Scene2D s;
    const Color teal = Color::RGB(0x3ad1b7);
    // The square spans x 0.5 to 1.5 and y -2.5 to -1.5, so the sample at {1.4, -1.6} is just
    // inside and the one at x 1.6 just outside.
    s.Square("Brick", {1.f, -2.f}, 1.f, teal);
    Frame f = s.Read();
    ASSERT_EQ(f.w, 540);
    ASSERT_EQ(f.h, 960);
    EXPECT_LE(Diff(s.AtWorld(f, {1.f, -2.f}), ToRgba(teal)), 1);
    EXPECT_LE(Diff(s.AtWorld(f, {1.4f, -1.6f}), ToRgba(teal)), 1) << "inside near a corner";
    EXPECT_LE(Diff(s.AtWorld(f, {1.6f, -2.f}), ToRgba(kBackground)), 1) << "just right of the square";
    EXPECT_LE(Diff(s.AtWorld(f, {-1.f, 2.f}), ToRgba(kBackground)), 1);
    // The background is not counted: one sprite in the scene gives exactly one drawn item.
    EXPECT_EQ(RenderModule::Instance()->drawnLastFrame(), 1);
}

TEST(SpriteRender, SortingOrderThenCreationOrderDecidesWhatIsOnTop) {
    Scene2D s;
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // A covers x -1 to 1 and B covers x -0.5 to 1.5, so x 0.2 lies in the overlap and shows
    // whichever is drawn last.
    SpriteRenderer* a = s.Square("A", {0, 0}, 2.f, red, 5);
    SpriteRenderer* b = s.Square("B", {0.5f, 0}, 2.f, blue, 0);
    EXPECT_LE(Diff(s.AtWorld(s.Read(), {0.2f, 0}), ToRgba(red)), 1) << "higher order wins though created first";

    // The order is changed by plain assignment, with no call that asks for a new sort, so the next
    // drawn frame has to take it into account by itself.
    a->sortingOrder = -1;
    EXPECT_LE(Diff(s.AtWorld(s.Read(), {0.2f, 0}), ToRgba(blue)), 1) << "order changes apply on the next frame";

    a->sortingOrder = b->sortingOrder;
    EXPECT_LE(Diff(s.AtWorld(s.Read(), {0.2f, 0}), ToRgba(blue)), 1) << "equal order: the later one on top";
}

TEST(SpriteRender, AlphaAndTintBlendOverWhatIsBehind) {
    Scene2D s;
    s.Square("Under", {0, 0}, 3.f, Color{0, 0, 1, 1});
    s.Square("Glass", {0, 0}, 1.f, Color{1, 1, 1, 0.5f}, 1);
    s.Square("Tinted", {0, 2.5f}, 1.f, Color{1, 0.5f, 0.25f, 1});
    Frame f = s.Read();
    Rgba mid = s.AtWorld(f, {0, 0});
    // White at half alpha over blue gives 0.5 * 255 = 127.5 in red and green, while blue stays at
    // 255 because both layers have it full.
    EXPECT_NEAR(mid.r, 128, 3);
    EXPECT_NEAR(mid.g, 128, 3);
    EXPECT_NEAR(mid.b, 255, 2);
    // The sprite's pixels are white, so the tint shows unchanged: 0.5 becomes 128 and 0.25 becomes
    // 64.
    EXPECT_LE(Diff(s.AtWorld(f, {0, 2.5f}), Rgba{255, 128, 64, 255}), 2);

    // Fully transparent draws nothing.
    s.Square("Ghost", {0, -2.5f}, 1.f, Color{1, 1, 1, 0});
    EXPECT_LE(Diff(s.AtWorld(s.Read(), {0, -2.5f}), ToRgba(kBackground)), 1);
}

TEST(SpriteRender, PivotScaleRotationAndFlipPlaceTheSprite) {
    Scene2D s;
    // A 2 x 0.5 bar whose pivot is its left end, turned 90 degrees: it points up.
    SDL_Surface* surf = Scene2D::Solid(64, 16);
    auto bar = Sprite::FromSurface(surf, 32.f, "bar", Vec2{0.f, 0.5f});
    GameObject* go = GameObject::Create("Bar");
    go->transform()->SetPosition({0, 0});
    // Positive angles turn counter-clockwise, so the bar's local +x becomes world +y and it covers
    // y 0 to 2 above the pivot.
    go->transform()->SetLocalRotation(90.f);
    auto* sr = go->Add<SpriteRenderer>(bar, Color{0, 1, 0, 1});
    Frame f = s.Read();
    EXPECT_GT(s.AtWorld(f, {0, 1.5f}).g, 250) << "above the pivot";
    EXPECT_LT(s.AtWorld(f, {1.f, 0}).g, 5) << "not to the right any more";
    EXPECT_LT(s.AtWorld(f, {0, -1.f}).g, 5) << "nothing below the pivot";
    // worldSize gives the sprite's own width along its local x axis; the rotation does not swap
    // width and height.
    EXPECT_NEAR(sr->worldSize().x, 2.f, 1e-5);

    // A negative scale mirrors about the pivot: now it points down.
    go->transform()->SetLocalScale(Vec3{-1, 1, 1});
    // The mirroring acts in local space before the rotation: the far end at local x 2 goes to -2,
    // which the 90 degree turn maps to y -2.
    f = s.Read();
    EXPECT_GT(s.AtWorld(f, {0, -1.5f}).g, 250);
    EXPECT_LT(s.AtWorld(f, {0, 1.5f}).g, 5);

    // Scaled up, not turned: the bar spans x 0..2.5 at scale 1.25.
    go->transform()->SetLocalRotation(0);
    // The single number replaces all of the earlier scale, the negative x included. The sample at
    // x -0.2 would be lit if the mirroring had survived.
    go->transform()->SetLocalScale(1.25f);
    f = s.Read();
    EXPECT_GT(s.AtWorld(f, {2.3f, 0}).g, 250);
    EXPECT_LT(s.AtWorld(f, {2.7f, 0}).g, 5);
    EXPECT_LT(s.AtWorld(f, {-0.2f, 0}).g, 5);
}

TEST(SpriteRender, SlicedKeepsRoundedCornersWhenStretched) {
    Scene2D s;
    // 64 px tile with 16 px corners at 64 px per unit: a 1 x 1 unit tile.
    auto tile = ProceduralArt::RoundedRect(64, 64, 16.f, Color{1, 1, 1, 1}, {}, 64.f, "tile");
    GameObject* go = GameObject::Create("Panel");
    auto* sr = go->Add<SpriteRenderer>(tile, Color{1, 1, 1, 1});
    // In sliced mode size sets the extent in world units and the corners keep their own 16 / 64 =
    // 0.25 unit radius, though the panel is four times as wide as the tile.
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = {4.f, 1.f};
    Frame f = s.Read();
    const float r = 0.25f;  // corner radius in world units
    // Just inside the corner's bounding box but outside the arc: background.
    EXPECT_LT(s.AtWorld(f, {-2.f + 0.03f, 0.5f - 0.03f}).r, 40);
    // On the straight edge well past the corner: filled all the way to the edge.
    EXPECT_GT(s.AtWorld(f, {-2.f + r + 0.3f, 0.5f - 0.03f}).r, 200);
    EXPECT_GT(s.AtWorld(f, {1.9f, 0}).r, 200) << "stretched to the full width";
    EXPECT_LT(s.AtWorld(f, {2.1f, 0}).r, 5);
    EXPECT_NEAR(sr->worldSize().x, 4.f, 1e-5);
}

TEST(SpriteRender, ThinBarsNeverVanishAtOddScales) {
    // A sliced bar of 0.03 units, as the launcher line, at several pixel densities and
    // sub-pixel offsets: each column across it shows at least one lit row, and the light
    // it gives stays near its true thickness.
    struct Case {
        float camSize, y;
    };
    // At 1000 px high these camera sizes give about 100, 64, 56, 42 and 28 px per unit, so the bar
    // is 3, 1.9, 1.7, 1.25 and 0.83 px thick. The last case is thinner than one pixel.
    const Case cases[] = {{5.f, 0.f}, {7.8f, 0.013f}, {9.f, 0.007f}, {12.f, 0.021f}, {18.f, 0.004f}};
    auto bar = ProceduralArt::RoundedRect(16, 16, 2.f, Color{1, 1, 1, 1}, {}, 162.f, "bar");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camSize);
        Scene2D s(400, 1000, c.camSize);
        GameObject* go = GameObject::Create("Bar");
        go->transform()->SetPosition({0, c.y});
        auto* sr = go->Add<SpriteRenderer>(bar, Color{1, 1, 1, 1});
        sr->drawMode = SpriteDrawMode::Sliced;
        sr->size = {3.f, 0.03f};
        Frame f = s.Read();
        const float ppu = 1000.f / (2 * c.camSize);
        const int mid = static_cast<int>(s.cam->WorldToScreen({0, c.y}).y);
        // The bar is 3 units wide around column 200. Even at camera size 18 that is 83 px, about
        // columns 158 to 242, so all three columns cross it away from its ends.
        for (int x : {180, 200, 220}) {
            int light = 0;
            // Nine rows take in the whole bar, at most 3 px thick, along with any blur above and
            // below it.
            for (int y = mid - 4; y <= mid + 4; ++y) light += f.At(x, y).r;
            // One fully lit row counts 255. At camera size 18 the thickness is 0.83 px, so the sum
            // must lie between about 106 and 595: never dark, and never much thicker than it
            // should be.
            EXPECT_GT(light, 0.5f * 255 * std::min(1.f, 0.03f * ppu)) << "column " << x;
            EXPECT_LT(light, 255 * (0.03f * ppu + 1.5f)) << "column " << x;
        }
    }
}

TEST(SpriteRender, OnlyLiveRenderersAreListedAndDrawn) {
    Scene2D s;
    // Counts are compared with this starting value, so the test doesn't depend on the list being
    // empty beforehand.
    size_t base = Drawable::LiveCount();
    SpriteRenderer* sr = s.Square("Blink", {0, 0}, 1.f, Color{1, 1, 1, 1});
    EXPECT_EQ(Drawable::LiveCount(), base + 1);
    // Each call draws and reads a new frame, so it sees the state at the time of the call.
    auto litAt = [&] { return s.AtWorld(s.Read(), {0, 0}).r > 200; };
    EXPECT_TRUE(litAt());

    sr->SetEnabled(false);
    // The renderer leaves the live list as soon as it is disabled; no frame has to run first.
    EXPECT_EQ(Drawable::LiveCount(), base);
    EXPECT_FALSE(litAt());
    sr->SetEnabled(true);
    EXPECT_TRUE(litAt());

    // Through a parent's activation.
    GameObject* parent = GameObject::Create("Parent");
    // The parent sits at the origin, unscaled, so the square stays under the sampled point after
    // being attached.
    sr->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    EXPECT_FALSE(litAt());
    parent->SetActive(true);
    EXPECT_TRUE(litAt());

    // Destroying the parent takes the child with it, and a frame is run before the count is read.
    // The sr pointer must not be used after this.
    Destroy(parent);
    s.harness().Frames(1);
    EXPECT_EQ(Drawable::LiveCount(), base);
    EXPECT_FALSE(litAt());
}

TEST(SpriteRender, OverlaysDrawAfterTheWorldInTheirOrder) {
    Scene2D s;
    // Twenty units cover the whole 10 unit high view, so each pixel outside the overlays should be
    // white.
    s.Square("World", {0, 0}, 20.f, Color{1, 1, 1, 1});
    RenderModule* rm = RenderModule::Instance();
    auto fill = [](Uint8 r, Uint8 g, Uint8 b) {
        // The colour is captured by copy because this function outlives the call to fill and runs
        // later, when the frame is drawn.
        return [=](SDL_Renderer* ren) {
            SDL_SetRenderDrawColor(ren, r, g, b, 255);
            SDL_Rect all{0, 0, 10, 10};
            SDL_RenderFillRect(ren, &all);
        };
    };
    // The overlay with the higher order is registered first. If registration order decided, red
    // would end up on top.
    int late = rm->AddOverlay(fill(0, 255, 0), 10);
    int early = rm->AddOverlay(fill(255, 0, 0), -5);
    Frame f = s.Read();
    EXPECT_LE(Diff(f.At(5, 5), Rgba{0, 255, 0, 255}), 0) << "higher order is drawn last";
    EXPECT_GT(f.At(100, 100).r, 250) << "the world is still there outside the overlays";

    // Removal goes by the number AddOverlay returned. Each removal uncovers the layer below: first
    // red, then the white world.
    rm->RemoveOverlay(late);
    EXPECT_LE(Diff(s.Read().At(5, 5), Rgba{255, 0, 0, 255}), 0);
    rm->RemoveOverlay(early);
    EXPECT_LE(Diff(s.Read().At(5, 5), Rgba{255, 255, 255, 255}), 0);
}

TEST(SpriteRender, CameraBackgroundGradientRunsTopToBottom) {
    Scene2D s;
    s.cam->background = Color::RGB(0x241c3a);
    s.cam->backgroundBottom = Color::RGB(0x2f2550);
    Frame f = s.Read();
    EXPECT_LE(Diff(f.At(270, 0), ToRgba(Color::RGB(0x241c3a))), 2);
    EXPECT_LE(Diff(f.At(270, 959), ToRgba(Color::RGB(0x2f2550))), 2);
    Rgba mid = f.At(270, 480);
    // Blue runs from 58 at the top to 80 at the bottom, so the middle row should be near 69. The
    // bounds of 61 and 77 rule out a flat fill in either end colour.
    EXPECT_GT(mid.b, 0x3a + 3);
    EXPECT_LT(mid.b, 0x50 - 3);
}

TEST(SpriteRender, HeadlessDrawsOnlyWhenAskedAndEveryFrameWithRenderAll) {
    Scene2D s;
    RenderModule* rm = RenderModule::Instance();
    long long before = rm->framesDrawn();
    // Without a request these ten frames update the game but draw nothing, so the counter stands
    // still.
    s.harness().Frames(10);
    EXPECT_EQ(rm->framesDrawn(), before);
    s.harness().app().SetRenderWanted();
    s.harness().Frames(1);
    EXPECT_EQ(rm->framesDrawn(), before + 1);
    s.harness().app().config().renderAll = true;
    s.harness().Frames(5);
    // Six is the one requested frame plus the five run with renderAll.
    EXPECT_EQ(rm->framesDrawn(), before + 6);
}

}  // namespace
