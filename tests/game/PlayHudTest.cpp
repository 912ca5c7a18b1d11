// The HUD: the camera fitted to the screen's shape, the score count-up, the rocket charge
// and the lucky bonus once per turn, the pause popup, and a layout where nothing overlaps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/WorldText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/data/GameData.h"
#include "game/play/ui/ButtonRocket.h"
#include "game/scenes/CoinGem.h"
#include "game/play/ui/PopupPause.h"
#include "game/scenes/CommonUI.h"
#include "tests/game/PlayTestKit.h"

using namespace play_test;

// Two things are checked for each shape: the size the table gives for width over height, and the
// size the running camera ends up with, which may be larger. Half the visible width is the camera
// size times that ratio, so at 9 : 19.5 a size of 7.8 gives 3.6, half of the field's 7.2 units.
TEST(PlayHud, TheCameraShowsTheFieldsWidthOnEveryCommonPhoneShape) {
    struct Case {
        int w, h;
        float size;
        bool fullWidth;  // the field's 7.2 units fill the width exactly
    };
    const Case cases[] = {
        {1080, 2340, 7.8f, true},  // 9 : 19.5
        {1080, 2280, 7.6f, true},  // 9 : 19
        {1080, 2220, 7.4f, true},  // 9 : 18.5
        {1080, 2160, 7.2f, true},  // 9 : 18
        {1080, 1920, 6.4f, true},  // 9 : 16
        {540, 960, 6.4f, true},
        {1100, 2000, 6.4f, false},  // exactly 0.55
        {1000, 2000, 7.2f, false},  // 0.5
        {900, 2000, 7.8f, false},   // 0.45
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The cast keeps the ratio from being an integer division, which would turn 540 / 960 into
        // 0.
        EXPECT_FLOAT_EQ(CtrUI::CameraSizeFor(static_cast<float>(c.w) / c.h), c.size);
        Play p({.windowW = c.w, .windowH = c.h});
        engine::Camera* cam = p.ui()->mainCamera.Get();
        ASSERT_NE(cam, nullptr);
        // The table's size, or more where the table would cut the field's sides (0.55).
        EXPECT_GE(cam->size, c.size);
        EXPECT_GE(2 * cam->halfWidth(), 2 * PlayLayout::kHalfWidth - 0.01f);
        if (c.fullWidth) {
            // Where the table already fits the field exactly, the camera must keep the table's
            // size and show no spare width.
            EXPECT_FLOAT_EQ(cam->size, c.size);
            EXPECT_NEAR(2 * cam->halfWidth(), 2 * PlayLayout::kHalfWidth, 0.02f);
        }
    }
    // At 0.55 the table's 6.4 would show only 2 * 6.4 * 0.55 = 7.04 of the 7.2 units. The fitted
    // size is 3.6 / 0.55, about 6.55.
    EXPECT_NEAR(CtrUI::FittedCameraSize(0.55f), PlayLayout::kHalfWidth / 0.55f, 1e-4);
    // The open ends of the table take the size of the range above them.
    EXPECT_FLOAT_EQ(CtrUI::CameraSizeFor(0.47f), 7.6f);
    EXPECT_FLOAT_EQ(CtrUI::CameraSizeFor(0.48f), 7.4f);
    EXPECT_FLOAT_EQ(CtrUI::CameraSizeFor(0.495f), 7.2f);
}

