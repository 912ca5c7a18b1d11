// The result screen: the run's rewards (experience with level-ups, coins), the new-best
// rule, a run without broken bricks, the buttons after the show, the back key, the replay
// advert and the occasional interstitial.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/core/Scenes.h"
#include "game/result/CtrResult.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/PlayerStore.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::CtrResult;
using game::GameData;
using game::PlayManager;

namespace {

struct Run {
    int turn = 30, score = 1000, lucky = 1, allClear = 0, bricks = 12;
};

engine::testing::HarnessOptions Options(const std::string& ads = "finish", std::uint64_t seed = 1) {
    auto o = game::testing::GameOptions({.scene = "test/result/Plain", .seed = seed, .extra = {{"ads", ads}}});
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPlainScene("test/result/Plain");
        // Where the result leads; stand-ins only where the real scenes are not built.
        for (const std::string& s : {game::Data::scene_home, game::Data::scene_play})
            if (!engine::Scenes::IsRegistered(s)) game::testing::RegisterPlainScene(s);
        registered = true;
    }
    return o;
}

// Hands the run to the play manager, as the play scene leaves it, and opens the result.
CtrResult* OpenResult(engine::testing::Harness& h, const Run& r) {
    PlayManager* pm = PlayManager::Instance();
    pm->turn = r.turn;
    pm->score = r.score;
    pm->countLuckyBonus = r.lucky;
    pm->countAllClear = r.allClear;
    pm->countBreakeBrick = r.bricks;
    pm->countPlay = 0;
    h.LoadScene(game::Data::scene_result);
    h.Frames(1);
    return engine::Find<CtrResult>();
}

bool ShowOver(engine::testing::Harness& h, CtrResult* c) {
    return h.RunUntil([&] { return !c->isShow; }, 10);
}

float Scale(const engine::Ref<engine::GameObject>& g) { return g->transform()->localScale().x; }

}  // namespace

TEST(ResultTest, RewardsFollowTheFormulaInSinglePrecision) {
    struct Case {
        int t, s, L, A;
        float exp;
        int coins;
    };
    for (const Case& c : {Case{30, 1000, 1, 0, 169.f, 37}, Case{1, 0, 0, 0, 4.f, 1}, Case{12, 2499, 0, 2, 165.96f, 26},
                          Case{60, 123456, 3, 1, 5214.24f, 326}}) {
        EXPECT_NEAR(CtrResult::ExpReward(c.t, c.s, c.L, c.A), c.exp, 1e-3f) << c.t << " " << c.s;
        EXPECT_EQ(CtrResult::CoinReward(c.t, c.s, c.L, c.A), c.coins) << c.t << " " << c.s;
    }
}

TEST(ResultTest, A169ExperienceRunAtLevelOneLevelsUpOnceAndCarriesTheRest) {
    engine::testing::Harness h(Options());
    CtrResult* c = OpenResult(h, {});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->textTurn->text(), "Turn 30");
    EXPECT_EQ(GameData::CountPlay(), 1);
    EXPECT_EQ(GameData::Save_Turn(), 30);
    EXPECT_EQ(GameData::Save_Score(), 1000);
    // The whole outcome is stored before the show begins ...
    EXPECT_EQ(GameData::PlayerLevel(), 2);
    EXPECT_FLOAT_EQ(GameData::PlayerExp(), 168.f);
    EXPECT_EQ(GameData::Coin(), 37);
    EXPECT_EQ(c->textLv->text(), "1");  // ... which starts from the old figures.

    // The first segment fills the bar towards level 2 ...
    ASSERT_TRUE(h.RunUntil([&] { return c->isExpAnimation; }, 5));
    EXPECT_EQ(c->textLv->text(), "1");
    EXPECT_TRUE(h.RunUntil([&] { return c->textLv->text() == "2"; }, 2));
    // ... then the remainder of 168 is a second segment against 5002.
    EXPECT_NEAR(c->slideExpBar->value(), 0.f, 1e-6f);
    EXPECT_TRUE(c->isExpAnimation);
    EXPECT_FLOAT_EQ(Scale(c->buttonHome), 0.f);  // the buttons wait for the bar
    ASSERT_TRUE(ShowOver(h, c));
    EXPECT_NEAR(c->slideExpBar->value(), 168.f / 5002.f, 1e-5f);
    EXPECT_EQ(c->textLv->text(), "2");
    EXPECT_TRUE(c->levelupText->gameObject()->activeSelf());
    EXPECT_EQ(GameData::Coin(), 37);
    EXPECT_EQ(c->textCoin->text(), "37");
    EXPECT_TRUE(h.Logged("addexp : 169"));
    EXPECT_TRUE(h.Logged("addexp : 168"));
    h.Seconds(0.4);
    EXPECT_FLOAT_EQ(Scale(c->buttonHome), 1.f);
    EXPECT_FLOAT_EQ(Scale(c->buttonPlay), 1.f);

    const nlohmann::json* e = engine::Trace::Last("result");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ((*e)["score"], 1000);
    EXPECT_EQ((*e)["coins"], 37);
    EXPECT_EQ((*e)["level"], 2);
    EXPECT_EQ((*e)["best"], 1000);
}

