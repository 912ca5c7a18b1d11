#include "engine/audio/AudioClip.h"

#include <SDL2/SDL_mixer.h>

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds, Mix_Chunk* chunk)
    : name_(std::move(name)), length_(lengthSeconds < 0 ? 0 : lengthSeconds), chunk_(chunk) {}

// Mix_FreeChunk halts any channel still playing these samples, and is safe after the
// device has closed, so a clip may outlive the audio module.
AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
}

}  // namespace engine