TEST(PlayHud, TheHudFitsTheScreenWithoutOverlaps) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Play p({.windowW = w, .windowH = h});
        ASSERT_TRUE(p.WaitOpen());
        // The volley must still be flying when the boxes are measured, because the call-back
        // button is one of them.
        p.Fire(30);
        p.h.Seconds(0.3);  // the call-back button is up
        std::vector<std::pair<std::string, engine::UiBounds>> boxes;
        for (const char* name : {"ButtonPause", "TextScore", "TextTurn", "LabelTurn", "ButtonReturnBall"}) {
            engine::GameObject* go = engine::World::Instance().FindObject(name);
            ASSERT_NE(go, nullptr) << name;
            boxes.emplace_back(name, go->Get<engine::UiRect>()->ScreenBounds());
        }
        ASSERT_NE(p.ui()->_ButtonRocket.Get(), nullptr);
        // The button is reached through its component, so it joins the list separately from those
        // looked up by name.
        engine::GameObject* rocket = p.ui()->_ButtonRocket->buttonRocket.Get();
        ASSERT_NE(rocket, nullptr);
        boxes.emplace_back("ButtonRocket", rocket->Get<engine::UiRect>()->ScreenBounds());
        for (auto& [name, b] : boxes) {
            EXPECT_GE(b.x, 0) << name;
            EXPECT_GE(b.y, 0) << name;
            EXPECT_LE(b.xMax(), w) << name;
            EXPECT_LE(b.yMax(), h) << name;
        }
        // Starting j after i compares each pair once and no box with itself; six boxes give 15
        // pairs.
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const auto& a = boxes[i].second;
                const auto& b = boxes[j].second;
                // Two boxes are apart when one ends before the other begins on either axis. Edges
                // that just touch still count as apart.
                const bool apart = a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
                EXPECT_TRUE(apart) << boxes[i].first << " overlaps " << boxes[j].first;
            }
        // The HUD band ends at the ceiling and the buttons below stay under the launcher line.
        engine::Camera* cam = engine::Camera::main();
        // Screen y grows downwards, so a box above the ceiling has the smaller y, and one below
        // the launcher line has the larger.
        const float ceiling = cam->WorldToScreen({0, PlayLayout::kTop}).y;
        const float launcher = cam->WorldToScreen({0, PlayLayout::kLauncherY}).y;
        for (auto& [name, b] : boxes) {
            if (name == "ButtonReturnBall" || name == "ButtonRocket") EXPECT_GT(b.y, launcher) << name;
            else EXPECT_LE(b.yMax(), ceiling + 1) << name;
        }
    }
}

TEST(PlayHud, AtAnyWindowShapeTheFieldLauncherAndHudAreInViewLetterboxed) {
    struct Case {
        int w, h;
        engine::PixelBox drawn;  // where the game draws; the rest is bars
    };
    // The drawn box keeps its shape between 9 : 19.5 and 9 : 16. A 1280x720 window is too wide, so
    // the width becomes 720 * 9 / 16 = 405 and the left bar (1280 - 405) / 2, cut to 437. A
    // 400x1000 window is too tall, so the height becomes 400 * 19.5 / 9, rounded to 867, with 66
    // above. 600x1080 lies between the limits and gets no bars.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       {1080, 1920, {0, 0, 1080, 1920}},
        {400, 1000, {0, 66, 400, 867}},     {1280, 720, {437, 0, 405, 720}},
        {1080, 2400, {0, 30, 1080, 2340}},  {600, 1080, {0, 0, 600, 1080}},
        {1100, 2000, {0, 0, 1100, 2000}},   {2000, 2000, {437, 0, 1125, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Play p({.windowW = c.w, .windowH = c.h});
        ASSERT_TRUE(p.WaitOpen());
        EXPECT_EQ(engine::RenderModule::Instance()->content(), c.drawn);
        // Screen points count from the corner of the drawn box, not of the window. In a 1280x720
        // window a visible x therefore runs from 0 to 405, although the box itself starts at 437.
        const float W = static_cast<float>(c.drawn.w), H = static_cast<float>(c.drawn.h);
        engine::Camera* cam = engine::Camera::main();
        auto inView = [&](engine::Vec2 world) {
            const engine::Vec2 s = cam->WorldToScreen({world.x, world.y, 0});
            // The field's sides can lie exactly on the edge of the picture, so half a pixel of
            // slack keeps float error from failing the check.
            return s.x >= -0.5f && s.x <= W + 0.5f && s.y >= -0.5f && s.y <= H + 0.5f;
        };
        const float half = PlayLayout::kHalfWidth;
        // The lower corners are taken half a unit beneath the launcher line, so there must be room
        // below the line as well.
        for (engine::Vec2 corner : {engine::Vec2{-half, PlayLayout::kTop}, {half, PlayLayout::kTop},
                                    {-half, PlayLayout::kLauncherY - 0.5f}, {half, PlayLayout::kLauncherY - 0.5f}})
            EXPECT_TRUE(inView(corner)) << corner.x << "," << corner.y;
        std::vector<engine::GameObject*> hud;
        for (const char* name : {"ButtonPause", "TextScore", "TextTurn", "ButtonReturnBall", "TextBallCount"})
            hud.push_back(engine::World::Instance().FindObject(name));
        hud.push_back(p.ui()->_ButtonRocket->buttonRocket.Get());
        for (engine::GameObject* go : hud) {
            ASSERT_NE(go, nullptr);
            const engine::UiBounds b = go->Get<engine::UiRect>()->ScreenBounds();
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.xMax() <= W && b.yMax() <= H) << go->name();
        }
    }
}

