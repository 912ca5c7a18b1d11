// The rocket on the real play scene: charging one step per turn, the target choice and
// its cancel, and a launch that clears its lane without scoring or an all clear.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleBurst.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/play/BlockBase.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrPool.h"
#include "game/content/PlayLayout.h"
#include "game/play/Player.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/GuideLine.h"
#include "game/play/ui/RocketArea.h"
#include "game/play/ui/Roket.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/LookTestKit.h"
#include "tests/game/PlayExtrasTestKit.h"

using game::BlockBase;
using game::ButtonRocket;

namespace {

std::vector<BlockBase*> Items(game::CtrBlock* field) {
    std::vector<BlockBase*> out;
    for (auto& row : field->blockGroups)
        if (row)
            for (auto& b : row->blockBases)
                if (b && !b->isDestory) out.push_back(b.Get());
    return out;
}

void MakeReady(game::testing::PlayScene& s, ButtonRocket* r) {
    r->reloadCount = r->reloadMaxCount;
    r->SetFillAmount();
    s.h.Frames(1);
}

}  // namespace

TEST(RocketTest, TheChargeFillsOnTheTwentyFifthTurnReadyStep) {
    game::testing::PlayScene s;
    ButtonRocket* r = s.ui->_ButtonRocket.Get();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isRocketReady);
    for (int turn = 1; turn <= 24; ++turn) s.ui->NextTurnReady();
    EXPECT_FALSE(r->isRocketReady);
    EXPECT_FLOAT_EQ(r->reloadCount, 24.f);
    EXPECT_EQ(s.Sounds("sound_rocket_sfx_cool"), 0);
    s.ui->NextTurnReady();
    EXPECT_TRUE(r->isRocketReady);
    EXPECT_EQ(s.Sounds("sound_rocket_sfx_cool"), 1);
    s.h.Seconds(0.2);
    EXPECT_FLOAT_EQ(r->rocketFiilAmount->fillAmount(), 1.f);
    EXPECT_TRUE(r->rocketFiilAmount->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(r->imageRocket->alpha(), 1.f);
    EXPECT_TRUE(r->fxRocketOn && r->fxRocketOn->isPlaying());
    // Ready: the turn steps no longer charge it.
    s.ui->NextTurnReady();
    EXPECT_FLOAT_EQ(r->reloadCount, 25.f);
}

// A tap while it charges says so: the button shakes about its place and comes to rest
// there, and a toast tells how many turns are left; nothing of the rocket changes.
TEST(RocketTest, ATapWhileChargingShakesTheButtonAndSaysHowItCharges) {
    game::testing::PlayScene s;
    ButtonRocket* r = s.ui->_ButtonRocket.Get();
    ASSERT_NE(r, nullptr);
    for (int turn = 1; turn <= 3; ++turn) s.ui->NextTurnReady();
    s.h.Seconds(0.3);
    auto* rect = r->buttonRocket->Get<engine::UiRect>();
    const float restX = rect->ScreenCenter().x;
    const int sounds = s.Sounds("sound_rocket");

    ASSERT_TRUE(s.h.Click("ButtonRocket/ButtonRocket"));
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        widest = std::max(widest, std::abs(rect->ScreenCenter().x - restX));
        s.h.Frames(1);
    }
    EXPECT_GT(widest, 4.f) << "the button shook";
    EXPECT_FLOAT_EQ(rect->ScreenCenter().x, restX) << "and came back to its place";
    EXPECT_TRUE(s.h.app().Screenshot(game::testing::ShotDir() + "/rocket-charging-hint.png"));
    std::string toast;
    for (const auto& e : s.h.TraceEvents())
        if (e.value("event", "") == "toast") toast = e.value("text", "");
    EXPECT_EQ(toast, "Rocket: 22 more turns to charge.");
    EXPECT_FALSE(r->isRocketReady);
    EXPECT_FALSE(r->IsChoosing());
    EXPECT_FLOAT_EQ(r->reloadCount, 3.f);
    EXPECT_EQ(s.Sounds("sound_rocket"), sounds);

    // Taps during a shake let it run out: it still ends in its place.
    s.h.Click("ButtonRocket/ButtonRocket");
    s.h.Frames(3);
    s.h.Click("ButtonRocket/ButtonRocket");
    s.h.Seconds(0.6);
    EXPECT_FLOAT_EQ(rect->ScreenCenter().x, restX);
    r->reloadCount = 24;
    EXPECT_EQ(r->ChargeHint(), "Rocket: 1 more turn to charge.");
}