TEST(ResultTest, ExperienceExactlyReachingTheLevelLeavesItAtZero) {
    engine::testing::Harness h(Options());
    GameData::SetPlayerLevel(2);
    GameData::SetPlayerExp(5002.f - 44.f);  // t 11 with nothing else is exactly 44
    CtrResult* c = OpenResult(h, {.turn = 11, .score = 0, .lucky = 0, .allClear = 0, .bricks = 1});
    ASSERT_TRUE(ShowOver(h, c));
    EXPECT_EQ(GameData::PlayerLevel(), 3);
    EXPECT_FLOAT_EQ(GameData::PlayerExp(), 0.f);
    EXPECT_EQ(h.TraceCount("result"), 1);
}

TEST(ResultTest, ANewBestCountsUpAndIsStored) {
    engine::testing::Harness h(Options());
    GameData::SetBestScore(400);
    GameData::SetBestTurn(9);
    CtrResult* c = OpenResult(h, {.turn = 31, .score = 1500});
    EXPECT_EQ(c->textBestScore->text(), "400");
    ASSERT_TRUE(h.RunUntil([&] { return c->objRibon->activeSelf(); }, 2));
    ASSERT_TRUE(ShowOver(h, c));
    EXPECT_EQ(GameData::BestScore(), 1500);
    EXPECT_EQ(GameData::BestTurn(), 31);
    EXPECT_EQ(c->textBestScore->text(), "1,500");
    EXPECT_EQ(game::testing::CountTrace(h, "sound", "sound_gameover_sfx_newhighscore"), 1);
}

TEST(ResultTest, AScoreEqualToTheBestIsNoNewBest) {
    engine::testing::Harness h(Options());
    GameData::SetBestScore(1000);
    GameData::SetBestTurn(44);
    CtrResult* c = OpenResult(h, {.turn = 30, .score = 1000});
    ASSERT_TRUE(ShowOver(h, c));
    EXPECT_FALSE(c->objRibon->activeSelf());
    EXPECT_FLOAT_EQ(Scale(c->objRibon), 0.f);
    EXPECT_EQ(GameData::BestScore(), 1000);
    EXPECT_EQ(GameData::BestTurn(), 44);
    EXPECT_EQ(game::testing::CountTrace(h, "sound", "sound_gameover_sfx_newhighscore"), 0);
}

TEST(ResultTest, ARunWithoutABrokenBrickEarnsNothingButCountsAsPlayed) {
    engine::testing::Harness h(Options());
    GameData::SetCountPlay(4);
    GameData::SetCoin(10);
    CtrResult* c = OpenResult(h, {.turn = 7, .score = 0, .lucky = 0, .allClear = 0, .bricks = 0});
    ASSERT_TRUE(ShowOver(h, c));
    EXPECT_EQ(GameData::CountPlay(), 5);
    EXPECT_EQ(GameData::Coin(), 10);
    EXPECT_EQ(GameData::PlayerLevel(), 1);
    EXPECT_FLOAT_EQ(GameData::PlayerExp(), 0.f);
    EXPECT_FLOAT_EQ(Scale(c->coinObject), 0.f);
    EXPECT_FALSE(h.Logged("addexp"));
}

TEST(ResultTest, TheBackKeyWaitsForTheShowThenLeadsHome) {
    engine::testing::Harness h(Options());
    CtrResult* c = OpenResult(h, {});
    PlayManager* pm = PlayManager::Instance();
    engine::Input::InjectKeyDown(engine::Key::Back);
    h.Frames(5);
    EXPECT_FALSE(pm->isLoadScene);
    engine::Input::InjectKeyUp(engine::Key::Back);
    h.Frames(1);
    ASSERT_TRUE(ShowOver(h, c));
    game::testing::PressBack(h);
    EXPECT_TRUE(pm->isLoadScene);
    EXPECT_EQ(game::testing::CountTrace(h, "sound", "sound_common_btn_in"), 1);
}

