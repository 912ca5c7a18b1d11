// The advert manager over the local SDK stand-in: readiness after start-up, the outcome of
// a rewarded advert handed to the last caller only, and silence when nothing is ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PlatformModule.h"
#include "engine/platform/LocalAdsSdk.h"
#include "engine/platform/ShowResult.h"
#include "game/services/ADManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using engine::ShowResult;
using game::ADManager;

namespace {

// `mode` becomes the harness's "ads" option, so it is fixed for that harness's life and each mode
// needs a new one.
engine::testing::HarnessOptions AdsOptions(const std::string& mode) {
    // The flag outlives each harness, so the plain scene is registered once per process however
    // many tests ask for options.
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPlainScene("test/ads/Plain");
        registered = true;
    }
    return game::testing::GameOptions({.scene = "test/ads/Plain", .extra = {{"ads", mode}}});
}

// Both the level and the whole text must match; each match adds 1, so a test can tell one line
// from a repeated one.
int Lines(engine::testing::Harness& h, engine::LogLevel level, const std::string& text) {
    int n = 0;
    for (const auto& l : h.Log()) n += l.level == level && l.text == text;
    return n;
}

const std::string kRewardedNotReady = "Rewarded video is not ready at the moment! Please try again later!";

}  // namespace

TEST(ADManagerTest, ARequestRightAfterCreationIsNotReadyAndNeverCallsBack) {
    engine::testing::Harness h(AdsOptions("finish"));
    std::vector<ShowResult> heard;
    ADManager* ads = ADManager::Instance();
    ASSERT_NE(ads, nullptr);
    // No frame has run since the harness was built, so this request meets an SDK that is still
    // starting.
    ads->ShowRewardedVideo([&](ShowResult r) { heard.push_back(r); });
    EXPECT_EQ(Lines(h, engine::LogLevel::Info, kRewardedNotReady), 1);
    // Long enough for the adverts to load, which shows that a refused request is dropped and not
    // kept for later.
    h.Seconds(3);
    EXPECT_TRUE(heard.empty());
    // By now the SDK is initialised and loaded: the same call shows an advert.
    EXPECT_TRUE(ads->IsReady());
}

TEST(ADManagerTest, TheOutcomeOfEachModeReachesTheCaller) {
    struct Case {
        const char* mode;
        ShowResult expected;
        // Only "fail" expects the warning, exactly once; the other two modes expect none.
        bool warns;
    };
    for (const Case& c : {Case{"finish", ShowResult::Finished, false}, Case{"skip", ShowResult::Skipped, false},
                          Case{"fail", ShowResult::Failed, true}}) {
        SCOPED_TRACE(c.mode);
        engine::testing::Harness h(AdsOptions(c.mode));
        ADManager* ads = ADManager::Instance();
        h.Seconds(1);  // started and loaded
        std::vector<ShowResult> heard;
        ads->ShowRewardedVideo([&](ShowResult r) { heard.push_back(r); });
        EXPECT_TRUE(h.RunUntil([&] { return !heard.empty(); }, 5));
        // RunUntil stops at the first callback; the extra time lets a second one arrive, which
        // would make the size 2.
        h.Seconds(2);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.expected);
        EXPECT_EQ(Lines(h, engine::LogLevel::Warning, "The ad did not finish due to an error."), c.warns ? 1 : 0);
        EXPECT_EQ(Lines(h, engine::LogLevel::Info, kRewardedNotReady), 0);
    }
}

TEST(ADManagerTest, OnlyTheLastOfTwoRequestsHearsTheOutcomeOnce) {
    engine::testing::Harness h(AdsOptions("finish"));
    ADManager* ads = ADManager::Instance();
    h.Seconds(1);
    int first = 0, second = 0;
    ads->ShowRewardedVideo([&](ShowResult) { ++first; });
    // Asked before any frame runs, so this callback takes the place of the first: the counts end
    // at 0 and 1, not 1 and 1.
    ads->ShowRewardedVideo([&](ShowResult) { ++second; });
    h.Seconds(4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST(ADManagerTest, AnInterstitialDoesNotCallTheRewardedCallback) {
    engine::testing::Harness h(AdsOptions("finish"));
    ADManager* ads = ADManager::Instance();
    h.Seconds(1);
    int calls = 0;
    ads->ShowRewardedVideo([&](ShowResult) { ++calls; });
    h.Seconds(3);
    // The baseline for the last check: a rewarded callback left in place would raise the count to
    // 2 when the interstitial ends.
    ASSERT_EQ(calls, 1);
    h.Seconds(1);  // the rewarded placement reloads
    ads->ShowInterstitialAd();
    engine::LocalAdsSdk* sdk = engine::PlatformModule::Ads();
    ASSERT_NE(sdk, nullptr);
    // Without proof that an advert really started, the unchanged count below would also pass when
    // nothing was shown.
    EXPECT_TRUE(h.RunUntil([&] { return sdk->Showing(); }, 2));
    EXPECT_EQ(sdk->ShowingPlacement(), "video");
    h.Seconds(3);
    EXPECT_EQ(calls, 1);
}

TEST(ADManagerTest, WithNoAdvertEverReadyNothingComesBack) {
    engine::testing::Harness h(AdsOptions("never"));
    ADManager* ads = ADManager::Instance();
    h.Seconds(1);
    int calls = 0;
    ads->ShowRewardedVideo([&](ShowResult) { ++calls; });
    ads->ShowInterstitialAd();
    // With "finish", one second of loading and three of showing are enough for a callback, so five
    // seconds of silence is a real result.
    h.Seconds(5);
    EXPECT_EQ(calls, 0);
}
