// Music recipes: stereo loops of a whole number of beats. Notes go into a circular Score,
// so every tail that runs past the end sounds again at the start and the wrap is seamless.
#include <cmath>
#include <functional>
#include <vector>

#include "Recipes.h"

namespace synth {

namespace {

using Inst = std::function<Buf(double midi, double gateSec)>;

// ---- instruments: one note starting at sample 0, envelope back at zero at the end ----

Buf instPluck(double midi, double gate) {
    // The instruments make the buffer gate + rel long, so a note rings for rel seconds past its
    // gate. Levels are near full scale here, and the gain passed to Score::add sets the loudness.
    const double rel = 0.15;
    Buf b = makeBuf(gate + rel);
    addPluck(b, {.dur = gate + rel, .f = midiHz(midi), .amp = 1, .tau = 0.45, .bright = 0.6, .harmonics = 8,
                 .attack = 0.002, .release = rel});
    return b;
}

Buf instMallet(double midi, double gate) {
    const double rel = 0.1, f = midiHz(midi);
    Buf b = makeBuf(gate + rel);
    // The fundamental rings while the partials at 4 and 10 times its frequency die within a few
    // hundredths of a second, which gives the struck attack.
    addTone(b, {.dur = gate + rel, .f0 = f, .amp = 1, .attack = 0.001, .tau = 0.3, .release = rel});
    addTone(b, {.dur = gate + rel, .f0 = 4 * f, .amp = 0.2, .attack = 0.001, .tau = 0.03, .release = rel});
    addTone(b, {.dur = std::min(gate + rel, 0.05), .f0 = 10 * f, .amp = 0.05, .attack = 0.001, .tau = 0.006,
                .release = 0.02});
    return b;
}

Buf instEPiano(double midi, double gate) {
    const double rel = 0.3, f = midiHz(midi);
    Buf b = makeBuf(gate + rel);
    // The index decays in 0.35 s but the level in 1.2 s, so the note turns mellow long before it
    // fades. The quiet layer at ratio 14 adds a brief metallic strike.
    addBell(b, {.dur = gate + rel, .f = f, .amp = 1, .tau = 1.2, .ratio = 1.0, .index = 1.6, .indexTau = 0.35,
                .attack = 0.002, .release = rel});
    addBell(b, {.dur = std::min(gate + rel, 0.3), .f = f, .amp = 0.12, .tau = 0.05, .ratio = 14.0, .index = 0.6,
                .indexTau = 0.05, .attack = 0.001, .release = 0.05});
    return b;
}

Buf instBell(double midi, double gate) {
    const double rel = 0.4, f = midiHz(midi);
    Buf b = makeBuf(gate + rel);
    addBell(b, {.dur = gate + rel, .f = f, .amp = 0.8, .tau = 0.7, .ratio = 3.5, .index = 1.0, .indexTau = 0.2,
                .attack = 0.002, .release = rel});
    addTone(b, {.dur = gate + rel, .f0 = f, .amp = 0.35, .attack = 0.003, .tau = 1.0, .release = rel});
    return b;
}

Buf instLead(double midi, double gate) {
    const double rel = 0.08, f = midiHz(midi);
    Buf b = makeBuf(gate + rel);
    // Only the square layer has vibrato, so it drifts slightly against the steady tone below.
    // Their levels, 0.7 and 0.3, add up to 1.
    addTone(b, {.dur = gate + rel, .f0 = f, .amp = 0.7, .attack = 0.008, .tau = 1.5, .release = rel,
                .wave = Wave::Square, .vibHz = 5.5, .vibCents = 10, .lowpass = 2400});
    addTone(b, {.dur = gate + rel, .f0 = f, .amp = 0.3, .attack = 0.008, .tau = 1.5, .release = rel});
    return b;
}

Buf instTri(double midi, double gate) {
    const double rel = 0.03;
    Buf b = makeBuf(gate + rel);
    addTone(b, {.dur = gate + rel, .f0 = midiHz(midi), .amp = 1, .attack = 0.002, .tau = 0.09, .release = rel,
                .wave = Wave::Triangle});
    return b;
}

Buf instPad(double midi, double gate) {
    const double rel = 0.5;
    Buf b = makeBuf(gate + rel);
    // Three saws 8 cents apart share the level at 0.33 each. With a 0.4 s attack and a 0.5 s
    // release the pad suits long gates: a chord held 3.9 beats fades out while the next bar's
    // chord fades in.
    for (double c : {-8.0, 0.0, 8.0})
        addTone(b, {.dur = gate + rel, .f0 = midiHz(midi + c / 100), .amp = 0.33, .attack = 0.4, .release = rel,
                    .wave = Wave::Saw, .lowpass = 1100});
    return b;
}

Buf instBass(double midi, double gate) {
    const double rel = 0.06, f = midiHz(midi);
    Buf b = makeBuf(gate + rel);
    addTone(b, {.dur = gate + rel, .f0 = f, .amp = 1, .attack = 0.005, .tau = 0.6, .release = rel});
    addTone(b, {.dur = gate + rel, .f0 = 2 * f, .amp = 0.25, .attack = 0.005, .tau = 0.3, .release = rel});
    addTone(b, {.dur = gate + rel, .f0 = f, .amp = 0.2, .attack = 0.005, .tau = 0.4, .release = rel,
                .wave = Wave::Triangle});
    // The three layers can add up to 1.45, so the sum is bent through tanh. Dividing by tanh(1.4)
    // keeps 0 at 0 and 1 at 1, lifts 0.5 to about 0.68 and limits any peak to about 1.13. Since
    // zero stays zero, the envelope still starts and ends in silence.
    for (auto& x : b) x = float(std::tanh(1.4 * x) / std::tanh(1.4));
    return b;
}

Buf instChipBass(double midi, double gate) {
    const double rel = 0.03;
    Buf b = makeBuf(gate + rel);
    addTone(b, {.dur = gate + rel, .f0 = midiHz(midi), .amp = 1, .attack = 0.003, .tau = 0.3, .release = rel,
                .wave = Wave::Square, .lowpass = 800});
    return b;
}

// ---- drums ----

Buf kick() {
    Buf b = makeBuf(0.35);
    // The quick drop from 150 to 48 Hz in 70 ms gives the thump. The seed of the click is fixed,
    // so every kick is identical, unlike the other drums, which take a seed from the caller.
    addTone(b, {.dur = 0.35, .f0 = 150, .f1 = 48, .glide = 0.07, .amp = 1, .attack = 0.001, .tau = 0.13,
                .release = 0.05});
    addNoise(b, {.dur = 0.012, .amp = 0.5, .tau = 0.003, .release = 0.004, .filter = Filter::LowPass,
                 .fc0 = 2500, .seed = 1});
    return b;
}

Buf snare(uint64_t seed) {
    Buf b = makeBuf(0.22);
    // Callers pass a new seed per hit so that the noise, which is most of the sound, differs from
    // one snare to the next.
    addNoise(b, {.dur = 0.22, .amp = 1.4, .attack = 0.001, .tau = 0.06, .release = 0.05, .fc0 = 2200, .q = 0.6,
                 .seed = seed});
    addTone(b, {.dur = 0.12, .f0 = 200, .f1 = 170, .amp = 0.5, .attack = 0.001, .tau = 0.04, .release = 0.03,
                .wave = Wave::Triangle});
    return b;
}

Buf clap(uint64_t seed) {
    // Three 12 ms bursts start 10 ms apart, like hands not quite together, and the longer tail
    // follows at 30 ms. The offsets 0, 1, 2 and 7 give each burst its own noise.
    Buf b = makeBuf(0.25);
    for (int i = 0; i < 3; ++i)
        addNoise(b, {.t0 = 0.01 * i, .dur = 0.012, .amp = 1.3, .attack = 0.0005, .tau = 0.003, .release = 0.004,
                     .fc0 = 1300, .q = 1.2, .seed = seed + uint64_t(i)});
    addNoise(b, {.t0 = 0.03, .dur = 0.2, .amp = 1.3, .attack = 0.001, .tau = 0.06, .release = 0.05, .fc0 = 1300,
                 .q = 1.2, .seed = seed + 7});
    return b;
}

Buf hat(uint64_t seed, bool open) {
    // Open and closed hats differ only in length and decay. An open hat lasts 0.3 s, so it can
    // ring past the next eighth note.
    Buf b = makeBuf(open ? 0.3 : 0.06);
    addNoise(b, {.dur = open ? 0.3 : 0.06, .amp = 1, .attack = 0.0005, .tau = open ? 0.09 : 0.018,
                 .release = 0.02, .filter = Filter::HighPass, .fc0 = 7500, .seed = seed});
    return b;
}

Buf shaker(uint64_t seed) {
    Buf b = makeBuf(0.08);
    // The 15 ms attack is slow next to the hat's 0.5 ms, so the shaker swishes instead of
    // clicking.
    addNoise(b, {.dur = 0.08, .amp = 1.5, .attack = 0.015, .tau = 0.025, .release = 0.02, .fc0 = 6500, .q = 1.0,
                 .seed = seed});
    return b;
}

Buf rim(uint64_t seed) {
    Buf b = makeBuf(0.06);
    addTone(b, {.dur = 0.06, .f0 = 1700, .amp = 0.6, .attack = 0.0005, .tau = 0.012, .release = 0.02});
    addNoise(b, {.dur = 0.03, .amp = 1.0, .attack = 0.0005, .tau = 0.004, .release = 0.01, .fc0 = 3000, .q = 1.0,
                 .seed = seed});
    return b;
}

// ---- melody text: one token per step ----
// 1..7 = scale degree from the key's root, then '#'/'b' for sharp/flat and ' or , for an
// octave up/down; "-" holds the previous note one more step, "." rests, "|" is ignored.

struct Key {
    // MIDI note of degree 1, such as 65 for F4; the octave marks in the text are relative to it.
    int root;
    bool minor;
};

// Works in two passes, because a note's length is known only after the dashes that follow it have
// been read. The first pass collects notes with their start step and length, and the second
// renders and places them. Bar lines are not checked, so each bar must be written with its full
// number of tokens: 8 at half a beat make 4 beats.
void melody(Score& s, const char* text, Key key, double stepBeats, const Inst& inst, double gain, double pan,
            double send, double echo = 0, double startBeat = 0) {
    // Semitones above the root for degrees 1 to 7. The minor table is the natural minor, so a
    // leading note has to be written as 7#.
    static const int maj[] = {0, 2, 4, 5, 7, 9, 11}, mnr[] = {0, 2, 3, 5, 7, 8, 10};
    struct N {
        int step, len;
        double midi;
    };
    std::vector<N> notes;
    int step = 0;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c >= '1' && c <= '7') {
            double m = key.root + (key.minor ? mnr : maj)[c - '1'];
            // Marks add up in any order and number. In A minor with root 69, "7#," gives 69 + 10 +
            // 1 - 12 = 68, the G sharp just below the root.
            while (p[1] == '#' || p[1] == 'b' || p[1] == '\'' || p[1] == ',') {
                ++p;
                m += *p == '#' ? 1 : *p == 'b' ? -1 : *p == '\'' ? 12 : -12;
            }
            notes.push_back({step++, 1, m});
        } else if (c == '-') {
            // A dash lengthens the last note found, even across a rest, so write dashes directly
            // after their note. Before the first note there is nothing to hold, and a dash only
            // moves time on.
            if (!notes.empty()) ++notes.back().len;
            ++step;
        } else if (c == '.') {
            ++step;
        }
    }
    for (const N& n : notes) {
        // The gate is 95 percent of the written length, so repeated notes are separated. Two
        // half-beat steps at 84 BPM last 0.714 s and give a gate of about 0.68 s; the instrument's
        // release comes on top.
        Buf b = inst(n.midi, n.len * stepBeats * s.beatSec * 0.95);
        double beat = startBeat + n.step * stepBeats;
        s.add(b, beat, gain, pan, send);
        // One rendered note is placed up to three times. With gain 0.22 and echo 0.3 the repeats
        // have gains of 0.066 and about 0.02, and a pan of 0.2 becomes -0.5 and then 0.4. Echoes
        // late in the loop wrap to its start.
        if (echo > 0) {  // dotted-eighth echoes, alternating sides
            s.add(b, beat + 0.75, gain * echo, -pan - 0.3, send);
            s.add(b, beat + 1.5, gain * echo * echo, pan + 0.2, send);
        }
    }
}

