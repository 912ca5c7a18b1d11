// Effect recipes (mono). Times in seconds, frequencies in Hz or MIDI notes (midiHz).
// Every voice has an envelope that starts and ends at zero; main.cpp adds edge fades.
#include <cmath>
#include <utility>

#include "Recipes.h"

namespace synth {

namespace {

using F = Filter;

// A bright, short bell note (sparkles, chimes).
void bell(Buf& b, double t0, double midi, double amp, double tau, double dur = 0.6, double ratio = 3.5) {
    // The bell and a plain tone share one pitch and start time. The tone has 35 percent of the
    // level but a decay 1.5 times as long, so the pitch lingers after the brighter layer fades.
    // Designated initialisers must keep the member order of the parameter struct, here and in the
    // calls below.
    addBell(b, {.t0 = t0, .dur = dur, .f = midiHz(midi), .amp = amp, .tau = tau, .ratio = ratio,
                .index = 1.1, .indexTau = 0.04, .attack = 0.001, .release = 0.03});
    addTone(b, {.t0 = t0, .dur = dur, .f0 = midiHz(midi), .amp = amp * 0.35, .attack = 0.002,
                .tau = tau * 1.5, .release = 0.03});
}

// In the recipes below that call this, t0 + dur stays within the length given to makeBuf, so keep
// that sum in mind when moving a note. In playIn the last pluck starts at 0.26 s and lasts 0.22 s,
// which exactly fills the 0.48 s buffer.
void pluck(Buf& b, double t0, double midi, double amp, double tau, double dur = 0.5, double bright = 0.55) {
    addPluck(b, {.t0 = t0, .dur = dur, .f = midiHz(midi), .amp = amp, .tau = tau, .bright = bright,
                 .harmonics = 7, .attack = 0.001, .release = 0.03});
}

// A soft brass-like note: two detuned saws through a lowpass, with vibrato.
void brass(Buf& b, double t0, double dur, double midi, double amp, double vib = 0) {
    // One MIDI step is 100 cents, so c / 100 shifts the two saws 7 cents down and up, and their
    // slow beating thickens the note. Each gets half of amp to keep the sum at amp. The release is
    // capped at 0.35 s but shrinks with short notes: 0.06 s gives 0.024 s, which still leaves room
    // for the 0.02 s attack.
    for (double c : {-7.0, 7.0})
        addTone(b, {.t0 = t0, .dur = dur, .f0 = midiHz(midi + c / 100), .amp = amp * 0.5,
                    .attack = 0.02, .tau = 0, .release = std::min(0.35, dur * 0.4), .wave = Wave::Saw,
                    .vibHz = vib > 0 ? 5.5 : 0, .vibCents = vib, .lowpass = 1900});
}

// High, airy noise under fanfares.
void shimmer(Buf& b, double t0, double dur, double amp, uint64_t seed) {
    // Decay and release scale with dur, so a longer shimmer keeps the same shape after its fixed
    // 0.04 s attack. A length of 0.7 s gives a tau of 0.245 s and a release of 0.21 s.
    addNoise(b, {.t0 = t0, .dur = dur, .amp = amp, .attack = 0.04, .tau = dur * 0.35, .release = dur * 0.3,
                 .filter = F::HighPass, .fc0 = 7000, .q = 0.7, .seed = seed});
}

}  // namespace

// The effect recipes take two ints even where they ignore both, so they all share one signature.
// This one stacks a falling high tone, a lower body tone and a 10 ms noise burst for the contact
// itself.
Audio ballClick(int, int) {
    Buf b = makeBuf(0.045);
    addTone(b, {.dur = 0.045, .f0 = 1500, .f1 = 1150, .glide = 0.02, .amp = 0.6, .attack = 0.0006,
                .tau = 0.006, .release = 0.01});
    addTone(b, {.dur = 0.045, .f0 = 720, .f1 = 600, .amp = 0.35, .attack = 0.0008, .tau = 0.01, .release = 0.01});
    addNoise(b, {.dur = 0.01, .amp = 0.5, .attack = 0.0004, .tau = 0.0015, .release = 0.003,
                 .filter = F::BandPass, .fc0 = 3200, .q = 0.8, .seed = 7});
    return mono(b);
}

// Only kind 0 selects the bounce; any other value falls through to the light tick, so there is no
// invalid kind.
Audio softTick(int kind, int) {
    if (kind == 0) {  // ball_bounce: a round "boop"
        Buf b = makeBuf(0.1);
        addTone(b, {.dur = 0.1, .f0 = 640, .f1 = 430, .glide = 0.035, .amp = 0.8, .attack = 0.001, .tau = 0.025,
                    .release = 0.02});
        // No filter is named here, so the default in the noise parameter struct applies. Many
        // noise layers in these recipes rely on it, and changing that default would alter them
        // all.
        addNoise(b, {.dur = 0.01, .amp = 0.3, .tau = 0.002, .release = 0.003, .fc0 = 2500, .seed = 11});
        return mono(b);
    }
    Buf b = makeBuf(0.06);  // sound_play_sfx_ball: a light tick
    addTone(b, {.dur = 0.06, .f0 = 1050, .amp = 0.7, .attack = 0.0008, .tau = 0.01, .release = 0.015,
                .wave = Wave::Triangle, .lowpass = 5000});
    return mono(b);
}

Audio ballLaunch(int, int) {
    Buf b = makeBuf(0.16);
    // The noise takes 30 ms to swell while its filter frequency climbs from 700 to 4500 Hz, and
    // the tone below rises with it, so the two read as one upward motion. The seed is a constant,
    // which keeps the recipe's inputs the same on every run.
    addNoise(b, {.dur = 0.15, .amp = 1.2, .attack = 0.03, .tau = 0.05, .release = 0.04, .fc0 = 700, .fc1 = 4500,
                 .q = 1.2, .seed = 21});
    addTone(b, {.dur = 0.13, .f0 = 350, .f1 = 1100, .amp = 0.4, .attack = 0.01, .tau = 0.04, .release = 0.03});
    return mono(b);
}

// The sign of dir picks the sweep: positive rises from 480 to 860 Hz, negative falls back from 860
// to 480 Hz, and zero gives a shorter, quieter pop with a small drop.
Audio buttonPop(int dir, int) {
    double lo = 480, hi = 860;
    double f0 = dir > 0 ? lo : hi, f1 = dir > 0 ? hi : lo;
    double dur = 0.11, amp = 0.8;
    // Zero has already been given the falling sweep by the tests above, so this block must come
    // after them to replace it.
    if (dir == 0) {
        f0 = 720, f1 = 610, dur = 0.08, amp = 0.6;
    }
    Buf b = makeBuf(dur);
    addTone(b, {.dur = dur, .f0 = f0, .f1 = f1, .glide = 0.05, .amp = amp, .attack = 0.002, .tau = 0.035,
                .release = 0.02});
    // The same sweep an octave higher, at 15 percent of the level and with about half the decay
    // time, so the pop starts bright and ends rounder.
    addTone(b, {.dur = dur, .f0 = 2 * f0, .f1 = 2 * f1, .glide = 0.05, .amp = amp * 0.15, .attack = 0.002,
                .tau = 0.018, .release = 0.02});
    addNoise(b, {.dur = 0.01, .amp = 0.25, .tau = 0.002, .release = 0.003, .fc0 = 2600, .seed = 31});
    return mono(b);
}

Audio playIn(int, int) {
    Buf b = makeBuf(0.48);
    // Attack and release add up to the whole 0.34 s, so the noise has no steady middle: it swells
    // for 0.2 s and then fades. Lengthen dur if you lengthen either of them.
    addNoise(b, {.dur = 0.34, .amp = 0.9, .attack = 0.2, .tau = 0, .release = 0.14, .fc0 = 400, .fc1 = 5000,
                 .q = 1.0, .seed = 41});
    // The three plucks climb a C major triad (C6, E6, G6). The first enters before the noise
    // peaks, and the durations shrink as the starts move later so that the last two end together
    // at 0.48 s.
    pluck(b, 0.16, 84, 0.45, 0.12, 0.3);
    pluck(b, 0.21, 88, 0.45, 0.12, 0.27);
    pluck(b, 0.26, 91, 0.5, 0.14, 0.22);
    return mono(b);
}

Audio addBall(int, int) {
    Buf b = makeBuf(0.34);
    // The notes E6, G6 and C7 rise to the root of the chord, 45 ms apart. Each rings on under the
    // next, and the last has the longest decay.
    bell(b, 0.000, 88, 0.5, 0.07, 0.3, 3.0);
    bell(b, 0.045, 91, 0.5, 0.08, 0.29, 3.0);
    bell(b, 0.090, 96, 0.55, 0.11, 0.25, 3.0);
    return mono(b);
}

Audio blockDown(int, int) {
    // The weight comes from a tone dropping from 120 to 42 Hz, and dull noise below about 380 Hz
    // adds the impact. The short triangle layer puts some content higher up, where the low tone
    // has little.
    Buf b = makeBuf(0.32);
    addTone(b, {.dur = 0.32, .f0 = 120, .f1 = 42, .glide = 0.12, .amp = 1.0, .attack = 0.002, .tau = 0.09,
                .release = 0.05});
    addNoise(b, {.dur = 0.12, .amp = 1.6, .attack = 0.001, .tau = 0.03, .release = 0.03, .filter = F::LowPass,
                 .fc0 = 380, .q = 0.7, .seed = 51});
    addTone(b, {.dur = 0.06, .f0 = 240, .f1 = 160, .amp = 0.25, .attack = 0.001, .tau = 0.012, .release = 0.02,
                .wave = Wave::Triangle});
    return mono(b);
}

Audio ballComeback(int last, int) {
    // A nonzero last lengthens the buffer from 0.2 to 0.32 s to make room for the extra bell,
    // which starts at 0.09 s and lasts 0.23 s. The two falling tones are the same in both cases.
    Buf b = makeBuf(last ? 0.32 : 0.2);
    addTone(b, {.dur = 0.19, .f0 = 780, .f1 = 520, .glide = 0.12, .amp = 0.7, .attack = 0.012, .tau = 0.07,
                .release = 0.04});
    addTone(b, {.dur = 0.19, .f0 = 1560, .f1 = 1040, .glide = 0.12, .amp = 0.12, .attack = 0.012, .tau = 0.05,
                .release = 0.04, .wave = Wave::Triangle});
    if (last) bell(b, 0.09, 88, 0.4, 0.08, 0.23, 2.0);
    return mono(b);
}

Audio swipe(int, int) {
    Buf b = makeBuf(0.22);
    addNoise(b, {.dur = 0.22, .amp = 1.5, .attack = 0.07, .tau = 0.08, .release = 0.06, .fc0 = 1200, .fc1 = 4200,
                 .q = 1.4, .seed = 61});
    return mono(b);
}

Audio equip(int, int) {
    Buf b = makeBuf(0.36);
    addNoise(b, {.dur = 0.02, .amp = 0.3, .tau = 0.003, .release = 0.005, .filter = F::HighPass, .fc0 = 3000,
                 .seed = 71});
    // The second bell is a fifth above the first (G5 to D6) and overlaps it, and the noise click
    // marks the moment of contact.
    bell(b, 0.0, 79, 0.5, 0.09, 0.3, 2.0);
    bell(b, 0.07, 86, 0.55, 0.11, 0.29, 2.0);
    return mono(b);
}

Audio levelUp(int, int) {
    Buf b = makeBuf(1.25);
    const double arp[] = {72, 76, 79, 84, 88};
    // The run of plucks climbs C5, E5, G5, C6, E6 in 70 ms steps, so the last one starts at 0.28
    // s. The bell chord and the shimmer follow together at 0.36 s; move all three if you change
    // the step.
    for (int i = 0; i < 5; ++i) pluck(b, 0.07 * i, arp[i], 0.4, 0.18, 0.5);
    for (double m : {84.0, 88.0, 91.0}) bell(b, 0.36, m, 0.3, 0.32, 0.88, 3.5);
    shimmer(b, 0.36, 0.7, 0.12, 72);
    return mono(b);
}

Audio coin(int, int) {
    Buf b = makeBuf(0.42);
    // The first note lasts 0.085 s but the second starts at 0.075 s, so the 10 ms release of B5
    // overlaps the attack of E6 and no gap is heard. The plain tones below follow the same timing
    // and soften the square waves.
    addTone(b, {.dur = 0.085, .f0 = midiHz(83), .amp = 0.3, .attack = 0.001, .release = 0.01,
                .wave = Wave::Square, .lowpass = 4000});
    addTone(b, {.t0 = 0.075, .dur = 0.34, .f0 = midiHz(88), .amp = 0.3, .attack = 0.001, .tau = 0.1,
                .release = 0.04, .wave = Wave::Square, .lowpass = 4000});
    addTone(b, {.dur = 0.085, .f0 = midiHz(83), .amp = 0.25, .attack = 0.001, .release = 0.01});
    addTone(b, {.t0 = 0.075, .dur = 0.34, .f0 = midiHz(88), .amp = 0.3, .attack = 0.001, .tau = 0.12, .release = 0.04});
    return mono(b);
}

Audio gem(int, int) {
    Buf b = makeBuf(0.45);
    const double notes[] = {88, 95, 100};
    // Each later note is shorter by its own delay, so all three end at 0.45 s, the end of the
    // buffer. The second loop repeats the pitches as plain tones with a longer decay, which carry
    // on after the bells fade.
    for (int i = 0; i < 3; ++i)
        addBell(b, {.t0 = 0.04 * i, .dur = 0.45 - 0.04 * i, .f = midiHz(notes[i]), .amp = 0.45, .tau = 0.12,
                    .ratio = 5.0, .index = 0.7, .indexTau = 0.05, .release = 0.04});
    for (int i = 0; i < 3; ++i)
        addTone(b, {.t0 = 0.04 * i, .dur = 0.45 - 0.04 * i, .f0 = midiHz(notes[i]), .amp = 0.2, .attack = 0.001,
                    .tau = 0.16, .release = 0.04});
    shimmer(b, 0.0, 0.4, 0.1, 81);
    return mono(b);
}

Audio errorBuzz(int, int) {
    Buf b = makeBuf(0.26);
    // Two buzzes: the first ends at 0.09 s and the second starts at 0.12 s, and the 30 ms of
    // silence keeps them apart. The saw starts 1.5 Hz above the square, which gives the buzz its
    // rough, slow beating.
    for (double t0 : {0.0, 0.12}) {
        double dur = t0 > 0 ? 0.12 : 0.09;
        addTone(b, {.t0 = t0, .dur = dur, .f0 = 150, .f1 = 136, .amp = 0.6, .attack = 0.004, .release = 0.025,
                    .wave = Wave::Square, .lowpass = 900});
        addTone(b, {.t0 = t0, .dur = dur, .f0 = 151.5, .f1 = 137, .amp = 0.4, .attack = 0.004, .release = 0.025,
                    .wave = Wave::Saw, .lowpass = 900});
    }
    return mono(b);
}

Audio getSkin(int, int) {
    Buf b = makeBuf(0.95);
    const double arp[] = {79, 83, 86, 91};
    // Four plucks climb a G major chord and the last starts at 0.21 s; the bells then restate the
    // chord from G6 at 0.3 s and ring to the end of the buffer.
    for (int i = 0; i < 4; ++i) pluck(b, 0.07 * i, arp[i], 0.4, 0.2, 0.45);
    for (double m : {91.0, 95.0, 98.0}) bell(b, 0.3, m, 0.28, 0.28, 0.65, 3.5);
    shimmer(b, 0.3, 0.6, 0.12, 91);
    return mono(b);
}

Audio luckySparkle(int, int) {
    Buf b = makeBuf(1.0);
    // The run uses the C major pentatonic scale, which has no semitone steps, so the overlapping
    // bells do not clash. It ends at E7, and the two held notes C7 and E7 follow at 0.4 s.
    const double run[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 8; ++i) bell(b, 0.045 * i, run[i], 0.3, 0.09, 0.35, 3.5);
    bell(b, 0.4, 96, 0.3, 0.3, 0.6, 3.5);
    bell(b, 0.4, 100, 0.25, 0.3, 0.6, 3.5);
    shimmer(b, 0.3, 0.7, 0.14, 101);
    return mono(b);
}

Audio bonusFanfare(int size, int) {
    // size 0, 1, 2: the arpeggio starts on C, E or G and climbs 4, 6 or 8 notes.
    const double root = 60 + (size == 0 ? 0 : size == 1 ? 4 : 7);
    const double triad[] = {0, 4, 7};
    int notes = 4 + 2 * size;
    // The held chord starts one step after the last arpeggio note. Size 2 gives 8 notes, so end is
    // 0.52 s and total is 1.2 s. Since total grows by 0.15 s per size and end by 0.13 s, the chord
    // keeps roughly the same length.
    double step = 0.065, end = step * notes;
    double total = 0.9 + 0.15 * size;
    Buf b = makeBuf(total);
    for (int i = 0; i < notes; ++i) {
        // The remainder picks the chord tone and the quotient the octave. With size 1 the root is
        // 64, and i = 4 gives 64 + 12 + 4 + 12 = 92, the third of the chord an octave above note i
        // = 1.
        double m = root + 12 + triad[i % 3] + 12 * (i / 3);
        pluck(b, step * i, m, 0.35, 0.15, 0.35);
        brass(b, step * i, 0.06, m - 12, 0.12);
    }
    // Durations are measured back from total so the chord always fits: the brass stops 20 ms and
    // the bells 10 ms before the end of the buffer.
    brass(b, end, total - end - 0.02, root + 12, 0.22, 12);
    brass(b, end, total - end - 0.02, root + 16, 0.18, 12);
    for (double iv : {0.0, 4.0, 7.0, 12.0}) bell(b, end, root + 24 + iv, 0.22, 0.25, total - end - 0.01, 3.5);
    shimmer(b, end, total - end - 0.01, 0.12, uint64_t(111 + size));
    return mono(b);
}

Audio ballCollect(int, int) {
    Buf b = makeBuf(0.32);
    addNoise(b, {.dur = 0.25, .amp = 0.9, .attack = 0.18, .tau = 0, .release = 0.06, .fc0 = 5000, .fc1 = 900,
                 .q = 1.2, .seed = 121});
    // This tone falls to 500 Hz and ends at 0.22 s, exactly where the next one begins at 500 Hz
    // and jumps up. Change the two together, or the pull and the final pop come apart.
    addTone(b, {.dur = 0.22, .f0 = 1400, .f1 = 500, .amp = 0.3, .attack = 0.15, .release = 0.05});
    addTone(b, {.t0 = 0.22, .dur = 0.1, .f0 = 500, .f1 = 820, .glide = 0.04, .amp = 0.7, .attack = 0.002,
                .tau = 0.03, .release = 0.03});
    return mono(b);
}

Audio blockBreak(int level, int variant) {
    // The array is indexed by level directly, so level must be 0 to 5. Entry 0 repeats the level 1
    // note.
    static const double notes[] = {72, 72, 76, 79, 81, 84};  // level 1..5: C5 E5 G5 A5 C6
    double v = variant - 1;                                   // -1, 0, +1
    // The variant shifts the pitch by 18 cents and the decay times by 12 percent either way, so
    // repeated breaks do not sound identical. Variant 0 is lower and shorter, 1 is neutral, 2 is
    // higher and longer.
    double f = midiHz(notes[level] + 0.18 * v);
    double ts = 1.0 + 0.12 * v;
    Buf b = makeBuf(0.18);
    addTone(b, {.dur = 0.18, .f0 = f * 1.5, .f1 = f, .glide = 0.012, .amp = 0.8, .attack = 0.0008,
                .tau = 0.035 * ts, .release = 0.04});
    addTone(b, {.dur = 0.1, .f0 = 2.6 * f, .f1 = 2 * f, .glide = 0.01, .amp = 0.3, .attack = 0.0008,
                .tau = 0.015 * ts, .release = 0.03});
    addTone(b, {.dur = 0.05, .f0 = 3 * f, .amp = 0.12, .attack = 0.0008, .tau = 0.008, .release = 0.02,
                .wave = Wave::Triangle});
    // The click gets brighter with both level and variant: level 3, variant 2 gives 3500 + 600 +
    // 900 = 5000 Hz. The seed is 32 here and 132 for the low noise below, so the two layers never
    // share one.
    addNoise(b, {.dur = 0.03, .amp = 1.2, .attack = 0.0005, .tau = 0.004, .release = 0.01,
                 .fc0 = 3500 + 600 * v + 300 * level, .q = 1.2, .seed = uint64_t(10 * level + variant)});
    addNoise(b, {.dur = 0.05, .amp = 0.5, .attack = 0.0005, .tau = 0.01, .release = 0.02, .filter = F::LowPass,
                 .fc0 = 1500, .seed = uint64_t(100 + 10 * level + variant)});
    return mono(b);
}

Audio blockBreakBig(int, int) {
    Buf b = makeBuf(0.45);
    addTone(b, {.dur = 0.4, .f0 = 700, .f1 = 160, .glide = 0.05, .amp = 0.8, .attack = 0.001, .tau = 0.07,
                .release = 0.05});
    addNoise(b, {.dur = 0.3, .amp = 1.2, .attack = 0.001, .tau = 0.06, .release = 0.06, .filter = F::LowPass,
                 .fc0 = 3000, .fc1 = 500, .seed = 131});
    addTone(b, {.dur = 0.45, .f0 = 90, .f1 = 50, .amp = 0.6, .attack = 0.002, .tau = 0.1, .release = 0.06});
    addNoise(b, {.dur = 0.03, .amp = 1.0, .tau = 0.005, .release = 0.01, .fc0 = 4000, .q = 1.0, .seed = 132});
    return mono(b);
}

Audio startButton(int, int) {
    Buf b = makeBuf(0.45);
    // The same upward sweep as buttonPop with a positive dir, followed by two plucks a fourth
    // apart, G5 and C6.
    addTone(b, {.dur = 0.1, .f0 = 480, .f1 = 860, .glide = 0.05, .amp = 0.7, .attack = 0.002, .tau = 0.035,
                .release = 0.02});
    pluck(b, 0.05, 79, 0.45, 0.1, 0.3);
    pluck(b, 0.13, 84, 0.5, 0.13, 0.32);
    return mono(b);
}

Audio twoNotes(int up, int) {
    Buf b = makeBuf(0.3);
    double a = up ? 84 : 88, c = up ? 88 : 84;
    // Both pairs must have the same type for the braced list to deduce, which is why a and c are
    // doubles. The second note starts at 0.09 s while the first sounds until 0.21 s, so they
    // overlap.
    for (auto [t0, m] : {std::pair{0.0, a}, std::pair{0.09, c}}) {
        addTone(b, {.t0 = t0, .dur = 0.21, .f0 = midiHz(m), .amp = 0.6, .attack = 0.001, .tau = 0.07, .release = 0.04});
        addTone(b, {.t0 = t0, .dur = 0.05, .f0 = 4 * midiHz(m), .amp = 0.12, .attack = 0.001, .tau = 0.008,
                    .release = 0.02});
    }
    return mono(b);
}

Audio continueChime(int, int) {
    Buf b = makeBuf(0.9);
    bell(b, 0.0, 81, 0.4, 0.28, 0.8, 2.0);
    bell(b, 0.15, 88, 0.4, 0.28, 0.75, 2.0);
    // A quiet saw pad holds the two bell pitches an octave lower. Its 0.25 s attack and 0.4 s
    // release leave only 0.23 s at full level.
    for (double m : {69.0, 76.0})
        addTone(b, {.dur = 0.88, .f0 = midiHz(m), .amp = 0.1, .attack = 0.25, .release = 0.4, .wave = Wave::Saw,
                    .lowpass = 1200});
    return mono(b);
}

Audio newHighScore(int, int) {
    Buf b = makeBuf(1.6);
    // Three short hits on G4 start 0.1 s apart and last 0.085 s each, so a 15 ms gap separates
    // them before the full chord lands at 0.3 s.
    for (int i = 0; i < 3; ++i) brass(b, 0.1 * i, 0.085, 67, 0.4);
    for (double m : {60.0, 64.0, 67.0, 72.0}) brass(b, 0.3, 1.25, m, 0.25, 14);
    const double run[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) bell(b, 0.3 + 0.06 * i, run[i], 0.22, 0.25, 1.2 - 0.06 * i, 3.5);
    shimmer(b, 0.3, 1.1, 0.1, 141);
    return mono(b);
}

Audio gameOver(int, int) {
    Buf b = makeBuf(1.0);
    // The line falls G5, E5, C5, and the low C major chord enters at 0.36 s, one more 0.12 s step
    // after the third note.
    const double notes[] = {79, 76, 72};
    for (int i = 0; i < 3; ++i)
        addBell(b, {.t0 = 0.12 * i, .dur = 0.7, .f = midiHz(notes[i]), .amp = 0.45, .tau = 0.3, .ratio = 1.0,
                    .index = 1.2, .indexTau = 0.15, .attack = 0.002, .release = 0.1});
    for (double m : {60.0, 64.0, 67.0})
        addBell(b, {.t0 = 0.36, .dur = 0.64, .f = midiHz(m), .amp = 0.25, .tau = 0.4, .ratio = 1.0, .index = 0.8,
                    .indexTau = 0.2, .attack = 0.004, .release = 0.15});
    return mono(b);
}

Audio revival(int, int) {
    Buf b = makeBuf(0.95);
    addNoise(b, {.dur = 0.7, .amp = 1.0, .attack = 0.4, .tau = 0, .release = 0.3, .fc0 = 400, .fc1 = 6000,
                 .q = 2.0, .seed = 151});
    const double run[] = {72, 74, 76, 79, 81, 84};
    // The last note of the run starts at 0.3 s, and the noise peaks at 0.4 s, just before the
    // closing chord at 0.42 s. That chord has only roots and a fifth, with no third.
    for (int i = 0; i < 6; ++i) bell(b, 0.06 * i, run[i], 0.3, 0.12, 0.4, 3.5);
    for (double m : {84.0, 91.0, 96.0}) bell(b, 0.42, m, 0.22, 0.3, 0.53, 3.5);
    return mono(b);
}

Audio scoreTickLoop(int, int) {
    // 6 ticks in exactly 0.4 s (2940 samples apart); each tick is silent again long before
    // the next one, so the loop's ends are both silent and it repeats without a seam.
    const int ticks = 6, gap = 2940;
    // The length is set in whole samples, not through makeBuf, so the period is exactly 6 * 2940 =
    // 17640 samples.
    Buf b(size_t(ticks * gap), 0.0f);
    for (int k = 0; k < ticks; ++k) {
        double t0 = double(k * gap) / kRate;
        // High, loud ticks alternate with lower, softer ones. The count must stay even so that
        // tick 5 (low) is followed by tick 0 (high) when the loop wraps.
        addTone(b, {.t0 = t0, .dur = 0.035, .f0 = k % 2 ? 1600.0 : 1900.0, .amp = k % 2 ? 0.75 : 1.0,
                    .attack = 0.0005, .tau = 0.005, .release = 0.01});
        addNoise(b, {.t0 = t0, .dur = 0.01, .amp = 0.3, .attack = 0.0003, .tau = 0.0015, .release = 0.003,
                     .fc0 = 5000, .q = 1.0, .seed = uint64_t(161 + k)});
    }
    return mono(b, true);
}

Audio rocketCool(int, int) {
    Buf b = makeBuf(0.48);
    addTone(b, {.dur = 0.3, .f0 = 220, .f1 = 880, .amp = 0.3, .attack = 0.2, .release = 0.03, .wave = Wave::Saw,
                .lowpass = 2500});
    addTone(b, {.dur = 0.3, .f0 = 220, .f1 = 880, .amp = 0.3, .attack = 0.2, .release = 0.03});
    // The bell enters 20 ms before the sweep ends. Its A6 is 1760 Hz, an octave above the 880 Hz
    // the sweep reaches.
    bell(b, 0.28, 93, 0.45, 0.07, 0.2, 3.5);
    return mono(b);
}

Audio rocketReady(int, int) {
    Buf b = makeBuf(0.4);
    // Fast 18 Hz vibrato makes the saw shudder as it climbs, while the quieter square rises
    // steadily an octave above it.
    addTone(b, {.dur = 0.4, .f0 = 110, .f1 = 330, .glide = 0.35, .amp = 0.5, .attack = 0.08, .release = 0.1,
                .wave = Wave::Saw, .vibHz = 18, .vibCents = 40, .lowpass = 1500});
    addTone(b, {.dur = 0.4, .f0 = 220, .f1 = 660, .glide = 0.35, .amp = 0.15, .attack = 0.08, .release = 0.1,
                .wave = Wave::Square, .lowpass = 1200});
    return mono(b);
}

Audio rocketLaunch(int, int) {
    Buf b = makeBuf(0.48);
    addNoise(b, {.dur = 0.48, .amp = 1.6, .attack = 0.04, .tau = 0.2, .release = 0.1, .fc0 = 300, .fc1 = 3500,
                 .q = 0.9, .seed = 171});
    addNoise(b, {.dur = 0.45, .amp = 1.0, .attack = 0.01, .tau = 0.15, .release = 0.1, .filter = F::LowPass,
                 .fc0 = 400, .seed = 172});
    addTone(b, {.dur = 0.4, .f0 = 90, .f1 = 40, .amp = 0.6, .attack = 0.003, .tau = 0.12, .release = 0.08});
    return mono(b);
}

Audio cameraFlash(int v, int) {
    Buf b = makeBuf(0.12);
    addNoise(b, {.dur = 0.012, .amp = 1.0, .attack = 0.0003, .tau = 0.003, .release = 0.003,
                 .filter = F::HighPass, .fc0 = 2500.0 + 500 * v, .seed = uint64_t(181 + v)});
    // The second click comes later and brighter as v grows: v = 2 starts at 44 ms with 2200 Hz. It
    // must end within the 0.12 s buffer, which holds up to v = 8. The seed bases are 10 apart, so
    // the layers keep distinct seeds while v is 0 to 9.
    addNoise(b, {.t0 = 0.03 + 0.007 * v, .dur = 0.03, .amp = 1.2, .attack = 0.0005, .tau = 0.006, .release = 0.01,
                 .fc0 = 1800.0 + 200 * v, .q = 1.5, .seed = uint64_t(191 + v)});
    addNoise(b, {.dur = 0.08, .amp = 0.25, .attack = 0.0005, .tau = 0.02, .release = 0.02, .filter = F::HighPass,
                 .fc0 = 6000, .seed = uint64_t(201 + v)});
    return mono(b);
}

}  // namespace synth
