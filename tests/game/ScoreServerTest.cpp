// Where the game may send its score-service token, the profile it keeps up to date, and
// the queue of runs that wait for the server: written whole, read back in order, bad
// entries put aside, bounded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "game/data/GameData.h"
#include "game/services/ScoreServer.h"
#include "game/services/ScoreService.h"
#include "game/services/SubmitQueue.h"
#include "tests/engine/LoopbackHttpServer.h"
#include "tests/game/GameHarness.h"
#include "tests/game/ProfileTestKit.h"

using game::ScoreServer;
using game::SubmitQueue;

// Covers three parts of score submission: which addresses may receive the token, how long to pause
// between tries, and how waiting runs and the profile are handled. The address and pause tests
// call plain functions with fixed inputs. The queue tests work on real files in a scratch folder
// and read the entries back after each change. The profile test runs the service in a harness
// against a loopback HTTP server and counts the requests that arrive.
TEST(ScoreServer, ATokenGoesOnlyOverHttpsOrToThisMachine) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://scores.example.org", true},      {"HTTPS://scores.example.org:8443/base", true},
        {"http://127.0.0.1:8080", true},           {"http://127.3.2.1", true},
        {"http://localhost:9000/", true},          {"http://[::1]:8080", true},
        {"http://scores.example.org", false},      {"http://192.168.1.4:8080", false},
        {"http://127.0.0.1.evil.example", false},  {"http://127.0.0.1@evil.example/", false},
        {"http://localhost.evil.example", false},  {"ftp://127.0.0.1", false},
        {"", false},                               {"https://", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ScoreServer::MaySendToken(c.address), c.allowed) << c.address;
}

TEST(ScoreService, PausesGrowAndStopAtTenMinutes) {
    EXPECT_EQ(game::ScoreService::PauseMs(0), 2000);
    EXPECT_EQ(game::ScoreService::PauseMs(1), 4000);
    EXPECT_EQ(game::ScoreService::PauseMs(3), 16000);
    // Fifty doublings of 2000 would not fit in a 32-bit int, so the limit has to hold for large
    // counts without overflowing on the way.
    EXPECT_EQ(game::ScoreService::PauseMs(50), game::ScoreService::kMaxPauseMs);
}

TEST(SubmitQueue, EntriesComeBackInOrderWithTheirOwnCopyOfTheReplay) {
    const game::testing::ScratchDir scratch("submit-queue");
    const std::string dir = scratch.path.string();
    const std::string replay = dir + "/run.replay";
    // The temporary stream closes at the end of the statement, so the bytes are on file before Add
    // copies them.
    std::ofstream(replay) << "replay bytes";
    SubmitQueue q(dir + "/queue");
    ASSERT_TRUE(q.Add(replay, 12, 340));
    ASSERT_TRUE(q.Add(replay, 13, 350));
    std::filesystem::remove(replay);  // the replay folder pruned it: the queue keeps its copy
    std::ofstream(dir + "/queue/000-bad.json") << "{not json";

    // This read meets the unparsable file: it must skip it, still return both good entries and
    // rename it with .bad, which is why the rename is checked afterwards.
    auto entries = q.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].turn, 12);
    EXPECT_EQ(entries[1].score, 350);
    EXPECT_TRUE(std::filesystem::exists(entries[0].replay));
    EXPECT_TRUE(std::filesystem::exists(dir + "/queue/000-bad.json.bad"));

    entries[0].run = 7;
    entries[0].tries = 2;
    ASSERT_TRUE(q.Save(entries[0]));
    // Reads the queue again instead of looking at the local entry, so the new run number must have
    // been stored by Save.
    EXPECT_EQ(q.Entries()[0].run, 7);
    q.Remove(entries[0]);
    EXPECT_FALSE(std::filesystem::exists(entries[0].replay));
    EXPECT_EQ(q.Entries().size(), 1u);
}

TEST(SubmitQueue, AFullQueueTakesNoMore) {
    const game::testing::ScratchDir scratch("submit-queue-full");
    const std::string dir = scratch.path.string();
    const std::string replay = dir + "/run.replay";
    std::ofstream(replay) << "r";
    SubmitQueue q(dir + "/queue");
    // The same replay is added over and over, and each call takes up a place: equal entries are
    // not merged.
    for (size_t i = 0; i < SubmitQueue::kMaxEntries; ++i) ASSERT_TRUE(q.Add(replay, 1, 1));
    EXPECT_FALSE(q.Add(replay, 1, 1));
    EXPECT_EQ(q.Entries().size(), SubmitQueue::kMaxEntries);
}

TEST(ScoreService, TheProfileGoesOnceAndAgainWhenTheNicknameOrIconChanges) {
    testing_http::LoopbackHttpServer server({{"/v1/players/me", testing_http::Reply{200, R"({"id":7})"}}});
    engine::testing::Harness h(game::testing::GameOptions());
    game::GameData::SetRankingServer(server.Url(""));
    game::GameData::SetServicesToken("abc");
    game::GameData::SetNickName("Tester");
    engine::GameObject::Create("Services")->Add<game::ScoreService>();
    ASSERT_TRUE(h.RunUntil([&] { return server.requests() == 1; }, 600));
    // Time for an unwanted repeat to arrive; the count must stay at one.
    h.Seconds(5);
    EXPECT_EQ(server.requests(), 1) << "an unchanged profile is sent once a start";
    game::GameData::SetNickName("Mina");  // chosen in the profile, mid-session
    ASSERT_TRUE(h.RunUntil([&] { return server.requests() == 2; }, 600));
    game::GameData::SetSelect_Icon(3);
    ASSERT_TRUE(h.RunUntil([&] { return server.requests() == 3; }, 600));
    h.Seconds(5);
    EXPECT_EQ(server.requests(), 3);
}