TEST(RocketTest, ItRefusesWhileTheFieldIsLockedAndCancelKeepsItReady) {
    game::testing::PlayScene s;
    ButtonRocket* r = s.ui->_ButtonRocket.Get();
    MakeReady(s, r);
    s.game->isLock = true;
    r->Click_Rocket();
    EXPECT_TRUE(r->isRocketReady);
    EXPECT_FALSE(r->rocketArea->activeSelf());
    s.game->isLock = false;

    r->Click_Rocket();
    EXPECT_FALSE(r->isRocketReady);
    EXPECT_TRUE(r->rocketArea->activeSelf());
    EXPECT_TRUE(r->buttonClose->activeSelf());
    EXPECT_FALSE(r->buttonRocket->activeSelf());
    EXPECT_FALSE(game::Player::instance()->gameObject()->activeSelf());
    EXPECT_FALSE(s.ui->textBallCount->gameObject()->activeSelf());
    EXPECT_EQ(s.Sounds("sound_rocket_sfx_ready"), 1);

    const int soundsBefore = s.h.TraceCount("sound");
    r->Cancel();
    EXPECT_EQ(s.h.TraceCount("sound"), soundsBefore);  // no sound for a cancel
    EXPECT_TRUE(r->isRocketReady);
    EXPECT_FLOAT_EQ(r->reloadCount, r->reloadMaxCount);
    EXPECT_FALSE(r->rocketArea->activeSelf());
    EXPECT_FALSE(r->buttonClose->activeSelf());
    EXPECT_TRUE(r->buttonRocket->activeSelf());
    EXPECT_TRUE(game::Player::instance()->gameObject()->activeSelf());
    EXPECT_TRUE(s.ui->textBallCount->gameObject()->activeSelf());
    s.h.Frames(1);
    EXPECT_TRUE(r->fxRocketOn->isPlaying());  // the ready burst again
}

TEST(RocketTest, RocketBricksCountAsBrokenButScoreNothingAndNeverClearTheField) {
    game::testing::PlayScene s;
    ButtonRocket* r = s.ui->_ButtonRocket.Get();
    game::PlayManager* pm = game::PlayManager::Instance();

    // Keep only the bricks of one lane (the nearest to some brick), so the rocket empties
    // the field; a first row of only a pickup gets a row of bricks below it.
    for (int tries = 0; tries < 5; ++tries) {
        bool brick = false;
        for (BlockBase* b : Items(s.field)) brick = brick || !b->isBall;
        if (brick) break;
        s.field->SpwanBlock(1, 1);
        s.h.Seconds(0.3);
    }
    std::vector<BlockBase*> items = Items(s.field);
    int lane = -1;
    for (BlockBase* b : items) {
        if (b->isBall) continue;
        float best = 1e9f;
        for (int a = 0; a < 3; ++a)
            if (float d = std::fabs(b->transform()->position().x - r->AreaWorldX(a)); d < best) {
                best = d;
                lane = a;
            }
        break;
    }
    ASSERT_GE(lane, 0);
    int inLane = 0;
    for (BlockBase* b : items) {
        const bool keep = !b->isBall && std::fabs(b->transform()->position().x - r->AreaWorldX(lane)) < 1.2f;
        if (keep) ++inLane;
        else b->Destory();
    }
    ASSERT_GE(inLane, 1);
    const int brokenBefore = pm->countBreakeBrick;

    MakeReady(s, r);
    r->Click_Rocket();
    r->Click_Rocket_Area(lane);
    EXPECT_FALSE(r->rocketArea->activeSelf());
    EXPECT_FALSE(r->isRocketReady);
    EXPECT_FLOAT_EQ(r->reloadCount, 0.f);
    EXPECT_FLOAT_EQ(r->imageRocket->alpha(), 0.5f);
    EXPECT_EQ(s.Sounds("sound_rocket_sfx_launch"), 1);
    EXPECT_TRUE(game::Player::instance()->gameObject()->activeSelf());
    const nlohmann::json* e = engine::Trace::Last("rocket");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ((*e)["area"], lane);

    game::Roket* rocket = engine::Find<game::Roket>();
    ASSERT_NE(rocket, nullptr);
    EXPECT_FALSE(rocket->isDestory);
    engine::Ref<engine::GameObject> rocketGo = rocket->gameObject();
    const double launched = engine::Time::now();
    EXPECT_TRUE(s.h.RunUntil([&] { return Items(s.field).empty(); }, 2.5));
    EXPECT_EQ(pm->countBreakeBrick - brokenBefore, inLane);
    EXPECT_EQ(s.game->turnScore, 0);
    EXPECT_EQ(s.game->comboCount, 0);
    EXPECT_EQ(pm->countAllClear, 0);
    EXPECT_EQ(s.h.TraceCount("allclear"), 0);
    // Three seconds after the launch it is back in its pool.
    ASSERT_TRUE(s.h.RunUntil([&] { return rocket->isDestory; }, 3.5));
    EXPECT_NEAR(engine::Time::now() - launched, 3.0, 0.05);
    EXPECT_FALSE(rocketGo->activeSelf());
}

