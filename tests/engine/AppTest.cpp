// The command line, the frame clock and replayable runs.
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {
int ParseArgs(std::vector<const char*> args, AppConfig& cfg, std::string& err) {
    args.insert(args.begin(), "volley");
    return CommandLine::Parse(static_cast<int>(args.size()), args.data(), cfg, err);
}
}  // namespace

TEST(CommandLine, AcceptsEveryOption) {
    AppConfig cfg;
    std::string err;
    ASSERT_EQ(ParseArgs({"--headless", "--seconds", "12", "--screenshot", "6:home.png", "--screenshot=7.5:b.png",
                         "--trace", "run.jsonl", "--data-dir", "/tmp/x", "--seed", "42", "--scene", "3_Play",
                         "--window", "1080x1920", "--ads=skip", "--player-name", "Kim", "--offline"},
                        cfg, err),
              0)
        << err;
    EXPECT_TRUE(cfg.headless);
    EXPECT_DOUBLE_EQ(cfg.seconds, 12);
    ASSERT_EQ(cfg.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(cfg.screenshots[1].at, 7.5);
    EXPECT_EQ(cfg.screenshots[1].file, "b.png");
    EXPECT_EQ(cfg.traceFile, "run.jsonl");
    EXPECT_EQ(cfg.dataDir, "/tmp/x");
    EXPECT_EQ(cfg.seed, 42u);
    EXPECT_EQ(cfg.scene, "3_Play");
    EXPECT_EQ(cfg.windowW, 1080);
    EXPECT_EQ(cfg.windowH, 1920);
    EXPECT_EQ(cfg.Get("ads"), "skip");
    EXPECT_EQ(cfg.Get("player-name"), "Kim");
    EXPECT_TRUE(cfg.Has("offline"));
}

TEST(CommandLine, BadArgumentsExitWithTwoAndSayWhy) {
    struct Case { std::vector<const char*> args; const char* mention; };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seconds"}, "needs a value"},
        {{"--seconds", "-3"}, "positive"},
        {{"--seconds", "abc"}, "abc"},
        {{"--seconds", "inf"}, "inf"},
        {{"--seed", "x1"}, "x1"},
        {{"--screenshot", "6"}, "T:FILE"},
        {{"--screenshot", "x:a.png"}, "T:FILE"},
        {{"--window", "10x10"}, "WxH"},
        {{"--ads=sometimes"}, "sometimes"},
        {{"--headless=1"}, "takes no value"},
        {{"stray"}, "stray"},
    };
    for (auto& c : cases) {
        AppConfig cfg;
        std::string err;
        EXPECT_EQ(ParseArgs(c.args, cfg, err), 2) << c.args[0];
        EXPECT_NE(err.find(c.mention), std::string::npos) << err;
    }
    AppConfig cfg;
    std::string err;
    EXPECT_EQ(ParseArgs({"--help"}, cfg, err), 1);
    EXPECT_NE(CommandLine::Usage().find("--screenshot"), std::string::npos);
}

TEST(CommandLine, HeadlessRunsTenSecondsByDefault) {
    AppConfig cfg;
    std::string err;
    ASSERT_EQ(ParseArgs({"--headless"}, cfg, err), 0);
    EXPECT_DOUBLE_EQ(cfg.seconds, 10);
}

TEST(Random, RangesAndReplay) {
    Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(5, 8);
        EXPECT_GE(v, 5);
        EXPECT_LT(v, 8);
        first.push_back(v);
        float f = Random::Range(-1.f, 2.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 2.f);
        EXPECT_LE(Random::InsideUnitCircle().Length(), 1.f + 1e-6f);
        EXPECT_LE(Random::InsideUnitSphere().Length(), 1.f + 1e-6f);
    }
    EXPECT_EQ(Random::Range(5, 6), 5);  // one value only
    EXPECT_EQ(Random::Range(3, 3), 3);  // empty range gives the lower bound
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Random::Range(5, 8), first[static_cast<size_t>(i)]);
        Random::Range(-1.f, 2.f);
        Random::InsideUnitCircle();
        Random::InsideUnitSphere();
    }
}

namespace {
struct Jitter : Component {
    void OnUpdate() override {
        if (Random::Range(0, 10) == 0) Trace::Event("jitter", {{"v", Random::Range(0.f, 1.f)}});
    }
};
std::vector<nlohmann::json> RunOnce(std::uint64_t seed) {
    Scenes::Register("test/Jitter", [] { GameObject::Create("j")->Add<Jitter>(); });
    Harness h({.scene = "test/Jitter", .seed = seed, .modules = false});
    h.Seconds(3);
    return h.TraceEvents();
}
}  // namespace

TEST(App, SameSeedSameTrace) {
    auto a = RunOnce(11), b = RunOnce(11), c = RunOnce(12);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_GT(a.size(), 5u);
}

TEST(App, HeadlessClockIsExactlyOneSixtiethPerFrame) {
    Harness h({.modules = false});
    h.Frames(60);
    EXPECT_NEAR(Time::now(), 1.0, 1e-9);
    EXPECT_EQ(Time::frame(), 60u);
    Time::SetScale(0.5f);
    h.Frames(60);
    EXPECT_NEAR(Time::now(), 1.5, 1e-9);
    EXPECT_NEAR(Time::realNow(), 2.0, 1e-9);
}

// A screenshot the run never reached used to vanish without a word, and one that could
// not be written was blamed on "nothing draws".
TEST(App, ScreenshotsThatAreNotSavedOrNeverReachedAreReported) {
    Harness h;
    AppConfig& cfg = h.app().config();
    cfg.seconds = 0.5;
    cfg.screenshots = {{0.1, "/proc/no-such-dir/shot.png"}, {5, h.dataDir() + "/late.png"}};
    h.app().Run();
    EXPECT_TRUE(h.Logged("cannot write '/proc/no-such-dir/shot.png'"));
    EXPECT_TRUE(h.Logged("Screenshot /proc/no-such-dir/shot.png was not saved"));
    EXPECT_FALSE(h.Logged("failed: nothing draws")) << "something does draw";
    EXPECT_TRUE(h.Logged("late.png at 5 s was not taken: the run ended at 0.5"));
}
