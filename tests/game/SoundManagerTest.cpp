// The sound manager: effects overlap, one loop at a time, the music's pause and resume
// fades on real time, nothing happens before any music, missing clips play nothing,
// the stored volumes as master levels; the volume slider and the music stopper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/content/Palette.h"
#include "game/data/Data.h"
#include "game/sound/AudioBar.h"
#include "game/sound/SoundList.h"
#include "game/sound/SoundManager.h"
#include "game/sound/StopBMG.h"
#include "tests/game/GameHarness.h"
#include "tests/game/SceneFlowTestKit.h"

using game::SoundList;
using game::SoundManager;

namespace {

// Scene registration outlives a single harness, so a static flag makes it happen once per process,
// however many tests ask for these options.
engine::testing::HarnessOptions SoundOptions() {
    static bool registered = false;
    if (!registered) {
        game::testing::RegisterPlainScene("test/sound/Plain");
        // A scene holding just the music stopper, so loading it shows that component's effect
        // alone.
        engine::Scenes::Register("test/sound/Quiet", [] {
            engine::GameObject::Create("Quiet")->Add<game::StopBMG>();
        });
        registered = true;
    }
    return game::testing::GameOptions({.scene = "test/sound/Plain"});
}

// Returns copies in the order they were played, so a result stays usable after the log is cleared.
// A clip that never played gives an empty list.
std::vector<engine::AudioModule::PlayRecord> PlaysOf(const std::string& clip) {
    std::vector<engine::AudioModule::PlayRecord> out;
    for (const auto& r : engine::AudioModule::Played())
        if (r.clip == clip) out.push_back(r);
    return out;
}

const std::string kMusic = "sound_play_bgm0";

}  // namespace

TEST(SoundManager, HasThreeSourcesOnItsSurvivingObject) {
    engine::testing::Harness h(SoundOptions());
    SoundManager* sm = SoundManager::Instance();
    ASSERT_NE(sm, nullptr);
    // The three handles must all be set, and the count below shows that the object carries exactly
    // three sources, with no extra one left over.
    EXPECT_TRUE(sm->activeEffect && sm->activeEffectLoop && sm->activeBGM);
    std::vector<engine::AudioSource*> sources;
    sm->gameObject()->GetAll(sources);
    EXPECT_EQ(sources.size(), 3u);
}

TEST(SoundManager, TwoEffectsInOneFrameBothSoundAndGoToTheTrace) {
    engine::testing::Harness h(SoundOptions());
    // Drops whatever was logged while the game started, so the counts below belong to this test.
    engine::AudioModule::ClearPlayed();
    SoundManager* sm = SoundManager::Instance();
    sm->PlayEffect(SoundList::sound_common_btn_in, 1);
    sm->PlayEffect(SoundList::sound_common_sfx_coin, 1);
    ASSERT_EQ(PlaysOf(SoundList::sound_common_btn_in).size(), 1u);
    ASSERT_EQ(PlaysOf(SoundList::sound_common_sfx_coin).size(), 1u);
    EXPECT_TRUE(PlaysOf(SoundList::sound_common_btn_in)[0].oneShot);
    // No frame passes between the two calls, so both sounds are still alive on the one effect
    // source.
    EXPECT_EQ(sm->activeEffect->SoundCount(), 2) << "the second does not cut the first";
    EXPECT_EQ(game::testing::CountTrace(h, "sound", SoundList::sound_common_btn_in), 1);
    EXPECT_EQ(game::testing::CountTrace(h, "sound", SoundList::sound_common_sfx_coin), 1);
}

TEST(SoundManager, ASecondLoopReplacesTheFirstAndStopEndsIt) {
    engine::testing::Harness h(SoundOptions());
    SoundManager* sm = SoundManager::Instance();
    sm->PlayEffectLoop(SoundList::sound_result_sfx_score, 1);
    sm->PlayEffectLoop(SoundList::sound_common_sfx_swipe, 1);
    // Fetched after both calls: the single loop source must now hold the second clip, with one
    // sound and not two.
    engine::AudioSource* loop = sm->activeEffectLoop.Get();
    ASSERT_TRUE(loop->clip);
    EXPECT_EQ(loop->clip->name(), SoundList::sound_common_sfx_swipe);
    EXPECT_TRUE(loop->loop);
    EXPECT_EQ(loop->SoundCount(), 1);
    // Longer than the clip, so a sound that did not loop would have ended by now.
    h.Seconds(1);
    EXPECT_TRUE(loop->isPlaying()) << "still looping past the clip's end";
    sm->StopEffectLoop();
    EXPECT_FALSE(loop->isPlaying());
    // Checked as well as isPlaying, so that no sound is left behind on the source.
    EXPECT_EQ(loop->SoundCount(), 0);
}