// Each choice's drawn band covers exactly the columns its rocket clears (neighbouring
// choices share a column), and a press on the choice's centre column picks it.
TEST(RocketTest, EachDrawnLaneShowsExactlyTheColumnsItsRocketClears) {
    using L = game::PlayLayout;
    game::testing::PlayScene s;
    ButtonRocket* r = s.ui->_ButtonRocket.Get();
    engine::Camera* cam = engine::Camera::main();
    auto columnsWithin = [](float x0, float x1) {
        std::vector<int> out;
        for (int c = 0; c < L::kColumns; ++c)
            if (L::ColumnX(c) > x0 && L::ColumnX(c) < x1) out.push_back(c);
        return out;
    };
    for (int n = 0; n < game::RocketArea::kAreaCount; ++n) {
        SCOPED_TRACE(n);
        MakeReady(s, r);
        r->Click_Rocket();
        s.h.Frames(2);
        const std::string area = "Lanes/Area" + std::to_string(n);
        const engine::UiBounds band = game::testing::Bounds(area + "/Band");
        ASSERT_GT(band.w, 0);
        const float y = band.center().y;
        const std::vector<int> drawn =
            columnsWithin(cam->ScreenToWorld({band.x, y}).x, cam->ScreenToWorld({band.xMax(), y}).x);
        const engine::UiBounds hit = game::testing::Bounds(area + "/Band");
        const float centreX = cam->WorldToScreen({L::ColumnX(L::RocketCentreColumn(n)), 0, 0}).x;
        EXPECT_TRUE(centreX > hit.x && centreX < hit.xMax());

        r->Click_Rocket_Area(n);
        s.h.Frames(1);
        game::Roket* rocket = engine::Find<game::Roket>();
        ASSERT_NE(rocket, nullptr);
        // A brick is cleared when its box meets the rocket's trigger.
        const float x = rocket->transform()->position().x;
        const float reach = rocket->Get<engine::BoxShape>()->size().x * 0.5f + L::kBrickSize * 0.5f;
        EXPECT_EQ(drawn, columnsWithin(x - reach, x + reach));
        EXPECT_EQ(drawn.size(), static_cast<size_t>(L::kRocketColumns));
        ASSERT_TRUE(s.h.RunUntil([&] { return rocket->isDestory; }, 3.5));
    }
}

TEST(RocketTest, TheAimAreaTakesNoInputWhileALaneIsBeingChosen) {
    game::testing::PlayScene s;
    ButtonRocket* r = s.ui->_ButtonRocket.Get();
    game::Player* player = game::Player::instance();
    MakeReady(s, r);
    r->Click_Rocket();
    s.h.Frames(1);
    // Just above the bottom band, below the lane overlay: still the aim area's ground.
    const engine::Vec2 low{0.5f, game::PlayLayout::kLauncherY - 0.3f};
    s.h.PressWorld(low);
    s.h.DragWorld({-1.5f, 0});
    s.h.ReleaseWorld({-1.5f, 0});
    s.h.Frames(2);
    EXPECT_TRUE(player->activeBall.empty());
    EXPECT_FALSE(s.game->isLock);
    EXPECT_FLOAT_EQ(player->guideLine->transform()->rotation(), 0.f);
    EXPECT_TRUE(r->rocketArea->activeSelf());

    // Once the choice is cancelled the same gesture aims and fires.
    r->Cancel();
    s.h.Frames(1);
    s.h.PressWorld(low);
    s.h.DragWorld({-1.5f, 0});
    s.h.ReleaseWorld({-1.5f, 0});
    s.h.Frames(2);
    EXPECT_FALSE(player->activeBall.empty());
}
