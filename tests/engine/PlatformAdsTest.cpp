// The advert stand-in: readiness after initialising, each --ads mode's outcome, callbacks
// only in later frames, refusals, the interactive overlay's skip and finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AdsListener.h"
#include "engine/platform/LocalAdsSdk.h"
#include "engine/platform/PlatformModule.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Writes down every notification as "ready:video", "start:x", "finish:x:Skipped", "error".
class Recorder : public AdsListener {
public:
    std::vector<std::string> events;
    // Add pushes to both lists, so at[i] is the time of events[i]; a test that reads times has to
    // clear the two together.
    std::vector<double> at;
    void OnReady(const std::string& p) override { Add("ready:" + p); }
    void OnError(const std::string&) override { Add("error"); }
    void OnStart(const std::string& p) override { Add("start:" + p); }
    void OnFinish(const std::string& p, ShowResult r) override { Add("finish:" + p + ":" + ShowResultName(r)); }
    size_t Count(const std::string& e) const { return static_cast<size_t>(std::count(events.begin(), events.end(), e)); }
    // Gives the first position of an exact event text, or -1 when it never came. As -1 is less
    // than any real index, an order check also needs a Count check to prove that both events are
    // there.
    int IndexOf(const std::string& e) const {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i] == e) return static_cast<int>(i);
        return -1;
    }

private:
    void Add(std::string e) {
        events.push_back(std::move(e));
        at.push_back(Time::realNow());
    }
};

// Initialises the SDK and waits for the rewarded placement.
LocalAdsSdk& ReadySdk(Harness& h, Recorder& rec) {
    LocalAdsSdk& ads = *PlatformModule::Ads();
    // Listening starts before Initialize, so the ready notifications are recorded as well; tests
    // that look at later events clear them first.
    ads.AddListener(&rec);
    ads.Initialize("local-game", false);
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // that return void.
    EXPECT_TRUE(h.RunUntil([&] { return ads.IsReady("rewardedVideo"); }, 1.0));
    return ads;
}

// Stands in for the advert screen: it counts openings and closings and reads the countdown at the
// moment it is opened. It never closes an advert itself, so the test decides when that happens.
class FakeOverlay : public AdOverlayPresenter {
public:
    int opened = 0, closed = 0;
    std::string placement;
    // Starts below zero so that an overlay that was never opened can't pass for one whose
    // countdown had run out.
    float countdownAtOpen = -1;
    void OpenAdvert(LocalAdsSdk& ads, const std::string& p) override {
        ++opened;
        placement = p;
        countdownAtOpen = ads.SecondsLeft();
    }
    void CloseAdvert() override { ++closed; }
};

}  // namespace

TEST(Ads, NotReadyUntilHalfASecondAfterInitialising) {
    Harness h({.extra = {{"ads", "finish"}}});
    Recorder rec;
    LocalAdsSdk& ads = *PlatformModule::Ads();
    ads.AddListener(&rec);
    // Longer than the half second that loading takes, so an SDK that began loading without
    // Initialize would be caught here.
    h.Seconds(1);
    EXPECT_FALSE(ads.IsReady()) << "nothing loads before Initialize";
    ads.Initialize("local-game", true);
    h.Seconds(0.4);
    EXPECT_FALSE(ads.IsReady());
    EXPECT_FALSE(ads.IsReady("rewardedVideo"));
    EXPECT_TRUE(rec.events.empty());
    // 0.4 + 0.15 puts this 0.55 s after Initialize, just past the half second.
    h.Seconds(0.15);
    EXPECT_TRUE(ads.IsReady());
    EXPECT_TRUE(ads.IsReady("rewardedVideo"));
    // The whole list is compared, so the order counts too: video is reported before rewardedVideo.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"ready:video", "ready:rewardedVideo"}));
    ads.Initialize("local-game", true);  // again: nothing new
    h.Seconds(1);
    EXPECT_EQ(rec.events.size(), 2u);
}

