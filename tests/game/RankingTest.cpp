// The ranking panel: reading the list (file or web address), filling the rows, medals and
// dashes, flags by country code, the player's row, the loading indicator and the line
// shown when no list can be read.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Assets.h"
#include "engine/core/TextFile.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/FlagArt.h"
#include "game/data/GameData.h"
#include "game/home/ranking/PanelRanking.h"
#include "game/home/ranking/PanelRanking.h"
#include "game/home/ranking/RankingData.h"
#include "game/home/ranking/RankingList.h"
#include "tests/engine/LoopbackHttpServer.h"
#include "tests/game/GameHarness.h"
#include "tests/game/ProfileTestKit.h"

using game::PanelRanking;
using game::RankingData;
using game::RankingList;
using game::testing::ScratchDir;
using testing_http::LoopbackHttpServer;
using testing_http::Reply;

namespace {

// Holds the panel of the scene built last. The scene's builder writes it and Panel() reads it, so
// a harness has to load the test scene before a test asks for the panel. It is one function-local
// static shared by all tests here, and a new scene build overwrites it.
engine::Ref<PanelRanking>& Built() {
    static engine::Ref<PanelRanking> panel;
    return panel;
}

// The scene is registered on the first call only, and its builder runs later, when a harness loads
// the scene. Each test therefore makes its harness from these options before it touches the panel.
// The default window is 540 by 960; the look check passes other sizes.
engine::testing::HarnessOptions RankingOptions(int w = 540, int h = 960) {
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPanelScene("test/ranking",
                                          [](engine::UiRect* root) { Built() = game::BuildPanelRanking(root); });
        registered = true;
    }
    return game::testing::GameOptions({.scene = "test/ranking", .windowW = w, .windowH = h});
}

// The panel as the home screen holds it; shown (its root active) as the screen switch does.
PanelRanking* Panel() {
    // The Ref is tested first, so a panel that is not there comes back as null instead of being
    // dereferenced. ShownPanel() and the tests use the result unchecked and so rely on the scene
    // having been built.
    PanelRanking* p = Built().Get();
    if (p) p->gameObject()->SetActive(true);
    return p;
}

// The panel as the home screen shows it: reset at home start, then made visible.
PanelRanking* ShownPanel(engine::testing::Harness& h, const std::string& folder) {
    // The folder is set before ShowRanking(), which starts the read. Tests that need a timeout or
    // a service address set it on Panel() first and call this afterwards, so those values have to
    // survive UIReset(). The one frame at the end lets the panel update once before the caller
    // looks at it.
    PanelRanking* p = Panel();
    p->streamingPath = folder;
    p->UIReset();
    p->canvasGroup->alpha = 1;
    p->transform()->SetLocalScale(1.f);
    p->ShowRanking();
    h.Frames(1);
    return p;
}

// Returns false when the time runs out, so callers wrap it in ASSERT_TRUE. The seconds are the
// harness's virtual time, not the wall clock. Waiting for the indicator alone would not tell
// whether the list or the unavailable line took its place.
bool Settled(engine::testing::Harness& h, PanelRanking* p, double seconds = 5) {
    // Settled: the indicator is gone and either the list or the unavailable line shows.
    return h.RunUntil(
        [&] {
            return !p->canvasGroupLoading->gameObject()->activeSelf() &&
                   (p->content->gameObject()->activeSelf() || p->textUnavailable->gameObject()->activeSelf());
        },
        seconds);
}

// Builds a JSON array of n records by hand. Ranks and names count from 1, scores fall by 700 and
// turns by 1: the first record is P1 with 100000 and 300, the 120th is P120 with 100000 - 119 *
// 700 = 16700 and 181. Up to 143 records the scores stay above zero (the last is 600); a longer
// list would run into negative ones.
std::string Records(int n, int zerosFrom = 1 << 30) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) {
        const int score = i >= zerosFrom ? 0 : 100000 - i * 700;
        s += (i ? "," : "") + std::string(R"({"rank":)") + std::to_string(i + 1) + R"(,"countryName":"de","userName":"P)" +
             std::to_string(i + 1) + R"(","score":)" + std::to_string(score) + R"(,"turn":)" + std::to_string(300 - i) +
             "}";
    }
    return s + "]";
}

// Counts each row's own active flag, not whether its parents are visible. Rows left on under a
// hidden content object would still be counted, so a count of 0 means the rows themselves are off.
int ActiveRows(PanelRanking* p) {
    int n = 0;
    for (auto& r : p->rankingLists)
        if (r && r->gameObject()->activeSelf()) ++n;
    return n;
}

