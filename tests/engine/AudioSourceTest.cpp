// Audio: clip loading and length, one-shots overlapping, replacing a loop, pause and
// resume on the real-time clock, volume reaching the mixer, missing clips, no device.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

using namespace engine;
using engine::testing::Harness;
namespace fs = std::filesystem;

namespace {

// A 16-bit PCM WAV of a quiet sine, `seconds` long.
void WriteWav(const fs::path& path, double seconds, int rate, int channels) {
    const auto frames = static_cast<std::uint32_t>(seconds * rate);
    const std::uint32_t data = frames * channels * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4); u32(36 + data); f.write("WAVE", 4);
    f.write("fmt ", 4); u32(16); u16(1); u16(static_cast<std::uint16_t>(channels)); u32(rate);
    u32(rate * channels * 2); u16(static_cast<std::uint16_t>(channels * 2)); u16(16);
    f.write("data", 4); u32(data);
    for (std::uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(2000 * std::sin(i * 0.05))));
}

// Clips of known length in a folder of their own, searched after the game's folders.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("volley-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Sounds");
        fs::create_directories(dir_ / "Music");
        WriteWav(dir_ / "Sounds" / "test_short.wav", 0.25, 22050, 1);
        WriteWav(dir_ / "Sounds" / "test_other.wav", 0.40, 44100, 2);
        WriteWav(dir_ / "Music" / "test_track.wav", 1.50, 44100, 2);
        Assets::SearchDirs().push_back(dir_.string());
    }
    void TearDown() override {
        h_.reset();
        auto& d = Assets::SearchDirs();
        d.erase(std::remove(d.begin(), d.end(), dir_.string()), d.end());
        fs::remove_all(dir_);
    }
    Harness& Start() {
        h_ = std::make_unique<Harness>();
        return *h_;
    }
    static AudioSource* NewSource(const char* name) { return GameObject::Create(name)->Add<AudioSource>(); }

    fs::path dir_;
    std::unique_ptr<Harness> h_;
};

// Mixer channels sounding these samples right now, whoever started them.
int ChannelsPlaying(const std::shared_ptr<AudioClip>& clip) {
    int n = 0;
    for (int i = 0; i < Mix_AllocateChannels(-1); ++i) n += Mix_Playing(i) && Mix_GetChunk(i) == clip->chunk();
    return n;
}

int WarningsMentioning(const Harness& h, const std::string& fragment) {
    int n = 0;
    for (auto& l : h.Log()) n += l.level == LogLevel::Warning && l.text.find(fragment) != std::string::npos;
    return n;
}

}  // namespace

