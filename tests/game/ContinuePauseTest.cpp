// The continue offer and the pause popup on the real play scene: one continue per run
// for a watched advert, what a declined or failed advert leaves, the second game over,
// and a pause that stops the field while its own fades run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/result/CtrResult.h"
#include "game/data/Data.h"
#include "game/data/GameData.h"
#include "game/data/Utility.h"
#include "game/play/Ball.h"
#include "game/play/BlockBall.h"
#include "game/play/BlockGroup.h"
#include "game/play/Player.h"
#include "game/play/ui/PopupContinue.h"
#include "game/play/ui/PopupPause.h"
#include "game/scenes/PlayManager.h"
#include "game/sound/SoundManager.h"
#include "tests/game/PlayExtrasTestKit.h"
#include "tests/game/SceneFlowTestKit.h"

using game::PopupContinue;
using game::PopupPause;

namespace {

// Advances turns without shooting until the rows reach the bottom line.
bool RunToGameOver(game::testing::PlayScene& s, double timeout = 60) {
    // The turn is advanced only while the game is neither over nor locked, so one turn's movement
    // ends before the next begins. The flag is read again after NextTurn because that call may
    // itself end the run. The result is false when the timeout passes first.
    return s.h.RunUntil(
        [&] {
            if (!s.game->isGameOver && !s.game->IsLock()) s.game->NextTurn();
            return s.game->isGameOver;
        },
        timeout);
}

// Reads x alone, which is enough for telling a button that has not grown yet, at 0, from one that
// has.
float Scale(const engine::Ref<engine::GameObject>& g) { return g->transform()->localScale().x; }

}  // namespace

TEST(ContinueTest, AWatchedAdvertRemovesTheFourLowestRowsOnTheSameTurn) {
    // The mode string chooses how adverts behave in this scene; with "finish" the advert is
    // watched to its end and the reward is given.
    game::testing::PlayScene s("finish");
    PopupContinue* offer = s.ui->_PopupContinue.Get();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->IsOpen());
    // A score written by hand gives the count-up a known end, whatever the turns before the game
    // over have earned.
    game::PlayManager::Instance()->score = 4321;
    ASSERT_TRUE(RunToGameOver(s));
    // Taken before the next frame, so the 1.75 s measured below starts at the game over itself.
    const double opened = engine::Time::now();
    s.h.Frames(1);
    EXPECT_TRUE(offer->IsOpen());
    EXPECT_EQ(offer->textTurn->text(), "Turn " + std::to_string(s.game->turnCount));
    EXPECT_FALSE(offer->iconAds->activeSelf());
    EXPECT_EQ(s.Sounds("sound_continue_sfx_default"), 1);

    // The score counts up; the decline button grows in a second after the count.
    const int score = game::PlayManager::Instance()->score;
    EXPECT_EQ(score, 4321);
    // Half of the 0.5 s count, so the label should be near 4321 / 2, about 2160. The wide bounds
    // of 1500 and 3000 leave room for a few frames of drift.
    s.h.Seconds(0.25);
    std::string shown = offer->textScore->text();
    // std::stoi stops at the first character that is not a digit, so "2,160" would be read as 2 if
    // the separator stayed in.
    std::erase(shown, ',');
    const int midway = std::stoi(shown);
    EXPECT_GT(midway, 1500);
    EXPECT_LT(midway, 3000);
    // About 1.2 s after opening: the count ended at 0.5 s, but the decline button waits until 1.5
    // s, so its scale must still be exactly 0.
    s.h.Seconds(0.95);
    EXPECT_EQ(offer->textScore->text(), game::Utility::ChangeThousandsSeparator(score));
    EXPECT_FLOAT_EQ(Scale(offer->btnNoThanks), 0.f);
    EXPECT_TRUE(s.h.RunUntil([&] { return offer->IsDeclineShown(); }, 1));
    // 0.5 s of counting, 1 s of waiting, 0.25 s of growing.
    EXPECT_NEAR(engine::Time::now() - opened, 1.75, 0.05);

    // The turn, the rows and the number of spawned rows are noted before the advert, because
    // continuing must change the rows and leave the other two alone.
    const int turn = s.game->turnCount;
    const size_t rows = s.field->blockGroups.size();
    // Four rows are taken away, and size_t is unsigned, so with fewer rows the later rows - 4
    // would wrap to a huge number.
    ASSERT_GE(rows, 4u);
    const int spawned = s.Events("row");
    offer->Click_Continue();
    offer->Click_Continue();  // a second press while the advert runs does nothing
    // The lock is used as the sign that the advert and the removal of the rows are both over, and
    // the checks that follow read the settled field.
    ASSERT_TRUE(s.h.RunUntil([&] { return !s.game->IsLock(); }, 5));
    EXPECT_EQ(s.Events("continue"), 1);
    // isContinue stays set for the rest of the run, and it is what marks the single continue as
    // used when the game ends again.
    EXPECT_TRUE(s.game->isContinue);
    EXPECT_FALSE(s.game->isGameOver);
    EXPECT_EQ(s.game->turnCount, turn);
    EXPECT_EQ(s.field->blockGroups.size(), rows - 4);
    EXPECT_EQ(s.Events("row"), spawned);  // no new row
    EXPECT_FALSE(offer->buttonContinue->activeSelf());
    // The offer closes with a fade, so it is given 0.3 s before it must report closed.
    s.h.Seconds(0.3);
    EXPECT_FALSE(offer->IsOpen());

    // The second game over goes straight to the result.
    ASSERT_TRUE(RunToGameOver(s));
    EXPECT_TRUE(s.h.RunUntil([&] { return engine::Scenes::Active().name == game::Data::scene_result; }, 3));
    // Still one offer in the trace after two game overs, which shows that the second did not open
    // and skip it on the way to the result.
    EXPECT_EQ(s.Events("continueoffer"), 1);
}