// The score itself changes at once; only its label counts up, over half a second. isScoreAnim
// tells whether that count is still running, so the test looks at it before and after the half
// second has passed.
TEST(PlayHud, TheScoreCountsUpEvenWhenTheTurnScoredNothing) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    p.ui()->AddScore(1200);
    EXPECT_EQ(p.pm()->score, 1200);
    // A quarter of a second is about half way, so the label must show neither the start nor the
    // final value.
    p.h.Seconds(0.25);
    EXPECT_TRUE(p.ui()->isScoreAnim);
    const std::string mid = p.ui()->textScore->text();
    EXPECT_NE(mid, "0");
    EXPECT_NE(mid, "1,200");
    // This makes 0.55 seconds in all, just past the end of the count.
    p.h.Seconds(0.3);
    EXPECT_FALSE(p.ui()->isScoreAnim);
    EXPECT_EQ(p.ui()->textScore->text(), "1,200");

    // Adding nothing must still start the timed count. Finishing at once would leave the flag
    // false here.
    p.ui()->AddScore(0);
    EXPECT_TRUE(p.ui()->isScoreAnim);
    p.h.Seconds(0.4);
    EXPECT_TRUE(p.ui()->isScoreAnim) << "half a second, even for nothing";
    EXPECT_EQ(p.ui()->textScore->text(), "1,200");
    p.h.Seconds(0.15);
    EXPECT_FALSE(p.ui()->isScoreAnim);
    EXPECT_EQ(p.ui()->textScore->text(), "1,200");
}

// NextTurnReady does two jobs that this test takes apart: it adds one charge to a rocket that is
// not ready, and it lets the lucky bonus count again. Calling it directly stands for a new turn
// without playing one.
TEST(PlayHud, ARocketChargesOncePerTurnUntilReadyAndLuckCountsOncePerTurn) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    ButtonRocket* rocket = p.ui()->_ButtonRocket.Get();
    ASSERT_NE(rocket, nullptr);
    EXPECT_FLOAT_EQ(rocket->reloadCount, 0) << "the first turn opens without a charge";
    p.game()->NextTurn();
    ASSERT_TRUE(p.WaitOpen(3));
    EXPECT_FLOAT_EQ(rocket->reloadCount, 1);
    p.ui()->NextTurnReady();
    EXPECT_FLOAT_EQ(rocket->reloadCount, 2);
    // Reload makes the rocket ready at once, so the next turn can be tried against a full charge.
    rocket->Reload();
    ASSERT_TRUE(rocket->isRocketReady);
    p.ui()->NextTurnReady();
    EXPECT_FLOAT_EQ(rocket->reloadCount, rocket->reloadMaxCount) << "no charge past ready";

    p.ui()->LuckyBonus();
    // The second call in the same turn must leave the counter at 1.
    p.ui()->LuckyBonus();
    EXPECT_EQ(p.pm()->countLuckyBonus, 1);
    // A new turn opens the bonus again, so the next call brings the counter to 2.
    p.ui()->NextTurnReady();
    p.ui()->LuckyBonus();
    EXPECT_EQ(p.pm()->countLuckyBonus, 2);
}

TEST(PlayHud, ThePauseButtonAndTheBackKeyOpenAndCloseThePause) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    PopupPause* pause = p.ui()->_PopupPause.Get();
    ASSERT_NE(pause, nullptr);
    p.ui()->Click_Pause();
    EXPECT_TRUE(pause->isOn);
    // The key is only queued here and takes effect in the next frame, hence the single frame after
    // each press. The first press closes the popup and the second opens it again.
    engine::Input::InjectBack();
    p.h.Frames(1);
    EXPECT_FALSE(pause->isOn);
    engine::Input::InjectBack();
    p.h.Frames(1);
    EXPECT_TRUE(pause->isOn);
    // Paused, a volley stands still.
    pause->Close();
    // The popup has to be closed first, since the volley needs a running game to get under way.
    p.Fire(20);
    p.h.Frames(3);
    pause->Open();
    Ball* ball = p.player()->activeBall.front().Get();
    // The position is copied after the pause opens and before another frame runs. Nothing may move
    // from then on, so the comparison below can be exact.
    const engine::Vec3 at = ball->transform()->position();
    p.h.Seconds(0.5);
    EXPECT_EQ(ball->transform()->position(), at);
}

