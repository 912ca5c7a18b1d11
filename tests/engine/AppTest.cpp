// The command line, the frame clock and replayable runs.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Trace.h"

#include "engine/app/CommandLine.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {
// Puts a program name in front, as in a real argv, so tests list only the options. The tests below
// expect 0 for a good command line, 1 for help and 2 for a bad one.
int ParseArgs(std::vector<const char*> args, AppConfig& cfg, std::string& err) {
    args.insert(args.begin(), "volley");
    return CommandLine::Parse(static_cast<int>(args.size()), args.data(), cfg, err);
}
}  // namespace

TEST(CommandLine, AcceptsEveryOption) {
    AppConfig cfg;
    std::string err;
    // Mixes "--name value" with "--name=value" and gives --screenshot twice, which must add a
    // second entry rather than replace the first.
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
    // These options have no field of their own here and are looked up by name, without the dashes.
    EXPECT_EQ(cfg.Get("ads"), "skip");
    EXPECT_EQ(cfg.Get("player-name"), "Kim");
    EXPECT_TRUE(cfg.Has("offline"));
}

TEST(CommandLine, BadArgumentsExitWithTwoAndSayWhy) {
    // mention is text that the error message must contain, so a refusal for the wrong reason fails
    // too.
    struct Case { std::vector<const char*> args; const char* mention; };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--seconds"}, "needs a value"},
        {{"--seconds", "-3"}, "positive"},
        {{"--seconds", "2147483648"}, "up to 1000000"},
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
    // Help has its own code, so a caller can tell it from both a normal start and an error.
    EXPECT_EQ(ParseArgs({"--help"}, cfg, err), 1);
    EXPECT_NE(CommandLine::Usage().find("--screenshot"), std::string::npos);
}

