// Bricks: the colour a brick starts with and how it steps down as its number falls, the
// break (its number at 0, the combo, the broken-brick count), and destruction guarded
// against a second time.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "game/content/Palette.h"
#include "game/content/PlayArt.h"
#include "game/play/Block.h"
#include "tests/game/PlayTestKit.h"

using namespace play_test;

TEST(PlayBlocks, TheColourIndexStartsWithTheTurnAndStepsDownWithTheNumber) {
    const int colours = PlayArt::BrickCount();
    ASSERT_GE(colours, 20);
    // Start: 0.1 t + 0.11 t in single precision, capped at the last colour.
    EXPECT_FLOAT_EQ(Block::StartIndex(0.1f, 0.11f, 10, colours), 0.1f * 10 + 0.11f * 10);
    EXPECT_EQ(static_cast<int>(Block::StartIndex(0.1f, 0.11f, 10, colours)), 2);
    EXPECT_EQ(static_cast<int>(Block::StartIndex(0.1f, 0.11f, 100, colours)), 21);
    EXPECT_EQ(static_cast<int>(Block::StartIndex(0.1f, 0.11f, 100, 20)), 19) << "fewer colours: the last";
    EXPECT_EQ(static_cast<int>(Block::StartIndex(0.1f, 0.11f, 1000, colours)), colours - 1);
    struct Case {
        int h, start;
        float index;
        int expected;
    };
    const Case cases[] = {
        {10, 10, 2.1f, 2}, {9, 10, 2.1f, 1}, {5, 10, 2.1f, 1}, {4, 10, 2.1f, 0}, {1, 10, 2.1f, 0},
        {0, 10, 2.1f, 0},  // broken
        {3, 3, 5.f, 2},    {1, 3, 5.f, 0}, {0, 3, 5.f, 0},  // start index at or above the number: h - 1
        {100, 100, 21.f, 21}, {50, 100, 21.f, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Block::IndexFor(c.h, c.start, c.index), c.expected) << c.h << "/" << c.start << " @" << c.index;
}

TEST(PlayBlocks, ABrickShowsItsColourFromSpawnToBreak) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    p.game()->turnCount = 10;
    BlockGroup* row = p.SpawnRow(1, 10);
    auto* brick = dynamic_cast<Block*>(Play::Items(row, false).front());
    ASSERT_NE(brick, nullptr);
    const auto& colours = p.field()->blockSprites;
    EXPECT_EQ(brick->mySprite->sprite, colours[2]);
    Play::Hit(brick);
    EXPECT_EQ(brick->blockHealth, 9);
    EXPECT_EQ(brick->textHealht->text(), "9");
    EXPECT_EQ(brick->mySprite->sprite, colours[1]);
    for (int h = 8; h >= 4; --h) Play::Hit(brick);
    EXPECT_EQ(brick->blockHealth, 4);
    EXPECT_EQ(brick->mySprite->sprite, colours[0]);
    // The settle-in ended with the brick opaque in its row.
    p.h.Seconds(0.3);
    EXPECT_FLOAT_EQ(brick->mySprite->color.a, 1);
    EXPECT_NEAR(brick->transform()->localPosition().y, 0, 1e-4);
}

// A brick on a bright step (turns 20 to 33) carries a dark number; one hit down to a
// darker step and it is white again.
TEST(PlayBlocks, TheNumberIsDarkOnBrightStepsAndWhiteElsewhere) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    p.game()->turnCount = 20;
    BlockGroup* row = p.SpawnRow(1, 20);
    auto* brick = dynamic_cast<Block*>(Play::Items(row, false).front());
    ASSERT_NE(brick, nullptr);
    ASSERT_EQ(brick->mySprite->sprite, p.field()->blockSprites[4]);
    const engine::Color dark = game::Palette::TextDark, white = game::Palette::TextPrimary;
    EXPECT_FLOAT_EQ(brick->textHealht->color.r, dark.r);
    EXPECT_FLOAT_EQ(brick->textHealht->color.b, dark.b);
    while (brick->blockHealth > 7) Play::Hit(brick);  // down to step 1
    EXPECT_EQ(brick->mySprite->sprite, p.field()->blockSprites[1]);
    EXPECT_FLOAT_EQ(brick->textHealht->color.r, white.r);
    EXPECT_FLOAT_EQ(brick->textHealht->color.g, white.g);
}