TEST_F(AudioTest, ClipsLoadWithNameAndLengthFromEveryAssetFolder) {
    Start();
    ASSERT_TRUE(AudioModule::DeviceOpen()) << "the dummy driver should always open";
    struct Case { const char* path; const char* name; float length; };
    const Case cases[] = {
        {"Sounds/test_short", "test_short", 0.25f},  // mono 22 kHz, converted by the mixer
        {"Sounds/test_other", "test_other", 0.40f},
        {"Music/test_track", "test_track", 1.50f},
    };
    for (auto& c : cases) {
        auto clip = Assets::Clip(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_NEAR(clip->length(), c.length, 0.002) << c.path;
        EXPECT_NE(clip->chunk(), nullptr);
    }
    // The synthesised clips of the build folder are found without any set-up.
    auto click = Assets::Clip("Sounds/ball_click");
    ASSERT_TRUE(click);
    EXPECT_GT(click->length(), 0.f);
    // Asking again gives the same samples, not a second copy from disk.
    EXPECT_EQ(Assets::Clip("Sounds/test_short"), Assets::Clip("Sounds/test_short"));
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainSound) {
    Harness& h = Start();
    auto shortClip = Assets::Clip("Sounds/test_short");
    auto other = Assets::Clip("Sounds/test_other");
    AudioSource* sfx = NewSource("Effects");
    sfx->SetVolume(0.8f);
    sfx->PlayOneShot(shortClip);
    sfx->PlayOneShot(shortClip, 0.5f);  // same clip, same frame: both sound
    sfx->clip = other;
    sfx->Play();

    auto& log = AudioModule::Played();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].clip, "test_short");
    EXPECT_TRUE(log[0].oneShot);
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(log[1].volume, 0.4f);
    EXPECT_EQ(log[2].clip, "test_other");
    EXPECT_FALSE(log[2].oneShot);
    for (auto& r : log) {
        EXPECT_EQ(r.source.Get(), sfx);
        EXPECT_EQ(r.object, "Effects");
    }
    EXPECT_EQ(sfx->SoundCount(), 3);
    auto voices = sfx->Voices();
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_NE(voices[0].channel, voices[1].channel);
    for (auto& v : voices) EXPECT_TRUE(AudioModule::VoiceSounding(v)) << "channel " << v.channel;

    h.Seconds(0.3);  // the clicks are over, the main sound is not
    EXPECT_EQ(sfx->SoundCount(), 1);
    EXPECT_TRUE(sfx->isPlaying());
    h.Seconds(0.2);
    EXPECT_EQ(sfx->SoundCount(), 0);
    EXPECT_FALSE(sfx->isPlaying());

    AudioModule::ClearPlayed();
    EXPECT_TRUE(AudioModule::Played().empty());
}

TEST_F(AudioTest, PlayReplacesTheLoopingSound) {
    Harness& h = Start();
    auto first = Assets::Clip("Sounds/test_short");
    auto second = Assets::Clip("Sounds/test_other");
    AudioSource* loop = NewSource("EffectLoop");
    loop->loop = true;
    loop->clip = first;
    loop->Play();
    EXPECT_EQ(ChannelsPlaying(first), 1);
    loop->clip = second;
    loop->Play();

    ASSERT_EQ(AudioModule::Played().size(), 2u);
    EXPECT_EQ(AudioModule::Played()[0].clip, "test_short");
    EXPECT_EQ(AudioModule::Played()[1].clip, "test_other");
    EXPECT_TRUE(AudioModule::Played()[1].loop);
    EXPECT_EQ(ChannelsPlaying(first), 0) << "the replaced loop must be silenced";
    EXPECT_EQ(ChannelsPlaying(second), 1);
    ASSERT_EQ(loop->Voices().size(), 1u);
    EXPECT_EQ(AudioModule::VoiceChunk(loop->Voices()[0]), second->chunk());

    h.Seconds(1.0);  // well past the clip's length: a loop goes on and its time wraps
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_LT(loop->time(), second->length());
    EXPECT_NEAR(loop->time(), std::fmod(1.0, second->length()), 0.02);

    loop->Stop();
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_EQ(ChannelsPlaying(second), 0);
    EXPECT_EQ(loop->time(), 0.f);
}

TEST_F(AudioTest, MissingClipPlaysNothingAndIsLoggedOnce) {
    Harness& h = Start();
    const std::string path = "Sounds/test_never_made_" + std::to_string(::getpid());
    EXPECT_EQ(Assets::Clip(path), nullptr);
    EXPECT_EQ(Assets::Clip(path), nullptr);
    EXPECT_EQ(WarningsMentioning(h, path), 1);

    AudioSource* src = NewSource("Music");
    src->clip = Assets::Clip(path);
    src->Play();
    src->PlayOneShot(nullptr);
    src->Pause();
    src->Resume();
    h.Frames(2);
    EXPECT_TRUE(AudioModule::Played().empty());
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FALSE(src->isPaused());
    EXPECT_EQ(WarningsMentioning(h, path), 1);

    // A file that is there but is not a sound is reported once too, however often it is asked for.
    std::ofstream(dir_ / "Sounds" / "test_broken.wav") << "not a wave file";
    EXPECT_EQ(Assets::Clip("Sounds/test_broken"), nullptr);
    EXPECT_EQ(Assets::Clip("Sounds/test_broken"), nullptr);
    EXPECT_EQ(WarningsMentioning(h, "test_broken"), 2) << "the reason, and the missing clip";

    // A missing track does not stop the one already playing.
    src->clip = Assets::Clip("Music/test_track");
    src->Play();
    src->clip = Assets::Clip(path);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(AudioModule::Played().size(), 1u);
}

