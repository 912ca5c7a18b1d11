#pragma once
// Plays clips from a game object.
//
//   auto* music = go->Add<engine::AudioSource>();
//   music->clip = engine::Assets::Clip("Music/sound_play_bgm0");
//   music->loop = true;
//   music->Play();                      // the source's one main sound, from the start
//   sfx->PlayOneShot(click, 0.5f);      // fire and forget, overlaps everything else
//
// The main sound and the one-shots share the source's volume, pause and stop. What is
// playing, and `time`, are kept on the real-time clock (audio ignores the time scale), so
// they hold the same in a headless run as in a window; the mixer only makes it heard.
// A null clip plays nothing (Assets has already logged the missing file). Disabling or
// destroying the source stops it.
#include <memory>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;  // what Play() plays
    bool loop = false;                // read by Play()

    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1; applies at once to everything playing

    // Starts `clip` from its beginning, replacing the main sound (one-shots keep playing).
    // Also lifts a pause.
    void Play();
    // Plays `c` once at volume × volumeScale, overlapping the main sound and other one-shots.
    // Like Play, it lifts a pause (a source is paused or playing as a whole).
    void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1);
    // Holds everything this source is playing; Resume carries on where it stopped.
    void Pause();
    void Resume();
    void UnPause() { Resume(); }
    // Ends the main sound and the one-shots.
    void Stop();

    // False when no audio module runs (a verification re-play): nothing played is heard,
    // so callers may skip what only prepares a sound.
    static bool Heard();

    // The main sound is playing (not paused, not over). One-shots don't count.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main sound (wraps when looping); 0 when nothing plays.
    float time() const;
    // Sounds of this source still running, main and one-shots, paused ones included.
    int SoundCount() const;

    // Mixer voices of what this source still plays (for tests and diagnostics).
    std::vector<AudioModule::Voice> Voices() const;

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct Sound {
        AudioModule::Voice voice;
        std::shared_ptr<AudioClip> clip;
        double startedAt = 0;  // real time, moved on by pauses
        float scale = 1;
        bool loop = false;
    };
    double Now() const;
    bool Over(const Sound& s) const;
    void Prune();
    bool CanPlay(const char* what) const;

    float volume_ = 1;
    bool hasMain_ = false;
    Sound main_;
    std::vector<Sound> shots_;
    bool paused_ = false;
    double pausedAt_ = 0;
};

}  // namespace engine
