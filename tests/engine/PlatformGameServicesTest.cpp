// The game-services stand-in: sign-in (online, offline, a frame later), display names,
// scores kept in the player database and read back best first, hostile names, the
// leaderboard screen.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/GameServices.h"
#include "engine/platform/LocalGameServices.h"
#include "engine/platform/PlatformModule.h"
#include "engine/render/Sprite.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// One frame; a client made by the test (not the app's) is ticked by hand.
void NextFrame(Harness& h, LocalGameServices& gs) {
    h.Frames(1);
    // The app's own client is not ticked here, as h.Frames has already run it; a second tick would
    // give it two in one frame.
    if (&gs != PlatformModule::Services()) gs.Tick();
}

// Signs a client in and waits for the answer.
bool SignIn(Harness& h, LocalGameServices& gs) {
    // An optional tells "no answer yet" apart from an answer of false. The callback writes to this
    // local by reference, so it must run before the function returns.
    std::optional<bool> result;
    gs.SignIn([&](bool ok) { result = ok; });
    EXPECT_FALSE(result) << "the answer never comes from inside SignIn";
    NextFrame(h, gs);
    // Checks that an answer came, not that it was yes; an offline sign-in passes here and returns
    // false.
    EXPECT_TRUE(result);
    return result.value_or(false);
}

// Returns false both for a refused score and for an answer that hasn't come after one frame.
bool Report(Harness& h, LocalGameServices& gs, long long score, const std::string& board) {
    std::optional<bool> result;
    gs.ReportScore(score, board, [&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    NextFrame(h, gs);
    return result.value_or(false);
}

// Reads the database directly rather than through TopScores, so rows that the leaderboard merges
// or hides still count. It takes the first column of the first row; -1, which COUNT can't give,
// means that the query failed or had no row.
long long Count(Harness& h, const char* sql) {
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(h.app().store().Handle(), sql, -1, &st, nullptr), SQLITE_OK);
    long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
}

class FakeBoard : public LeaderboardPresenter {
public:
    int shown = 0;
    std::string id;
    std::vector<LeaderboardEntry> rows;
    void ShowLeaderboard(const std::string& leaderboardId, const std::vector<LeaderboardEntry>& top) override {
        ++shown;
        id = leaderboardId;
        // Keeps a copy, so the rows can be checked after the call has returned.
        rows = top;
    }
};

}  // namespace

TEST(GameServices, OfflineSignInFailsAndScoresAreDropped) {
    Harness h({.extra = {{"offline", "1"}, {"player-name", "Mina"}}});
    ASSERT_EQ(GameServices::Instance(), PlatformModule::Services());
    LocalGameServices& gs = *PlatformModule::Services();
    gs.Configure();
    gs.Initialize();
    gs.SetDebugLog(true);
    gs.Activate();
    // Offline still answers a frame later, only with false; SignIn would record a failure if no
    // answer came.
    EXPECT_FALSE(SignIn(h, gs));
    EXPECT_FALSE(gs.IsSignedIn());
    EXPECT_FALSE(Report(h, gs, 500, "highscore"));
    EXPECT_TRUE(PlatformModule::Services()->TopScores("highscore", 10).empty());
    EXPECT_EQ(gs.Picture(), nullptr);
    // Waits a second past the usual delay, so a picture that was merely late would show up.
    h.Seconds(LocalGameServices::kPictureDelay + 1);
    EXPECT_EQ(gs.Picture(), nullptr) << "offline: never a picture";
}

TEST(GameServices, APictureOfItsOwnComesAMomentAfterSignIn) {
    Harness h({.extra = {{"player-name", "Mina"}}});
    LocalGameServices& gs = *PlatformModule::Services();
    ASSERT_TRUE(SignIn(h, gs));
    EXPECT_EQ(gs.Picture(), nullptr) << "not at once";
    h.Seconds(LocalGameServices::kPictureDelay + 0.1);
    ASSERT_NE(gs.Picture(), nullptr);
    EXPECT_EQ(gs.Picture()->rect().w, 128);
    EXPECT_EQ(gs.Picture()->rect().h, 128);
    // A second sign-in keeps the picture it has.
    auto first = gs.Picture();
    ASSERT_TRUE(SignIn(h, gs));
    // Waits out the whole delay again, so that a replacement picture would have had time to arrive
    // before the pointers are compared.
    h.Seconds(LocalGameServices::kPictureDelay + 0.1);
    EXPECT_EQ(gs.Picture(), first);
}