// A missing text counts as not active, and only the object's own flag is read, not its parents'.
bool Active(const engine::Ref<engine::Text>& t) { return t && t->gameObject()->activeSelf(); }

}  // namespace

// SetList() is called again and again on the same row, so each case also proves that nothing from
// the case before it stays: a medal has to go off again and a hidden rank text has to come back.
TEST(RankingList, MedalsRankTextAndDashes) {
    engine::testing::Harness h(RankingOptions());
    PanelRanking* p = Panel();
    p->UIReset();
    RankingList* row = p->rankingLists.at(0).Get();
    struct Case {
        int rank, score, turn;
        int medal;  // 1..3 shown, 0 none
        std::string rankText, scoreText, turnText;
    };
    // The score decides first: with score 0 the rank, score and turn all become dashes, even for
    // rank 2 with 77 turns. With a score, ranks 1 to 3 show a medal in place of the number, and
    // rank 0 shows a dash while score and turn still appear.
    const Case cases[] = {
        {1, 98765, 321, 1, "", "98,765", "321"},
        {2, 5000, 77, 2, "", "5,000", "77"},
        {3, 1, 2, 3, "", "1", "2"},
        {2, 0, 77, 0, "-", "-", "-"},  // no score: dashes, no medal
        {7, 1234, 20, 0, "7", "1,234", "20"},
        {0, 1234, 20, 0, "-", "1,234", "20"},
        {999, 0, 0, 0, "-", "-", "-"},
        {999, 45, 6, 0, "999", "45", "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rank " + std::to_string(c.rank) + " score " + std::to_string(c.score));
        row->SetList(c.rank, nullptr, "Name", c.score, c.turn);
        EXPECT_TRUE(row->gameObject()->activeSelf());
        // The medal array counts from 0 and the case's medal from 1, so medal 2 expects only
        // medal[1] to be on, and medal 0 matches none of them.
        for (int m = 0; m < 3; ++m) EXPECT_EQ(row->medal[m]->gameObject()->activeSelf(), c.medal == m + 1) << m;
        EXPECT_EQ(Active(row->textRank), c.medal == 0);
        // With a medal the rank text is hidden, so its contents do not matter and the table's
        // empty string is not compared.
        if (c.medal == 0) {
            EXPECT_EQ(row->textRank->text(), c.rankText);
        }
        EXPECT_EQ(row->textScore->text(), c.scoreText);
        EXPECT_EQ(row->textTurn->text(), c.turnText);
        EXPECT_EQ(row->textName->text(), "Name");
    }
}

// A long name used to run over the score and turn columns.
TEST(RankingList, ALongNameStaysInItsColumn) {
    engine::testing::Harness h(RankingOptions());
    PanelRanking* p = Panel();
    p->UIReset();
    RankingList* row = p->rankingLists.at(0).Get();
    // This is the longest name the list reader lets through, made of a wide letter, and rank 4
    // keeps the medals out of it. The frame after it lets the layout run before the bounds are
    // measured.
    row->SetList(4, nullptr, std::string(game::RankingData::kMaxNameChars, 'W'), 123456, 789);
    h.Frames(1);
    const engine::UiBounds name = row->textName->DrawnBounds();
    EXPECT_LE(name.xMax(), row->textName->rect()->ScreenBounds().xMax() + 1);
    EXPECT_LT(name.xMax(), row->textScore->DrawnBounds().x) << "the name ends before the score";
    // ShownText() is what is drawn after shortening, so the ellipsis proves the name was cut to
    // fit and not merely clipped at the column's edge.
    EXPECT_NE(row->textName->ShownText().find("…"), std::string::npos);
}

// Covers both halves of the flag choice: GetLangFlag() ignores case and returns null for an
// unknown code, and SetList() turns that null into the default flag.
TEST(RankingList, FlagsByLowerCaseCodeWithTheDefaultForTheRest) {
    engine::testing::Harness h(RankingOptions());
    PanelRanking* p = Panel();
    p->UIReset();
    ASSERT_TRUE(p->GetLangFlag("us"));
    EXPECT_EQ(p->GetLangFlag("US"), p->GetLangFlag("us"));
    EXPECT_EQ(p->GetLangFlag("Kr")->name(), "kr");
    EXPECT_EQ(p->GetLangFlag("zz"), nullptr);
    ASSERT_TRUE(p->GetLangFlag(game::FlagArt::kDefault));
    RankingList* row = p->rankingLists.at(0).Get();
    row->SetList(5, p->GetLangFlag("zz"), "N", 10, 1);
    EXPECT_EQ(row->imageFlag->sprite->name(), game::FlagArt::kDefault);
    // The same row goes from the default flag to a real one, so a fallback does not stick.
    row->SetList(5, p->GetLangFlag("DE"), "N", 10, 1);
    EXPECT_EQ(row->imageFlag->sprite->name(), "de");
}

