// What a player sees of the play extras, at the two window sizes we check by eye: the
// continue offer, the pause popup, both banners, the rocket's lanes and the result
// screen. Each frame is saved (to $VOLLEY_SHOT_DIR, else a temporary folder) and its key
// controls are checked where they must be: drawn in their colour, not covered.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/content/Palette.h"
#include "game/result/CtrResult.h"
#include "game/data/GameData.h"
#include "game/play/CtrPool.h"
#include "game/pool/PoolManager.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/play/ui/ComboEffect.h"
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

// A combo label fades by its alpha alone and keeps its own colour while it can: half
// see-through over the violet field it reads as a muddy brown, so the drawn label may pass
// through that mix only briefly on its way out.
TEST(PlayExtrasLookTest, AComboLabelKeepsItsColourUntilItFadesOut) {
    game::testing::PlayScene s;
    s.game->comboCount = 5;
    const engine::Vec3 at{0, 1.5f, 0};  // open field, clear of the bricks and the hint
    engine::GameObject* go = game::PoolManager::Spawn(game::CtrPool::instance()->pComboEffect, at, 0);
    ASSERT_NE(go, nullptr);
    go->Get<game::ComboEffect>()->SetCombo();
    s.h.Seconds(0.2);  // popped in, fully opaque
    const engine::Vec2 c = engine::Camera::main()->WorldToScreen(at);
    engine::RenderModule* rm = engine::RenderModule::Instance();
    // The label's brightest pixel right of the aim line (its core), and the field beside it.
    auto sample = [&](engine::Color& label, engine::Color& field) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        if (!rm->ReadPixels(px, w, h)) return false;
        auto at = [&](int x, int y) {
            const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            return engine::Color{p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
        };
        label = {0, 0, 0, 1};
        for (int y = static_cast<int>(c.y) - 30; y < static_cast<int>(c.y) + 10; ++y)
            for (int x = static_cast<int>(c.x) + 8; x < static_cast<int>(c.x) + 32; ++x) {
                const engine::Color p = at(x, y);
                if (p.r + p.g > label.r + label.g) label = p;
            }
        field = at(static_cast<int>(c.x) + 90, static_cast<int>(c.y));
        return true;
    };
    engine::Color opaque, field;
    ASSERT_TRUE(sample(opaque, field));
    ASSERT_GT(opaque.r - field.r, 0.5f) << "the label is drawn";
    double muddy = 0;
    for (int frame = 0; frame < 90 && go->activeSelf(); ++frame) {
        s.h.Frames(1);
        engine::Color now, behind;
        ASSERT_TRUE(sample(now, behind));
        // How far the drawn core stands from the field towards its own colour.
        const float mix = (now.r - behind.r) / (opaque.r - behind.r);
        if (mix > 0.25f && mix < 0.75f) muddy += 1.0 / 60;
    }
    EXPECT_FALSE(go->activeSelf()) << "gone into its pool";
    EXPECT_LE(muddy, 0.25) << "seconds the label spent half mixed into the field";
}
