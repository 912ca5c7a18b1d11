// The turn loop: how a run starts (fresh or resumed), when input is refused, the advance
// from turn to turn, game over and the single continue, and the capped click.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scenes.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/DragRotation.h"
#include "tests/game/PlayTestKit.h"

using namespace play_test;

namespace {

// A failed ASSERT here leaves only this helper, so the calling test is marked failed but runs on.
// Brick health and its label are compared separately because they are two values that must agree.
void ExpectFirstRow(Play& p, int number) {
    ASSERT_EQ(p.field()->blockGroups.size(), 1u);
    BlockGroup* row = p.field()->blockGroups.front().Get();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Play::Items(row, true).size(), 1u) << "one pickup per row";
    auto bricks = Play::Items(row, false);
    EXPECT_GE(bricks.size(), 1u);
    for (BlockBase* b : bricks) {
        EXPECT_EQ(b->blockHealth, number);
        EXPECT_EQ(b->textHealht->text(), std::to_string(number));
    }
}

// Presses and releases on the aim area, a frame apart, aiming up and to the left.
void TryToShoot(Play& p) {
    // Drives the pointer handlers instead of Play::Fire, which calls ShotBall directly and would
    // skip the check made at the press. A refused attempt shows as an unchanged count of shot
    // events.
    DragRotation* aim = engine::Find<DragRotation>();
    ASSERT_NE(aim, nullptr);
    engine::PointerEvent e{{200, 300}, {200, 300}, {}, aim->gameObject(), aim->gameObject()};
    aim->OnPointerDown(e);
    p.h.Frames(1);
    aim->OnDrag(e);
    aim->OnPointerUp(e);
}

}  // namespace

TEST(PlayTurnLoop, AFreshRunStartsOnTurnOneWithOneBallAndARowNumberedOne) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    EXPECT_EQ(p.game()->turnCount, 1);
    EXPECT_EQ(p.pm()->score, 0);
    EXPECT_EQ(p.ui()->textScore->text(), "0");
    EXPECT_EQ(p.ui()->textTurn->text(), "1");
    EXPECT_EQ(p.player()->ballMaxCount, 1);
    EXPECT_EQ(p.ui()->textBallCount->text(), "x1");
    ExpectFirstRow(p, 1);
    EXPECT_EQ(p.pm()->countBreakeBrick, 0);
}

TEST(PlayTurnLoop, AResumedRunTakesItsTurnScoreAndBallsFromTheSave) {
    // Builds the harness by hand because Play opens the play scene in its constructor, and the
    // save and the resume flag must be in place before that scene loads.
    engine::testing::Harness h(game::testing::GameOptions());
    GameData::SetSave_Turn(60);
    GameData::SetSave_Score(1234);
    PlayManager::Instance()->isSaveGameStart = true;
    ASSERT_TRUE(h.LoadScene(Data::scene_play));
    CtrGame* game = CtrGame::instance();
    CtrUI* ui = CtrUI::instance();
    Player* player = Player::instance();
    // Shown from the first frame, before the start-up has placed anything.
    EXPECT_EQ(ui->textScore->text(), "1,234");
    EXPECT_EQ(ui->textTurn->text(), "60");
    EXPECT_FALSE(PlayManager::Instance()->isSaveGameStart) << "the resume is used up";
    ASSERT_TRUE(h.RunUntil([&] { return !game->IsLock(); }, 5));
    EXPECT_EQ(game->turnCount, 60);
    EXPECT_EQ(PlayManager::Instance()->score, 1234);
    // Only the turn and the score were stored, so the 60 balls follow from the saved turn.
    EXPECT_EQ(player->ballMaxCount, 60);
    ASSERT_NE(ui->_ButtonRocket.Get(), nullptr);
    EXPECT_TRUE(ui->_ButtonRocket->isRocketReady) << "60 turns charge the rocket at once";
    ASSERT_EQ(CtrBlock::instance()->blockGroups.size(), 1u);
    for (BlockBase* b : Play::Items(CtrBlock::instance()->blockGroups.front().Get(), false))
        EXPECT_EQ(b->blockHealth, 60);

    // The volley counts down from 59 to 0, one launch at a time.
    player->guideLine->transform()->SetRotation(10);
    // Starts with the count before the shot, so a full volley gives 61 entries: 60, 59 and so on
    // down to 0. Two launches in one frame would leave an entry missing.
    std::vector<int> counts{player->ballCount()};
    player->ShotBall();
    // The first ball leaves inside ShotBall, before any frame has run, so the count is read here
    // as well as in the loop.
    if (player->ballCount() != counts.back()) counts.push_back(player->ballCount());
    // The 20 second bound ends the loop if the launcher stalls; the size check then fails instead
    // of the test hanging.
    while (player->ballCount() > 0 && engine::Time::now() < 20) {
        h.Frames(1);
        if (player->ballCount() != counts.back()) counts.push_back(player->ballCount());
    }
    ASSERT_EQ(counts.size(), 61u);
    for (int i = 0; i <= 60; ++i) EXPECT_EQ(counts[static_cast<size_t>(i)], 60 - i);
}