TEST(GameServices, SignInSucceedsAFrameLaterUnderTheGivenName) {
    Harness h({.extra = {{"player-name", "Mina"}}});
    LocalGameServices& gs = *PlatformModule::Services();
    EXPECT_FALSE(gs.IsSignedIn());
    EXPECT_EQ(gs.DisplayName(), "Mina");
    EXPECT_TRUE(SignIn(h, gs));
    EXPECT_TRUE(gs.IsSignedIn());
    EXPECT_TRUE(h.Logged("signed in as 'Mina'"));
}

TEST(GameServices, WithoutANameTheSystemAccountIsThePlayer) {
    const char* old = std::getenv("USER");
    // Copied because setenv may invalidate the pointer that getenv returned; afterwards old only
    // tells whether USER was set at all.
    std::string saved = old ? old : "";
    setenv("USER", "tester", 1);
    EXPECT_EQ(LocalGameServices::SystemUserName(), "tester");
    {
        // Built after USER is set and gone before it is unset, so the whole life of this Harness
        // sees "tester".
        Harness h;
        EXPECT_EQ(GameServices::Instance()->DisplayName(), "tester");
    }
    unsetenv("USER");  // then the password database answers
    EXPECT_FALSE(LocalGameServices::SystemUserName().empty());
    // If USER was not set to begin with, it is left unset, as the test found it.
    if (old) setenv("USER", saved.c_str(), 1);
}

TEST(GameServices, ScoresAreKeptAndReadBackBestFirstOneRowPerName) {
    Harness h;
    Store& store = h.app().store();
    // Three clients on the app's one store act as three players. None of them is the app's own
    // client, so NextFrame ticks them by hand.
    LocalGameServices alice(store, "alice", false, true), bob(store, "bob", false, true), carol(store, "carol", false, true);
    for (auto* p : {&alice, &bob, &carol}) SignIn(h, *p);
    struct Step { LocalGameServices* who; long long score; const char* board; };
    // On "high" alice improves from 120 to 450, and bob's later 50 must not replace his 300.
    // Carol's 900 goes to "other", so on "high" she stays at 300.
    const Step steps[] = {
        {&alice, 120, "high"}, {&bob, 300, "high"},  {&alice, 450, "high"}, {&carol, 300, "high"},
        {&bob, 50, "high"},    {&carol, 900, "other"},
    };
    for (auto& s : steps) {
        EXPECT_TRUE(Report(h, *s.who, s.score, s.board));
    }
    EXPECT_EQ(Count(h, "SELECT COUNT(*) FROM scores"), 6) << "every report is kept";

    auto top = alice.TopScores("high", 10);
    // ASSERT, because the loop below indexes three rows.
    ASSERT_EQ(top.size(), 3u);
    const char* names[] = {"alice", "bob", "carol"};  // bob reached 300 before carol
    const long long scores[] = {450, 300, 300};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(top[i].rank, i + 1);
        EXPECT_EQ(top[i].name, names[i]);
        EXPECT_EQ(top[i].score, scores[i]);
        EXPECT_GT(top[i].at, 0);
    }
    // The limit cuts the list after ranking, and a limit of 0 gives no rows.
    EXPECT_EQ(alice.TopScores("high", 2).size(), 2u);
    EXPECT_TRUE(alice.TopScores("high", 0).empty());
    EXPECT_EQ(alice.TopScores("other", 10).size(), 1u);
    auto all = alice.TopScores("", 10);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, "carol");
    EXPECT_EQ(all[0].score, 900);

    // A score needs a board to go to.
    EXPECT_FALSE(Report(h, alice, 1, ""));
}

