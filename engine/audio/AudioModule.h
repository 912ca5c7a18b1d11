#pragma once
// The audio module: opens the mixer, teaches Assets how to load clips, hands out mixer
// channels to audio sources, and keeps a log of the latest plays for tests.
//
// If the device cannot open (no sound card, a bad SDL_AUDIODRIVER) the game runs on
// silently: clips still load with their length, sources still track what is playing, and
// the play log still fills. Headless runs use the dummy driver unless one is chosen, so a
// run faster than real time never blares through the speakers.
//
// Channels: a source asks for a voice and gets (channel, serial). The serial changes every
// time a channel is handed out, so a source whose sound ended long ago can never stop,
// pause or turn down a newer sound that reuses its channel. Which channel is free is
// judged on the app's clock, not by the device, so a seeded headless run makes the same
// choices however fast the machine is.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Module.h"
#include "engine/core/Ref.h"

struct Mix_Chunk;

namespace engine {

class AudioClip;
class AudioSource;

class AudioModule : public Module {
public:
    struct PlayRecord {
        std::string clip;         // clip name
        std::string object;       // name of the source's object
        Ref<AudioSource> source;  // null once the source is gone
        bool oneShot = false;     // PlayOneShot (else Play)
        bool loop = false;
        float volume = 1;         // effective volume: source volume × one-shot scale
        double at = 0;            // real time of the play
    };
    struct Voice {
        int channel = -1;  // -1: nothing is sounding on the mixer (no device, no free channel)
        std::uint64_t serial = 0;
    };

    const char* Name() const override { return "audio"; }
    bool Init(ModuleHost& host) override;
    void Shutdown() override;

    // The running module, or null (no app, or the app has no audio module).
    static AudioModule* Instance();
    static bool DeviceOpen();

    // The latest Play / PlayOneShot calls that had a clip, in order: at least the last
    // kPlayLogKept of them, never more than twice that. Kept when no module runs.
    static constexpr std::size_t kPlayLogKept = 512;
    static const std::vector<PlayRecord>& Played();
    static void ClearPlayed();
    static void RecordPlay(PlayRecord r);

    // Loader installed into Assets; also usable directly. Null if the file can't be read.
    static std::shared_ptr<AudioClip> LoadClip(const std::string& file, const std::string& name);

    // Mixer voices for sources. Every call is safe with no module or no device.
    static Voice StartVoice(Mix_Chunk* chunk, bool loop, float volume);
    static void StopVoice(const Voice& v);
    static void PauseVoice(const Voice& v);
    static void ResumeVoice(const Voice& v);
    static void SetVoiceVolume(const Voice& v, float volume);
    // True while the mixer is really sounding (or holding paused) this voice.
    static bool VoiceSounding(const Voice& v);
    static bool VoicePaused(const Voice& v);
    // The samples on the voice's channel, or null when the voice is over.
    static Mix_Chunk* VoiceChunk(const Voice& v);

private:
    bool Owns(const Voice& v) const;
    bool ChannelFree(int channel) const;
    int FreeChannel();
    static float ChunkSeconds(const Mix_Chunk* chunk);

    bool open_ = false;
    bool sdlAudio_ = false;
    std::vector<std::uint64_t> channelSerial_;
    std::vector<bool> channelLoops_;  // looping voices are never taken over
    // When each channel's sound is over on the app's clock (Time::realNow, virtual in a
    // headless run), and since when it is paused (-1: not paused).
    std::vector<double> channelEnd_;
    std::vector<double> channelPausedAt_;
    bool stealLogged_ = false;
    std::uint64_t nextSerial_ = 1;
};

}  // namespace engine
