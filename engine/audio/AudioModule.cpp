#include "engine/audio/AudioModule.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/core/ModuleHost.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr int kFrequency = 44100;
constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;  // grown on demand, a burst of clicks never steals the music

AudioModule* g_instance = nullptr;
std::vector<AudioModule::PlayRecord> g_played;
// Clips by file: the game asks for a clip on every play, the disk is read once.
std::map<std::string, std::shared_ptr<AudioClip>> g_cache;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

float SecondsOf(Uint32 bytes, int freq, Uint16 format, int channels) {
    const int frame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    if (freq <= 0 || frame <= 0) return 0;
    return static_cast<float>(static_cast<double>(bytes) / frame / freq);
}

// Without a device the mixer loads nothing; read the length from the file itself.
// ALSA's library prints a page of errors on stderr when SDL probes it on a machine
// without a sound card, and so does sndio, which falls back on ALSA. There both are left
// out of the drivers SDL tries; a sound server (PipeWire, PulseAudio) may still have
// somewhere to play.
bool HasSoundCard() {
    std::FILE* f = std::fopen("/proc/asound/cards", "r");
    if (!f) return false;
    char line[128] = {0};
    const bool any = std::fgets(line, sizeof line, f) && std::strstr(line, "no soundcards") == nullptr;
    std::fclose(f);
    return any;
}

void SkipAlsaWithoutCard() {
    if (SDL_GetHint(SDL_HINT_AUDIODRIVER) || HasSoundCard()) return;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string d = SDL_GetAudioDriver(i);
        if (d == "alsa" || d == "sndio" || d == "dummy" || d == "disk") continue;  // the last two only when asked for
        drivers += (drivers.empty() ? "" : ",") + d;
    }
    Log::Debug("Audio: no sound card; trying " + (drivers.empty() ? std::string("no driver") : drivers));
    SDL_SetHint(SDL_HINT_AUDIODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

float LengthFromFile(const std::string& file) {
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0) {
        OggVorbis_File vf;
        if (ov_fopen(file.c_str(), &vf) != 0) {
            SDL_SetError("not an Ogg Vorbis file");
            return -1;
        }
        const double s = ov_time_total(&vf, -1);
        ov_clear(&vf);
        return s >= 0 ? static_cast<float>(s) : 0.f;
    }
    SDL_AudioSpec fmt;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(file.c_str(), &fmt, &buf, &len)) return -1;
    float s = SecondsOf(len, fmt.freq, fmt.format, fmt.channels);
    SDL_FreeWAV(buf);
    return s;
}
}  // namespace

bool AudioModule::Init(ModuleHost& host) {
    g_instance = this;
    g_played.clear();
    g_cache.clear();

    Assets::SetClipLoader(&AudioModule::LoadClip);

    // A headless run goes faster than real time: keep it silent unless a driver is chosen.
    if (host.headless() && !SDL_GetHint(SDL_HINT_AUDIODRIVER)) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SkipAlsaWithoutCard();

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("Audio: no device (") + SDL_GetError() + "); playing silently");
        return true;
    }
    sdlAudio_ = true;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("Audio: cannot open the mixer (") + Mix_GetError() + "); playing silently");
        return true;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelSerial_.assign(kChannels, 0);
    channelLoops_.assign(kChannels, false);
    channelEnd_.assign(kChannels, 0);
    channelPausedAt_.assign(kChannels, -1);
    return true;
}

void AudioModule::Shutdown() {
    if (open_) Mix_HaltChannel(-1);
    g_cache.clear();
    if (open_) Mix_CloseAudio();
    open_ = false;
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
    Assets::SetClipLoader(nullptr);
    channelSerial_.clear();
    channelLoops_.clear();
    channelEnd_.clear();
    channelPausedAt_.clear();
    if (g_instance == this) g_instance = nullptr;
}

AudioModule* AudioModule::Instance() { return g_instance; }
bool AudioModule::DeviceOpen() { return g_instance && g_instance->open_; }

const std::vector<AudioModule::PlayRecord>& AudioModule::Played() { return g_played; }
void AudioModule::ClearPlayed() { g_played.clear(); }
void AudioModule::RecordPlay(PlayRecord r) {
    // A ring, not a history: a long session plays sounds for ever. Trimming in halves keeps
    // the vector a plain vector (tests index it) and the cost per play constant.
    if (g_played.size() >= 2 * kPlayLogKept)
        g_played.erase(g_played.begin(), g_played.begin() + static_cast<std::ptrdiff_t>(kPlayLogKept));
    if (Log::DebugOn())
        Log::Debug("Audio: " + std::string(r.oneShot ? "one-shot " : r.loop ? "loop " : "") + r.clip + " on '" +
                   r.object + "' at volume " + std::to_string(r.volume));
    g_played.push_back(std::move(r));
}