// Loose number parsing let through values nobody meant: " -1" as a seed of 2^64-1, hex
// seconds, fractional or exponent window sizes, a value on --help.
TEST(CommandLine, NumbersArePlainDecimalAndNothingElse) {
    // The last seed is 2^64, one more than 64 bits can hold; the largest that fits is accepted
    // further down. Zero seconds and an empty --data-dir are refused although they are well
    // formed.
    const std::vector<std::vector<const char*>> refused = {
        {"--seed", " -1"},        {"--seed", "-1"},          {"--seed", "+5"},
        {"--seed", "0x10"},       {"--seed", "18446744073709551616"},
        {"--seconds", "0x10"},    {"--seconds", " 5"},       {"--seconds", "5 "},
        {"--seconds", "1e3"},     {"--seconds", ".5"},       {"--seconds", "5."},
        {"--seconds", "nan"},     {"--seconds", "0"},
        {"--window", "100.5x200.7"}, {"--window", "1e3x1e3"}, {"--window", " 200x300"},
        {"--window", "200x300x4"},   {"--window", "-200x300"},
        {"--screenshot", "0x1:a.png"}, {"--screenshot", " 1:a.png"},
        {"--help=1"},             {"--data-dir="},           {"--"},
    };
    for (auto& args : refused) {
        AppConfig cfg;
        std::string err;
        EXPECT_EQ(ParseArgs(args, cfg, err), 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
        EXPECT_FALSE(err.empty());
    }
    AppConfig cfg;
    std::string err;
    // The other side of the limits: the largest 64-bit seed, a fraction of a second and a
    // screenshot at time 0 must all still pass.
    ASSERT_EQ(ParseArgs({"--seed", "18446744073709551615", "--seconds", "0.25", "--window", "100x8192",
                         "--screenshot", "0:a.png"},
                        cfg, err),
              0)
        << err;
    EXPECT_EQ(cfg.seed, 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(cfg.seconds, 0.25);
    EXPECT_EQ(cfg.windowH, 8192);
}

// Options that other parts add go through the same checks as the built-in ones.
TEST(CommandLine, AddedOptionsAreCheckedByTheirKind) {
    // AddOption is a static call and not tied to one AppConfig, so the three options hold for each
    // parse in the loop below.
    CommandLine::Option fps{"test-fps", true, "frames per second", {}};
    fps.kind = CommandLine::Option::Kind::Integer;
    // Both ends belong to the range: 1000 is accepted below and 0 is refused. "60.0" fails because
    // an Integer takes digits only.
    fps.min = 1;
    fps.max = 1000;
    CommandLine::AddOption(fps);
    CommandLine::Option speed{"test-speed", true, "speed factor", {}};
    speed.kind = CommandLine::Option::Kind::Number;
    CommandLine::AddOption(speed);
    CommandLine::Option mode{"test-mode", true, "bot", {"plan", "simple"}};
    // The value used when the option stands alone: --test-mode gives "plan", while
    // --test-mode=clever is refused because it is not among the listed choices.
    mode.implicitValue = "plan";
    CommandLine::AddOption(mode);

    // option and value are compared only when rc is 0, so the failing cases leave them empty.
    struct Case { std::vector<const char*> args; int rc; const char* option; const char* value; };
    const Case cases[] = {
        {{"--test-fps", "120"}, 0, "test-fps", "120"},
        {{"--test-fps=1000"}, 0, "test-fps", "1000"},
        {{"--test-fps", "0"}, 2, "", ""},
        {{"--test-fps", "0x3c"}, 2, "", ""},
        {{"--test-fps", "60.0"}, 2, "", ""},
        {{"--test-fps", " 60"}, 2, "", ""},
        {{"--test-speed", "2.5"}, 0, "test-speed", "2.5"},
        {{"--test-speed", "2e1"}, 2, "", ""},
        {{"--test-mode"}, 0, "test-mode", "plan"},
        {{"--test-mode=simple"}, 0, "test-mode", "simple"},
        {{"--test-mode=clever"}, 2, "", ""},
    };
    for (auto& c : cases) {
        AppConfig cfg;
        std::string err;
        EXPECT_EQ(ParseArgs(c.args, cfg, err), c.rc) << c.args[0] << ": " << err;
        // A refusal must name the option; the shared "--test-" prefix is enough to check that.
        if (c.rc == 0) EXPECT_EQ(cfg.Get(c.option), c.value);
        else EXPECT_NE(err.find("--test-"), std::string::npos) << err;
    }
    const std::string usage = CommandLine::Usage();
    EXPECT_NE(usage.find("--test-fps VALUE"), std::string::npos) << usage;
    // The square brackets mark a value that may be left out, which follows from implicitValue.
    EXPECT_NE(usage.find("--test-mode[=VALUE]"), std::string::npos) << usage;
    EXPECT_NE(usage.find("--seconds N"), std::string::npos) << usage;
}

TEST(CommandLine, HeadlessRunsTenSecondsByDefault) {
    AppConfig cfg;
    std::string err;
    // Without --seconds a headless run still gets an end.
    ASSERT_EQ(ParseArgs({"--headless"}, cfg, err), 0);
    EXPECT_DOUBLE_EQ(cfg.seconds, 10);
}

TEST(Random, RangesAndReplay) {
    Random::Seed(7);
    std::vector<int> first;
    for (int i = 0; i < 200; ++i) {
        // The upper bound is excluded for integers, so only 5, 6 and 7 may come up; the float
        // range below is allowed to reach its upper end.
        int v = Random::Range(5, 8);
        EXPECT_GE(v, 5);
        EXPECT_LT(v, 8);
        first.push_back(v);
        float f = Random::Range(-1.f, 2.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 2.f);
        // The small margin allows for float rounding in the length.
        EXPECT_LE(Random::InsideUnitCircle().Length(), 1.f + 1e-6f);
        EXPECT_LE(Random::InsideUnitSphere().Length(), 1.f + 1e-6f);
    }
    EXPECT_EQ(Random::Range(5, 6), 5);  // one value only
    EXPECT_EQ(Random::Range(3, 3), 3);  // empty range gives the lower bound
    // Seeding again must restart the sequence whatever was drawn in between, including the two
    // single calls above.
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Random::Range(5, 8), first[static_cast<size_t>(i)]);
        // The results are not needed, but the draws are: leaving them out would shift the
        // sequence, and the integers would no longer match the first loop.
        Random::Range(-1.f, 2.f);
        Random::InsideUnitCircle();
        Random::InsideUnitSphere();
    }
}

