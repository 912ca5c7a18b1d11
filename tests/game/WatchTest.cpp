// Watching a replay from inside the game: from the result screen of a real run and from
// the profile page, the replay plays in the play scene and the game comes back to the
// screen it left, with the player's store exactly as it was; a missing or damaged replay
// is never offered, and one that goes bad under an open page only brings a toast.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Scenes.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/Data.h"
#include "game/home/hub/CtrHome.h"
#include "game/home/profile/PanelMyPage.h"
#include "game/play/CtrGame.h"
#include "game/replay/ReplayFiles.h"
#include "game/replay/ReplayWatch.h"
#include "game/result/CtrResult.h"
#include "game/scenes/CommonUI.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::Data;
using game::PlayManager;

namespace {

namespace fs = std::filesystem;

engine::testing::HarnessOptions RunOptions() {
    return game::testing::GameOptions({.scene = Data::scene_play,
                                       .seed = 7,
                                       .extra = {{"autoplay", "plan"}, {"autoplay-turns", "4"}, {"ads", "never"}}});
}

bool In(const std::string& scene) { return engine::Scenes::Active().name == scene; }

// Every row of the player store's tables (key-value and the local leaderboard), and every
// file of the data folder but the store's own: what a watch must leave as it was.
std::string PlayerState(engine::testing::Harness& h) {
    std::string out;
    for (const char* sql : {"SELECT * FROM kv ORDER BY 1", "SELECT * FROM scores ORDER BY 1, 2"}) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h.app().store().Handle(), sql, -1, &st, nullptr) != SQLITE_OK) {
            out += std::string("(no table for ") + sql + ")\n";
            continue;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                out += (t ? reinterpret_cast<const char*>(t) : "NULL") + std::string("|");
            }
            out += "\n";
        }
        sqlite3_finalize(st);
    }
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(h.dataDir()))
        if (e.path().filename().string().rfind("player.db", 0) != 0)
            files.insert(fs::relative(e.path(), h.dataDir()).string());
    for (const std::string& f : files) out += f + "\n";
    return out;
}

bool Interactable(const std::string& name) {
    engine::GameObject* go = engine::World::Instance().FindObject(name);
    engine::Button* b = go ? go->Get<engine::Button>() : nullptr;
    return b && b->interactable;
}

// Plays one short run of the planning bot to its result screen, the show over.
game::CtrResult* PlayToResult(engine::testing::Harness& h) {
    EXPECT_TRUE(h.RunUntil([] { return In(Data::scene_result); }, 400)) << "the run never ended";
    game::CtrResult* r = nullptr;
    // The show is over once its buttons have grown in.
    EXPECT_TRUE(h.RunUntil(
        [&] {
            r = engine::Find<game::CtrResult>();
            return r && !r->isShow && r->buttonPlay->transform()->localScale().x >= 1;
        },
        20));
    h.Seconds(0.5);
    // The bot's work is done: the test takes the screens from here.
    h.app().config().extra.erase("autoplay");
    return r;
}

// Events of `name` traced since `from` (an index into the captured trace).
int EventsSince(engine::testing::Harness& h, std::size_t from, const std::string& name) {
    int n = 0;
    const auto& events = h.TraceEvents();
    for (std::size_t i = from; i < events.size(); ++i) n += events[i].value("event", "") == name;
    return n;
}

// Watches through to the end from the current screen by clicking `button`; true once the
// game is back in `backTo`. `turns` gets the turns the watched run traced.
bool WatchThrough(engine::testing::Harness& h, const std::string& button, const std::string& backTo, int& turns) {
    const std::size_t from = h.TraceEvents().size();
    EXPECT_TRUE(h.Click(button)) << button;
    EXPECT_TRUE(h.RunUntil([] { return In(Data::scene_play); }, 5)) << "the replay did not open";
    game::CtrGame* game = game::CtrGame::instance();
    EXPECT_TRUE(game && game->IsReplaying());
    const bool back = h.RunUntil([&] { return In(backTo) && !PlayManager::Instance()->isLoadScene; }, 400);
    turns = EventsSince(h, from, "turn");
    EXPECT_EQ(EventsSince(h, from, "replay"), 0) << "the watched run wrote a replay";
    EXPECT_EQ(EventsSince(h, from, "resultPay"), 0) << "the watched run was paid";
    EXPECT_EQ(EventsSince(h, from, "result"), 0);
    return back;
}

}  // namespace

