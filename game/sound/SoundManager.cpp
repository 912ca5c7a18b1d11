/*
 * Plays the game's sounds through three audio sources: one for single effects, one for a looping
 * effect and one for music. Volumes are read from the store when a sound starts, and SetBgmVolume
 * brings music that is already playing up to date. Each method that sets the music volume first
 * kills the running fade, which would otherwise go on changing it.
 */
#include "game/sound/SoundManager.h"

#include "engine/core/Trace.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "game/data/Data.h"

namespace game {

// The stored volumes act as master levels: an effect plays at the caller's volume times
// the stored effect volume, and the music comes up to the stored music volume, so a
// player who turned the music down is not met by full volume at the next run.

void SoundManager::OnCreate() {
    // Separate sources, because volume, loop and clip belong to the source: starting an effect
    // must not alter the music or the running loop.
    activeEffectLoop = gameObject()->Add<engine::AudioSource>();
    activeEffect = gameObject()->Add<engine::AudioSource>();
    activeBGM = gameObject()->Add<engine::AudioSource>();
}

void SoundManager::PlayEffect(const std::string& effect, float volume) {
    // Traced before the checks below, so the event is there even when nothing can be heard.
    if (engine::Trace::Enabled()) engine::Trace::Event("sound", {{"name", effect}});
    engine::AudioSource* src = activeEffect.Get();
    if (!src || !engine::AudioSource::Heard()) return;
    // A caller's 0.5 with a stored 0.8 plays at 0.4; the one-shot itself adds no further scaling.
    src->SetVolume(volume * Data::VolumeEffect());
    src->loop = false;
    src->PlayOneShot(engine::Assets::Clip(Data::path_sound + effect), 1);
}

void SoundManager::PlayEffectLoop(const std::string& soundName, float volume) {
    if (engine::Trace::Enabled()) engine::Trace::Event("sound", {{"name", soundName}, {"loop", true}});
    engine::AudioSource* src = activeEffectLoop.Get();
    if (!src || !engine::AudioSource::Heard()) return;
    src->SetVolume(volume * Data::VolumeEffect());
    src->loop = true;
    src->clip = engine::Assets::Clip(Data::path_sound + soundName);
    src->Play();
}

void SoundManager::StopEffectLoop() {
    if (engine::AudioSource* src = activeEffectLoop.Get()) src->Stop();
}

void SoundManager::PlayBGM(const std::string& music, bool isLoop) {
    engine::Trace::Event("music", {{"name", music}});
    engine::AudioSource* src = activeBGM.Get();
    if (!src) return;
    engine::tween::Kill(src);
    src->loop = isLoop;
    src->SetVolume(Data::VolumeMusic());
    src->clip = engine::Assets::Clip(Data::path_music + music);
    src->Stop();
    src->Play();
}

void SoundManager::PauseBGM() {
    engine::AudioSource* src = activeBGM.Get();
    // Without a clip no music has been started yet, so there is nothing to pause.
    if (!src || !src->clip) return;
    engine::tween::Kill(src);
    engine::tween::Volume(src, 0.f, 0.1f).SetEase(engine::Ease::Linear).RealTime();
    src->Pause();
}

void SoundManager::ResumeBGM() {
    engine::AudioSource* src = activeBGM.Get();
    if (!src || !src->clip) return;
    engine::tween::Kill(src);
    src->Play();
    // The target is read now, so a volume changed during the pause is the one the music comes back
    // to.
    engine::tween::Volume(src, Data::VolumeMusic(), 0.1f).SetEase(engine::Ease::Linear).RealTime();
}

void SoundManager::SetBgmVolume() {
    if (engine::AudioSource* src = activeBGM.Get()) {
        engine::tween::Kill(src);
        src->SetVolume(Data::VolumeMusic());
    }
}

}  // namespace game