TEST(PanelRanking, HundredAndTwentyRecordsFillTheHundredRowsAndThePlayersRow) {
    engine::testing::Harness h(RankingOptions());
    // The player's own values are stored before the panel is shown, because the player's row is
    // filled from them and not from the file.
    game::GameData::SetNickName("Me");
    game::GameData::SetBestScore(4321);
    game::GameData::SetTurn(55);
    ScratchDir dir("ranking");
    dir.Write(PanelRanking::kFileName, Records(120));
    PanelRanking* p = ShownPanel(h, dir.str());
    ASSERT_TRUE(Settled(h, p));
    EXPECT_FALSE(Active(p->textUnavailable));
    // All 120 records are kept as data but only 100 get a row, so the last row, index 99, holds
    // P100 and the records after it are not displayed.
    EXPECT_EQ(p->rankingLists.size(), 100u);
    EXPECT_EQ(p->rankingDatas.size(), 120u);
    EXPECT_EQ(ActiveRows(p), 100);
    EXPECT_EQ(p->rankingLists[99]->textName->text(), "P100");
    EXPECT_EQ(p->rankingLists[0]->textName->text(), "P1");
    RankingList* mine = p->myRankingList.Get();
    EXPECT_EQ(mine->textRank->text(), "999");
    EXPECT_EQ(mine->textName->text(), "Me");
    EXPECT_EQ(mine->textScore->text(), "4,321");
    EXPECT_EQ(mine->textTurn->text(), "55");
    EXPECT_EQ(mine->imageFlag->sprite->name(), "kr");
    EXPECT_TRUE(engine::Trace::Last("ranking") && (*engine::Trace::Last("ranking"))["rows"] == 100);
    // Scrolling ends at the last row.
    engine::ScrollRect* s = p->scroll.Get();
    // An offset far past the end has to be clamped. The furthest offset is the height of 100 rows
    // less the height of the visible area, which puts the last row at the bottom edge.
    s->SetOffset(1e9f);
    EXPECT_NEAR(s->maxOffset(), 100 * PanelRanking::kRowHeight - engine::UiRect::Of(s->gameObject())->size().y, 1.0f);
    EXPECT_FLOAT_EQ(s->offset(), s->maxOffset());

    // A shorter list later hides the rows it no longer fills.
    dir.Write(PanelRanking::kFileName, Records(3));
    p->ShowRanking();
    h.Seconds(1);
    p->ShowRanking();  // the earlier read finished in the background: this fill shows it
    ASSERT_TRUE(Settled(h, p));
    EXPECT_EQ(ActiveRows(p), 3);
    p->UIReset();
    EXPECT_EQ(p->rankingLists.size(), 100u);  // a second reset makes no more rows
}