// The table used to gain a row every game for ever.
TEST(GameServices, EachNameKeepsOnlyItsBestFewScores) {
    Harness h;
    Store& store = h.app().store();
    LocalGameServices alice(store, "alice", false, true), bob(store, "bob", false, true);
    SignIn(h, alice);
    SignIn(h, bob);
    EXPECT_TRUE(Report(h, bob, 40, "high"));
    // 37 shares no factor with 1000, so the 60 scores are all different. The best, 27 * 37 = 999,
    // comes in the middle of the run and must outlast the 32 lower reports after it.
    for (int game = 0; game < 60; ++game) EXPECT_TRUE(Report(h, alice, (game * 37) % 1000, "high"));
    EXPECT_EQ(Count(h, "SELECT COUNT(*) FROM scores WHERE name = 'alice'"), LocalGameServices::kKeptPerName);
    EXPECT_EQ(Count(h, "SELECT COUNT(*) FROM scores WHERE name = 'bob'"), 1) << "another name's rows stay";
    EXPECT_EQ(Count(h, "SELECT MAX(score) FROM scores WHERE name = 'alice'"), 999);
    auto top = alice.TopScores("high", 10);
    // One row for each name, however many scores are kept for it.
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0].score, 999);
}

TEST(GameServices, ScoresSurviveARestart) {
    std::string dir;
    {
        // The process id keeps test runs going on at the same time out of each other's directory.
        Harness h({.dataDir = "/tmp/volley-gs-restart-" + std::to_string(::getpid()), .extra = {{"player-name", "Mina"}}});
        dir = h.dataDir();
        SignIn(h, *PlatformModule::Services());
        EXPECT_TRUE(Report(h, *PlatformModule::Services(), 777, "high"));
    }
    {
        // Opens the same directory only after the first Harness is gone. No player name is given
        // and nobody signs in, so "Mina" can only come from the stored row.
        Harness h({.dataDir = dir});
        auto top = PlatformModule::Services()->TopScores("high", 10);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0].name, "Mina");
        EXPECT_EQ(top[0].score, 777);
    }
    // With an error code remove_all reports trouble there instead of throwing, so a failed
    // clean-up doesn't fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(GameServices, HostileNamesAndIdsAreStoredAsGiven) {
    Harness h;
    // Holds both kinds of quote, a statement and an SQL comment mark, so it would break any query
    // that pasted it in as text.
    const std::string name = "O'Brien\"); DROP TABLE scores; --";
    const std::string board = "high'score";
    LocalGameServices gs(h.app().store(), name, false, true);
    SignIn(h, gs);
    EXPECT_TRUE(Report(h, gs, 42, board));
    EXPECT_TRUE(Report(h, gs, 43, board));
    auto top = gs.TopScores(board, 5);
    // Both reports share one name, so they give one row with the better score, 43.
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, name);
    EXPECT_EQ(top[0].score, 43);
    // Shows that the table still exists and that both reports reached it.
    EXPECT_EQ(Count(h, "SELECT COUNT(*) FROM scores"), 2);
    // "high" is the part of the board's id before its quote; finding rows here would mean that the
    // id had been cut off there.
    EXPECT_TRUE(gs.TopScores("high", 5).empty());
}

TEST(GameServices, TheLeaderboardGoesToThePresenterAndHeadlessToTheLog) {
    Harness h({.extra = {{"player-name", "Mina"}}});
    h.Frames(1);
    LocalGameServices& gs = *PlatformModule::Services();
    FakeBoard board;
    gs.SetPresenter(&board);

    gs.ShowLeaderboard("high");  // signed out: nothing opens
    EXPECT_EQ(board.shown, 0);
    EXPECT_TRUE(h.Logged("needs a signed-in player"));

    SignIn(h, gs);
    Report(h, gs, 1234, "high");
    gs.ShowLeaderboard("high");
    // Still 1 in all: the signed-out call above added nothing.
    EXPECT_EQ(board.shown, 1);
    EXPECT_EQ(board.id, "high");
    ASSERT_EQ(board.rows.size(), 1u);
    EXPECT_EQ(board.rows[0].name, "Mina");
    // The log line is expected even while a presenter is attached.
    EXPECT_TRUE(h.Logged("Leaderboard 'high': 1. Mina 1234;"));
    // The board is a local declared after the Harness and so is destroyed first; detaching it
    // leaves the services no pointer to it during shutdown.
    gs.SetPresenter(nullptr);
}
