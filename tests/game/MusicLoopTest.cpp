// The music the build synthesises: every track is a loop of at least a minute, seamless at
// the wrap, with sections (its second half is not a repeat of its first).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "engine/core/Assets.h"
#include "engine/testing/Harness.h"

namespace {

// The left channel of a stereo Ogg Vorbis file, decoded, as floats; empty if unreadable.
std::vector<float> LeftChannel(const std::string& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return {};
    std::vector<float> out;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        out.insert(out.end(), pcm[0], pcm[0] + n);
    }
    ov_clear(&vf);
    return out;
}

// Loudness envelope in slices of `n` samples (RMS per slice).
std::vector<float> Envelope(const std::vector<float>& x, size_t from, size_t to, size_t n) {
    std::vector<float> e;
    for (size_t i = from; i + n <= to; i += n) {
        double s = 0;
        for (size_t k = i; k < i + n; ++k) s += double(x[k]) * x[k];
        e.push_back(float(std::sqrt(s / double(n))));
    }
    return e;
}

}  // namespace

TEST(MusicLoops, EveryTrackIsAMinuteLongSeamlessAndInSections) {
    engine::testing::Harness h;
    for (const char* name : {"sound_home_bgm", "sound_play_bgm0", "sound_play_bgm1", "sound_play_bgm2"}) {
        SCOPED_TRACE(name);
        const std::string path = engine::Assets::FindFile(std::string("Music/") + name + ".ogg");
        ASSERT_FALSE(path.empty());
        const std::vector<float> x = LeftChannel(path);
        ASSERT_GT(x.size(), 1000u);
        EXPECT_GE(x.size() / 44100.0, 60.0);

        // The wrap is no bigger a step than the music takes anyway.
        std::vector<float> steps;
        for (size_t i = 1; i < x.size(); i += 5) steps.push_back(std::fabs(x[i] - x[i - 1]));
        std::sort(steps.begin(), steps.end());
        const float usual = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(x.front() - x.back()), usual);

        // Sections: the loudness shape of the first quarter and of the third quarter differ
        // (a track that only repeats one phrase would match itself there).
        const size_t q = x.size() / 4, slice = 2205;  // 50 ms
        const std::vector<float> a = Envelope(x, 0, q, slice), b = Envelope(x, 2 * q, 3 * q, slice);
        double diff = 0, level = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            diff += std::fabs(a[i] - b[i]);
            level += a[i];
        }
        EXPECT_GT(diff / level, 0.1) << "the third quarter repeats the first";
    }
}
