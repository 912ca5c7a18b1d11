// What a player sees of the play extras, at the two window sizes we check by eye: the
// continue offer, the pause popup, both banners, the rocket's lanes and the result
// screen. Each frame is saved (to $VOLLEY_SHOT_DIR, else a temporary folder) and its key
// controls are checked where they must be: drawn in their colour, not covered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/Palette.h"
#include "game/result/CtrResult.h"
#include "game/data/GameData.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/ComboEffectText.h"
#include "game/play/ui/PopupContinue.h"
#include "game/play/ui/PopupPause.h"
#include "game/scenes/PlayManager.h"
#include "tests/game/LookTestKit.h"
#include "tests/game/PlayExtrasTestKit.h"

using game::testing::ColourAt;
using game::testing::Near;
using game::testing::ShotDir;
using Size = game::testing::LookSize;

namespace {

constexpr Size kSizes[] = {{540, 960}, {1080, 1920}};

struct Expect {
    std::string name;
    engine::Vec2 at;  // a point of the element that its label or icon leaves free
    engine::Color colour;
};

// Saves the frame and checks that each named element shows its colour where expected:
// drawn, in place, and not covered by anything.
void Look(engine::testing::Harness& h, const std::string& file, const std::vector<Expect>& expect) {
    ASSERT_TRUE(h.app().Screenshot(ShotDir() + "/" + file));
    for (const auto& [name, at, colour] : expect) {
        engine::Color got = ColourAt(name, at);
        EXPECT_TRUE(Near(got, colour)) << file << ": " << name << " shows (" << got.r << ", " << got.g << ", "
                                       << got.b << ")";
    }
}

std::string Tag(const Size& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

bool RunToGameOver(game::testing::PlayScene& s) {
    return s.h.RunUntil(
        [&] {
            if (!s.game->isGameOver && !s.game->IsLock()) s.game->NextTurn();
            return s.game->isGameOver;
        },
        60);
}

}  // namespace

TEST(PlayExtrasLookTest, ContinueOfferAndPausePopup) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Tag(size));
        {
            game::testing::PlayScene s("finish", 3, size.w, size.h);
            ASSERT_TRUE(RunToGameOver(s));
            s.h.Seconds(2.2);
            Look(s.h, "continue-" + Tag(size) + ".png",
                 {{"ButtonContinue", {0.06f, 0.5f}, game::Palette::Accent},
                  {"BtnNoThanks", {0.06f, 0.5f}, game::Palette::PanelLight},
                  {"PopupBg", {0.5f, 0.97f}, game::Palette::Panel}});
            EXPECT_TRUE(s.ui->_PopupContinue->IsDeclineShown());
        }
        // One harness at a time: the first is gone before the second starts.
        game::testing::PlayScene p("finish", 3, size.w, size.h);
        game::GameData::SetBestScore(12345);
        p.ui->Click_Pause();
        p.h.Seconds(0.4);
        Look(p.h, "pause-" + Tag(size) + ".png",
             {{"IconBest", {0.5f, 0.5f}, game::Palette::Accent},
              {"ButtonMusicLeft", {0.5f, 0.12f}, game::Palette::PanelLight},
              {"ButtonResume", {0.06f, 0.5f}, game::Palette::Accent},
              {"ButtonHome", {0.06f, 0.5f}, game::Palette::PanelLight}});
        EXPECT_EQ(p.ui->_PopupPause->textBest->text(), "12,345");
    }
}

TEST(PlayExtrasLookTest, BannersAndRocketLanes) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Tag(size));
        game::testing::PlayScene s("finish", 3, size.w, size.h);
        s.game->isAllClear = true;  // the previous turn cleared too: the x2 skin
        s.ui->AllClear();
        s.h.Seconds(0.6);
        Look(s.h, "allclear-" + Tag(size) + ".png", {{"X2", {0.5f, 0.15f}, game::Palette::Accent}, {"RibbonFace", {0.5f, 0.1f}, game::Palette::BannerRibbon}});
        s.h.Seconds(2);

        s.ui->LuckyBonus();
        s.h.Seconds(0.5);
        Look(s.h, "lucky-" + Tag(size) + ".png", {{"Plate", {0.5f, 0.92f}, game::Palette::Accent}});
        s.h.Seconds(2);

        game::ButtonRocket* r = s.ui->_ButtonRocket.Get();
        r->reloadCount = r->reloadMaxCount;
        r->SetFillAmount();
        s.h.Seconds(0.5);
        Look(s.h, "rocket-ready-" + Tag(size) + ".png", {});
        ASSERT_TRUE(s.h.RunUntil([&] { return !s.game->IsLock(); }, 3));
        r->Click_Rocket();
        s.h.Seconds(0.6);
        Look(s.h, "rocket-lanes-" + Tag(size) + ".png", {{"ButtonClose", {0.5f, 0.12f}, game::Palette::PanelLight}});
        r->Click_Rocket_Area(1);
        s.h.Seconds(0.45);
        Look(s.h, "rocket-flight-" + Tag(size) + ".png", {});
    }
}

TEST(PlayExtrasLookTest, ResultScreenAfterANewBest) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(Tag(size));
        engine::testing::Harness h(game::testing::GameOptions(
            {.scene = game::Data::scene_result, .windowW = size.w, .windowH = size.h}));
        game::GameData::SetBestScore(900);
        game::PlayManager* pm = game::PlayManager::Instance();
        pm->score = 12480;
        pm->turn = 57;
        pm->countBreakeBrick = 200;
        pm->countLuckyBonus = 2;
        pm->countAllClear = 1;
        h.LoadScene(game::Data::scene_result);
        h.Frames(1);
        game::CtrResult* c = engine::Find<game::CtrResult>();
        ASSERT_TRUE(h.RunUntil([&] { return !c->isShow; }, 10));
        h.Seconds(0.5);
        Look(h, "result-" + Tag(size) + ".png",
             {{"ButtonPlay", {0.06f, 0.5f}, game::Palette::Accent},
              {"ObjRibon", {0.5f, 0.15f}, game::Palette::Accent},
              {"LevelBadge", {0.5f, 0.12f}, game::Palette::Accent}});
        EXPECT_TRUE(c->objRibon->activeSelf());
        EXPECT_EQ(c->textScore->text(), "12,480");
        EXPECT_EQ(c->textBestScore->text(), "12,480");
    }
}
