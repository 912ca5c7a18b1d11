// A software frame drawn band by band on several threads (RenderModule::drawLanes) must be
// the frame drawn call by call on one, bit for bit: each pixel sees its draws in the same
// order. Checked on the busiest frame play has: a volley of 300 balls in flight below four
// rows of numbered bricks, the "LUCKY!" banner turning in with its stars and additive
// sparks, the HUD.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderModule.h"
#include "game/data/Data.h"
#include "game/play/BlockGroup.h"
#include "game/play/CtrBlock.h"
#include "game/play/CtrGame.h"
#include "game/play/ui/GuideLine.h"
#include "game/play/Player.h"
#include "game/play/ui/CtrUI.h"
#include "tests/game/GameHarness.h"
#include "tests/game/LookTestKit.h"

namespace {

std::vector<std::uint8_t> Frame(int lanes) {
    auto* rm = engine::RenderModule::Instance();
    rm->drawLanes = lanes;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(rm->ReadPixels(px, w, h, true));
    return px;
}

// How many pixels of two frames differ and where the first is, for the failure message.
std::string Differences(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
    if (a.size() != b.size()) return "sizes differ";
    long count = 0;
    size_t first = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        if (!std::equal(a.begin() + i, a.begin() + i + 4, b.begin() + i) && count++ == 0) first = i / 4;
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % width) + ", " +
           std::to_string(first / width) + ")";
}

}  // namespace

TEST(BandedDraw, BandsOnSeveralThreadsDrawTheFrameOfCallByCall) {
    for (const game::testing::LookSize size : {game::testing::LookSize{540, 960}, {1080, 1920}}) {
        SCOPED_TRACE(game::testing::SizeTag(size));
        engine::testing::Harness h(game::testing::GameOptions(
            {.scene = game::Data::scene_play, .windowW = size.w, .windowH = size.h}));
        auto* game = game::CtrGame::instance();
        auto* player = game::Player::instance();
        ASSERT_TRUE(game && player);
        ASSERT_TRUE(h.RunUntil([&] { return !game->IsLock(); }, 5));
        auto* field = game::CtrBlock::instance();
        for (auto& r : std::vector<engine::Ref<game::BlockGroup>>(field->blockGroups))
            if (auto* row = r.Get()) row->Destory(true);  // the first turn's field, for a late one
        game->turnCount = 300;
        for (int row = 0; row < 4; ++row) field->SpwanBlock(row, 300);
        h.Seconds(0.3);
        player->ballMaxCount = 300;
        player->SetBallCount(300);
        player->guideLine->transform()->SetRotation(80);  // a flat shot: the balls climb the side wall
        player->ShotBall();
        h.Seconds(4);
        ASSERT_GT(player->activeBall.size(), 100u) << "a busy frame";
        game::CtrUI::instance()->LuckyBonus();
        h.Seconds(0.15);  // the banner is turning in, its sparks out
        // The same state drawn a few times first: copies kept for what is drawn alike settle.
        for (int i = 0; i < 4; ++i) Frame(1);
        const std::vector<std::uint8_t> serial = Frame(1);
        ASSERT_EQ(serial, Frame(1)) << "the frame is steady before it is compared";
        for (int lanes : {4, 3}) {
            const std::vector<std::uint8_t> banded = Frame(lanes);
            EXPECT_TRUE(banded == serial) << lanes << " lanes: " << Differences(banded, serial, size.w);
        }
        engine::RenderModule::Instance()->drawLanes = engine::RenderModule::DefaultDrawLanes();
        h.app().Screenshot(game::testing::ShotDir() + "/banded-" + game::testing::SizeTag(size) + ".png");
    }
}
