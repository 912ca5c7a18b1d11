/*
 * Builds audio in memory and encodes it as WAV or Ogg bytes. The voice renderers find their sample
 * range with span(), shape it with a fresh Env and add onto what the buffer already holds, so
 * calls layer; the filters, fades and reverb then rewrite a buffer in place. For loops, a Score
 * collects finished notes in dry left and right buffers plus a mono send, and mix() turns these
 * into stereo once all notes are added. The encoders take the resulting Audio, and writeFile()
 * stores their bytes.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <vorbis/vorbisenc.h>

namespace synth {

Audio mono(Buf b, bool loop) {
    Audio a;
    a.channels = 1;
    a.samples = std::move(b);
    a.loop = loop;
    return a;
}

// The state only steps by an odd constant, so it passes through all 2^64 values before repeating;
// the shifts and multiplies scramble a copy.
uint64_t Rng::next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly. Scaling by 2 / 2^53 gives [0, 2), and subtracting 1 gives
// [-1, 1).
double Rng::uniform() { return double(next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }

Buf makeBuf(double seconds) { return Buf(size_t(std::llround(seconds * kRate)), 0.0f); }

// Twelve steps double the frequency: 69 gives 440 Hz, 81 gives 880 Hz. Fractions detune between
// semitones.
double midiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// The stages multiply, and decay counts from the end of the attack. With dur 1, attack 0.1, tau
// 0.2 and release 0.1, t = 0.3 gives exp(-1) = 0.37.
double envelope(double t, double dur, double attack, double tau, double release) {
    if (t < 0 || t >= dur) return 0;
    double e = 1;
    if (attack > 0 && t < attack) e = t / attack;
    if (tau > 0 && t > attack) e *= std::exp(-(t - attack) / tau);
    if (release > 0 && t > dur - release) e *= std::max(0.0, (dur - t) / release);
    return e;
}

namespace {

// envelope() evaluated sample by sample, with the exponential decay done incrementally.
struct Env {
    // e is the running decay and mul its factor per sample; with tau 0, mul is 1 and e stays 1.
    double dur, attack, release, mul, e = 1;
    Env(double d, double a, double tau, double r)
        : dur(d), attack(a), release(r), mul(tau > 0 ? std::exp(-1.0 / (tau * kRate)) : 1.0) {}
    // Advances e, so it must be called once per sample in order, with a new Env for each voice.
    // The decay lags envelope() by at most one sample.
    double next(double t) {
        double v = (attack > 0 && t < attack) ? t / attack : 1.0;
        v *= e;
        if (t > attack) e *= mul;
        if (release > 0 && t > dur - release) v *= std::max(0.0, (dur - t) / release);
        return v;
    }
};

// Rounds off a waveform's jump to limit aliasing. t is the phase in [0, 1) and dt its step per
// sample; the result is nonzero only within one step of the wrap. A saw at p = 0 becomes -1 - (-1)
// = 0, the middle of its jump.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double osc(Wave w, double p, double dt) {
    switch (w) {
        case Wave::Sine: return std::sin(2 * kPi * p);
        // Starts at its peak, +1 at p = 0 and -1 at 0.5. It has no jumps, so it needs no polyBlep.
        case Wave::Triangle: return 4.0 * std::fabs(p - 0.5) - 1.0;
        case Wave::Saw: return 2.0 * p - 1.0 - polyBlep(p, dt);
        case Wave::Square: {
            // The falling edge sits at p = 0.5, so the same correction is applied half a cycle
            // away with the opposite sign.
            double q = p + 0.5;
            if (q >= 1) q -= 1;
            return (p < 0.5 ? 1.0 : -1.0) + polyBlep(p, dt) - polyBlep(q, dt);
        }
    }
    return 0;
}

// Topology-preserving state-variable filter.
struct Svf {
    // Integrator memories carried from sample to sample; each signal needs its own Svf.
    double ic1 = 0, ic2 = 0;
    double process(double x, double fc, double q, Filter mode) {
        // tan() blows up at half the sample rate, so the cutoff stops at 0.45 * 44100 = 19845 Hz.
        fc = std::clamp(fc, 10.0, 0.45 * kRate);
        double g = std::tan(kPi * fc / kRate), k = 1.0 / q;
        double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode) {
            case Filter::LowPass: return v2;
            case Filter::BandPass: return v1;
            case Filter::HighPass: return x - k * v1 - v2;
        }
        return v2;
    }
};

struct Span {
    size_t i0, n;
};
Span span(const Buf& b, double t0, double dur) {
    size_t i0 = size_t(std::max(0LL, std::llround(t0 * kRate)));
    size_t n = size_t(std::max(0LL, std::llround(dur * kRate)));
    if (i0 >= b.size()) return {i0, 0};
    return {i0, std::min(n, b.size() - i0)};
}

}  // namespace

void addTone(Buf& b, const Tone& s) {
    auto [i0, n] = span(b, s.t0, s.dur);
    double f1 = s.f1 > 0 ? s.f1 : s.f0;
    double glideN = (s.glide > 0 ? s.glide : s.dur) * kRate;
    // Multiplying by this once per sample reaches f1 after glideN samples: 440 to 880 Hz over 0.1
    // s uses 2^(1/4410). A glide longer than dur ends before f1.
    double ratio = std::pow(f1 / s.f0, 1.0 / std::max(1.0, glideN));
    double f = s.f0, phase = 0, lp = 0;
    // One-pole coefficient; a = 1 makes lp equal the input, which switches the filter off.
    double a = s.lowpass > 0 ? 1.0 - std::exp(-2 * kPi * s.lowpass / kRate) : 1.0;
    Env env(s.dur, s.attack, s.tau, s.release);
    for (size_t k = 0; k < n; ++k) {
        double t = double(k) / kRate;
        double fk = f;
        // Vibrato bends fk and leaves f alone, so it does not build up in the glide.
        if (s.vibHz > 0) fk *= std::pow(2.0, s.vibCents / 1200.0 * std::sin(2 * kPi * s.vibHz * t));
        double dt = fk / kRate;
        double v = osc(s.wave, phase, dt);
        // Accumulating phase, rather than computing it from t, avoids clicks when the frequency
        // changes. The wrap keeps it in [0, 1), as osc() requires.
        phase += dt;
        phase -= std::floor(phase);
        if (double(k) < glideN) f *= ratio;
        lp += a * (v - lp);
        b[i0 + k] += float(s.amp * env.next(t) * lp);
    }
}

void addNoise(Buf& b, const Noise& s) {
    auto [i0, n] = span(b, s.t0, s.dur);
    Rng rng(s.seed);
    Svf svf;
    double fc1 = s.fc1 > 0 ? s.fc1 : s.fc0;
    Env env(s.dur, s.attack, s.tau, s.release);
    for (size_t k = 0; k < n; ++k) {
        double t = double(k) / kRate;
        double u = s.dur > 0 ? t / s.dur : 0;
        // Equal times cover equal ratios: a sweep from 500 to 2000 Hz passes 1000 Hz halfway.
        double fc = s.fc0 * std::pow(fc1 / s.fc0, u);
        double v = svf.process(rng.uniform(), fc, s.q, s.filter);
        b[i0 + k] += float(s.amp * env.next(t) * v);
    }
}

void addBell(Buf& b, const Bell& s) {
    auto [i0, n] = span(b, s.t0, s.dur);
    double wc = 2 * kPi * s.f / kRate, wm = wc * s.ratio;
    Env env(s.dur, s.attack, s.tau, s.release);
    double idx = s.index, idxMul = std::exp(-1.0 / (s.indexTau * kRate));
    for (size_t k = 0; k < n; ++k) {
        double t = double(k) / kRate;
        // idx sets the modulation depth. As it decays the overtones fade, leaving a nearly pure
        // sine at f.
        double v = std::sin(wc * double(k) + idx * std::sin(wm * double(k)));
        idx *= idxMul;
        b[i0 + k] += float(s.amp * env.next(t) * v);
    }
}

void addPluck(Buf& b, const Pluck& s) {
    auto [i0, n] = span(b, s.t0, s.dur);
    double norm = 0;
    // Makes the harmonic weights sum to 1, so amp bounds the level. With bright 0.5 and three
    // harmonics, norm is 1.75 and the weights are 0.57, 0.29 and 0.14.
    for (int h = 1; h <= s.harmonics; ++h) norm += std::pow(s.bright, h - 1);
    for (int h = 1; h <= s.harmonics; ++h) {
        double fh = s.f * h;
        // Higher harmonics would alias, and all later ones are higher still. Their share stays in
        // norm, so the rest are not boosted.
        if (fh > 0.45 * kRate) break;
        double ah = std::pow(s.bright, h - 1) / norm;
        double tauh = s.tau / (1.0 + 0.7 * (h - 1));
        double w = 2 * kPi * fh / kRate;
        // sin(w k) by rotation: exact frequency, no sin() per sample
        double cr = std::cos(w), sr = std::sin(w), c = 1, si = 0;
        Env env(s.dur, s.attack, tauh, s.release);
        for (size_t k = 0; k < n; ++k) {
            double t = double(k) / kRate;
            b[i0 + k] += float(s.amp * ah * env.next(t) * si);
            // c2 holds the new cosine because the next line still needs the old one.
            double c2 = c * cr - si * sr;
            si = si * cr + c * sr;
            c = c2;
        }
    }
}

void scale(Buf& b, double g) {
    for (auto& x : b) x = float(x * g);
}

// The outermost samples become exactly 0. Lengths are capped at the buffer size, so in a very
// short clip the two fades overlap and multiply.
void fadeEdges(Buf& b, double inSec, double outSec) {
    size_t ni = std::min(b.size(), size_t(inSec * kRate)), no = std::min(b.size(), size_t(outSec * kRate));
    for (size_t k = 0; k < ni; ++k) b[k] = float(b[k] * double(k) / double(ni));
    for (size_t k = 0; k < no; ++k) b[b.size() - 1 - k] = float(b[b.size() - 1 - k] * double(k) / double(no));
}

void lowpass(Buf& b, double fc) {
    double a = 1.0 - std::exp(-2 * kPi * fc / kRate), y = 0;
    for (auto& x : b) x = float(y += a * (x - y));
}

// Subtracts a running one-pole lowpass, leaving what lowpass() would remove.
void highpass(Buf& b, double fc) {
    double a = 1.0 - std::exp(-2 * kPi * fc / kRate), y = 0;
    for (auto& x : b) {
        y += a * (x - y);
        x = float(x - y);
    }
}

namespace {
// Delay line with feedback. The old sample is read before its slot is overwritten, so the delay is
// d.size() samples; damp smooths the feedback, so highs die faster.
struct Comb {
    std::vector<float> d;
    size_t i = 0;
    float fb, damp, store = 0;
    float process(float x) {
        float y = d[i];
        store = y * (1 - damp) + store * damp;
        d[i] = x + store * fb;
        if (++i == d.size()) i = 0;
        return y;
    }
};
struct Allpass {
    std::vector<float> d;
    size_t i = 0;
    float process(float x) {
        float bo = d[i];
        d[i] = x + bo * 0.5f;
        if (++i == d.size()) i = 0;
        return bo - x;
    }
};
}  // namespace

// Parallel combs build the tail, then the allpasses in series thicken it. room 0, 0.5 and 1 give
// feedback 0.7, 0.84 and 0.98. spread lengthens every delay line, so two calls with different
// values give unlike tails for left and right.
void reverb(Buf& b, double room, double damp, int spread) {
    static const int combT[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int apT[] = {556, 441, 341, 225};
    std::vector<Comb> combs;
    for (int t : combT) combs.push_back({std::vector<float>(size_t(t + spread), 0.0f), 0, float(0.7 + 0.28 * room), float(damp)});
    std::vector<Allpass> aps;
    for (int t : apT) aps.push_back({std::vector<float>(size_t(t + spread), 0.0f), 0});
    for (auto& x : b) {
        float in = x * 0.015f, out = 0;
        for (auto& c : combs) out += c.process(in);
        for (auto& a : aps) out = a.process(out);
        x = out;
    }
}

Score::Score(int bpm, int beats) {
    // Integer division: 120 bpm gives 2646000 / 120 = 22050 samples. A tempo that does not divide
    // evenly would make spb disagree with beatSec.
    spb = size_t(kRate) * 60 / size_t(bpm);
    len = spb * size_t(beats);
    beatSec = 60.0 / bpm;
    left.assign(len, 0.0f);
    right.assign(len, 0.0f);
    send.assign(len, 0.0f);
}

void Score::add(const Buf& note, double beat, double gain, double pan, double sendAmt) {
    // Maps pan -1..1 to 0..pi/2 for constant power. The sqrt(2) gives both sides a gain of 1 at
    // the centre; hard left gives 1.41 and 0.
    double th = (pan + 1) * kPi / 4;
    double gl = gain * std::cos(th) * std::sqrt(2.0), gr = gain * std::sin(th) * std::sqrt(2.0);
    long long s = std::llround(beat * double(spb)) % (long long)len;
    // % keeps the sign, so negative beats need this: in a four-beat loop, beat -0.5 lands at 3.5.
    if (s < 0) s += (long long)len;
    size_t idx = size_t(s);
    for (float v : note) {
        left[idx] += float(v * gl);
        right[idx] += float(v * gr);
        send[idx] += float(v * gain * sendAmt);
        if (++idx == len) idx = 0;
    }
}

// Leaves the Score unchanged, since looped() works on a copy of send. Both sides use the same mono
// send and differ only in reverb spread.
Audio Score::mix(double wet, double room, double damp) {
    const size_t warm = size_t(4 * kRate);  // the reverb tail is below -100 dB after 4 s
    Buf wl = looped(send, warm, [&](Buf& x) { reverb(x, room, damp, 0); });
    Buf wr = looped(send, warm, [&](Buf& x) { reverb(x, room, damp, 23); });
    Audio a;
    a.channels = 2;
    a.loop = true;
    a.samples.resize(len * 2);
    for (size_t i = 0; i < len; ++i) {
        a.samples[2 * i] = float(left[i] + wet * wl[i]);
        a.samples[2 * i + 1] = float(right[i] + wet * wr[i]);
    }
    return a;
}

namespace {
// Low byte first, as WAV requires, whatever the host's byte order.
void put16(std::string& s, uint16_t v) {
    s += char(v & 0xff);
    s += char(v >> 8);
}
void put32(std::string& s, uint32_t v) {
    put16(s, uint16_t(v & 0xffff));
    put16(s, uint16_t(v >> 16));
}
}  // namespace

std::string wavBytes(const Audio& a) {
    uint32_t dataBytes = uint32_t(a.samples.size() * 2);
    uint16_t ch = uint16_t(a.channels);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, ch);
    put32(out, kRate);
    put32(out, kRate * ch * 2);
    put16(out, uint16_t(ch * 2));
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float x : a.samples) {
        // Clamping stops loud samples from wrapping round to the opposite sign; full scale is
        // 32767 both ways.
        long v = std::lround(std::clamp(double(x), -1.0, 1.0) * 32767.0);
        put16(out, uint16_t(int16_t(v)));
    }
    return out;
}

std::string oggBytes(const Audio& a, float quality, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (a.channels < 1 || vorbis_encode_init_vbr(&vi, a.channels, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return "";
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    std::string out;
    ogg_page og;
    // pageout hands over pages only once enough data has gathered; flush forces out whatever is
    // left.
    auto pages = [&](bool flush) {
        while (flush ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
            out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
        }
    };
    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&vd, &vc, &id, &comments, &books);
    ogg_stream_packetin(&os, &id);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &books);
    pages(true);  // the headers on pages of their own, as decoders expect
    const size_t ch = size_t(a.channels), frames = a.samples.size() / ch;
    // 10000 frames go in as 4096, 4096, 1808 and then 0. The final empty write makes the encoder
    // release its last blocks, which are drained before the break.
    for (size_t done = 0;;) {
        const size_t n = std::min<size_t>(4096, frames - done);
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (size_t c = 0; c < ch; ++c) buf[c][i] = a.samples[(done + i) * ch + c];
        }
        vorbis_analysis_wrote(&vd, int(n));  // 0: the end of the stream
        done += n;
        // A block may need more input than one chunk supplies, so a pass can yield no packets or
        // several.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                pages(false);
            }
        }
        if (n == 0) break;
    }
    pages(true);
    // Teardown runs opposite to setup; vi goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(bytes.data(), std::streamsize(bytes.size()));
    f.close();
    // Closing flushes buffered data, so checking afterwards also catches a late failure such as a
    // full disk.
    return bool(f);
}

}  // namespace synth