TEST(ContinueTest, ASkippedOrFailedAdvertLeavesOnlyTheWayOut) {
    for (const char* mode : {"skip", "fail"}) {
        SCOPED_TRACE(mode);
        // A fresh scene for both modes, so the pending press and the hidden button of the first
        // pass cannot leak into the second.
        game::testing::PlayScene s(mode);
        PopupContinue* offer = s.ui->_PopupContinue.Get();
        ASSERT_TRUE(RunToGameOver(s));
        // 2 s is past the 1.75 s the decline button needs to appear, so the tap at the end of the
        // test has something to hit.
        s.h.Seconds(2);
        offer->Click_Continue();
        // isClick is set for as long as the advert is unanswered and blocks further presses. A
        // skipped or failed advert must clear it, while the continue button goes away and the
        // offer stays open.
        EXPECT_TRUE(offer->isClick);
        s.h.Seconds(3);
        EXPECT_FALSE(offer->isClick);
        EXPECT_FALSE(offer->buttonContinue->activeSelf());
        EXPECT_FALSE(s.game->isContinue);
        EXPECT_TRUE(s.game->isGameOver);
        EXPECT_TRUE(offer->IsOpen());
        // A tap through the real input path, not a call, so it also shows that the decline button
        // can be reached once the advert is gone.
        ASSERT_TRUE(game::testing::Tap(s.h, "BtnNoThanks"));
        EXPECT_TRUE(s.h.RunUntil([&] { return engine::Scenes::Active().name == game::Data::scene_result; }, 3));
    }
}

TEST(ContinueTest, WithNoAdvertReadyThePressStaysPendingAndTheDeclineLeads) {
    game::testing::PlayScene s("never");
    PopupContinue* offer = s.ui->_PopupContinue.Get();
    ASSERT_TRUE(RunToGameOver(s));
    s.h.Seconds(2);
    offer->Click_Continue();
    s.h.Seconds(4);
    // No advert ever answers in this mode, so the press is still waiting after 4 s and the button
    // stays. CanContinue is false meanwhile, and the decline has to work without that answer.
    EXPECT_TRUE(offer->isClick);
    EXPECT_TRUE(offer->buttonContinue->activeSelf());
    EXPECT_FALSE(offer->CanContinue());
    offer->Click_NoThanks();
    EXPECT_TRUE(s.h.RunUntil([&] { return engine::Scenes::Active().name == game::Data::scene_result; }, 3));
}

