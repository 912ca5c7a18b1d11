#pragma once
// A loaded sound: its name (the file name without extension), its length in seconds and
// the mixer's samples. Shared by every source that plays it; the samples are freed with
// the last holder. A clip may carry no samples (the audio device could not open): it
// still has its name and length, so plays are tracked and timed as if heard.
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // Takes ownership of chunk (may be null).
    AudioClip(std::string name, float lengthSeconds, Mix_Chunk* chunk);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    Mix_Chunk* chunk() const { return chunk_; }

private:
    std::string name_;
    float length_ = 0;
    Mix_Chunk* chunk_ = nullptr;
};

}  // namespace engine