TEST_F(AudioTest, PauseHoldsTheSoundAndResumeCarriesOnInRealTime) {
    Harness& h = Start();
    AudioSource* music = NewSource("BGM");
    music->clip = Assets::Clip("Music/test_track");  // 1.5 s, not looping
    music->Pause();                                    // nothing playing: nothing to pause
    EXPECT_FALSE(music->isPaused());

    music->Play();
    h.Seconds(0.5);
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->isPaused());
    EXPECT_TRUE(AudioModule::VoicePaused(music->Voices().at(0)));

    Time::SetScale(0);  // audio ignores the game's time scale
    h.Seconds(2.0);     // longer than the clip: a paused sound does not run out
    EXPECT_EQ(music->SoundCount(), 1);
    EXPECT_NEAR(music->time(), 0.5, 0.02);

    music->Resume();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(AudioModule::VoicePaused(music->Voices().at(0)));
    h.Seconds(0.5);
    EXPECT_NEAR(music->time(), 1.0, 0.02);
    h.Seconds(0.6);
    EXPECT_FALSE(music->isPlaying());
    Time::SetScale(1);
}

TEST_F(AudioTest, VolumeFadesInRealTimeAndReachesTheMixer) {
    Harness& h = Start();
    AudioSource* music = NewSource("BGM");
    music->clip = Assets::Clip("Music/test_track");
    music->loop = true;
    music->SetVolume(3);  // clamped
    EXPECT_FLOAT_EQ(music->volume(), 1);
    music->Play();
    int ch = music->Voices().at(0).channel;
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME);

    Time::SetScale(0);
    tween::Volume(music, 0, 0.1f).SetEase(Ease::Linear).RealTime();
    h.Seconds(0.05);
    EXPECT_NEAR(music->volume(), 0.5, 0.1);
    h.Seconds(0.1);
    EXPECT_FLOAT_EQ(music->volume(), 0);
    EXPECT_EQ(Mix_Volume(ch, -1), 0);
    Time::SetScale(1);

    // One-shots keep their scale under a change of the source's volume.
    AudioSource* sfx = NewSource("Effects");
    sfx->PlayOneShot(Assets::Clip("Sounds/test_other"), 0.5f);
    sfx->SetVolume(0.5f);
    EXPECT_EQ(Mix_Volume(sfx->Voices().at(0).channel, -1), MIX_MAX_VOLUME / 4);

    // A fade dies with its source.
    tween::Volume(music, 1, 5).RealTime();
    h.Frames(1);
    EXPECT_EQ(TweenManager::Instance().CountFor(music), 1);
    const AudioSource* gone = music;
    Destroy(music->gameObject());
    h.Frames(2);
    EXPECT_EQ(TweenManager::Instance().CountFor(gone), 0);
}

TEST_F(AudioTest, DeactivatingTheObjectStopsItAndAnInactiveSourceStaysSilent) {
    Harness& h = Start();
    AudioSource* src = NewSource("Loop");
    src->clip = Assets::Clip("Sounds/test_short");
    src->loop = true;
    src->Play();
    EXPECT_EQ(ChannelsPlaying(src->clip), 1);
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(ChannelsPlaying(src->clip), 0);

    AudioModule::ClearPlayed();
    src->Play();
    src->PlayOneShot(src->clip);
    EXPECT_TRUE(AudioModule::Played().empty());
    EXPECT_TRUE(h.Logged("disabled source 'Loop'"));
}