TEST(Ads, EachModeEndsTheAdvertWithItsResultAboutASecondLater) {
    struct Case { const char* mode; const char* finish; };
    const Case cases[] = {
        {"finish", "finish:rewardedVideo:Finished"},
        {"skip", "finish:rewardedVideo:Skipped"},
        {"fail", "finish:rewardedVideo:Failed"},
    };
    for (auto& c : cases) {
        // The mode is passed in as a launch option, so each case needs a Harness of its own.
        Harness h({.extra = {{"ads", c.mode}}});
        Recorder rec;
        LocalAdsSdk& ads = ReadySdk(h, rec);
        // Drops the ready events from loading, so that index 0 below is the start and index 1 the
        // finish.
        rec.events.clear();
        rec.at.clear();
        double shownAt = Time::realNow();
        ads.Show("rewardedVideo");
        EXPECT_TRUE(rec.events.empty()) << "nothing is reported from inside Show";
        EXPECT_FALSE(ads.IsReady("rewardedVideo")) << "a showing advert is not ready";
        ASSERT_TRUE(h.RunUntil([&] { return rec.Count(c.finish) == 1; }, 3.0)) << c.mode;
        ASSERT_GE(rec.events.size(), 2u);
        EXPECT_EQ(rec.events[0], "start:rewardedVideo") << c.mode;
        EXPECT_EQ(rec.events[1], c.finish);
        // Measured from the call to Show, not from the start event; anything from 0.9 to 1.1 s
        // passes, which leaves room for whole frames.
        EXPECT_NEAR(rec.at[1] - shownAt, 1.0, 0.1) << c.mode;
        // The placement reloads, then is ready for the next one.
        EXPECT_FALSE(ads.IsReady("rewardedVideo"));
        h.Seconds(0.6);
        EXPECT_TRUE(ads.IsReady("rewardedVideo"));
        // The first ready event was cleared above, so this one can only come from the reload.
        EXPECT_EQ(rec.Count("ready:rewardedVideo"), 1u);
    }
}

TEST(Ads, NeverModeStartsNothingAndNeverCallsBack) {
    Harness h({.extra = {{"ads", "never"}}});
    Recorder rec;
    LocalAdsSdk& ads = ReadySdk(h, rec);
    // Comparing the total size catches a callback of any kind, errors included.
    size_t before = rec.events.size();
    ads.Show("rewardedVideo");
    ads.Show("no_such_placement");  // not even an error
    h.Seconds(10);
    EXPECT_EQ(rec.events.size(), before);
    EXPECT_FALSE(ads.Showing());
}

TEST(Ads, AnAdvertThatCannotShowFailsInALaterFrame) {
    Harness h({.extra = {{"ads", "finish"}}});
    Recorder rec;
    LocalAdsSdk& ads = *PlatformModule::Ads();
    ads.AddListener(&rec);

    ads.Show("rewardedVideo");  // not initialised
    ads.Tick();                 // even when the SDK is ticked again within the frame
    EXPECT_TRUE(rec.events.empty());
    h.Frames(1);
    // A refusal is an error followed by a Failed finish, with no start event in between.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"error", "finish:rewardedVideo:Failed"}));

    // Adds rec as a listener a second time; the exact counts below hold only if that doesn't make
    // each event arrive twice.
    ReadySdk(h, rec);
    rec.events.clear();
    // Three calls in one frame: the first is refused for its name, the second is accepted and the
    // third is refused because the second is under way. That makes two errors and two Failed
    // finishes.
    ads.Show("rewarded_video");  // a misspelt placement
    ads.Show("rewardedVideo");
    ads.Show("video");           // while another is showing
    EXPECT_TRUE(rec.events.empty());
    ASSERT_TRUE(h.RunUntil([&] { return rec.Count("finish:rewardedVideo:Finished") == 1; }, 3.0));
    EXPECT_EQ(rec.Count("finish:rewarded_video:Failed"), 1u);
    EXPECT_EQ(rec.Count("finish:video:Failed"), 1u);
    EXPECT_EQ(rec.Count("error"), 2u);
    EXPECT_LT(rec.IndexOf("finish:video:Failed"), rec.IndexOf("finish:rewardedVideo:Finished"))
        << "a refusal does not wait for the advert that is showing";
}