TEST(Watch, FromTheResultScreenTheRunPlaysAgainAndTheScreenComesBackUnpaid) {
    engine::testing::Harness h(RunOptions());
    game::CtrResult* result = PlayToResult(h);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(Interactable("ButtonWatchLast"));
    ASSERT_TRUE(Interactable("ButtonWatchBest"));  // the only run is the best one
    const std::string before = PlayerState(h);
    const std::string score = result->textScore->text();
    const std::string best = result->textBestScore->text();
    const std::string coins = result->textCoin->text();

    int turns = 0;
    ASSERT_TRUE(WatchThrough(h, "ButtonWatchLast", Data::scene_result, turns));
    EXPECT_GE(turns, 4) << "the trace shows no watched volleys";
    h.Seconds(0.5);
    result = engine::Find<game::CtrResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->revisit());
    EXPECT_FALSE(result->isShow);
    EXPECT_EQ(result->textScore->text(), score);
    EXPECT_EQ(result->textBestScore->text(), best);
    EXPECT_EQ(result->textCoin->text(), coins);
    EXPECT_EQ(PlayerState(h), before);

    // Left half-way through the pause popup, it comes back the same way.
    ASSERT_TRUE(h.Click("ButtonWatchBest"));
    ASSERT_TRUE(h.RunUntil([] { return In(Data::scene_play); }, 5));
    h.Seconds(3);
    ASSERT_TRUE(h.Click("ButtonPause"));
    h.Frames(10);
    EXPECT_FALSE(Interactable("PopupPause/PopupBg/ButtonAgain"));
    ASSERT_TRUE(h.Click("PopupPause/PopupBg/ButtonHome"));
    ASSERT_TRUE(h.RunUntil([] { return In(Data::scene_result) && !PlayManager::Instance()->isLoadScene; }, 5));
    EXPECT_EQ(PlayerState(h), before);

    // The screen shown again is a real one: home still leads home.
    h.Seconds(0.5);
    ASSERT_TRUE(h.Click("ButtonHome"));
    EXPECT_TRUE(h.RunUntil([] { return In(Data::scene_home); }, 5));
}

TEST(Watch, FromTheProfilePageTheBestRunPlaysAndThePageOpensAgain) {
    engine::testing::Harness h(RunOptions());
    ASSERT_NE(PlayToResult(h), nullptr);
    ASSERT_TRUE(h.Click("ButtonHome"));
    ASSERT_TRUE(h.RunUntil([] { return In(Data::scene_home); }, 5));
    h.Seconds(1.5);
    ASSERT_TRUE(h.Click("ButtonMyPage"));
    h.Seconds(1);
    ASSERT_TRUE(Interactable("ButtonWatchLast"));
    ASSERT_TRUE(Interactable("ButtonWatchBest"));
    const std::string before = PlayerState(h);

    int turns = 0;
    ASSERT_TRUE(WatchThrough(h, "ButtonWatchBest", Data::scene_home, turns));
    EXPECT_GE(turns, 4);
    h.Seconds(1.5);
    game::CtrHome* home = engine::Find<game::CtrHome>();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->panelMyPage->isOpen) << "the page it was watched from is not open again";
    EXPECT_EQ(PlayerState(h), before);
}

TEST(Watch, AMissingOrDamagedReplayIsNotOfferedAndOneThatGoesBadOnlyToasts) {
    engine::testing::Harness h(RunOptions());
    ASSERT_NE(PlayToResult(h), nullptr);
    const std::string file = game::ReplayFiles::Latest(h.dataDir());
    ASSERT_FALSE(file.empty());
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    struct Case {
        const char* what;
        std::string content;  // empty: the file is removed
    };
    std::string flipped = bytes;
    flipped[flipped.size() / 2] ^= 1;
    const Case cases[] = {
        {"removed", ""},
        {"cut in half", bytes.substr(0, bytes.size() / 2)},
        {"one bit flipped", flipped},
        {"not a replay", "\x89PNG\r\n\x1a\n"},
    };
    ASSERT_TRUE(h.Click("ButtonHome"));
    ASSERT_TRUE(h.RunUntil([] { return In(Data::scene_home); }, 5));
    h.Seconds(1.5);
    game::CtrHome* home = engine::Find<game::CtrHome>();
    ASSERT_NE(home, nullptr);
    game::PanelMyPage* page = home->panelMyPage.Get();
    ASSERT_TRUE(h.Click("ButtonMyPage"));
    h.Seconds(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        page->SetMyPage();
        ASSERT_TRUE(Interactable("ButtonWatchLast"));
        // It goes bad while the page offers it: a toast, no switch.
        if (c.content.empty()) fs::remove(file);
        else std::ofstream(file, std::ios::binary | std::ios::trunc) << c.content;
        page->Click_Watch(false);
        h.Frames(3);
        EXPECT_TRUE(In(Data::scene_home));
        EXPECT_FALSE(PlayManager::Instance()->isLoadScene);
        EXPECT_EQ(PlayManager::Instance()->commonUI->textToast->text(), "This replay cannot be played");
        // Filled again, the page offers it no more.
        page->SetMyPage();
        EXPECT_FALSE(Interactable("ButtonWatchLast"));
        EXPECT_FALSE(Interactable("ButtonWatchBest"));
    }
}
