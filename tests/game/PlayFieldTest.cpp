// The block field: how many items a new row holds, what a row holds, rows that reach the
// bottom line (empty, or with only a pickup left), the rows cleared by a continue, and
// when the field counts as all clear.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "tests/game/PlayTestKit.h"

using namespace play_test;

// Most rows sit on one side of a band edge with a partner on the other. On turn 5 a draw of 20
// still gives 2 and 21 gives 3, then 50 gives 3 and 51 gives 4, so the upper bound of a band
// belongs to that band.
TEST(PlayField, TheItemCountTableAtItsBandEdges) {
    struct Case {
        int turn, draw, count;
    };
    const Case cases[] = {
        {5, 20, 2},   {5, 21, 3},   {5, 50, 3},   {5, 51, 4},   {5, 99, 4},   {0, 0, 2},
        {10, 99, 4},  {11, 99, 5},  {11, 5, 2},   {11, 6, 3},   {20, 0, 2},   {21, 0, 3},
        {30, 99, 6},  {31, 10, 3},  {31, 11, 4},  {50, 5, 3},   {51, 5, 4},   {60, 71, 6},
        {70, 25, 4},  {71, 20, 4},  {90, 61, 6},  {91, 15, 4},  {100, 56, 6}, {101, 0, 5},
        {200, 41, 6}, {201, 30, 5}, {300, 30, 5}, {300, 31, 6}, {301, 0, 6},  {5000, 0, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockGroup::CountFor(c.turn, c.draw), c.count) << "turn " << c.turn << " draw " << c.draw;
    // Turn 10 never gives 5; from turn 21 never fewer than 3; above 300 always 6.
    for (int a = 0; a < 100; ++a) {
        // The table above samples single draws; this loop runs through all of 0 to 99, so these
        // limits hold for the whole range.
        EXPECT_LE(BlockGroup::CountFor(10, a), 4);
        EXPECT_GE(BlockGroup::CountFor(21, a), 3);
        EXPECT_EQ(BlockGroup::CountFor(301, a), 6);
    }
}

TEST(PlayField, ARowHoldsOnePickupAndItsBricksInDifferentColumns) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    p.game()->turnCount = 15;  // two to five items
    std::set<size_t> sizes;
    for (int pos = 0; pos < 8; ++pos) {
        // The count is the table's answer for the turn and one draw of the seeded stream,
        // taken after the seven draws of the column shuffle.
        engine::Random::Seed(77 + pos);
        // The results are thrown away. The draws only move the stream on to the point where the
        // row takes its count.
        for (int left = PlayLayout::kColumns; left > 0; --left) (void)engine::Random::Range(0, left);
        const int expected = BlockGroup::CountFor(15, engine::Random::Range(0, 100));
        // Seeding again rewinds the stream, so SpawnRow meets the same draws that the prediction
        // used. Without it the row would be built from later draws and the counts would not match.
        engine::Random::Seed(77 + pos);
        BlockGroup* row = p.SpawnRow(pos, 9);
        ASSERT_EQ(static_cast<int>(row->blockBases.size()), expected);
        EXPECT_EQ(Play::Items(row, true).size(), 1u);
        std::set<int> columns;
        for (auto& item : row->blockBases) {
            const float x = item->transform()->position().x;
            // This turns a centre back into a column index. A centre one and a half pitches from
            // the left wall gives 1.5 - 0.5 = 1, and rounding absorbs the float error.
            columns.insert(static_cast<int>(std::lround((x + PlayLayout::kHalfWidth) / PlayLayout::kPitch - 0.5f)));
            EXPECT_EQ(item->blockGroup.Get(), row);
        }
        // A set drops duplicates, so two items in one column would make it smaller than the row.
        EXPECT_EQ(columns.size(), row->blockBases.size()) << "each item in a column of its own";
        sizes.insert(row->blockBases.size());
    }
    EXPECT_GE(sizes.size(), 2u) << "the seeds give rows of different sizes";
}

