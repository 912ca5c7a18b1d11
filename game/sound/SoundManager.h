#pragma once
// Plays music and effects by name. A name is the file name of a clip in the effect
// folder (Data::path_sound) or the music folder (Data::path_music); clips are looked up
// again at every play. Lives across scenes, created on first use.
#include <string>

#include "engine/core/Ref.h"
#include "game/core/Singleton.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundManager : public Singleton<SoundManager> {
public:
    engine::Ref<engine::AudioSource> activeEffectLoop;  // one looping effect at a time
    engine::Ref<engine::AudioSource> activeEffect;      // one-shots, overlapping
    engine::Ref<engine::AudioSource> activeBGM;         // the music

    void PlayEffect(const std::string& effect, float volume);
    // Replaces whatever was looping.
    void PlayEffectLoop(const std::string& soundName, float volume);
    void StopEffectLoop();
    void PlayBGM(const std::string& music, bool isLoop);
    // Both do nothing before any music was started; fades run on real time.
    void PauseBGM();
    void ResumeBGM();
    // Applies the stored music volume to the music.
    void SetBgmVolume();

protected:
    void OnCreate() override;
};

}  // namespace game
