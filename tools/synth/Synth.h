// Small DSP toolkit for the sound synthesiser: oscillators, noise, envelopes, filters,
// a circular music score, reverb and a WAV writer. Standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buf = std::vector<float>;

// A finished clip: interleaved samples in [-1, 1] before normalisation.
struct Audio {
    int channels = 1;
    std::vector<float> samples;
    bool loop = false;  // loops: no edge fades, the wrap is continuous by construction
    double seconds() const { return double(samples.size()) / channels / kRate; }
};

Audio mono(Buf b, bool loop = false);

// Deterministic noise (splitmix64).
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next();
    double uniform();  // [-1, 1)
private:
    uint64_t s_;
};

Buf makeBuf(double seconds);
double midiHz(double midi);
// Linear attack, exponential decay (tau = 0: none), linear release to zero at dur.
double envelope(double t, double dur, double attack, double tau, double release);

enum class Wave { Sine, Triangle, Square, Saw };

struct Tone {
    double t0 = 0, dur = 0.1;    // seconds
    double f0 = 440, f1 = 0;     // Hz; f1 = 0 keeps f0
    double glide = 0;            // seconds from f0 to f1, exponential (0 = whole note)
    double amp = 1;
    double attack = 0.002, tau = 0, release = 0.005;
    Wave wave = Wave::Sine;
    double vibHz = 0, vibCents = 0;
    double lowpass = 0;          // one-pole lowpass on the voice, Hz (0 = off)
};
void addTone(Buf& b, const Tone& s);

enum class Filter { LowPass, BandPass, HighPass };

struct Noise {
    double t0 = 0, dur = 0.1, amp = 1;
    double attack = 0.001, tau = 0, release = 0.005;
    Filter filter = Filter::BandPass;
    double fc0 = 2000, fc1 = 0, q = 0.7;  // cutoff sweeps exponentially fc0 -> fc1 over dur
    uint64_t seed = 1;
};
void addNoise(Buf& b, const Noise& s);

// Two-operator FM bell / electric piano.
struct Bell {
    double t0 = 0, dur = 0.5, f = 880, amp = 1;
    double tau = 0.2, ratio = 3.5, index = 1.5, indexTau = 0.1;
    double attack = 0.001, release = 0.01;
};
void addBell(Buf& b, const Bell& s);

// Additive plucked string: harmonics that fade faster the higher they are.
struct Pluck {
    double t0 = 0, dur = 0.3, f = 440, amp = 1;
    double tau = 0.2, bright = 0.5;
    int harmonics = 6;
    double attack = 0.001, release = 0.02;
};
void addPluck(Buf& b, const Pluck& s);

void scale(Buf& b, double g);
void fadeEdges(Buf& b, double inSec, double outSec);
void lowpass(Buf& b, double fc);    // one-pole
void highpass(Buf& b, double fc);   // one-pole

// Runs a stateful effect over a loop as it sounds when repeating: the effect first warms up
// on the last `warm` samples of the loop, then runs over the whole loop, which is kept. Once
// the effect's memory is shorter than the warm-up, the result is the steady state of the
// repeating signal and its wrap stays continuous.
template <class F>
Buf looped(const Buf& x, size_t warm, F&& effect) {
    warm = warm < x.size() ? warm : x.size();
    Buf y(x.end() - long(warm), x.end());
    y.insert(y.end(), x.begin(), x.end());
    effect(y);
    return Buf(y.begin() + long(warm), y.end());
}

void reverb(Buf& b, double room, double damp, int spread);  // Freeverb-style, in place, wet only

// A loop of whole beats: every note is written modulo the loop length, so tails that run
// past the end come back at the start and the loop is seamless.
struct Score {
    Score(int bpm, int beats);
    size_t spb;   // samples per beat (the tempos are chosen so that this is whole)
    size_t len;   // spb * beats
    double beatSec;
    Buf left, right, send;
    void add(const Buf& note, double beat, double gain, double pan, double sendAmt);
    Audio mix(double wet, double room, double damp);
};

// A whole file's bytes: 16-bit PCM WAV at 44100 Hz, or Ogg Vorbis at a quality of -0.1 to
// 1 ("" if the encoder refuses). The same audio and serial give the same bytes every run.
std::string wavBytes(const Audio& a);
std::string oggBytes(const Audio& a, float quality, int serial);
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace synth