// One bar of harmony: a bass note and the chord voicing, all as MIDI notes. The voicings stay
// within a narrow range so that chords change with small moves.
struct Bar {
    double bass;
    std::vector<double> chord;
};

void chordAt(Score& s, const Bar& bar, double beat, double lenBeats, const Inst& inst, double gain, double pan,
             double send) {
    // The gain applies to each note, so a four-note chord is louder than a three-note one. Unlike
    // melody, this passes the full length on as the gate, without the 95 percent factor.
    for (double m : bar.chord) s.add(inst(m, lenBeats * s.beatSec), beat, gain, pan, send);
}

}  // namespace

// Every track is a loop of a minute or more in sections: A states the tune, B changes the
// chords and hands the melody to another instrument, and A returns (varied) before the
// loop comes round. Section lengths are whole bars, so the wrap stays on the beat.

// Home music: calm, F major, 84 BPM, 24 bars (69 s): A (bell), B (pluck, new chords), A'.
Audio musicHome(int, int) {
    // Tempo and loop length in beats: 24 bars of 4 make 96. The bar loop and the start beats of
    // the melodies must fill exactly this length, so change them together.
    Score s(84, 96);
    const Bar F{41, {57, 60, 65}}, Dm{38, {57, 62, 65}}, Bb{46, {58, 62, 65}}, C{48, {55, 60, 64}},
        Gm{43, {58, 62, 67}}, Am{45, {57, 60, 64}};
    const std::vector<Bar> a = {F, Dm, Bb, C}, b = {Gm, Am, Bb, C};
    // Indexes into the chord; 3 is not a chord entry but stands for the lowest note an octave up.
    const int arp[] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int i = 0; i < 24; ++i) {
        // Bars 8 to 15, which are beats 32 to 64. The B melody below starts at beat 32 to match.
        const bool inB = i >= 8 && i < 16;
        const Bar& bar = (inB ? b : a)[size_t(i % 4)];
        double b0 = 4.0 * i;
        chordAt(s, bar, b0, 3.9, instPad, inB ? 0.11 : 0.09, 0, 0.5);
        s.add(instBass(bar.bass, 3.4 * s.beatSec), b0, 0.4, 0, 0.1);
        // The B section adds a fifth above the bass after beat 2, which moves the line on while
        // the arpeggio is thinned out.
        if (inB) s.add(instBass(bar.bass + 7, 0.9 * s.beatSec), b0 + 2.5, 0.26, 0, 0.1);
        for (int k = 0; k < 8; ++k) {
            if (inB && k % 2) continue;  // B breathes: half the arpeggio
            int j = arp[k];
            // The whole figure sits an octave above the pad. For the first bar's chord of 57, 60,
            // 65 it plays 69, 72, 77, 81, 77, 72, 69, 72.
            double m = (j == 3 ? bar.chord[0] + 12 : bar.chord[size_t(j)]) + 12;
            s.add(instMallet(m, 0.4 * s.beatSec), b0 + 0.5 * k, k % 2 ? 0.16 : 0.22, k % 2 ? 0.35 : -0.35, 0.4);
        }
    }
    // Four bars of 8 half-beat steps fill 16 beats, so the phrases of A start at beats 0 and 16
    // and those of the return at 64 and 80. The eight-bar B melody covers beats 32 to 64.
    const char* tuneA = "3 - - - 5 - 1' - | 6 - - - 1' - 3 - | 4 - - - 6 - 1' - | 5 - - - 7 - 2' -";
    const char* tuneA2 = "3 - - - 5 - 1' - | 6 - - - 5 - 3 - | 4 - 6 - 1' - 6 - | 5 - - - - - . .";
    melody(s, tuneA, {65, false}, 0.5, instBell, 0.22, 0.2, 0.4, 0.3, 0);
    melody(s, tuneA2, {65, false}, 0.5, instBell, 0.22, 0.2, 0.4, 0.3, 16);
    melody(s, "5 - 4 - 5 - 7 - | 1' - - - 7 - 6 - | 4 - 5 - 6 - 1' - | 2' - - - 1' - 7 - |"
              "5 - 6 - 7 - 2' - | 1' - 7 - 6 - 5 - | 4 - 6 - 5 - 4 - | 2 - - - 3 - 5 -",
           {65, false}, 0.5, instPluck, 0.34, -0.15, 0.35, 0.25, 32);
    melody(s, tuneA, {65, false}, 0.5, instBell, 0.22, 0.2, 0.4, 0.3, 64);
    // The varied ending finishes with two rests, which leaves room for its echoes before the tune
    // starts again at the wrap.
    melody(s, "3' - - - 2' - 1' - | 6 - - - 1' - 3 - | 4 - - - 2 - 4 - | 5 - - - - - . .", {65, false}, 0.5,
           instBell, 0.2, -0.2, 0.4, 0.3, 80);
    return s.mix(0.9, 0.75, 0.35);
}