TEST(PlayTurnLoop, AStoredSkinThisBuildDoesNotHavePlaysWithTheFirst) {
    engine::testing::Harness h(game::testing::GameOptions());
    GameData::SetSelectBallNum(99);
    ASSERT_TRUE(h.LoadScene(Data::scene_play));
    h.Seconds(0.6);
    Player* player = Player::instance();
    ASSERT_NE(player->selectBall, nullptr);
    EXPECT_EQ(player->selectBall, player->balls[0]);
    EXPECT_TRUE(h.Logged("Ball skin 99 is not available"));
    EXPECT_EQ(GameData::SelectBallNum(), 99) << "the stored choice is left alone";
}

TEST(PlayTurnLoop, InputIsRefusedFromStartUpThroughVolleyAdvanceAndGameOver) {
    Play p;
    // Start-up: the first half second.
    TryToShoot(p);
    EXPECT_EQ(p.Count("shot"), 0);
    EXPECT_FALSE(engine::Find<DragRotation>()->isInteractable) << "a refused press does not arm the release";
    ASSERT_TRUE(p.WaitOpen());
    EXPECT_GE(engine::Time::now(), 0.5);

    TryToShoot(p);
    EXPECT_EQ(p.Count("shot"), 1);
    // Volley: balls in flight.
    p.h.Frames(3);
    // Must hold for the next attempt to prove anything: with no ball out, a refusal would not be
    // the volley's doing.
    ASSERT_FALSE(p.player()->activeBall.empty());
    TryToShoot(p);
    EXPECT_EQ(p.Count("shot"), 1);
    // Advance: after the last ball is back, before the next turn opens.
    ASSERT_TRUE(p.WaitVolleyOver());
    // Stops as soon as the turn count changes, while the field is still locked; waiting for it to
    // open would miss this window.
    ASSERT_TRUE(p.h.RunUntil([&] { return p.game()->turnCount == 2; }, 5));
    TryToShoot(p);
    EXPECT_EQ(p.Count("shot"), 1);
    ASSERT_TRUE(p.WaitOpen());

    // Game over: input stays shut while the offer is up.
    p.game()->GameOver();
    EXPECT_TRUE(p.game()->IsLock());
    TryToShoot(p);
    EXPECT_EQ(p.Count("shot"), 1);
    // A late turn opening after game over changes nothing.
    p.game()->turnScore = 40;
    p.game()->comboCount = 4;
    // An ordinary turn opening leaves both counters at 0, so 40 and 4 surviving shows that this
    // call neither reset them nor lifted the lock.
    p.game()->NextTurnMoveEnd();
    EXPECT_EQ(p.game()->turnScore, 40);
    EXPECT_EQ(p.game()->comboCount, 4);
    EXPECT_TRUE(p.game()->IsLock());
}