TEST(PauseTest, PausingFreezesBallsAndFieldTweensWhileThePopupFadesIn) {
    game::testing::PlayScene s;
    PopupPause* pause = s.ui->_PopupPause.Get();
    ASSERT_NE(pause, nullptr);
    game::Player::instance()->ShotBall();
    // Gives the shot time to put a ball into play, as the test needs one in flight when the pause
    // begins.
    s.h.Seconds(0.2);
    ASSERT_FALSE(game::Player::instance()->activeBall.empty());
    game::Ball* ball = game::Player::instance()->activeBall.front().Get();
    s.ui->AddScore(500);  // a count-up of the score label is under way
    s.h.Frames(2);

    ASSERT_TRUE(game::testing::Tap(s.h, "ButtonPause"));
    EXPECT_TRUE(pause->isOn);
    // Pausing sets the global time scale to 0. That stops the balls and the score tween together,
    // and the popup's own fade must run on real time to get through.
    EXPECT_EQ(engine::Time::scale(), 0.f);
    s.h.Frames(1);  // the score label shows the value of the frame before
    const engine::Vec3 at = ball->transform()->position();
    const std::string scoreText = s.ui->textScore->text();
    // Half a second of real time, in which the fade reaches 1 while the ball's height and the
    // score text must not change.
    s.h.Seconds(0.5);
    EXPECT_FLOAT_EQ(pause->canvasGroup->alpha, 1.f);  // its own fade ran
    EXPECT_EQ(ball->transform()->position().y, at.y);
    EXPECT_EQ(s.ui->textScore->text(), scoreText);
    pause->Open();  // again: nothing changes
    EXPECT_EQ(s.Events("pause"), 1);

    // The sounds made so far are subtracted, because opening the popup through its button may have
    // played the same click.
    const int clicks = s.Sounds("sound_common_btn_in");
    pause->Close();
    pause->Close();
    EXPECT_EQ(s.Sounds("sound_common_btn_in") - clicks, 1);
    // Time runs again as soon as Close is called, not after the popup has faded out.
    EXPECT_EQ(engine::Time::scale(), 1.f);
    // Long enough for the fade to hide the popup and for the ball to travel on from where it
    // stopped.
    s.h.Seconds(0.2);
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    EXPECT_NE(ball->transform()->position().y, at.y);
}

// The fade lasts 0.15 s of real time. Its alpha is recorded after twelve single frames and must
// begin partway, not fall, and be full by the tenth.
TEST(PauseTest, EveryOpeningFadesInOverAFifteenthOfASecondOfRealTime) {
    game::testing::PlayScene s;
    PopupPause* pause = s.ui->_PopupPause.Get();
    // The second opening begins from what the first close left behind, which shows up a group
    // still at alpha 1 or an old tween still running.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        pause->Open();
        std::vector<float> seen;
        for (int f = 0; f < 12; ++f) {
            s.h.Frames(1);
            seen.push_back(pause->canvasGroup->alpha);
        }
        EXPECT_LT(seen[0], 0.9f) << "not snapped open";
        EXPECT_GT(seen[0], 0.f);
        for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
        // Index 9 is the value after ten frames. At sixty frames a second that is about 0.167 s,
        // just beyond the fade's 0.15 s.
        EXPECT_FLOAT_EQ(seen[9], 1.f) << "done after 0.15 s although game time stands still";
        pause->Close();
        s.h.Seconds(0.3);
        // The popup must be fully hidden before the loop opens it again, or the second pass would
        // start in the middle of a fade.
        ASSERT_FALSE(pause->gameObject()->activeSelf());
    }
}

TEST(PauseTest, ClosingFadesOutBeforeThePopupHides) {
    game::testing::PlayScene s;
    PopupPause* pause = s.ui->_PopupPause.Get();
    pause->Open();
    s.h.Seconds(0.3);
    ASSERT_FLOAT_EQ(pause->canvasGroup->alpha, 1.f);
    pause->Close();
    std::vector<float> seen;
    // The limit of 30 frames turns a fade that does not end into a failed check instead of an
    // endless loop.
    while (pause->gameObject()->activeSelf() && seen.size() < 30) {
        s.h.Frames(1);
        seen.push_back(pause->canvasGroup->alpha);
    }
    EXPECT_FALSE(pause->gameObject()->activeSelf());
    // At least three recorded frames mean the popup stayed visible for part of the fade. With the
    // check on the last value, it also has to be nearly transparent when it is switched off.
    ASSERT_GE(seen.size(), 3u) << "hidden at once instead of fading";
    EXPECT_LT(seen.front(), 1.f);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i], seen[i - 1]);
    EXPECT_LT(seen.back(), 0.05f) << "hidden while still opaque";
}

