#pragma once
// Processing after the voices: a small stereo reverb, loop wrapping, level and edge clean-up,
// and the statistics soundgen reports (peak, RMS, DC).

#include <cstddef>

#include "dsp.h"

namespace soundgen {

struct ReverbSettings {
    double room = 0.8;  // comb feedback, 0..0.98: length of the tail
    double damp = 0.4;  // high-frequency loss per pass, 0..1
    double wet = 0.25;
    double dry = 1.0;
};

// Comb-and-allpass reverb (eight combs, four allpasses per side, the right side slightly
// longer for width). Output is as long as the input: give the input room for the tail.
Stereo Reverb(const Stereo& in, double rate, const ReverbSettings& s);

// Folds everything past `length` back onto the start, as if the signal repeated for ever:
// a sound rendered with its tail becomes a seamless loop of `length` samples.
void WrapLoop(Stereo& s, size_t length);
void WrapLoop(Buffer& b, size_t length);

// Removes DC with a gentle high-pass (20 Hz).
void RemoveDc(Buffer& b, double rate);

double Peak(const Buffer& b);
// Scales so the highest peak of both channels lands at `db` dBFS.
void NormalisePeak(Buffer& b, double db);
void NormalisePeak(Stereo& s, double db);

// Cuts the silent end (below -72 dBFS) and fades the last `fade` seconds to zero.
void TrimTail(Buffer& b, double rate, double fade = 0.01);

struct Stats {
    size_t frames = 0;
    int channels = 1;
    double peakDb = -200, rmsDb = -200, dc = 0;
    double joinStep = 0;  // |last - first| sample step, for loops
};
Stats Measure(const Buffer& b);
Stats Measure(const Stereo& s);

}  // namespace soundgen