TEST(PlayBlocks, ABrickHitWhileFadingInIsNotLeftSeeThrough) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    BlockGroup* row = p.SpawnRow(2, 5);
    auto* brick = dynamic_cast<Block*>(Play::Items(row, false).front());
    p.h.Frames(3);
    ASSERT_LT(brick->mySprite->color.a, 1) << "still fading in";
    Play::Hit(brick);
    p.h.Seconds(0.5);
    EXPECT_FLOAT_EQ(brick->mySprite->color.a, 1);
    EXPECT_FLOAT_EQ(brick->mySprite->transform()->localScale().x, 1) << "the hit pulse settles back";
}

TEST(PlayBlocks, ABrickOfOneBreaksOnTheFirstHitShowingZero) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    BlockGroup* row = p.field()->blockGroups.front().Get();
    BlockBase* brick = Play::Items(row, false).front();
    const size_t items = row->blockBases.size();
    const int broken = p.pm()->countBreakeBrick;
    Play::Hit(brick);
    EXPECT_EQ(brick->textHealht->text(), "0");
    EXPECT_TRUE(brick->isDestory);
    EXPECT_FALSE(brick->gameObject()->activeSelf()) << "back in its pool";
    EXPECT_EQ(row->blockBases.size(), items - 1);
    EXPECT_EQ(p.pm()->countBreakeBrick, broken + 1);
    EXPECT_EQ(p.game()->comboCount, 1);
    EXPECT_EQ(p.Count("break"), 1);
    // A second destruction of the same use changes nothing.
    brick->Destory();
    EXPECT_EQ(p.pm()->countBreakeBrick, broken + 1);
}

TEST(PlayBlocks, TheComboStopsAtTenAndEachBreakScoresItsStep) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ClearField();
    p.game()->turnCount = 400;  // six items a row: five bricks
    std::vector<BlockBase*> bricks;
    for (int pos = 0; bricks.size() < 11; ++pos)
        for (BlockBase* b : Play::Items(p.SpawnRow(pos, 1), false)) bricks.push_back(b);
    int expectedScore = 0;
    for (int i = 0; i < 11; ++i) {
        Play::Hit(bricks[static_cast<size_t>(i)]);
        EXPECT_EQ(p.game()->comboCount, std::min(i + 1, 10));
        expectedScore += 10 * std::min(i + 1, 10);
    }
    // The combo pictures score the breaks (10 x combo); the tenth adds the lucky 200 once.
    p.h.Frames(2);
    EXPECT_EQ(p.game()->turnScore, expectedScore + 200);
    EXPECT_EQ(p.pm()->countLuckyBonus, 1);
    // The run remembers its highest combo for the profile; a later, smaller one keeps it.
    EXPECT_EQ(p.pm()->countHighestCombo, 10);
    p.game()->comboCount = 0;
    Play::Hit(bricks.size() > 11 ? bricks[11] : p.SpawnRow(0, 1)->blockBases.front().Get());
    EXPECT_EQ(p.game()->comboCount, 1);
    EXPECT_EQ(p.pm()->countHighestCombo, 10);
}

TEST(PlayBlocks, TheHitPulseKeepsTheNumberInsideTheBrick) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    for (int shown : {7, 16, 30, 99, 1234}) {
        SCOPED_TRACE(shown);
        p.ClearField();
        BlockGroup* row = p.SpawnRow(2, shown + 1);
        auto* brick = dynamic_cast<Block*>(Play::Items(row, false).front());
        ASSERT_NE(brick, nullptr);
        p.h.Seconds(0.3);
        Play::Hit(brick);
        float widest = 0;
        for (int f = 0; f < 15; ++f) {
            p.h.Frames(1);
            const float brickWidth = PlayLayout::kBrickSize * brick->mySprite->transform()->localScale().x;
            const float ratio = brick->textHealht->worldSize().x / brickWidth;
            widest = std::max(widest, ratio);
            EXPECT_LE(ratio, 0.9f) << "frame " << f;
        }
        EXPECT_GT(widest, 0.2f) << "the number was measured";
    }
}
