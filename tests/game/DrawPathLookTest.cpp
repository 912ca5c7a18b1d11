// Every scene the game registers, drawn from the same state: once by SDL's software
// renderer alone and with the upright copies and fills drawn straight into the pixels
// (SoftwareTarget), three times running: the first frames sample every sprite, the third
// composites the copies kept for sprites drawn the same way again (CopyCache). The frames
// must look the same: the filtering and the blending differ in rounding only, so almost
// every pixel is within a few levels. They are saved (to $VOLLEY_SHOT_DIR, else a
// temporary folder) for a look by eye.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Scenes.h"
#include "engine/render/RenderModule.h"
#include "game/data/Data.h"
#include "tests/game/GameHarness.h"
#include "tests/game/LookTestKit.h"

namespace {

struct Difference {
    double mean = 0;        // mean absolute difference per channel, in levels
    double farShare = 0;    // share of pixels with a channel more than kFar levels apart
    static constexpr int kFar = 48;
};

Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    const size_t n = std::min(a.size(), b.size()) / 4;
    if (n == 0 || a.size() != b.size()) return {255, 1};
    long long sum = 0, far = 0;
    for (size_t i = 0; i < n; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int v = std::abs(int(a[4 * i + c]) - int(b[4 * i + c]));
            sum += v;
            worst = std::max(worst, v);
        }
        far += worst > Difference::kFar;
    }
    d.mean = static_cast<double>(sum) / (3.0 * n);
    d.farShare = static_cast<double>(far) / n;
    return d;
}

bool Grab(bool direct, std::vector<std::uint8_t>& px, int& w, int& h) {
    auto* rm = engine::RenderModule::Instance();
    rm->directSoftware = direct;
    return rm->ReadPixels(px, w, h, true);
}

void Save(engine::testing::Harness& h, const std::string& name, bool direct) {
    engine::RenderModule::Instance()->directSoftware = direct;
    h.app().Screenshot(game::testing::ShotDir() + "/drawpath-" + name + (direct ? "-direct" : "-sdl") + ".png");
}

struct Case {
    const char* scene;
    double seconds;  // how long the scene runs before the frame is taken
    bool autoplay;
};

}  // namespace

TEST(DrawPathLook, EveryScenePixelsMatchSdlsOwnDrawing) {
    const Case cases[] = {{"0_Splash", 1.0, false}, {"1_Title", 1.0, false},  {"2_Home", 2.0, false},
                          {"3_Play", 7.0, true},    {"4_Result", 2.0, false}};
    for (const game::testing::LookSize size : {game::testing::LookSize{540, 960}, {1080, 1920}}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.scene) + "-" + game::testing::SizeTag(size);
            SCOPED_TRACE(name);
            engine::testing::HarnessOptions o{.scene = c.scene, .windowW = size.w, .windowH = size.h};
            if (c.autoplay) o.extra["autoplay"] = "1";
            engine::testing::Harness h(game::testing::GameOptions(o));
            h.Seconds(c.seconds);
            ASSERT_EQ(engine::Scenes::Active().name, c.scene);
            std::vector<std::uint8_t> sdl, direct, again, kept;
            int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
            ASSERT_TRUE(Grab(false, sdl, w1, h1));
            ASSERT_TRUE(Grab(true, direct, w2, h2));
            ASSERT_TRUE(Grab(true, again, w2, h2));
            ASSERT_TRUE(Grab(true, kept, w2, h2));
            ASSERT_EQ(w1, w2);
            ASSERT_EQ(h1, h2);
            Save(h, name, false);
            Save(h, name, true);
            for (const auto* frame : {&direct, &kept}) {
                const Difference d = Compare(sdl, *frame);
                EXPECT_LT(d.mean, 1.5) << "mean difference per channel";
                EXPECT_LT(d.farShare, 0.003) << "pixels that differ by more than a faint edge";
            }
            // Kept copies hold what direct drawing samples: off by a rounding, but for a
            // pixel centre that lies right on the shared edge of two turned triangles, which
            // a rounding can give to both or neither (a handful in a whole scene).
            const Difference k = Compare(direct, kept);
            EXPECT_LT(k.mean, 0.05) << "kept copies against direct drawing";
            EXPECT_LT(k.farShare, 1e-5) << "kept copies against direct drawing";
        }
    }
}
