#pragma once
// Instrument voices. Each adds one note or event into a buffer at a start time (seconds), so
// recipes and the music score mix them freely. Damped sines start at phase zero, so no voice
// begins with a step.

#include <vector>

#include "dsp.h"

namespace soundgen {

struct Mode {
    double ratio;  // frequency relative to the fundamental
    double amp;
    double decay;  // seconds to fall by 1/e
};

// A struck resonator (wood, bar, tube, bell): damped modes plus a short filtered noise contact.
struct Strike {
    double freq = 440;
    std::vector<Mode> modes;
    double gain = 1;
    double contact = 0.004;   // seconds of the mallet's noise
    double contactHz = 3000;  // centre of the contact noise
    double contactGain = 0.3;
    double detune = 0;  // random spread of mode frequencies, as a fraction
};
void AddStrike(Buffer& out, double rate, double start, const Strike& s, Rng& rng);

// A sine whose pitch glides exponentially from f0 to f1 over `glide` seconds, optionally with
// a second harmonic. Drops, bubbles, thumps and boings are made of these.
struct Glide {
    double f0 = 440, f1 = 440, glide = 0.05;
    double attack = 0.002, decay = 0.1;
    double gain = 1;
    double harmonic2 = 0;
    double vibratoHz = 0, vibratoDepth = 0, vibratoDecay = 1;  // depth as a fraction of pitch
};
void AddGlide(Buffer& out, double rate, double start, const Glide& g);

// Band-passed noise with an attack-decay envelope.
struct NoiseBurst {
    double duration = 0.05, bandHz = 2000, q = 1, attack = 0.001, decay = 0.02, gain = 1;
    double highPassHz = 0;
};
void AddNoiseBurst(Buffer& out, double rate, double start, const NoiseBurst& n, Rng& rng);

// Two-operator FM: bells and soft electric-piano tones.
struct Fm {
    double freq = 440, ratio = 1, index = 1, indexDecay = 0.3;
    double attack = 0.003, decay = 0.5, gain = 1;
};
void AddFm(Buffer& out, double rate, double start, const Fm& f);

// A soft pad note: a few harmonics per voice, three slightly detuned voices spread in stereo,
// slow swell in and out.
struct PadNote {
    double freq = 220, length = 2, attack = 1, release = 1.5, gain = 1;
    double brightness = 0.5;  // 0: almost a sine, 1: richer
};
void AddPadNote(Stereo& out, double rate, double start, const PadNote& p, Rng& rng);

}  // namespace soundgen