std::shared_ptr<AudioClip> AudioModule::LoadClip(const std::string& file, const std::string& name) {
    if (auto it = g_cache.find(file); it != g_cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    // A file that can't be read is remembered too, so it is reported once, not per play.
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        Log::Warning("Audio: cannot read '" + file + "' (" + why + ")");
        if (g_instance) g_cache[file] = nullptr;
        return nullptr;
    };
    if (DeviceOpen()) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) return fail(Mix_GetError());
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        clip = std::make_shared<AudioClip>(name, SecondsOf(chunk->alen, freq, format, channels), chunk);
    } else {
        float len = LengthFromFile(file);
        if (len < 0) return fail(SDL_GetError());
        clip = std::make_shared<AudioClip>(name, len, nullptr);
    }
    if (g_instance) g_cache[file] = clip;
    return clip;
}

bool AudioModule::Owns(const Voice& v) const {
    return open_ && v.channel >= 0 && v.channel < static_cast<int>(channelSerial_.size()) &&
           channelSerial_[v.channel] == v.serial;
}

bool AudioModule::ChannelFree(int i) const {
    if (channelSerial_[i] == 0) return true;  // stopped, or never used
    if (channelLoops_[i] || channelPausedAt_[i] >= 0) return false;
    return Time::realNow() + 1e-9 >= channelEnd_[i];
}

int AudioModule::FreeChannel() {
    // Which channel is free is decided on the app's clock, never by asking the mixer: a
    // headless run goes far faster than the device drains, and the choice (and what it
    // logs) must be the same on every run of a seed. A channel whose sound is over by that
    // clock is taken even if the device is still playing its tail.
    int n = static_cast<int>(channelSerial_.size());
    for (int i = 0; i < n; ++i)
        if (ChannelFree(i)) return i;
    if (n < kMaxChannels) {
        int grown = std::min(n * 2, kMaxChannels);
        Mix_AllocateChannels(grown);
        channelSerial_.resize(grown, 0);
        channelLoops_.resize(grown, false);
        channelEnd_.resize(grown, 0);
        channelPausedAt_.resize(grown, -1);
        return n;
    }
    // Every channel busy (a flood of short effects): take over the oldest one-shot that is
    // not paused.
    int oldest = -1;
    for (int i = 0; i < n; ++i)
        if (!channelLoops_[i] && channelPausedAt_[i] < 0 &&
            (oldest < 0 || channelSerial_[i] < channelSerial_[oldest]))
            oldest = i;
    if (oldest >= 0 && !stealLogged_) {
        stealLogged_ = true;
        Log::Info("Audio: every mixer channel busy; the oldest effects make way for new ones");
    }
    return oldest;
}

float AudioModule::ChunkSeconds(const Mix_Chunk* chunk) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&freq, &format, &channels)) return 0;
    return SecondsOf(chunk->alen, freq, format, channels);
}

AudioModule::Voice AudioModule::StartVoice(Mix_Chunk* chunk, bool loop, float volume) {
    AudioModule* m = g_instance;
    if (!m || !m->open_ || !chunk) return {};
    int ch = m->FreeChannel();
    if (ch < 0) {
        Log::Warning("Audio: every mixer channel is busy; a sound was dropped");
        return {};
    }
    Mix_HaltChannel(ch);  // a sound over by the app's clock may still be draining
    m->channelSerial_[ch] = 0;
    Mix_Volume(ch, MixVolume(volume));  // before it starts, so the first samples are right
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return {};
    Voice v{ch, m->nextSerial_++};
    m->channelSerial_[ch] = v.serial;
    m->channelLoops_[ch] = loop;
    m->channelEnd_[ch] = Time::realNow() + ChunkSeconds(chunk);
    m->channelPausedAt_[ch] = -1;
    return v;
}

void AudioModule::StopVoice(const Voice& v) {
    if (g_instance && g_instance->Owns(v)) {
        Mix_HaltChannel(v.channel);
        g_instance->channelSerial_[v.channel] = 0;
    }
}
void AudioModule::PauseVoice(const Voice& v) {
    if (!g_instance || !g_instance->Owns(v)) return;
    Mix_Pause(v.channel);
    if (g_instance->channelPausedAt_[v.channel] < 0) g_instance->channelPausedAt_[v.channel] = Time::realNow();
}
void AudioModule::ResumeVoice(const Voice& v) {
    if (!g_instance || !g_instance->Owns(v)) return;
    Mix_Resume(v.channel);
    double& pausedAt = g_instance->channelPausedAt_[v.channel];
    if (pausedAt >= 0) g_instance->channelEnd_[v.channel] += Time::realNow() - pausedAt;
    pausedAt = -1;
}
void AudioModule::SetVoiceVolume(const Voice& v, float volume) {
    if (g_instance && g_instance->Owns(v)) Mix_Volume(v.channel, MixVolume(volume));
}
bool AudioModule::VoiceSounding(const Voice& v) {
    return g_instance && g_instance->Owns(v) && Mix_Playing(v.channel);
}
bool AudioModule::VoicePaused(const Voice& v) {
    return VoiceSounding(v) && Mix_Paused(v.channel);
}
Mix_Chunk* AudioModule::VoiceChunk(const Voice& v) {
    return VoiceSounding(v) ? Mix_GetChunk(v.channel) : nullptr;
}

}  // namespace engine