TEST(PauseTest, LeavingTheWindowMidRunPausesTheGameAndItsMusic) {
    game::testing::PlayScene s;
    PopupPause* pause = s.ui->_PopupPause.Get();
    game::SoundManager* sm = game::SoundManager::Instance();
    ASSERT_TRUE(sm && sm->activeBGM);
    s.h.Frames(2);
    ASSERT_TRUE(sm->activeBGM->isPlaying());
    // Losing the window's focus has to act like the pause button: the popup opens, time stops and
    // the music is paused along with it.
    engine::Input::InjectFocusLost();
    s.h.Frames(1);
    EXPECT_TRUE(pause->isOn);
    EXPECT_EQ(engine::Time::scale(), 0.f);
    EXPECT_TRUE(sm->activeBGM->isPaused());
    engine::Input::InjectFocusLost();  // again while paused: nothing more
    s.h.Frames(1);
    EXPECT_EQ(s.Events("pause"), 1);
    // Closing must undo all three. If the music were left paused, the run would go on in silence.
    pause->Close();
    s.h.Seconds(0.2);
    EXPECT_FALSE(sm->activeBGM->isPaused());
    EXPECT_EQ(engine::Time::scale(), 1.f);

    // After the run is over (the continue offer is up) leaving opens nothing.
    s.game->isGameOver = true;
    // With the run marked as over, the same event must leave the popup closed, so a pause cannot
    // cover the continue offer.
    engine::Input::InjectFocusLost();
    s.h.Frames(1);
    EXPECT_FALSE(pause->isOn);
}

TEST(PauseTest, TheMusicArrowsWrapAndAreStored) {
    game::testing::PlayScene s;
    PopupPause* pause = s.ui->_PopupPause.Get();
    const auto& names = s.game->MusicNames;
    // With fewer than two tracks the steps between 0 and 1 below would have no second index to go
    // to.
    ASSERT_GE(names.size(), 2u);
    const int last = static_cast<int>(names.size()) - 1;
    pause->Open();
    s.h.Frames(1);
    // One press of an arrow: the stored track index before it, the direction, and the index
    // expected after it.
    struct Step {
        int from;
        bool right;
        int to;
    };
    // Stepping right from the last track leads to 0 and left from 0 to the last. The two steps
    // from 7 stand for a stored index beyond the list: right goes to 0 and left to the last valid
    // track. They hold as long as the list has at most seven names.
    for (const Step& st : {Step{last, true, 0}, Step{0, false, last}, Step{0, true, 1}, Step{1, false, 0},
                           Step{7, true, 0}, Step{7, false, last}}) {
        game::GameData::SetBgmCount(st.from);
        if (st.right) pause->Click_Music_Right_Arrow();
        else pause->Click_Music_Left_Arrow();
        EXPECT_EQ(game::GameData::BgmCount(), st.to) << st.from << (st.right ? " right" : " left");
        EXPECT_EQ(pause->textMusic->text(), names[static_cast<size_t>(st.to)]);
        // The latest "music" trace shows that the chosen track was really started, not just stored
        // and named on the label; its name is built from the same index.
        const nlohmann::json* m = engine::Trace::Last("music");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ((*m)["name"], "sound_play_bgm" + std::to_string(st.to));
    }
}

