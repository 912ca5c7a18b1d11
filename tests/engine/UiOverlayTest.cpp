// The platform stand-ins drawn by the UI: the interactive advert (dim, panel, countdown,
// a close button that skips early and finishes late) and the local leaderboard.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsListener.h"
#include "engine/platform/LocalAdsSdk.h"
#include "engine/platform/LocalGameServices.h"
#include "engine/platform/PlatformModule.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"

using namespace engine;
using engine::testing::Harness;

namespace {
// Keeps only the finishes, each as "placement:result" in the order they came, so a test can
// compare the whole history or just its last entry. The SDK is given a plain pointer to this
// object, which dies before the Harness declared above it, so the tests end by removing it.
class Results : public AdsListener {
public:
    std::vector<std::string> finished;
    void OnReady(const std::string&) override {}
    void OnError(const std::string&) override {}
    void OnStart(const std::string&) override {}
    void OnFinish(const std::string& p, ShowResult r) override { finished.push_back(p + ":" + ShowResultName(r)); }
};

// Listens before initialising, then waits for the rewarded placement to load. The check is an
// EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
LocalAdsSdk& Ready(Harness& h, Results& r) {
    LocalAdsSdk& ads = *PlatformModule::Ads();
    ads.AddListener(&r);
    ads.Initialize("local", true);
    EXPECT_TRUE(h.RunUntil([&] { return ads.IsReady("rewardedVideo"); }, 2));
    return ads;
}
}  // namespace

TEST(UiOverlay, AdvertCountsDownAndItsCloseButtonSkipsOrFinishes) {
    Harness h({.extra = {{"ads", "interactive"}}});
    auto stage = uitest::MakeStage();
    Results res;
    LocalAdsSdk& ads = Ready(h, res);
    stage.dispatcher->SetActive(false);  // the game's UI input is off: the advert still works
    Time::SetScale(0);                   // and so is the game's time
    ads.Show("rewardedVideo");
    h.Frames(2);
    ASSERT_TRUE(h.Find("AdvertOverlay"));
    EXPECT_EQ(h.Find("AdvertOverlay/Panel/Title")->Get<Text>()->text(), "Advertisement");
    EXPECT_EQ(h.Find("AdvertOverlay/Panel/Progress/Countdown")->Get<Text>()->text(), "5");
    // The count goes from 5 to 3 in these two seconds although the time scale is 0, so it must run
    // on real time.
    h.Seconds(2);
    EXPECT_EQ(h.Find("AdvertOverlay/Panel/Progress/Countdown")->Get<Text>()->text(), "3");
    // Pressed with 3 still showing, so this close counts as a skip.
    ASSERT_TRUE(h.Click("AdvertOverlay/Panel/Button_Close"));
    EXPECT_TRUE(h.RunUntil([&] { return !res.finished.empty(); }, 1));
    EXPECT_EQ(res.finished, (std::vector<std::string>{"rewardedVideo:Skipped"}));
    h.Frames(2);
    EXPECT_FALSE(h.Find("AdvertOverlay"));

    // A placement has to become ready again after each showing before it can be shown a second
    // time.
    EXPECT_TRUE(h.RunUntil([&] { return ads.IsReady("rewardedVideo"); }, 2));
    ads.Show("rewardedVideo");
    // The extra 0.2 s carries the wait clearly past the end of the countdown, where the same
    // button reads "Close" and finishes the advert.
    h.Seconds(LocalAdsSdk::kCountdownSeconds + 0.2);
    ASSERT_TRUE(h.Find("AdvertOverlay/Panel/Button_Close"));
    EXPECT_EQ(h.Find("AdvertOverlay/Panel/Button_Close/Text")->Get<Text>()->text(), "Close");
    h.Click("AdvertOverlay/Panel/Button_Close");
    EXPECT_TRUE(h.RunUntil([&] { return res.finished.size() == 2; }, 1));
    EXPECT_EQ(res.finished.back(), "rewardedVideo:Finished");
    // The scale is set through a static call, not on the Harness, so the test puts it back itself.
    Time::SetScale(1);
    ads.RemoveListener(&res);
}

TEST(UiOverlay, OnlyTheRewardedAdvertSpeaksOfAReward) {
    struct Case {
        const char* placement;
        const char* counting;
        const char* done;
    };
    const Case cases[] = {
        {"rewardedVideo", "Skipping now forgoes the reward", "Reward earned"},
        {"video", "This advert gives no reward", "Advert over"},
    };
    Harness h({.extra = {{"ads", "interactive"}}});
    uitest::MakeStage();
    Results res;
    LocalAdsSdk& ads = Ready(h, res);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        // Ready waited for the rewarded placement only, so each pass waits for its own.
        ASSERT_TRUE(h.RunUntil([&] { return ads.IsReady(c.placement); }, 2));
        // One listener serves both passes and its list is never cleared, so the finish is seen as
        // growth: from 0 to 1, then from 1 to 2.
        const size_t before = res.finished.size();
        ads.Show(c.placement);
        h.Frames(2);
        ASSERT_TRUE(h.Find("AdvertOverlay/Panel/Hint"));
        EXPECT_EQ(h.Find("AdvertOverlay/Panel/Hint")->Get<Text>()->text(), c.counting);
        h.Seconds(LocalAdsSdk::kCountdownSeconds + 0.2);
        EXPECT_EQ(h.Find("AdvertOverlay/Panel/Hint")->Get<Text>()->text(), c.done);
        h.Click("AdvertOverlay/Panel/Button_Close");
        EXPECT_TRUE(h.RunUntil([&] { return res.finished.size() == before + 1; }, 1));
        // Lets the closed overlay go before the next pass looks up the same paths.
        h.Frames(2);
    }
    ads.RemoveListener(&res);
}

TEST(UiOverlay, LeaderboardListsTheBestScoresAndCloses) {
    Harness h({.extra = {{"player-name", "Mina"}}});
    uitest::MakeStage();
    LocalGameServices* gs = PlatformModule::Services();
    ASSERT_TRUE(gs);
    gs->Initialize();
    bool signedIn = false;
    gs->SignIn([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(h.RunUntil([&] { return signedIn; }, 1));
    int reported = 0;
    // The best score comes second of the three, so keeping merely the first or the last one
    // reported would fail below. Each success adds 1 to the count.
    for (long long s : {1200LL, 98765LL, 300LL}) gs->ReportScore(s, "best", [&](bool ok) { reported += ok; });
    ASSERT_TRUE(h.RunUntil([&] { return reported == 3; }, 1));
    gs->ShowLeaderboard("best");
    h.Frames(2);
    ASSERT_TRUE(h.Find("LeaderboardOverlay"));
    EXPECT_EQ(h.Find("LeaderboardOverlay/Panel/Row1/Name")->Get<Text>()->text(), "Mina");
    EXPECT_EQ(h.Find("LeaderboardOverlay/Panel/Row1/Score")->Get<Text>()->text(), "98,765");
    EXPECT_FALSE(h.Find("LeaderboardOverlay/Panel/Row2")) << "one row per name";
    ASSERT_TRUE(h.Click("LeaderboardOverlay/Panel/Button_Close"));
    h.Frames(1);
    EXPECT_FALSE(h.Find("LeaderboardOverlay"));
}