TEST_F(AudioTest, WithoutADeviceClipsAndPlaysAreStillTracked) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        Harness& h = Start();
        EXPECT_TRUE(h.Logged("Audio: no device"));
        EXPECT_FALSE(AudioModule::DeviceOpen());
        auto clip = Assets::Clip("Sounds/test_short");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->chunk(), nullptr);
        EXPECT_NEAR(clip->length(), 0.25, 0.002);  // read from the file itself

        AudioSource* src = NewSource("Silent");
        src->PlayOneShot(clip);
        src->clip = clip;
        src->Play();
        EXPECT_EQ(AudioModule::Played().size(), 2u);
        EXPECT_TRUE(src->isPlaying());
        EXPECT_EQ(src->Voices().at(0).channel, -1);
        h.Seconds(0.3);
        EXPECT_FALSE(src->isPlaying());
        h_.reset();
    }
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, AFloodOfEffectsTakesOverTheOldestOneShotButNeverTheMusic) {
    Start();
    ASSERT_TRUE(AudioModule::DeviceOpen());
    auto track = Assets::Clip("Music/test_track");
    auto shot = Assets::Clip("Sounds/test_other");
    AudioSource* music = NewSource("Music");
    music->clip = track;
    music->loop = true;
    music->Play();
    AudioSource* sfx = NewSource("Effects");
    // Far more overlapping effects than the mixer has channels, all within one frame.
    for (int i = 0; i < 600; ++i) sfx->PlayOneShot(shot);
    EXPECT_EQ(ChannelsPlaying(track), 1) << "the looping music keeps its channel";
    EXPECT_GT(ChannelsPlaying(shot), 100);
    EXPECT_EQ(WarningsMentioning(*h_, "dropped"), 0);
    // The newest effect is sounding: it took over an old one rather than being lost.
    ASSERT_FALSE(sfx->Voices().empty());
    EXPECT_TRUE(AudioModule::VoiceSounding(sfx->Voices().back()));
}

// Every play was appended to a log that only tests cleared: hours of camera flashes grew
// it by megabytes. It keeps the latest plays only.
TEST_F(AudioTest, ThePlayLogKeepsTheLatestPlaysOnly) {
    Harness& h = Start();
    auto shot = Assets::Clip("Sounds/test_short");
    AudioSource* sfx = NewSource("Effects");
    const std::size_t plays = 20 * AudioModule::kPlayLogKept;
    for (std::size_t i = 0; i < plays; ++i) {
        sfx->PlayOneShot(shot);
        if (i % 50 == 0) h.Frames(1);
    }
    const auto& log = AudioModule::Played();
    EXPECT_GE(log.size(), AudioModule::kPlayLogKept);
    EXPECT_LE(log.size(), 2 * AudioModule::kPlayLogKept);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().clip, "test_short");
    EXPECT_NEAR(log.back().at, engine::Time::realNow(), 1e-9) << "the newest play is the last entry";
}

// The mixer's own idea of which channels are free follows the wall clock (the device
// drains in real time, a headless run does not): the channels a seeded run chooses, and
// the log lines about them, changed with the machine's load.
TEST_F(AudioTest, ChannelChoiceFollowsTheAppClockNotTheDevice) {
    auto run = [&](bool wallClockPasses) {
        Harness& h = Start();
        EXPECT_TRUE(AudioModule::DeviceOpen());
        auto shot = Assets::Clip("Sounds/test_short");  // 0.25 s
        AudioSource* sfx = NewSource("Effects");
        std::vector<int> channels;
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 40; ++i) {
                sfx->PlayOneShot(shot);
                channels.push_back(sfx->Voices().back().channel);
            }
            // The device drains every one of them meanwhile, or none: the app's clock
            // moves on by less than a clip either way.
            if (wallClockPasses) std::this_thread::sleep_for(std::chrono::milliseconds(400));
            h.Seconds(0.15);
        }
        h_.reset();
        return channels;
    };
    const std::vector<int> fast = run(false);
    const std::vector<int> slow = run(true);
    EXPECT_EQ(fast, slow);
}