TEST(PauseTest, AVolumeSliderAtZeroGreysAndBlocksTheMusicChooser) {
    game::testing::PlayScene s;
    PopupPause* pause = s.ui->_PopupPause.Get();
    ASSERT_TRUE(game::testing::Tap(s.h, "ButtonPause"));
    // Waits out the popup's fade, so that the taps on the arrows below meet a popup that is fully
    // open.
    s.h.Seconds(0.3);
    engine::GameObject* music = s.h.Find("MusicVolume/Slider");
    ASSERT_NE(music, nullptr);
    // Setting the slider must update the chooser at once, since the colours and the group are
    // checked before another frame runs.
    music->Get<engine::Slider>()->SetValue(0);
    // The track's name dims but stays readable on the panel; the arrows grey out.
    EXPECT_EQ(pause->textMusic->color, game::Palette::Muted);
    EXPECT_NE(pause->textMusic->color, game::Palette::Panel);
    EXPECT_EQ(pause->imageArrowR->color, game::Utility::HexToColor("3b3253"));
    EXPECT_FALSE(pause->musicGroup->interactable);
    game::GameData::SetBgmCount(0);
    // The tap itself still succeeds, as the button is there to be touched. The block shows in the
    // stored index, which stays at 0.
    ASSERT_TRUE(game::testing::Tap(s.h, "ButtonMusicRight"));
    EXPECT_EQ(game::GameData::BgmCount(), 0);  // blocked
    // A volume above 0 brings back the bright arrows and the input, and the same tap now moves the
    // index from 0 to 1.
    music->Get<engine::Slider>()->SetValue(0.6f);
    EXPECT_EQ(pause->imageArrowL->color, game::Utility::HexToColor("dbd5e4"));
    ASSERT_TRUE(game::testing::Tap(s.h, "ButtonMusicRight"));
    EXPECT_EQ(game::GameData::BgmCount(), 1);
}

// Silent effects leave the music audible: the chooser follows the music bar alone, when
// the effects bar moves to 0 and when the popup is built with the effects already at 0.
TEST(PauseTest, EffectsAtZeroLeaveTheMusicChooserWorking) {
    // The first pass moves the effects bar while the popup is open; the second stores 0 and loads
    // the scene again, so the popup is built with that value. The two take different paths to the
    // same state.
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "effects stored at 0" : "effects dragged to 0");
        game::testing::PlayScene s;
        if (before) {
            game::Data::SetVolumeEffect(0);
            ASSERT_TRUE(s.h.LoadScene(game::Data::scene_play));
            // The reloaded scene has a new CtrGame, so the test waits until that one exists and is
            // unlocked.
            ASSERT_TRUE(s.h.RunUntil([] { return game::CtrGame::instance() && !game::CtrGame::instance()->IsLock(); }, 3));
        }
        // Taken from the current CtrUI instance because the pointers held in s were set before the
        // scene was loaded again.
        PopupPause* pause = game::CtrUI::instance()->_PopupPause.Get();
        ASSERT_TRUE(game::testing::Tap(s.h, "ButtonPause"));
        s.h.Seconds(0.3);
        engine::GameObject* effects = s.h.Find("EffectVolume/Slider");
        ASSERT_NE(effects, nullptr);
        effects->Get<engine::Slider>()->SetValue(0);
        EXPECT_TRUE(pause->musicGroup->interactable);
        EXPECT_EQ(pause->imageArrowR->color, game::Utility::HexToColor("dbd5e4"));
        game::GameData::SetBgmCount(0);
        ASSERT_TRUE(game::testing::Tap(s.h, "ButtonMusicRight"));
        EXPECT_EQ(game::GameData::BgmCount(), 1);
    }
}

TEST(ContinueTest, AnInteractiveAdvertContinuesOnlyWhenWatchedToTheEnd) {
    for (bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        game::testing::PlayScene s("interactive");
        PopupContinue* offer = s.ui->_PopupContinue.Get();
        ASSERT_TRUE(RunToGameOver(s));
        s.h.Seconds(2);
        ASSERT_TRUE(game::testing::Tap(s.h, "ButtonContinue"));
        ASSERT_TRUE(s.h.RunUntil([&] { return s.h.Find("AdvertOverlay") != nullptr; }, 2));
        // The same close button is tapped in both passes, so the time spent watching decides the
        // outcome: 5.5 s counts as watched, 1 s as closed early.
        s.h.Seconds(watch ? 5.5 : 1.0);
        ASSERT_TRUE(game::testing::Tap(s.h, "Button_Close"));
        s.h.Seconds(1);
        // The results mirror each other: a watched advert sets isContinue, revives the run and
        // closes the offer, while an early close leaves the game over and the offer open. The
        // continue button is gone either way, so there is no second try.
        EXPECT_EQ(s.game->isContinue, watch);
        EXPECT_EQ(s.game->isGameOver, !watch);
        EXPECT_FALSE(offer->buttonContinue->activeSelf());
        EXPECT_EQ(offer->IsOpen(), !watch);
    }
}

