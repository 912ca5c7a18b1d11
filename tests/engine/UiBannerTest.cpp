// The skeletal banner: skins show and hide their pictures, an animation plays its keys
// once on a track and calls back once, the set-up pose comes back, game time applies.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "engine/ui/SkeletonBanner.h"

using namespace engine;
using engine::testing::Harness;
using Prop = SkeletonBanner::Property;

namespace {
// Plain pointers into the scene: the stage's tree holds the objects, so a Banner is only good
// while the stage lives.
struct Banner {
    SkeletonBanner* anim;
    UiRect* body;
    Image* x2;
};

// Builds a banner with one bone and two skins under the parent. The animation's tracks find the
// body by the bone name "body", so the two must match.
Banner MakeBanner(UiRect* parent) {
    UiRect* root = UiRect::Create("AllClear", parent);
    auto* anim = root->gameObject()->Add<SkeletonBanner>();
    Image* body = uitest::Box(root, "Body", {400, 120});
    Image* x2 = uitest::Box(root, "X2", {80, 80}, {220, 40});
    anim->AddBone("body", body->rect());
    // A skin that lists no pictures: choosing it hides X2, because X2 belongs to another skin.
    anim->AddSkin("None", {});
    anim->AddSkin("x2", {x2->gameObject()});
    // One second long, with keys given as time and value. Scale and rotation settle by 0.4 s,
    // while alpha holds at 1 until 0.8 s and then falls to 0 at the very end.
    anim->AddAnimation({"animation",
                        1.0f,
                        {{"body", Prop::Scale, {{0, 0}, {0.2f, 1.2f}, {0.4f, 1}}},
                         {"body", Prop::Rotation, {{0, -10}, {0.4f, 0, Ease::OutCubic}}},
                         {"body", Prop::Alpha, {{0, 1}, {0.8f, 1}, {1.0f, 0}}}}});
    return {anim, body->rect(), x2};
}
}  // namespace

TEST(UiBanner, SkinsShowTheirPicturesOnly) {
    Harness h;
    auto stage = uitest::MakeStage();
    Banner b = MakeBanner(stage.root);
    EXPECT_TRUE(b.anim->SetSkin("x2"));
    EXPECT_TRUE(b.x2->gameObject()->activeSelf());
    EXPECT_TRUE(b.anim->SetSkin("None"));
    EXPECT_FALSE(b.x2->gameObject()->activeSelf());
    // An unknown name is refused and logged, and the skin chosen before stays.
    EXPECT_FALSE(b.anim->SetSkin("gold"));
    EXPECT_EQ(b.anim->skin(), "None") << "an unknown skin changes nothing";
    EXPECT_TRUE(h.Logged("no skin 'gold'"));
}

TEST(UiBanner, OneShotAnimationPlaysItsKeysAndCallsBackOnce) {
    Harness h;
    auto stage = uitest::MakeStage();
    Banner b = MakeBanner(stage.root);
    int done = 0;
    std::vector<std::string> ended;
    b.anim->onComplete.AddListener([&](int track, const std::string& name) {
        ended.push_back(std::to_string(track) + ":" + name);
    });
    // No frame runs between this call and the checks below, so SetAnimation itself must apply the
    // first keys.
    ASSERT_TRUE(b.anim->SetAnimation(0, "animation", false, [&] { ++done; }));
    EXPECT_NEAR(b.body->transform()->localScale().x, 0, 1e-6) << "posed at once at time 0";
    EXPECT_NEAR(b.body->transform()->localRotation(), -10, 1e-6);

    struct Sample {
        double at;
        // Values worked out by hand from the keys: 0.1 s is halfway from 0 to 1.2, 0.3 s halfway
        // from 1.2 back to 1, and 0.9 s halfway through the fade from 1 to 0.
        float scale, alpha;
    } samples[] = {{0.1, 0.6f, 1}, {0.2, 1.2f, 1}, {0.3, 1.1f, 1}, {0.9, 1, 0.5f}};
    double t0 = Time::now();
    for (const Sample& s : samples) {
        // Each wait is measured from t0 and not from the sample before, so frame overshoot does
        // not add up; the 1e-6 absorbs rounding in the clock.
        h.RunUntil([&] { return Time::now() - t0 >= s.at - 1e-6; }, 2);
        float t = b.anim->TrackTime(0);
        EXPECT_NEAR(t, s.at, 1.0 / 60 + 1e-4);
        // The tight check samples the same keys at the time the track really reached; the looser
        // ones after it compare with the hand-worked values.
        EXPECT_NEAR(b.body->transform()->localScale().x, SkeletonBanner::Sample({{0, 0}, {0.2f, 1.2f}, {0.4f, 1}}, t),
                    1e-5);
        EXPECT_NEAR(b.body->transform()->localScale().x, s.scale, 0.07f) << s.at;
        EXPECT_NEAR(b.body->gameObject()->Get<Image>()->color.a, s.alpha, 0.1f) << s.at;
    }
    // Carries the track from 0.9 s past its end at 1.0 s.
    h.Seconds(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ended, (std::vector<std::string>{"0:animation"}));
    EXPECT_FALSE(b.anim->IsPlaying(0));
    EXPECT_NEAR(b.body->gameObject()->Get<Image>()->color.a, 0, 1e-6) << "the last pose holds";
    // Another second, to catch a callback that fires again while the finished pose is held.
    h.Seconds(1);
    EXPECT_EQ(done, 1);

    // Back to the set-up pose: full size, upright, opaque, the skin's pictures shown.
    b.anim->SetSkin("x2");
    // Hidden by hand while its skin is chosen, so only the set-up pose can bring it back. The last
    // keys left scale at 1 and rotation at 0 already, so this picture and the alpha are what
    // really show the reset.
    b.x2->gameObject()->SetActive(false);
    b.anim->SetToSetupPose();
    EXPECT_FLOAT_EQ(b.body->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(b.body->transform()->localRotation(), 0);
    EXPECT_FLOAT_EQ(b.body->gameObject()->Get<Image>()->color.a, 1);
    EXPECT_TRUE(b.x2->gameObject()->activeSelf());
    EXPECT_FALSE(b.anim->SetAnimation(0, "missing"));
}

TEST(UiBanner, RunsOnGameTimeUnlessToldOtherwise) {
    Harness h;
    auto stage = uitest::MakeStage();
    Banner b = MakeBanner(stage.root);
    // With the scale at 0 game time stands still, so the track must stay at 0 however many frames
    // run.
    Time::SetScale(0);
    b.anim->SetAnimation(0, "animation");
    h.Seconds(0.5);
    EXPECT_FLOAT_EQ(b.anim->TrackTime(0), 0) << "paused";
    // The same track picks up from 0 on real time, although the scale is still 0.
    b.anim->realTime = true;
    h.Seconds(0.5);
    EXPECT_NEAR(b.anim->TrackTime(0), 0.5f, 0.02f);
    Time::SetScale(1);
    // Looping: calls back at every end.
    int loops = 0;
    b.anim->realTime = false;
    b.anim->SetAnimation(1, "animation", true, [&] { ++loops; });
    // The animation lasts 1 s, so 2.5 s pass its end twice, at 1 s and 2 s, and leave it halfway
    // through the third round.
    h.Seconds(2.5);
    EXPECT_EQ(loops, 2);
    EXPECT_TRUE(b.anim->IsPlaying(1));
}