TEST(PlayTurnLoop, TheAdvanceScoresTheTurnStepsTheRowsAndOpensTheNextTurn) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    BlockGroup* first = p.field()->blockGroups.front().Get();
    // Points are set by hand, without a volley, so the expected score is exactly 30 and no brick
    // is hit.
    p.game()->turnScore = 30;
    p.game()->comboCount = 3;
    p.game()->NextTurn();
    EXPECT_TRUE(p.game()->IsLock());
    EXPECT_EQ(p.ui()->textTurn->text(), "2");
    EXPECT_EQ(p.pm()->score, 30) << "the turn's points go to the run at once";
    ASSERT_TRUE(p.WaitOpen(2));
    EXPECT_EQ(first->id, 1);
    EXPECT_NEAR(first->transform()->position().y, PlayLayout::RowY(1), 1e-4);
    ASSERT_EQ(p.field()->blockGroups.size(), 2u);
    // The newest row is at the back of the list and carries the number of the turn now opening, 2.
    for (BlockBase* b : Play::Items(p.field()->blockGroups.back().Get(), false)) EXPECT_EQ(b->blockHealth, 2);
    EXPECT_EQ(p.game()->turnScore, 0);
    EXPECT_EQ(p.game()->comboCount, 0);
    // The run's score was 30 at once, but the label is given time to catch up before it is read.
    p.h.Seconds(0.6);
    EXPECT_EQ(p.ui()->textScore->text(), "30");
}

TEST(PlayTurnLoop, TheOneContinueClearsFourRowsAndReopensTheSameTurn) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    // No ball is fired, so no row is broken: the first row plus five advances makes six, on turn
    // 6.
    for (int i = 0; i < 5; ++i) {
        p.game()->NextTurn();
        ASSERT_TRUE(p.WaitOpen(3));
    }
    ASSERT_EQ(p.field()->blockGroups.size(), 6u);
    const int turn = p.game()->turnCount;
    p.game()->GameOver();
    EXPECT_EQ(p.pm()->turn, turn);
    p.game()->Continue();
    EXPECT_TRUE(p.game()->isContinue);
    ASSERT_TRUE(p.WaitOpen(3));
    EXPECT_EQ(p.game()->turnCount, turn);
    EXPECT_EQ(p.field()->blockGroups.size(), 2u) << "four lowest rows gone, no new one";
    EXPECT_FALSE(p.game()->isGameOver);
    // A second call does nothing.
    p.game()->Continue();
    // Gives a second clearing, if one had started, time to show before the rows are counted again.
    p.h.Seconds(0.5);
    EXPECT_EQ(p.field()->blockGroups.size(), 2u);
    EXPECT_FALSE(p.game()->IsLock());
}

TEST(PlayTurnLoop, AGameOverAfterTheContinueGoesToTheResult) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    // Marks the continue as already spent, which sends the game over straight to the result.
    p.game()->isContinue = true;
    p.game()->GameOver();
    EXPECT_TRUE(p.pm()->isLoadScene) << "no offer the second time";
    ASSERT_TRUE(p.h.RunUntil([] { return engine::Scenes::Active().name == Data::scene_result; }, 5));
}

TEST(PlayTurnLoop, TheClickIsCappedAtThreeUntilAClipLengthHasPassed) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    CtrGame* g = p.game();
    ASSERT_NE(g->clip, nullptr) << "the click clip is generated at build time";
    engine::AudioSource* a = g->audio.Get();
    p.h.Seconds(1);  // earlier clicks are over
    const int before = a->SoundCount();
    // No frame runs between the four calls, so they all fall within one clip: num goes 1, 2, 3 and
    // stays at 3.
    for (int i = 0; i < 4; ++i) g->ShotSound();
    EXPECT_EQ(g->num, 3);
    EXPECT_EQ(a->SoundCount() - before, 3) << "the fourth click is dropped";
    // Runs a little beyond the clip's length, so the earlier plays have expired and num is back at
    // 0.
    p.h.Seconds(g->clip->length() + 0.05);
    EXPECT_EQ(g->num, 0);
    g->ShotSound();
    EXPECT_EQ(g->num, 1);
}
