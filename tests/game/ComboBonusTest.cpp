// Combo pictures and the two bonus banners on the real play scene: the combo's score
// and sounds up to and past 10, one lucky banner per turn, and three all clears in a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/SkeletonBanner.h"
#include "engine/ui/Text.h"
#include "game/play/CtrPool.h"
#include "game/play/Player.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/ComboEffect.h"
#include "game/play/ui/ComboEffectText.h"
#include "game/play/ui/TiltCamera.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/PlayExtrasTestKit.h"

using game::ComboEffect;
using game::ComboEffectText;

namespace {

// What a brick does when a ball breaks it: raise the combo, then show the picture.
ComboEffect* Break(game::testing::PlayScene& s) {
    if (s.game->comboCount <= 9) ++s.game->comboCount;
    engine::GameObject* go = game::PoolManager::Spawn(game::CtrPool::instance()->pComboEffect, {0, 1, 0}, 0);
    ComboEffect* fx = go ? go->Get<ComboEffect>() : nullptr;
    if (fx) fx->SetCombo();
    return fx;
}

std::vector<int> AllClearBonuses(const game::testing::PlayScene& s) {
    std::vector<int> out;
    for (const auto& e : s.h.TraceEvents())
        if (e.value("event", "") == "allclear" && e.contains("bonus")) out.push_back(e["bonus"].get<int>());
    return out;
}

}  // namespace

TEST(ComboBonusTest, TheEleventhBreakScoresAHundredAndLuckyComesOncePerTurn) {
    game::testing::PlayScene s;
    game::PlayManager* pm = game::PlayManager::Instance();
    ComboEffect* last = nullptr;
    for (int i = 1; i <= 11; ++i) last = Break(s);
    ASSERT_NE(last, nullptr);
    s.h.Frames(2);  // the lucky bonus adds its 200 a frame later
    // 10 + 20 + ... + 100, then 100 again for the eleventh, and the lucky 200.
    EXPECT_EQ(s.game->turnScore, 550 + 100 + 200);
    EXPECT_EQ(s.game->comboCount, 10);
    EXPECT_EQ(last->imageCombo->sprite, s.ui->spriteCombo[9]);
    EXPECT_EQ(last->imageCombo_overay->sprite, s.ui->spriteCombo[9]);
    EXPECT_EQ(pm->countLuckyBonus, 1);
    EXPECT_EQ(s.Events("lucky"), 1);
    EXPECT_EQ(s.Sounds("sound_play_sfx_allclearbonus0"), 1);
    // The tenth and eleventh both use the combo-10 sound (the fifth's files).
    EXPECT_EQ(s.Sounds("sound_play_sfx_block5_destory"), 4);
    EXPECT_EQ(s.Sounds("sound_play_sfx_block1_destory"), 1);

    // The picture pops from scale 11.5 down to 1, then fades into its pool.
    EXPECT_GT(last->transform()->localScale().x, 1.f);
    s.h.Seconds(0.2);
    EXPECT_FLOAT_EQ(last->transform()->localScale().x, 1.f);
    engine::Ref<engine::GameObject> go = last->gameObject();
    s.h.Seconds(1.1);
    EXPECT_FALSE(go->activeSelf());

    // A new turn: another combo of 10 gives the banner again.
    s.game->NextTurnMoveEnd();
    EXPECT_EQ(s.game->turnScore, 0);
    for (int i = 1; i <= 10; ++i) Break(s);
    s.h.Frames(2);
    EXPECT_EQ(pm->countLuckyBonus, 2);
    EXPECT_EQ(s.game->turnScore, 550 + 200);
}

TEST(ComboBonusTest, EachBreakShakesTheCameraHarder) {
    game::testing::PlayScene s;
    for (int i = 1; i <= 4; ++i) {
        Break(s);
        EXPECT_FLOAT_EQ(s.game->tiltCamera->shakePower, 0.02f * static_cast<float>(i));
        EXPECT_TRUE(s.game->tiltCamera->isShaking);
    }
}

TEST(ComboBonusTest, ThreeAllClearTurnsInARowGiveOneHundredThenTwoHundredTwice) {
    game::testing::PlayScene s;
    ComboEffectText* banner = s.ui->_ComboEffectText.Get();
    ASSERT_NE(banner, nullptr);
    // The consecutive-clear sound plays at once: none, then bonus2, then bonus1.
    const int instant2[] = {0, 1, 0}, instant1[] = {0, 0, 1};
    const char* skins[] = {"None", "x2", "x2"};
    const int bonus[] = {100, 200, 200};
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        // A volley is in flight when the field empties; the all clear calls it back and
        // the turn ends the usual way.
        ASSERT_TRUE(s.h.RunUntil([&] { return !s.game->IsLock(); }, 5));
        const int turnNumber = s.game->turnCount;
        game::Player::instance()->ShotBall();
        s.h.Frames(3);
        const int before2 = s.Sounds("sound_play_sfx_allclearbonus2");
        const int before1 = s.Sounds("sound_play_sfx_allclearbonus1");
        const int lucky = s.Sounds("sound_play_sfx_lucky");
        const int score = s.game->turnScore;
        s.ui->AllClear();
        EXPECT_EQ(banner->allClearCount, turn + 1);
        EXPECT_EQ(banner->animAllClear->skin(), skins[turn]);
        EXPECT_EQ(s.Sounds("sound_play_sfx_allclearbonus2") - before2, instant2[turn]);
        EXPECT_EQ(s.Sounds("sound_play_sfx_allclearbonus1") - before1, instant1[turn]);
        EXPECT_EQ(s.game->turnScore - score, bonus[turn]);
        EXPECT_EQ(s.Sounds("sound_play_sfx_lucky") - lucky, 1);
        EXPECT_EQ(banner->textAllClear->text(), "+" + std::to_string(bonus[turn]));
        ASSERT_TRUE(s.h.RunUntil([&] { return s.game->turnCount == turnNumber + 1 && !s.game->IsLock(); }, 5));
        // The turn is over: its all clear carries into the next.
        EXPECT_TRUE(s.game->isAllClear);
        EXPECT_FALSE(banner->isAllClear);
        s.h.Seconds(2);
        EXPECT_FALSE(banner->animAllClear->gameObject()->activeSelf());
        EXPECT_FALSE(banner->textAllClear->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(banner->textAllClear->alpha(), 1.f);
    }
    EXPECT_EQ(AllClearBonuses(s), (std::vector<int>{100, 200, 200}));
    EXPECT_EQ(game::PlayManager::Instance()->countAllClear, 3);

    // A turn without one resets the run of clears.
    s.game->NextTurnMoveEnd();
    EXPECT_EQ(banner->allClearCount, 0);
    EXPECT_FALSE(s.game->isAllClear);
}

TEST(ComboBonusTest, AnAllClearDuringTheLuckyBannerWaitsForItToEnd) {
    game::testing::PlayScene s;
    ComboEffectText* banner = s.ui->_ComboEffectText.Get();
    s.ui->LuckyBonus();
    s.h.Frames(3);
    ASSERT_TRUE(banner->isLucky);
    s.ui->AllClear();
    s.h.Seconds(1.0);
    EXPECT_TRUE(AllClearBonuses(s).empty());
    EXPECT_TRUE(s.h.RunUntil([&] { return !AllClearBonuses(s).empty(); }, 1.0));
    EXPECT_FALSE(banner->isLucky);
}