namespace {
// Traces about one frame in ten, with a random value. Both the frames chosen and the values depend
// on the seed, so a change in either shows up in the trace.
struct Jitter : Component {
    void OnUpdate() override {
        if (Random::Range(0, 10) == 0) Trace::Event("jitter", {{"v", Random::Range(0.f, 1.f)}});
    }
};
// Builds a fresh Harness for each run and returns its trace events. At 60 frames a second, 3
// seconds make 180 frames, so about 18 jitter events are expected.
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
    // Guards against a hollow pass: two empty traces would be equal as well.
    EXPECT_GT(a.size(), 5u);
}

TEST(App, HeadlessClockIsExactlyOneSixtiethPerFrame) {
    Harness h({.modules = false});
    h.Frames(60);
    EXPECT_NEAR(Time::now(), 1.0, 1e-9);
    EXPECT_EQ(Time::frame(), 60u);
    // Half speed slows only the scaled clock: 60 more frames add 0.5 s to now(), giving 1.5, and a
    // full second to realNow(), giving 2.0.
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
    // The first shot falls within the run, but its folder does not exist and cannot be made under
    // /proc. The second is due at 5 s, long after the run ends at 0.5 s.
    cfg.screenshots = {{0.1, "/proc/no-such-dir/shot.png"}, {5, h.dataDir() + "/late.png"}};
    h.app().Run();
    EXPECT_TRUE(h.Logged("cannot write '/proc/no-such-dir/shot.png'"));
    EXPECT_TRUE(h.Logged("Screenshot /proc/no-such-dir/shot.png was not saved"));
    // A failed write must not be put down to an empty picture.
    EXPECT_FALSE(h.Logged("failed: nothing draws")) << "something does draw";
    EXPECT_TRUE(h.Logged("late.png at 5 s was not taken: the run ended at 0.5"));
}

// The trace used to sit in a stdio buffer: a killed run left a cut last line, and a full
// disk went unnoticed with exit code 0.
TEST(Trace, EachEventIsAWholeLineOnDiskAtOnce) {
    const std::string path = ::testing::TempDir() + "trace-flush.jsonl";
    ASSERT_TRUE(Trace::Open(path));
    for (int i = 0; i < 3; ++i) Trace::Event("tick", {{"i", i}});
    // Closing first would flush the file and hide lines that were still held in a buffer.
    std::ifstream in(path);  // read while the trace is still open
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        // A line cut off in the middle is not valid JSON, so this checks that each one is whole.
        EXPECT_TRUE(nlohmann::json::accept(line)) << line;
        ++lines;
    }
    EXPECT_EQ(lines, 3);
    EXPECT_FALSE(Trace::Failed());
    Trace::Close();
}

TEST(Trace, AFailingFileIsReportedOnceAndRemembered) {
    ::testing::internal::CaptureStderr();
    // On Linux this device opens normally but fails each write as if the disk were full, so Open
    // succeeds and the error comes only with the events.
    ASSERT_TRUE(Trace::Open("/dev/full"));
    for (int i = 0; i < 5; ++i) Trace::Event("tick", {{"i", i}});
    Trace::Close();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // Asked after Close, so the failure must outlast the open file.
    EXPECT_TRUE(Trace::Failed());
    EXPECT_NE(err.find("Trace: cannot write '/dev/full'"), std::string::npos) << err;
    // The first and last places where the prefix occurs are the same only if it occurs once,
    // although five events were sent.
    EXPECT_EQ(err.find("Trace:"), err.rfind("Trace:")) << "reported more than once: " << err;
    ASSERT_TRUE(Trace::Open(::testing::TempDir() + "trace-ok.jsonl"));
    EXPECT_FALSE(Trace::Failed()) << "a new trace starts afresh";
    Trace::Close();
}