// Both runs share one data folder, which is how the second learns that the hint was already seen.
// Within the first run the hint goes through three states: moving, then held and faded while the
// player aims, then inactive once the volley is fired.
TEST(PlayHud, TheAimingHintShowsUntilTheFirstVolleyAndNeverAgain) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    // Clearing it first matters because a leftover folder could already hold the seen flag.
    const std::string dir = std::filesystem::temp_directory_path() / ("volley-hint-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The inner block ends this run, and destroys its game, before the second one opens the
        // same folder.
        Play p({.dataDir = dir});
        ASSERT_TRUE(p.WaitOpen());
        engine::GameObject* hint = engine::World::Instance().FindObject("AimHint");
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->activeInHierarchy()) << "a first run shows it";
        // It lets the drag through to the aim area beneath: a real drag and release fires.
        const engine::Vec2 from = p.guide()->transform()->position().xy();
        engine::GameObject* finger = engine::World::Instance().FindObject("AimHint/Finger");
        ASSERT_NE(finger, nullptr);
        p.h.Seconds(0.3);
        // The finger's place is sampled twice, 0.3 seconds apart, to prove that it moves.
        // Otherwise the later check that it stands still would mean nothing.
        const engine::Vec3 moving = finger->transform()->localPosition();
        p.h.Seconds(0.3);
        EXPECT_NE(finger->transform()->localPosition(), moving) << "the finger shows the drag";
        // The press lands one unit above the launcher. The drag then goes one unit left and two
        // further up, giving an upward aim that fires on release.
        p.h.PressWorld({from.x, from.y + 1});
        p.h.DragWorld({from.x - 1, from.y + 3});
        EXPECT_TRUE(hint->activeInHierarchy()) << "still there while aiming";
        // The first press stops it: nothing moves beside the player's own aim.
        const engine::Vec3 held = finger->transform()->localPosition();
        p.h.Seconds(0.5);
        EXPECT_EQ(finger->transform()->localPosition(), held) << "the finger stands still";
        // The hint is still active at this point, so it is hidden by its alpha alone and is
        // switched off only after the release.
        EXPECT_LT(hint->Get<engine::CanvasGroup>()->alpha, 0.01f) << "and the hint is out of the way";
        p.h.ReleaseWorld({from.x - 1, from.y + 3});
        p.h.Seconds(0.5);
        EXPECT_FALSE(hint->activeInHierarchy()) << "gone once the volley flies";
        EXPECT_TRUE(game::GameData::AimHintSeen());
        // Waiting for the next turn to open shows that a new turn does not bring the hint back.
        ASSERT_TRUE(p.WaitOpen());
        EXPECT_FALSE(hint->activeInHierarchy()) << "and stays gone for the run";
    }
    {
        Play p({.dataDir = dir});
        ASSERT_TRUE(p.WaitOpen());
        engine::GameObject* hint = engine::World::Instance().FindObject("AimHint");
        // A later run may leave the hint out altogether or keep it inactive; both count as not
        // shown.
        EXPECT_TRUE(hint == nullptr || !hint->activeInHierarchy()) << "a later run never shows it";
    }
    std::filesystem::remove_all(dir);
}

