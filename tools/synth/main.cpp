// synth <asset-dir> [--list]
// Renders every clip of ClipTable.h and writes <asset-dir>/Sounds/<name>.{wav,ogg} and
// <asset-dir>/Music/<name>.ogg (44100 Hz; effects mono, music stereo): music and effects of
// a second or more as Ogg Vorbis where that is smaller, the rest as 16-bit PCM WAV.
// Prints one summary line (with --list also one line per clip); exits 1 on any failure.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ClipTable.h"

namespace fs = std::filesystem;
using namespace synth;

namespace {

// Effects louder than this (RMS over the loudest 50 ms) are turned down to it, so a long
// sustained chord does not sound louder than a short pop with the same peak.
constexpr double kEffectLoudnessDb = -12.0;
// Effects shorter than this stay WAV whatever their size.
constexpr double kShortestOgg = 1.0;
// Music sits below the effects: its overall RMS is brought to this level (peak still capped).
constexpr double kMusicRmsDb = -19.0;

double toDb(double x) { return x > 0 ? 20.0 * std::log10(x) : -200.0; }
double fromDb(double db) { return std::pow(10.0, db / 20.0); }

double peakOf(const Audio& a) {
    double p = 0;
    for (float x : a.samples) p = std::max(p, double(std::fabs(x)));
    return p;
}

double rmsOf(const Audio& a) {
    double s = 0;
    for (float x : a.samples) s += double(x) * x;
    return a.samples.empty() ? 0 : std::sqrt(s / double(a.samples.size()));
}

// Highest RMS over 50 ms windows (hop 5 ms), all channels together.
double shortTermOf(const Audio& a) {
    size_t frames = a.samples.size() / size_t(a.channels);
    size_t win = size_t(0.05 * kRate), hop = size_t(0.005 * kRate);
    if (frames <= win) return rmsOf(a);
    double best = 0;
    for (size_t f0 = 0; f0 + win <= frames; f0 += hop) {
        double s = 0;
        for (size_t k = f0 * size_t(a.channels); k < (f0 + win) * size_t(a.channels); ++k) s += double(a.samples[k]) * a.samples[k];
        best = std::max(best, std::sqrt(s / double(win * size_t(a.channels))));
    }
    return best;
}

void gain(Audio& a, double g) {
    for (auto& x : a.samples) x = float(x * g);
}

void finish(Audio& a, const Clip& c) {
    if (!a.loop && a.channels == 1) fadeEdges(a.samples, 0.001, 0.008);
    double peak = peakOf(a);
    if (peak <= 0) return;
    gain(a, fromDb(c.peak) / peak);
    if (c.folder == Folder::Music) {
        double rms = rmsOf(a);
        gain(a, std::min(fromDb(kMusicRmsDb) / rms, fromDb(c.peak) / peakOf(a)));
    } else {
        double st = shortTermOf(a);
        if (st > fromDb(kEffectLoudnessDb)) gain(a, fromDb(kEffectLoudnessDb) / st);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--list") != 0)) {
        std::fprintf(stderr, "usage: synth <asset-dir> [--list]\n");
        return 2;
    }
    const bool list = argc == 3;
    const auto start = std::chrono::steady_clock::now();
    const fs::path root = argv[1];
    for (const char* sub : {"Sounds", "Music"}) {
        std::error_code ec;
        fs::create_directories(root / sub, ec);
        if (ec) {
            std::fprintf(stderr, "synth: cannot create %s: %s\n", (root / sub).string().c_str(), ec.message().c_str());
            return 1;
        }
    }
    // Clips are independent: render and write them on a few threads, report in table order.
    struct Result {
        bool ok = false;
        int channels = 0;
        bool loop = false, ogg = false;
        double seconds = 0, peakDb = 0, loudDb = 0, bytes = 0;
    };
    const size_t count = std::size(kClips);
    std::vector<Result> results(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < count;) {
            const Clip& c = kClips[i];
            Audio a = c.recipe(c.a, c.b);
            finish(a, c);
            const fs::path base = root / (c.folder == Folder::Music ? "Music" : "Sounds") / c.name;
            // Music and the longer effects as Ogg Vorbis where that is smaller; short
            // effects stay WAV (a few kilobytes saved, and lossy coding smears attacks).
            const bool music = c.folder == Folder::Music;
            const std::string wav = wavBytes(a);
            const std::string ogg = music || a.seconds() >= kShortestOgg ? oggBytes(a, music ? 0.4f : 0.6f, int(i) + 1) : "";
            const bool useOgg = !ogg.empty() && ogg.size() < wav.size();
            const fs::path path = fs::path(base).concat(useOgg ? ".ogg" : ".wav");
            std::error_code gone;
            fs::remove(fs::path(base).concat(useOgg ? ".wav" : ".ogg"), gone);  // a stale copy would be found first
            Result& r = results[i];
            r.ok = writeFile(path.string(), useOgg ? ogg : wav);
            r.ogg = useOgg;
            if (!r.ok) std::fprintf(stderr, "synth: cannot write %s\n", path.string().c_str());
            r.channels = a.channels;
            r.loop = a.loop;
            r.seconds = a.seconds();
            r.peakDb = toDb(peakOf(a));
            r.loudDb = toDb(c.folder == Folder::Music ? rmsOf(a) : shortTermOf(a));
            r.bytes = double(useOgg ? ogg.size() : wav.size());
        }
    };
    std::vector<std::thread> pool;
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    try {
        for (unsigned t = 1; t < n; ++t) pool.emplace_back(work);
    } catch (const std::system_error&) {
        // no threads available: the main thread does all the work
    }
    work();
    for (auto& t : pool) t.join();

    int sounds = 0, music = 0, failed = 0;
    double bytes = 0;
    for (size_t i = 0; i < count; ++i) {
        const Clip& c = kClips[i];
        const Result& r = results[i];
        if (!r.ok) {
            ++failed;
            continue;
        }
        (c.folder == Folder::Music ? music : sounds)++;
        bytes += r.bytes;
        if (list)
            std::printf("%-36s %-6s %dch %6.3f s  peak %6.1f dBFS  loud %6.1f dBFS  %s %7.0f KB%s\n", c.name,
                        c.folder == Folder::Music ? "Music" : "Sounds", r.channels, r.seconds, r.peakDb, r.loudDb,
                        r.ogg ? "ogg" : "wav", r.bytes / 1e3, r.loop ? "  loop" : "");
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("synth: wrote %d sounds and %d music loops (%.1f MB) to %s in %.2f s%s\n", sounds, music, bytes / 1e6,
                root.string().c_str(), secs, failed ? " -- SOME CLIPS FAILED" : "");
    return failed ? 1 : 0;
}