TEST(PlayField, AnEmptyRowLeavesQuietlyAndAPickupLeftBehindEndsTheRun) {
    for (bool keepPickup : {false, true}) {
        SCOPED_TRACE(keepPickup ? "pickup left" : "empty");
        Play p;
        ASSERT_TRUE(p.WaitOpen());
        p.ClearField();
        // The row is placed so that the single NextTurn below carries it off the field.
        BlockGroup* row = p.SpawnRow(PlayLayout::kRows - 2, 3);
        for (BlockBase* b : Play::Items(row, false)) Play::Remove(b);
        if (!keepPickup) Play::Remove(Play::Pickup(row));
        // Read after the bricks were taken out by hand, so only what the turn itself counts can
        // change it.
        const int broken = p.pm()->countBreakeBrick;
        p.game()->NextTurn();
        // The two cases end differently, by a lost run or by a field open for input, so the wait
        // accepts either.
        ASSERT_TRUE(p.h.RunUntil([&] { return p.game()->isGameOver || !p.game()->IsLock(); }, 3));
        p.h.Frames(2);
        EXPECT_EQ(p.game()->isGameOver, keepPickup);
        EXPECT_EQ(p.h.Logged("GameOver"), keepPickup);
        // The row may be destroyed by now, so its pointer is only compared and not followed.
        EXPECT_EQ(std::count_if(p.field()->blockGroups.begin(), p.field()->blockGroups.end(),
                                [&](auto& r) { return r.Get() == row; }),
                  0)
            << "the row is gone from the field either way";
        EXPECT_EQ(p.pm()->countBreakeBrick, broken) << "a pickup is not a broken brick";
    }
}

TEST(PlayField, TheContinueTakesTheFourLowestRowsAndCountsTheirBricks) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    for (int i = 0; i < 5; ++i) {
        p.game()->NextTurn();
        ASSERT_TRUE(p.WaitOpen(3));
    }
    // A reference, not a copy: the checks after the continue read the field's list as it then
    // stands.
    auto& rows = p.field()->blockGroups;
    ASSERT_EQ(rows.size(), 6u);
    std::vector<BlockGroup*> lowest, kept;
    int bricks = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        (i < 4 ? lowest : kept).push_back(rows[i].Get());
        if (i < 4) bricks += static_cast<int>(Play::Items(rows[i].Get(), false).size());
    }
    EXPECT_GT(lowest[0]->id, kept[0]->id) << "the oldest rows are the lowest";
    const int before = p.pm()->countBreakeBrick;
    p.field()->DestroyContinueBlock();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Get(), kept[0]);
    EXPECT_EQ(rows[1].Get(), kept[1]);
    // Pickups in the four rows were left out of the sum, so counting one as a brick would show
    // here.
    EXPECT_EQ(p.pm()->countBreakeBrick - before, bricks);
    EXPECT_FALSE(p.game()->isGameOver);
    EXPECT_EQ(p.FieldAllClears(), 0);
}

TEST(PlayField, TheLastBrickIsAnAllClearOnlyOnceNoPickupIsLeft) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    BlockGroup* row = p.SpawnRow(2, 1);
    auto bricks = Play::Items(row, false);
    // Starting at 1 spares the first brick, which leaves exactly one brick and the pickup.
    for (size_t i = 1; i < bricks.size(); ++i) Play::Remove(bricks[i]);
    ASSERT_EQ(row->blockBases.size(), 2u);
    // This one hit has to break the brick. The combo goes to 1, which shows that the break was
    // counted although no all clear follows.
    Play::Hit(bricks[0]);
    EXPECT_EQ(p.FieldAllClears(), 0) << "the pickup is still there";
    EXPECT_EQ(p.game()->comboCount, 1);
    Play::Pickup(row)->Collect();
    EXPECT_EQ(p.FieldAllClears(), 1);
    EXPECT_EQ(p.pm()->countAllClear, 1);
    EXPECT_EQ(p.field()->blockGroups.size(), 1u) << "empty rows stay on the field";
}