TEST(SoundManager, PauseAndResumeBeforeAnyMusicDoNothing) {
    engine::testing::Harness h(SoundOptions());
    SoundManager* sm = SoundManager::Instance();
    engine::AudioModule::ClearPlayed();
    sm->PauseBGM();
    sm->ResumeBGM();
    // Long enough for a fade to finish, so one started by mistake would show in the volume below.
    h.Seconds(0.3);
    engine::AudioSource* music = sm->activeBGM.Get();
    EXPECT_FALSE(music->clip);
    EXPECT_FALSE(music->isPaused());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 1.f);
    EXPECT_TRUE(engine::AudioModule::Played().empty());
}

TEST(SoundManager, MusicPausesAtOnceAndResumesWithRealTimeFades) {
    engine::testing::Harness h(SoundOptions());
    SoundManager* sm = SoundManager::Instance();
    sm->PlayBGM(kMusic, true);
    engine::AudioSource* music = sm->activeBGM.Get();
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name(), kMusic);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 1.f);

    // With game time stopped, only fades that run on real time can still move the volume.
    engine::Time::SetScale(0);  // a game over or a pause: the fades must not freeze
    sm->PauseBGM();
    // The source counts as paused in the same frame, while its volume gets 0.15 s to reach zero.
    EXPECT_TRUE(music->isPaused());
    h.Seconds(0.15);
    EXPECT_FLOAT_EQ(music->volume(), 0.f);

    sm->ResumeBGM();
    EXPECT_TRUE(music->isPlaying());
    // Caught in the middle of the fade in. A jump straight to full, or a fade still stuck at zero,
    // would fall outside the bounds of 0.2 and 0.8.
    h.Seconds(0.05);
    EXPECT_GT(music->volume(), 0.2f);
    EXPECT_LT(music->volume(), 0.8f);
    // Makes 0.15 s in all since the resume, the same time the pause was given.
    h.Seconds(0.1);
    EXPECT_FLOAT_EQ(music->volume(), 1.f);
}

TEST(SoundManager, MissingClipsPlayNothingAndBreakNothing) {
    engine::testing::Harness h(SoundOptions());
    SoundManager* sm = SoundManager::Instance();
    // Music runs first, so the test can show that missing effects leave it alone.
    sm->PlayBGM(kMusic, true);
    // Clears the music's own record, since the log is expected to be empty after the two missing
    // clips.
    engine::AudioModule::ClearPlayed();
    sm->PlayEffect("no_such_effect", 1);
    sm->PlayEffectLoop("no_such_loop", 1);
    EXPECT_TRUE(engine::AudioModule::Played().empty());
    EXPECT_FALSE(sm->activeEffectLoop->clip);
    EXPECT_TRUE(sm->activeBGM->isPlaying()) << "the music is not disturbed";
    // Unlike a missing effect, a missing music name does change the music source: the old clip is
    // dropped and nothing takes its place.
    sm->PlayBGM("no_such_music", true);
    EXPECT_FALSE(sm->activeBGM->clip);
    sm->PauseBGM();  // no clip now: nothing to pause
    EXPECT_FALSE(sm->activeBGM->isPaused());
}

TEST(SoundManager, StoredVolumesActAsMasterLevels) {
    engine::testing::Harness h(SoundOptions());
    SoundManager* sm = SoundManager::Instance();
    // The two levels differ, so a mix-up between effects and music would show in the numbers.
    game::Data::SetVolumeEffect(0.5f);
    game::Data::SetVolumeMusic(0.25f);
    engine::AudioModule::ClearPlayed();
    sm->PlayEffect(SoundList::sound_common_btn_in, 1);
    ASSERT_EQ(PlaysOf(SoundList::sound_common_btn_in).size(), 1u);
    // The asked volume is multiplied by the stored level: 1 x 0.5 gives 0.5.
    EXPECT_NEAR(PlaysOf(SoundList::sound_common_btn_in)[0].volume, 0.5f, 1e-5f);
    sm->PlayBGM(kMusic, true);
    EXPECT_NEAR(sm->activeBGM->volume(), 0.25f, 1e-5f);
    sm->PauseBGM();
    sm->ResumeBGM();
    // Covers the whole fade in, so the volume read next is where it ends and not a point on the
    // way.
    h.Seconds(0.2);
    EXPECT_NEAR(sm->activeBGM->volume(), 0.25f, 1e-5f) << "a resume comes back to the player's level, not to full";
    game::Data::SetVolumeMusic(0.75f);
    // Called after the new level is stored, so the music already playing takes it up without being
    // started again.
    sm->SetBgmVolume();
    EXPECT_NEAR(sm->activeBGM->volume(), 0.75f, 1e-5f);
}

TEST(StopBMG, PausesTheMusicWhenItsSceneStarts) {
    engine::testing::Harness h(SoundOptions());
    SoundManager* sm = SoundManager::Instance();
    sm->PlayBGM(kMusic, true);
    ASSERT_TRUE(engine::Scenes::LoadNow("test/sound/Quiet"));
    // Gives the new scene's object time to start, which is when it pauses the music.
    h.Frames(2);
    EXPECT_TRUE(sm->activeBGM->isPaused());
    // The same pointer as before the load shows that the manager outlived the scene change and was
    // not made anew.
    EXPECT_EQ(SoundManager::Instance(), sm);
}