TEST(PanelRanking, WhenNoListCanBeReadTheIndicatorStopsAndSaysSo) {
    struct Case {
        std::string name;
        std::string content;  // empty: no file at all
    };
    const Case cases[] = {
        {"missing", ""},
        {"not JSON", "<html>oops</html>"},
        {"an object, not an array", R"({"rank":1})"},
        {"over the size cap", "[" + std::string(engine::TextFile::kDefaultMaxBytes + 10, ' ') + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness and folder. A panel that has already read a good list
        // goes on showing it, which would hide the failure tested here.
        engine::testing::Harness h(RankingOptions());
        ScratchDir dir("ranking-bad");
        if (!c.content.empty()) dir.Write(PanelRanking::kFileName, c.content);
        PanelRanking* p = ShownPanel(h, dir.str());
        ASSERT_TRUE(Settled(h, p));
        EXPECT_TRUE(Active(p->textUnavailable));
        EXPECT_EQ(p->textUnavailable->text(), "Ranking unavailable");
        EXPECT_FALSE(p->content->gameObject()->activeSelf());
        EXPECT_FALSE(p->isRankingDataLoad);
        EXPECT_TRUE(h.Logged("Ranking: cannot use"));
    }
}

TEST(PanelRanking, AnEarlierGoodReadStillShowsWhenTheFileGoesBad) {
    engine::testing::Harness h(RankingOptions());
    ScratchDir dir("ranking-later");
    dir.Write(PanelRanking::kFileName, Records(10));
    PanelRanking* p = ShownPanel(h, dir.str());
    ASSERT_TRUE(Settled(h, p));
    EXPECT_EQ(ActiveRows(p), 10);

    dir.Write(PanelRanking::kFileName, "garbage");
    p->ShowRanking();
    ASSERT_TRUE(Settled(h, p));
    // The old list can satisfy Settled() at once, so a few more frames run to show that it stays
    // in place.
    h.Frames(5);
    EXPECT_FALSE(Active(p->textUnavailable));
    EXPECT_TRUE(p->content->gameObject()->activeSelf());
    EXPECT_EQ(ActiveRows(p), 10);
    EXPECT_EQ(p->rankingDatas.size(), 10u);  // the bad read replaced nothing
    // lastReadOk() speaks of the newest read, so it is false although the ten rows from the
    // earlier read are still on show.
    EXPECT_FALSE(p->lastReadOk());
}

TEST(PanelRanking, AFolderThatIsAWebAddressIsFetched) {
    const std::string good = Records(120);
    // The panel adds the file name to the folder address, hence the full paths here. /missing has
    // no entry, /text answers with status 200 but no JSON, and /slow would send a good list, so
    // only the timeout makes it fail.
    LoopbackHttpServer server({
        {"/ok/SampleRankingData.json", Reply{200, good}},
        {"/text/SampleRankingData.json", Reply{200, "this is not JSON"}},
        {"/slow/SampleRankingData.json", Reply{200, good, 30}},
    });
    struct Case {
        std::string folder;
        bool shows;
    };
    const Case cases[] = {{"/ok", true}, {"/missing", false}, {"/text", false}, {"/slow", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        engine::testing::Harness h(RankingOptions());
        PanelRanking* p = Panel();
        // Set before ShownPanel(), which starts the fetch.
        p->webTimeoutSeconds = 0.5;
        p = ShownPanel(h, server.Url(c.folder));
        // The fetch runs on the wall clock; the virtual frames go on meanwhile.
        ASSERT_TRUE(h.RunUntil([&] { return !p->canvasGroupLoading->gameObject()->activeSelf(); }, 60000));
        EXPECT_EQ(p->content->gameObject()->activeSelf(), c.shows);
        EXPECT_EQ(Active(p->textUnavailable), !c.shows);
        EXPECT_EQ(ActiveRows(p), c.shows ? 100 : 0);
    }
}

// With a score service the list is the server's top 100 and the player's row its real
// rank; before the server knows the player (no token, or a failed answer) the row says 999.
TEST(PanelRanking, AScoreServiceGivesTheListAndThePlayersRealRank) {
    // The service answers the /me address in both cases, so the 999 in the second one comes from
    // the empty token and not from a failed answer.
    LoopbackHttpServer server({
        {"/v1/ranking", Reply{200, Records(3)}},
        {"/v1/ranking/me", Reply{200, R"({"rank":42,"countryName":"gr","userName":"Mina","score":3210,"turn":77})"}},
    });
    struct Case {
        const char* token;
        const char* rank;
    };
    for (const Case& c : {Case{"abc", "42"}, Case{"", "999"}}) {
        SCOPED_TRACE(c.token);
        engine::testing::Harness h(RankingOptions());
        game::GameData::SetServicesToken(c.token);
        game::GameData::SetBestScore(10);
        PanelRanking* p = Panel();
        p->servicesAddress = server.Url("");
        // The folder holds no list, so the three rows can only have come from the service.
        p = ShownPanel(h, "/nowhere");
        ASSERT_TRUE(h.RunUntil([&] { return !p->canvasGroupLoading->gameObject()->activeSelf(); }, 60000));
        EXPECT_EQ(ActiveRows(p), 3);
        EXPECT_EQ(p->myRankingList->textRank->text(), c.rank);
        // With a token the server's 3210 replaces the local best score; without one the row falls
        // back to the stored 10.
        EXPECT_EQ(p->myRankingList->textScore->text(), std::string(c.rank) == "42" ? "3,210" : "10");
    }
}

TEST(PanelRanking, AScoreServiceThatCannotBeReachedIsUnavailable) {
    engine::testing::Harness h(RankingOptions());
    game::GameData::SetBestScore(10);
    PanelRanking* p = Panel();
    p->servicesAddress = "http://127.0.0.1:1";
    p = ShownPanel(h, "/nowhere");
    // The failed connection takes wall-clock time while virtual frames race ahead, so the limit is
    // far above the usual 5 seconds.
    ASSERT_TRUE(Settled(h, p, 600));
    EXPECT_EQ(p->textUnavailable->text(), "Ranking unavailable");
    EXPECT_TRUE(Active(p->textUnavailable));
    EXPECT_EQ(p->myRankingList->textRank->text(), "999");
}

TEST(PanelRanking, TheIndicatorTurnsWhileTheGameIsPaused) {
    LoopbackHttpServer server({{"/slow/SampleRankingData.json", Reply{200, "[]", 30}}});
    engine::testing::Harness h(RankingOptions());
    PanelRanking* p = Panel();
    p->webTimeoutSeconds = 20;
    // Scale 0 stops scaled game time before the panel starts loading, so the indicator can only
    // turn on unscaled time.
    engine::Time::SetScale(0);
    p = ShownPanel(h, server.Url("/slow"));
    const float before = p->loading->localRotation();
    h.Seconds(0.25);
    const float after = p->loading->localRotation();
    EXPECT_TRUE(p->canvasGroupLoading->gameObject()->activeSelf());
    EXPECT_GT(p->canvasGroupLoading->alpha, 0.9f);
    EXPECT_NEAR(after - before, -90.f, 8.f);  // a clockwise quarter turn in a quarter second
    EXPECT_FALSE(p->content->gameObject()->activeSelf());
    // The scale is set through a static call, so it is put back to 1 for whatever runs next. The
    // checks above are EXPECTs, which do not leave the test early, so this line is reached even
    // when one fails.
    engine::Time::SetScale(1);
}

// What a player sees: the list loaded (with the shipped file), loading, and unavailable,
// at both window sizes. Saved to $VOLLEY_SHOT_DIR (else a temporary folder).
TEST(RankingLook, LoadedLoadingAndUnavailable) {
    const int sizes[][2] = {{540, 960}, {1080, 1920}, {1080, 2340}, {400, 1000}};
    LoopbackHttpServer server({{"/slow/SampleRankingData.json", Reply{200, "[]", 30}}});
    for (const auto& sz : sizes) {
        const std::string tag = std::to_string(sz[0]) + "x" + std::to_string(sz[1]);
        SCOPED_TRACE(tag);
        {
            // Each of the three states has its own block, so its harness is gone before the next
            // one is made.
            engine::testing::Harness h(RankingOptions(sz[0], sz[1]));
            game::GameData::SetNickName("Player1");
            game::GameData::SetBestScore(12345);
            game::GameData::SetTurn(87);
            PanelRanking* p = ShownPanel(h, PanelRanking::DataFolder());
            ASSERT_TRUE(Settled(h, p));
            // The shipped list has more records than rows, so all 100 rows are filled.
            ASSERT_EQ(ActiveRows(p), 100);
            h.Seconds(0.3);
            ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/ranking-loaded-" + tag + ".png"));
            p->scroll->SetOffset(p->scroll->maxOffset());
            h.Frames(2);
            ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/ranking-end-" + tag + ".png"));
        }
        {
            engine::testing::Harness h(RankingOptions(sz[0], sz[1]));
            PanelRanking* p = Panel();
            p->webTimeoutSeconds = 20;
            p = ShownPanel(h, server.Url("/slow"));
            h.Seconds(0.4);
            // Checked just before the shot, so that a load that ended early cannot be saved as the
            // loading picture.
            ASSERT_TRUE(p->canvasGroupLoading->gameObject()->activeSelf());
            ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/ranking-loading-" + tag + ".png"));
        }
        {
            engine::testing::Harness h(RankingOptions(sz[0], sz[1]));
            // The folder is left empty, which is what brings up the unavailable line.
            ScratchDir dir("ranking-look");
            PanelRanking* p = ShownPanel(h, dir.str());
            ASSERT_TRUE(Settled(h, p));
            ASSERT_TRUE(h.app().Screenshot(game::testing::ShotDir() + "/ranking-unavailable-" + tag + ".png"));
        }
    }
}
