/*
 * Tracks one main sound and a list of one-shots by their start times on the real-time clock, and
 * passes starts, stops, pauses and volume on to the mixer voices. Whether a sound is over follows
 * from its clip's length, not from the mixer, so the answers are the same when no voice was
 * obtained. While paused, the source's clock stands still at the moment of the pause.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

double AudioSource::Now() const { return paused_ ? pausedAt_ : Time::realNow(); }

// Reads the clip unchecked, so callers test hasMain_ before passing main_, whose clip is null
// until the first Play and after Stop. A looping sound is never over.
bool AudioSource::Over(const Sound& s) const {
    return !s.loop && Now() - s.startedAt >= s.clip->length() - 1e-9;
}

void AudioSource::Prune() {
    if (hasMain_ && Over(main_)) hasMain_ = false;
    shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [&](const Sound& s) { return Over(s); }),
                 shots_.end());
}

bool AudioSource::Heard() { return AudioModule::Instance() != nullptr; }

bool AudioSource::CanPlay(const char* what) const {
    if (enabled() && gameObject() && gameObject()->activeInHierarchy()) return true;
    Log::Warning(std::string("Audio: ") + what + " on the disabled source '" + name() + "' ignored");
    return false;
}

void AudioSource::SetVolume(float v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
    if (hasMain_) AudioModule::SetVoiceVolume(main_.voice, volume_);
    for (auto& s : shots_) AudioModule::SetVoiceVolume(s.voice, volume_ * s.scale);
}

void AudioSource::Play() {
    if (!clip || !CanPlay("Play")) return;
    if (hasMain_) AudioModule::StopVoice(main_.voice);
    // Must come before the new sound is stored, or Resume would push its fresh start time forward
    // by the length of the pause.
    if (paused_) Resume();
    main_ = Sound{AudioModule::StartVoice(clip->chunk(), loop, volume_), clip, Time::realNow(), 1, loop};
    hasMain_ = true;
    AudioModule::RecordPlay({clip->name(), name(), Ref<AudioSource>(this), false, loop, volume_, Time::realNow()});
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c || !CanPlay("PlayOneShot")) return;
    if (paused_) Resume();
    // The scale has no upper limit: volume 0.5 with scale 1.5 plays at 0.75. A NaN or infinite
    // scale becomes 0.
    float scale = std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 0.f;
    Prune();
    shots_.push_back(Sound{AudioModule::StartVoice(c->chunk(), false, volume_ * scale), c, Time::realNow(), scale, false});
    AudioModule::RecordPlay({c->name(), name(), Ref<AudioSource>(this), true, false, volume_ * scale, Time::realNow()});
}

void AudioSource::Pause() {
    if (paused_) return;
    Prune();
    // With nothing left to hold, the source does not become paused.
    if (!hasMain_ && shots_.empty()) return;
    pausedAt_ = Time::realNow();
    paused_ = true;
    if (hasMain_) AudioModule::PauseVoice(main_.voice);
    for (auto& s : shots_) AudioModule::PauseVoice(s.voice);
}

void AudioSource::Resume() {
    if (!paused_) return;
    // Moving the start times by the held time keeps the position: started at 10, paused at 12 and
    // resumed at 15, a sound now counts from 13 and is still 2 seconds in.
    double held = Time::realNow() - pausedAt_;
    paused_ = false;
    if (hasMain_) {
        main_.startedAt += held;
        AudioModule::ResumeVoice(main_.voice);
    }
    for (auto& s : shots_) {
        s.startedAt += held;
        AudioModule::ResumeVoice(s.voice);
    }
}

void AudioSource::Stop() {
    if (hasMain_) AudioModule::StopVoice(main_.voice);
    for (auto& s : shots_) AudioModule::StopVoice(s.voice);
    hasMain_ = false;
    main_ = Sound{};
    shots_.clear();
    paused_ = false;
}

bool AudioSource::isPlaying() const { return hasMain_ && !paused_ && !Over(main_); }

float AudioSource::time() const {
    if (!hasMain_ || Over(main_)) return 0;
    double t = Now() - main_.startedAt;
    float len = main_.clip->length();
    // 7.5 seconds into a 3 second loop gives 1.5. A clip of zero length gives 0, as fmod by zero
    // would be NaN.
    if (main_.loop) return len > 0 ? static_cast<float>(std::fmod(t, static_cast<double>(len))) : 0.f;
    return static_cast<float>(t);
}

int AudioSource::SoundCount() const {
    int n = hasMain_ && !Over(main_) ? 1 : 0;
    for (auto& s : shots_) n += Over(s) ? 0 : 1;
    return n;
}

std::vector<AudioModule::Voice> AudioSource::Voices() const {
    std::vector<AudioModule::Voice> out;
    if (hasMain_ && !Over(main_)) out.push_back(main_.voice);
    for (auto& s : shots_)
        if (!Over(s)) out.push_back(s.voice);
    return out;
}

}  // namespace engine