TEST(ResultTest, TheReplayResumesOnlyAfterAWatchedAdvert) {
    for (const char* mode : {"finish", "skip"}) {
        SCOPED_TRACE(mode);
        // A seed whose result draws no interstitial: the rewarded advert is the only one.
        engine::testing::Harness h(Options(mode, 3));
        CtrResult* c = OpenResult(h, {});
        ASSERT_TRUE(ShowOver(h, c));
        h.Seconds(0.5);
        PlayManager* pm = PlayManager::Instance();
        c->ClickReplay();
        EXPECT_FALSE(pm->commonUI->eventSystem->activeSelf());  // input waits for the advert
        const bool finish = std::string(mode) == "finish";
        h.Seconds(3);
        EXPECT_EQ(engine::Scenes::Active().name == game::Data::scene_play, finish);
        EXPECT_TRUE(pm->commonUI->eventSystem->activeSelf());
    }
}

TEST(ResultTest, AboutAQuarterOfResultsAskForAnInterstitial) {
    engine::testing::Harness h(Options("never"));
    auto* go = engine::GameObject::Create("Probe");
    go->SetActive(false);  // only SetADs is wanted, not the show
    CtrResult* c = go->Add<CtrResult>();
    int chosen = 0;
    constexpr int kRuns = 800;
    for (int seed = 1; seed <= kRuns; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        GameData::SetRandomADs(false);
        c->SetADs();
        chosen += GameData::RandomADs();
    }
    EXPECT_GT(chosen, kRuns * 20 / 100);
    EXPECT_LT(chosen, kRuns * 30 / 100);
    // Once set it stays set: a later result that draws no advert leaves it true.
    GameData::SetRandomADs(true);
    for (int seed = 1; seed <= 20; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        c->SetADs();
    }
    EXPECT_TRUE(GameData::RandomADs());
    EXPECT_TRUE(h.Logged("Interstitial ad not ready at the moment! Please try again later!"));
}

// The result used to save in about ten steps over a second: a crash between them left a
// counted play without its coins. A process that dies one frame into the screen has
// stored the run's whole outcome.
TEST(ResultTest, AKillOneFrameIntoTheScreenKeepsTheWholeOutcome) {
    char tmpl[] = "/tmp/volley-result-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        engine::Log::SetQuiet(true);
        auto o = Options();
        o.dataDir = dir;
        engine::testing::Harness h(o);
        GameData::SetBestScore(400);
        OpenResult(h, {});
        _exit(0);  // no show, no close
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    engine::Store s;
    ASSERT_TRUE(s.Open(dir));
    EXPECT_EQ(s.GetInt("CountPlay"), 1);
    EXPECT_EQ(s.GetInt("CountBreakBricks"), 12);
    EXPECT_EQ(s.GetInt("Save_Score"), 1000);
    EXPECT_EQ(s.GetInt("BestScore"), 1000);
    EXPECT_EQ(s.GetInt("BestTurn"), 30);
    EXPECT_EQ(s.GetInt("PlayerLevel"), 2);
    EXPECT_FLOAT_EQ(s.GetFloat("PlayerExp"), 168.f);
    EXPECT_EQ(s.GetInt("Coin"), 37);
    s.Close();
    std::filesystem::remove_all(dir);
}

// Stored figures near the edges of their types: the screen neither aborts, nor levels up
// for ever, nor shows NaN or a negative total; it ends its show and stores sane figures.
TEST(ResultTest, FiguresAtTheEdgesOfTheirTypesEndInASaneShow) {
    struct Case {
        const char* what;
        std::function<void()> seed;
        int level;  // stored after the run
        bool coinsAtTop;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"experience near the float top", [] { game::PlayerStore().SetFloat("PlayerExp", 3.4e38f); }, 2, false},
        {"infinite experience", [&] { game::PlayerStore().SetFloat("PlayerExp", inf); }, 2, false},
        {"NaN experience", [] { game::PlayerStore().SetFloat("PlayerExp", std::nanf("")); }, 2, false},
        {"level at the int top", [] { game::PlayerStore().SetInt("PlayerLevel", INT_MAX); }, GameData::kMaxPlayerLevel,
         false},
        {"coins at the int top", [] { game::PlayerStore().SetInt("Coin", INT_MAX); }, 2, true},
        {"negative coins", [] { game::PlayerStore().SetInt("Coin", -500); }, 2, false},
        {"coins of another type", [] { game::PlayerStore().SetString("Coin", "lots"); }, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::Harness h(Options());
        c.seed();
        CtrResult* r = OpenResult(h, {});
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(ShowOver(h, r));
        const float exp = GameData::PlayerExp();
        EXPECT_TRUE(std::isfinite(exp));
        EXPECT_GE(exp, 0.f);
        EXPECT_LE(exp, GameData::PlayerMaxExp());
        EXPECT_EQ(GameData::PlayerLevel(), c.level);
        EXPECT_EQ(GameData::Coin(), c.coinsAtTop ? INT_MAX : 37);
        EXPECT_TRUE(std::isfinite(r->slideExpBar->value()));
        EXPECT_EQ(r->textLv->text(), std::to_string(c.level)) << "the show ends on the stored level";
    }
}