// Play music 0: bright and bouncy, C major, 126 BPM, 32 bars (61 s): A, A' with a mallet
// answer, B in the relative minor with a bell lead and half-time drums, A with the fill.
Audio musicPlay0(int, int) {
    // The loop is 32 bars, or 128 beats, in four sections of 8 bars, so melodies start at beats 0,
    // 32, 64 and 96.
    Score s(126, 128);
    const Bar C{36, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, Fmaj{41, {60, 65, 69}},
        Dm{38, {62, 65, 69}}, Em{40, {59, 64, 67}};
    const std::vector<Bar> a = {C, G, Am, Fmaj, C, G, Fmaj, G}, b = {Am, Fmaj, C, G, Dm, Em, Fmaj, G};
    for (int i = 0; i < 32; ++i) {
        const bool inB = i >= 16 && i < 24;
        const Bar& bar = (inB ? b : a)[size_t(i % 8)];
        double b0 = 4.0 * i;
        chordAt(s, bar, b0, 3.9, instPad, inB ? 0.08 : 0.05, 0, 0.4);
        // Short mallet chords on the off-beats carry the bounce. Without them, B is left with the
        // pad's sustained harmony.
        if (!inB)
            for (double off : {0.5, 1.5, 2.5, 3.5}) chordAt(s, bar, b0 + off, 0.3, instMallet, 0.16, -0.3, 0.3);
        // The bass plays root, root, fifth and octave at beats 0, 1.5, 2 and 3.5. B drops the
        // octave.
        s.add(instBass(bar.bass, 0.85 * s.beatSec), b0 + 0, 0.3, 0, 0.05);
        s.add(instBass(bar.bass, 0.4 * s.beatSec), b0 + 1.5, 0.24, 0, 0.05);
        s.add(instBass(bar.bass + 7, 0.85 * s.beatSec), b0 + 2, 0.27, 0, 0.05);
        if (!inB) s.add(instBass(bar.bass + 12, 0.4 * s.beatSec), b0 + 3.5, 0.22, 0, 0.05);
        s.add(kick(), b0 + 0, 0.5, 0, 0);
        if (!inB) s.add(kick(), b0 + 2, 0.5, 0, 0);
        // Half time in B means one kick on beat 0 and one clap on beat 2, where the other sections
        // have kicks on 0 and 2 and claps on 1 and 3.
        s.add(clap(uint64_t(10 + i)), b0 + (inB ? 2 : 1), 0.3, 0.1, 0.25);
        // Bar 15 leads into B and bar 31 into the wrap. Four snares a quarter beat apart rise in
        // gain from 0.12 to 0.27 and replace the second clap.
        if (i == 31 || i == 15) {  // fills into the second A and into the loop point
            for (int k = 0; k < 4; ++k) s.add(snare(uint64_t(40 + k + i)), b0 + 3 + 0.25 * k, 0.12 + 0.05 * k, 0.15, 0.2);
        } else if (!inB) {
            s.add(clap(uint64_t(60 + i)), b0 + 3, 0.3, 0.1, 0.25);
        }
        for (int k = 0; k < 8; ++k) {
            // With k even skipped, the hats that remain fall between the beats, and they are open,
            // so they fill the space left by the sparser drums.
            if (inB && k % 2 == 0) continue;  // off-beat hats only in B
            s.add(hat(uint64_t(100 + 8 * i + k), inB), b0 + 0.5 * k, k % 2 ? 0.14 : 0.08, -0.25, 0.05);
        }
    }
    const char* tuneA =
        "3 5 1' - 7 - 5 - | 2 5 7 - 6 - 5 - | 1 3 6 - 5 - 3 - | 6 - 5 - 4 - . . |"
        "3 5 1' - 7 - 5 - | 2 5 7 - 2' - 1' - | 6 - 1' - 6 5 4 - | 5 - 4 - 3 - 2 -";
    melody(s, tuneA, {72, false}, 0.5, instPluck, 0.6, 0.15, 0.25, 0, 0);
    // The second A keeps the first tune's opening but climbs above it in the fifth bar. The mallet
    // answer starts at the same beat, 32, and must stay aligned with it.
    melody(s,
           "3 5 1' - 7 - 5 - | 2 5 7 - 6 - 5 - | 1 3 6 - 5 - 3 - | 6 - 5 - 4 - 5 6 |"
           "1' - 7 - 1' 2' 3' - | 2' - 1' - 7 - 5 - | 6 - 1' - 6 5 4 - | 5 - 4 - 2 - 1 -",
           {72, false}, 0.5, instPluck, 0.6, 0.15, 0.25, 0, 32);
    // The answer in the second A: mallets a sixth below, on the offbeats of the long notes.
    melody(s, ". . . . 5 - 3 - | . . . . 4 - 2 - | . . . . 3 - 1 - | . . . . 2 - . . |"
              ". . . . 5 - 3 - | . . . . 7, - 5, - | . . . . 4 - 2 - | . . . . 7, - . .",
           {72, false}, 0.5, instMallet, 0.3, -0.35, 0.3, 0, 32);
    melody(s,
           "6 - - - 1' - 3' - | 2' - 1' - 6 - - - | 5 - - - 1' - 3' - | 2' - - - 7 - 5 - |"
           "6 - - - 2' - 4' - | 3' - 2' - 7 - 5 - | 6 - 5 - 4 - 6 - | 5 - - - 7 - - -",
           {72, false}, 0.5, instBell, 0.34, 0.2, 0.4, 0.3, 64);
    melody(s, tuneA, {72, false}, 0.5, instPluck, 0.6, 0.15, 0.25, 0, 96);
    return s.mix(0.8, 0.6, 0.4);
}

// Play music 1: mellow lo-fi, D major, 90 BPM, 24 bars (64 s): A with echoing bells, B on
// new chords with the electric piano singing, A' with bells and piano answering.
Audio musicPlay1(int, int) {
    // At 90 BPM the 96 beats last exactly 64 s. The chords have four notes each, mostly sevenths,
    // so their gains are set low.
    Score s(90, 96);
    const Bar D{38, {57, 61, 62, 66}}, Bm{47, {59, 62, 66, 69}}, Em{40, {59, 62, 64, 67}}, A{45, {57, 61, 64, 67}},
        G{43, {59, 62, 66, 67}}, Fsm{42, {57, 61, 64, 66}};
    const std::vector<Bar> a = {D, Bm, Em, A}, b = {G, Fsm, Em, A};
    for (int i = 0; i < 24; ++i) {
        const bool inB = i >= 8 && i < 16;
        const Bar& bar = (inB ? b : a)[size_t(i % 4)];
        double b0 = 4.0 * i;
        if (inB) {  // sustained piano pads under the piano melody
            chordAt(s, bar, b0 + 0, 3.6, instEPiano, 0.1, -0.2, 0.45);
        } else {
            // Three chords of uneven length, at beats 0, 1.5 and 2.5, give the lazy pulse. The
            // gates end shortly before the next chord, and the 0.3 s release covers the gap.
            chordAt(s, bar, b0 + 0, 1.4, instEPiano, 0.15, -0.15, 0.35);
            chordAt(s, bar, b0 + 1.5, 0.4, instEPiano, 0.11, -0.15, 0.35);
            chordAt(s, bar, b0 + 2.5, 1.3, instEPiano, 0.14, -0.15, 0.35);
        }
        s.add(instBass(bar.bass, 1.9 * s.beatSec), b0 + 0, 0.4, 0, 0.05);
        s.add(instBass(bar.bass, 0.4 * s.beatSec), b0 + 2.5, 0.32, 0, 0.05);
        s.add(instBass(bar.bass + 7, 0.9 * s.beatSec), b0 + 3, 0.32, 0, 0.05);
        s.add(kick(), b0 + 0, 0.6, 0, 0);
        if (!inB) s.add(kick(), b0 + 2.5, 0.5, 0, 0);
        s.add(rim(uint64_t(10 + i)), b0 + 1, 0.22, 0.2, 0.3);
        s.add(rim(uint64_t(40 + i)), b0 + 3, 0.22, 0.2, 0.3);
        // The seeds run from 200 to 391, one for each stroke in the loop, and stay clear of those
        // used for the rims. Off-beat strokes are louder.
        for (int k = 0; k < 8; ++k)
            s.add(shaker(uint64_t(200 + 8 * i + k)), b0 + 0.5 * k, k % 2 ? 0.13 : 0.08, 0.3, 0.1);
    }
    const char* tuneA = "3 - 5 - 7 - - - | . . 6 - 5 3 - - | 2 - 4 - 6 - 1' - | 7 - 5 - 4 - 2 -";
    // The four-bar tune is played twice to fill the eight bars of A.
    for (double at : {0.0, 16.0}) melody(s, tuneA, {74, false}, 0.5, instBell, 0.3, 0.25, 0.35, 0.35, at);
    melody(s,
           "1' - - 7 6 - 5 - | 4 - - - 3 - 2 - | 5 - 4 - 3 - 2 - | 3 - - - - - . . |"
           "1' - - 2' 3' - 2' - | 1' - - - 7 - 6 - | 5 - 6 - 7 - 2' - | 1' - - - 7 - - -",
           {74, false}, 0.5, instEPiano, 0.26, 0.15, 0.4, 0.25, 32);
    melody(s, tuneA, {74, false}, 0.5, instBell, 0.3, 0.25, 0.35, 0.35, 64);
    melody(s, "5 - 7 - 2' - - - | . . 1' - 7 5 - - | 4 - 6 - 1' - 3' - | 2' - 7 - 6 - 5 -", {74, false}, 0.5,
           instBell, 0.28, -0.25, 0.35, 0.35, 80);
    return s.mix(1.0, 0.7, 0.5);
}

// Play music 2: energetic chiptune, A minor, 140 BPM, 36 bars (62 s): A, A' an octave up,
// B in C major with the arpeggio alone, a four-bar breakdown, A with the fill.
Audio musicPlay2(int, int) {
    // The 144 beats split into 32 for A, 32 for A', 32 for B, 16 for the breakdown and 32 for the
    // last A, which gives the start beats 0, 32, 64, 96 and 112 used below.
    Score s(140, 144);
    const Bar Am{45, {57, 60, 64}}, Fmaj{41, {53, 57, 60}}, C{48, {55, 60, 64}}, G{43, {55, 59, 62}},
        E{40, {56, 59, 64}}, Dm{38, {57, 62, 65}};
    const std::vector<Bar> a = {Am, Fmaj, C, G, Am, Fmaj, G, E}, b = {C, G, Am, Fmaj, C, G, Dm, E};
    // Six steps against a bar of 16 sixteenths: the figure runs twice and then its first four
    // steps, so its peaks shift against the beat. It restarts at each bar because k does.
    const int arp[] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 36; ++i) {
        const bool inB = i >= 16 && i < 24, breakdown = i >= 24 && i < 28;
        const Bar& bar = (inB ? b : a)[size_t(i % 8)];
        double b0 = 4.0 * i;
        for (int k = 0; k < 16; ++k) {
            // The breakdown keeps every second sixteenth. Those are the even steps, so the figure
            // also stays on the left.
            if (breakdown && k % 2) continue;
            int j = arp[k % 6];
            double m = j == 3 ? bar.chord[0] + 12 : bar.chord[size_t(j)];
            s.add(instTri(m + (inB ? 12 : 0), 0.2 * s.beatSec), b0 + 0.25 * k, k % 4 ? 0.26 : 0.34,
                  k % 2 ? 0.35 : -0.35, 0.15);
        }
        for (int k = 0; k < 8; ++k)
            s.add(instChipBass(bar.bass + (k % 2 ? 12 : 0), 0.4 * s.beatSec), b0 + 0.5 * k, breakdown ? 0.14 : 0.22, 0,
                  0.02);
        // The breakdown has one kick per bar, and its last bar adds eight snares rising from 0.08
        // to 0.29 to lead back into A. The continue skips the regular beat, so anything meant for
        // all sections must come before this block.
        if (breakdown) {
            s.add(kick(), b0, 0.42, 0, 0);
            if (i == 27)
                for (int k = 0; k < 8; ++k) s.add(snare(uint64_t(500 + k)), b0 + 2 + 0.25 * k, 0.08 + 0.03 * k, 0.1, 0.2);
            continue;
        }
        for (int k = 0; k < 4; ++k) s.add(kick(), b0 + k, 0.42, 0, 0);
        s.add(snare(uint64_t(300 + i)), b0 + 1, 0.3, 0.1, 0.2);
        // Bar 15 leads into B and bar 35 into the wrap; the four rising snares there take the
        // place of the one on beat 3.
        if (i == 35 || i == 15) {
            for (int k = 0; k < 4; ++k) s.add(snare(uint64_t(420 + k + i)), b0 + 3 + 0.25 * k, 0.12 + 0.06 * k, 0.1, 0.2);
        } else {
            s.add(snare(uint64_t(360 + i)), b0 + 3, 0.3, 0.1, 0.2);
        }
        // The last hat of each bar is open and, at 0.3 s against an eighth note of 0.21 s, rings
        // into the next bar.
        for (int k = 0; k < 8; ++k)
            s.add(hat(uint64_t(600 + 8 * i + k), k == 7), b0 + 0.5 * k, k % 2 ? 0.1 : 0.05, -0.2, 0.05);
    }
    const char* tuneA =
        "1 - 3 - 5 - 3 5 | 6 - 5 - 3 - 1 - | 3 - 5 - 7 - 5 - | 7 - 4 - 2 - . . |"
        "1' - 7 - 5 - 3 5 | 6 - 1' - 6 5 3 - | 7 - 6 - 5 - 4 - | 5 - 4 - 2 - 7#, -";
    melody(s, tuneA, {69, true}, 0.5, instLead, 0.26, 0.05, 0.2, 0, 0);
    // The octave comes from the key root, 81 instead of 69, so the same text serves both versions.
    // The pluck doubles the tune at the original pitch to keep the lower octave present.
    melody(s, tuneA, {81, true}, 0.5, instLead, 0.2, 0.05, 0.2, 0, 32);
    melody(s, tuneA, {69, true}, 0.5, instPluck, 0.3, -0.2, 0.2, 0, 32);
    // B: the lead rests and comes back with a call, answered by the pluck.
    melody(s, ". . . . . . . . | 5 - 6 - 5 - 3 - | . . . . . . . . | 4 - 5 - 6 - 7#, - |"
              ". . . . . . . . | 5 - 6 - 1' - 7 - | . . . . . . . . | 7#, - - - 2 - 7#, -",
           {69, true}, 0.5, instLead, 0.24, 0.05, 0.2, 0, 64);
    // The pluck plays bars 1, 3, 5 and 7 of the section and the lead bars 2, 4, 6 and 8. The rests
    // in the two texts mirror each other, so edit them as a pair.
    melody(s, "3 - 1 - 3 - 5 - | . . . . . . . . | 1 - 6, - 1 - 3 - | . . . . . . . . |"
              "3 - 1 - 3 - 5 - | . . . . . . . . | 4 - 2 - 4 - 6 - | . . . . . . . .",
           {69, true}, 0.5, instPluck, 0.34, -0.2, 0.25, 0.3, 64);
    // Held notes on the pad replace the tune for the 16 beats of the breakdown, and the lead
    // returns at beat 112.
    melody(s, "1 - - - - - - - | 6, - - - - - - - | 1 - - - 3 - - - | 7#, - - - - - - -", {69, true}, 0.5,
           instPad, 0.12, 0, 0.4, 0, 96);
    melody(s, tuneA, {69, true}, 0.5, instLead, 0.26, 0.05, 0.2, 0, 112);
    return s.mix(0.6, 0.5, 0.45);
}

}  // namespace synth