TEST(PauseTest, ThePopupDimsEveryPartOfTheFieldItsGlowsIncluded) {
    game::testing::PlayScene s;
    game::BlockBall* pickup = nullptr;
    // Looks through the rows for a ball pickup and keeps the last one found. The test needs at
    // least one on the field at the start and stops if there is none.
    for (auto& row : s.field->blockGroups)
        for (auto& item : row->blockBases)
            if (item && item->isBall) pickup = dynamic_cast<game::BlockBall*>(item.Get());
    ASSERT_NE(pickup, nullptr);
    s.h.Seconds(0.5);  // its idle glow is up
    // The brightest field pixel round the pickup (ring and additive glow), open and closed.
    auto brightest = [&] {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(engine::RenderModule::Instance()->ReadPixels(px, w, h));
        const engine::Vec2 c = engine::Camera::main()->WorldToScreen(pickup->transform()->position());
        int best = 0;
        // Searches a square of 61 by 61 pixels round the pickup's screen position, which takes in
        // the ring and the glow round it.
        for (int y = static_cast<int>(c.y) - 30; y <= static_cast<int>(c.y) + 30; ++y)
            for (int x = static_cast<int>(c.x) - 30; x <= static_cast<int>(c.x) + 30; ++x) {
                // A pickup close to the edge makes the square reach past the picture, and reading
                // there would be outside the buffer.
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                // Four bytes to a pixel, stored row by row: for w = 540, the pixel at x = 10, y =
                // 2 starts at (2 * 540 + 10) * 4 = 4360. The fourth byte is left out of the
                // maximum below.
                const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                best = std::max({best, int(p[0]), int(p[1]), int(p[2])});
            }
        return best;
    };
    const int open = brightest();
    // The glow has to be bright to begin with, otherwise a dark field would pass the dimming check
    // without proving anything.
    ASSERT_GT(open, 180);
    s.ui->Click_Pause();
    s.h.Seconds(0.3);
    // With 200 before the pause, at most 200 * 0.4 + 3 = 83 may be left. A glow drawn over the dim
    // layer would keep its light and go past that limit.
    const int dimmed = brightest();
    // The dim takes 60 % away: at most 40 % of the light is left, plus rounding.
    EXPECT_LE(dimmed, open * 0.4f + 3) << open << " -> " << dimmed;
}

TEST(ContinueTest, TheHudTheOfferAndTheResultNameTheSameTurn) {
    // A row reaches the bottom while the turn advances: the HUD has already moved on to the
    // new turn, and that turn is the run's turn everywhere after.
    game::testing::PlayScene s("never");
    ASSERT_TRUE(RunToGameOver(s));
    // One frame lets the HUD and the offer write their texts before they are compared.
    s.h.Frames(1);
    // PlayManager's turn is the reference, since it is still there after the scene changes, and
    // the HUD, the offer and the result are all compared with it.
    const int turn = game::PlayManager::Instance()->turn;
    EXPECT_EQ(turn, s.game->turnCount);
    EXPECT_EQ(s.ui->textTurn->text(), std::to_string(turn));
    EXPECT_EQ(s.ui->_PopupContinue->textTurn->text(), "Turn " + std::to_string(turn));
    // The decline button takes 1.75 s to appear, so 5 s is a generous limit; Click_NoThanks is
    // called once it is shown.
    ASSERT_TRUE(s.h.RunUntil([&] { return s.ui->_PopupContinue->IsDeclineShown(); }, 5));
    s.ui->_PopupContinue->Click_NoThanks();
    ASSERT_TRUE(s.h.RunUntil([] { return engine::Scenes::Active().name == game::Data::scene_result; }, 5));
    // The result scene has just become active, and two frames give its controller time to fill in
    // the turn label.
    s.h.Frames(2);
    game::CtrResult* result = engine::Find<game::CtrResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->textTurn->text(), "Turn " + std::to_string(turn));
}