// --- AudioBar -------------------------------------------------------------------------------

namespace {

// Plain pointers to the parts of one volume slider. The scene's objects own them, so a Bar must
// not be used after its harness is gone.
struct Bar {
    game::AudioBar* bar;
    engine::Slider* slider;
    engine::Image* icon;
    engine::GameObject* mute;
};

// Builds a slider with its icon and mute mark as children, then the bar that drives them, and
// hands back the parts the tests read.
Bar MakeBar(game::SliderType type) {
    auto* canvas = engine::Canvas::Create("Canvas");
    auto* r = engine::UiRect::Create("Slider", canvas->rootRect());
    // Kept inactive while it is put together, so the bar comes alive only when its type, icon and
    // mute mark are set. Otherwise it could start without knowing which stored volume to show.
    r->gameObject()->SetActive(false);
    auto* slider = r->gameObject()->Add<engine::Slider>();
    auto* icon = engine::UiRect::Create("Icon", r)->gameObject()->Add<engine::Image>();
    auto* mute = engine::GameObject::Create("Mute", r->transform());
    auto* bar = r->gameObject()->Add<game::AudioBar>();
    bar->sliderType = type;
    bar->audioIcon = icon;
    bar->iconMude = mute;
    r->gameObject()->SetActive(true);
    return {bar, slider, icon, mute};
}

// The raw value handed to the bar, the volume expected in storage afterwards, and whether the mute
// mark should show.
struct DragCase {
    float dragged;
    float stored;
    bool muted;
};

// Named by its values: the default print shows the struct's padding bytes, which differ
// from build to build and so rename the test.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << "dragged " << c.dragged << ", stored " << c.stored << (c.muted ? ", muted" : "");
}

}  // namespace

// Empty because each test builds its own harness. It exists only to carry the parameter.
class AudioBarDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(AudioBarDrag, StoresTheClampedValueAndShowsTheMuteMarkAtZero) {
    engine::testing::Harness h(SoundOptions());
    // Both kinds run in one game. The effect pass writes only the effect volume, so the music bar
    // still starts at 1 in the second pass.
    for (game::SliderType type : {game::SliderType::Effect, game::SliderType::Music}) {
        Bar b = MakeBar(type);
        EXPECT_FLOAT_EQ(b.slider->value(), 1.f) << "starts at the stored volume";
        // Called on the bar itself and not through the slider, so values outside 0 to 1 reach the
        // bar's own limit.
        b.bar->OnValueChanged(GetParam().dragged);
        const float stored = type == game::SliderType::Music ? game::Data::VolumeMusic() : game::Data::VolumeEffect();
        EXPECT_FLOAT_EQ(stored, GetParam().stored);
        EXPECT_FLOAT_EQ(b.bar->Value(), GetParam().stored);
        EXPECT_EQ(b.mute->activeSelf(), GetParam().muted);
        EXPECT_EQ(b.icon->color, GetParam().muted ? b.bar->colorMute : b.bar->colorOn);
    }
}

// Covers both sides of the range and its lower edge: -0.3 is stored as 0 and muted, 0 is muted
// too, 0.4 is kept as it is, and 1.7 is stored as 1.
INSTANTIATE_TEST_SUITE_P(Values, AudioBarDrag,
                         ::testing::Values(DragCase{-0.3f, 0.f, true}, DragCase{0.f, 0.f, true},
                                           DragCase{0.4f, 0.4f, false}, DragCase{1.7f, 1.f, false}));

TEST(AudioBar, MusicSliderTurnsTheMusicDownAndReleasingClicks) {
    engine::testing::Harness h(SoundOptions());
    SoundManager* sm = SoundManager::Instance();
    sm->PlayBGM(kMusic, true);
    Bar b = MakeBar(game::SliderType::Music);
    // Goes through the slider this time, so its change event has to reach the bar, which stores
    // the level and turns down the music already playing.
    b.slider->SetValue(0.3f);  // as a drag would
    EXPECT_NEAR(sm->activeBGM->volume(), 0.3f, 1e-5f);
    EXPECT_NEAR(game::Data::VolumeMusic(), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(game::Data::VolumeEffect(), 1.f) << "the other volume is left alone";
    b.slider->onRelease.Invoke();
    // Exactly one click also shows that moving the slider made no sound of its own; only the
    // release did.
    EXPECT_EQ(game::testing::CountTrace(h, "sound", SoundList::sound_common_btn_in), 1);
}

TEST(AudioBar, EffectSliderStartsMutedWhenTheStoredVolumeIsZero) {
    engine::testing::Harness h(SoundOptions());
    // Stored before the bar is made, because the slider's first value and the mute mark are taken
    // from the stored volume when it starts.
    game::Data::SetVolumeEffect(0);
    Bar b = MakeBar(game::SliderType::Effect);
    EXPECT_FLOAT_EQ(b.slider->value(), 0.f);
    EXPECT_TRUE(b.mute->activeSelf());
    EXPECT_EQ(b.icon->color, b.bar->colorMute);
}