// The pieces compared here live in two spaces: the gained-balls label and the launch ball have
// world positions, while the count, the READY tag and the buttons are laid out on the screen. All
// are turned into screen boxes before they are compared.
TEST(PlayHud, LauncherLabelsAndRocketPiecesNeitherTouchNorLean) {
    Play p;
    ASSERT_TRUE(p.WaitOpen());
    engine::Camera* cam = engine::Camera::main();
    auto screenBox = [&](engine::Vec2 centre, engine::Vec2 size) {
        // World y grows upwards and screen y downwards, so the upper left corner takes plus half
        // the height. Taking the corners the other way round would give a negative height, and the
        // overlap test would go wrong.
        const engine::Vec2 a = cam->WorldToScreen({centre.x - size.x / 2, centre.y + size.y / 2, 0});
        const engine::Vec2 b = cam->WorldToScreen({centre.x + size.x / 2, centre.y - size.y / 2, 0});
        return engine::UiBounds{a.x, a.y, b.x - a.x, b.y - a.y};
    };
    auto apart = [](const engine::UiBounds& a, const engine::UiBounds& b) {
        return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
    };
    // "+N" and "xN" beside every launch point, the walls included.
    for (float x : {-3.45f, -1.f, 0.f, 2.5f, 3.45f}) {
        SCOPED_TRACE(x);
        p.player()->SetNextPositionX(x);
        p.ui()->PlaceBallCount(x);
        p.player()->ShowGainedBalls(12);
        // One frame lets the labels take their new text and place before they are measured.
        p.h.Frames(1);
        engine::WorldText* gained = p.player()->textGetBallCount.Get();
        const engine::UiBounds plus = screenBox(gained->transform()->position().xy(), gained->worldSize());
        const engine::UiBounds count = p.ui()->textBallCount->rect()->ScreenBounds();
        // The count's box is wider than its text; its text is what must stay clear.
        const float textW = p.ui()->textBallCount->PreferredSize().x * count.w / p.ui()->textBallCount->rect()->sizeDelta.x;
        // The text is centred in its box, so half of the unused width lies on each side.
        const engine::UiBounds countText{count.x + (count.w - textW) / 2, count.y, textW, count.h};
        EXPECT_TRUE(apart(plus, countText));
        p.h.Seconds(1.3);
    }

    // READY sits inside the bottom band, clear of the launch ball on the right.
    ButtonRocket* r = p.ui()->_ButtonRocket.Get();
    r->Reload();
    // The launch point goes to the far right, so that the ball stands as near to that wall as in
    // the loop above.
    p.player()->SetNextPositionX(3.45f);
    p.h.Frames(1);
    engine::GameObject* tag = engine::World::Instance().FindObject("Tag");
    ASSERT_NE(tag, nullptr);
    const engine::UiBounds ready = tag->Get<engine::UiRect>()->ScreenBounds();
    // This is the lower edge of a ball resting on the launcher line, plus 0.02 units. The tag must
    // begin more than two pixels further down.
    const float line = cam->WorldToScreen({0, PlayLayout::kLauncherY - PlayLayout::kBallRadius - 0.02f, 0}).y;
    EXPECT_GT(ready.y, line + 2);
    EXPECT_TRUE(apart(ready, screenBox({3.45f, PlayLayout::kLauncherY}, {0.24f, 0.24f})));

    // The lane hint stands in the middle of the field.
    ASSERT_TRUE(p.WaitOpen());
    r->Click_Rocket();
    p.h.Frames(1);
    engine::GameObject* hint = engine::World::Instance().FindObject("RocketArea/Hint");
    ASSERT_NE(hint, nullptr);
    const engine::UiBounds h = hint->Get<engine::UiRect>()->ScreenBounds();
    // The field is centred on world x 0, so the middle of the hint must come within one pixel of
    // that point on the screen.
    EXPECT_NEAR(h.x + h.w / 2, cam->WorldToScreen({0, 0, 0}).x, 1.f);
    EXPECT_TRUE(apart(h, r->buttonClose->Get<engine::UiRect>()->ScreenBounds()));
}

// The coin bar belongs to the home: the very first frame of a run, resumed or new, is
// drawn without it over the score.
TEST(PlayHud, TheFirstFrameOfARunShowsNoCoinBar) {
    for (const bool resumed : {false, true}) {
        SCOPED_TRACE(resumed ? "resumed" : "new");
        engine::testing::Harness h(game::testing::GameOptions({.scene = game::Data::scene_home}));
        // The home scene gets a second to settle, so that the coin bar is really up before the
        // switch.
        h.Seconds(1);
        game::PlayManager* pm = game::PlayManager::Instance();
        ASSERT_TRUE(pm && pm->commonUI && pm->commonUI->_CoinGem);
        // Without this check the test could pass with a bar that had not been shown in the first
        // place.
        ASSERT_TRUE(pm->commonUI->_CoinGem->gameObject()->activeInHierarchy()) << "home shows it";
        // The saved turn and score are written in both passes. Only isSaveGameStart differs, and
        // it selects whether the run is resumed or new.
        game::GameData::SetSave_Turn(60);
        game::GameData::SetSave_Score(5000);
        pm->isSaveGameStart = resumed;
        ASSERT_TRUE(h.LoadScene(game::Data::scene_play));
        // No frame is run after LoadScene, so the bar must already be off when the load returns.
        // Hiding it in a later update would be too late.
        EXPECT_FALSE(pm->commonUI->_CoinGem->gameObject()->activeInHierarchy()) << "before the first frame is drawn";
    }
}