TEST(Ads, InteractiveAdvertIsSkippedWhenClosedEarlyAndFinishedAfterTheCountdown) {
    Harness h({.extra = {{"ads", "interactive"}}});
    Recorder rec;
    LocalAdsSdk& ads = ReadySdk(h, rec);
    FakeOverlay overlay;
    ads.SetPresenter(&overlay);

    // The waits lie on either side of the countdown: 2.0 s closes the advert early, 5.1 s after it
    // has run out.
    struct Case { double wait; const char* finish; };
    for (Case c : {Case{2.0, "finish:rewardedVideo:Skipped"}, Case{5.1, "finish:rewardedVideo:Finished"}}) {
        // Passes at once in the first round; in the second it waits for the placement to reload
        // after the first advert.
        ASSERT_TRUE(h.RunUntil([&] { return ads.IsReady("rewardedVideo"); }, 1.0));
        rec.events.clear();
        // The overlay's counters run on through both rounds, so each round compares with the value
        // it began with.
        int opened = overlay.opened;
        ads.Show("rewardedVideo");
        EXPECT_EQ(overlay.opened, opened) << "the overlay opens in a later frame";
        h.Frames(1);
        EXPECT_EQ(overlay.opened, opened + 1);
        EXPECT_EQ(overlay.placement, "rewardedVideo");
        EXPECT_FLOAT_EQ(overlay.countdownAtOpen, LocalAdsSdk::kCountdownSeconds);
        EXPECT_EQ(rec.events, (std::vector<std::string>{"start:rewardedVideo"}));

        h.Seconds(c.wait);
        EXPECT_TRUE(ads.Showing()) << "the advert waits for its close button";
        // Both sides are false after 2.0 s and both true after 5.1 s, so one line checks the
        // countdown in either round.
        EXPECT_EQ(ads.SecondsLeft() == 0, c.wait > LocalAdsSdk::kCountdownSeconds);
        // Closing takes the overlay down at once, but the result waits for the next frame: the
        // list still holds just the start event until then.
        ads.CloseAdvert();
        EXPECT_EQ(overlay.closed, overlay.opened);
        EXPECT_EQ(rec.events.size(), 1u);
        h.Frames(1);
        EXPECT_EQ(rec.events.back(), c.finish);
    }
    ads.CloseAdvert();  // nothing open: ignored
    h.Frames(2);
    // The list was last cleared at the start of the second round, so the one Finished is that
    // round's and the extra close added none.
    EXPECT_EQ(rec.Count("finish:rewardedVideo:Finished"), 1u);
}

TEST(Ads, InteractiveWithoutAnOverlayFinishesOnItsOwn) {
    Harness h({.extra = {{"ads", "interactive"}}});
    h.Frames(1);
    Recorder rec;
    LocalAdsSdk& ads = ReadySdk(h, rec);
    // With no presenter there is no close button to wait for, so the advert has to end by itself
    // within the limit.
    ads.SetPresenter(nullptr);
    // Called without a placement, Show plays "video", as the awaited event shows.
    ads.Show();
    ASSERT_TRUE(h.RunUntil([&] { return rec.Count("finish:video:Finished") == 1; }, 3.0));
}

TEST(Ads, TheModeDefaultsToFinishHeadless) {
    // No ads option is given, so mode() reports the default.
    Harness h;
    Recorder rec;
    LocalAdsSdk& ads = ReadySdk(h, rec);
    EXPECT_EQ(ads.mode(), LocalAdsSdk::Mode::Finish);
    ads.Show();
    EXPECT_TRUE(h.RunUntil([&] { return rec.Count("finish:video:Finished") == 1; }, 3.0));
}

namespace {
// A component listener that forgets to unregister before it goes.
int g_callsAfterDeath = 0;
class CarelessListener : public Component, public AdsListener {
public:
    ~CarelessListener() override { dead = true; }
    bool dead = false;
    void OnReady(const std::string&) override { Check(); }
    void OnError(const std::string&) override { Check(); }
    void OnStart(const std::string&) override { Check(); }
    void OnFinish(const std::string&, ShowResult) override { Check(); }

private:
    void Check() {
        if (dead) ++g_callsAfterDeath;
    }
};
}  // namespace

TEST(Ads, AListenerComponentThatIsGoneIsNotCalled) {
    Harness h({.extra = {{"ads", "finish"}}});
    Recorder rec;
    LocalAdsSdk& ads = ReadySdk(h, rec);
    auto* careless = GameObject::Create("AdListener")->Add<CarelessListener>();
    ads.AddListener(careless);
    ads.Show();
    // Destroyed after Show but before any frame has run, so the start and finish are still to be
    // delivered. Waiting for rec's finish proves that notifications did go out to the other
    // listener.
    Destroy(careless->gameObject());
    ASSERT_TRUE(h.RunUntil([&] { return rec.Count("finish:video:Finished") == 1; }, 3.0));
    // The tally is a global, so it can be read after the component is gone.
    EXPECT_EQ(g_callsAfterDeath, 0);
}
