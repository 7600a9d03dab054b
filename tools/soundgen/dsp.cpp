/*
 * Implements the random source, envelopes and filters the sounds are built from. A Biquad gets its
 * coefficients from one of three factories, and Process then carries two state values from sample
 * to sample, so samples must arrive in order. Filter and FilterPeriodic take the Biquad by value,
 * which leaves the caller's state untouched.
 */
#include "dsp.h"

#include <algorithm>

namespace soundgen {

uint64_t Rng::NextU64() {
    uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::Uniform() {
    // The top 53 bits fit a double exactly, and scaling by 1 / 2^53 keeps the largest result just
    // below 1.
    return (NextU64() >> 11) * (1.0 / 9007199254740992.0);
}

double AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

double Swell(double t, double attack, double length, double release) {
    if (t < 0 || t > length + release) return 0;
    if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
    if (t <= length) return 1;
    return 0.5 + 0.5 * std::cos(kPi * (t - length) / release);
}

Biquad Biquad::LowPass(double hz, double q, double rate) {
    // Holding the corner under half the sample rate keeps a positive and the filter stable: at
    // 44100 Hz, a request for 21000 is tuned to 19845.
    const double w = kTwoPi * std::min(hz, rate * 0.45) / rate, a = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::HighPass(double hz, double q, double rate) {
    const double w = kTwoPi * std::min(hz, rate * 0.45) / rate, a = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::BandPass(double hz, double q, double rate) {
    const double w = kTwoPi * std::min(hz, rate * 0.45) / rate, a = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    return Biquad(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

float Biquad::Process(float x) {
    const double y = mB0 * x + mZ1;
    // Needs the old mZ2, so it must be updated first.
    mZ1 = mB1 * x - mA1 * y + mZ2;
    mZ2 = mB2 * x - mA2 * y;
    return static_cast<float>(y);
}

OnePole::OnePole(double hz, double rate) : mA(1 - std::exp(-kTwoPi * hz / rate)) {}

Buffer Noise(size_t n, Rng& rng) {
    Buffer b(n);
    for (float& s : b) s = static_cast<float>(rng.Bipolar());
    return b;
}

void Filter(Buffer& b, Biquad f) {
    for (float& s : b) s = f.Process(s);
}

void FilterPeriodic(Buffer& b, Biquad f) {
    // Two warm-up periods bring the filter to its steady state for this periodic input.
    for (int pass = 0; pass < 2; ++pass) {
        for (float s : b) f.Process(s);
    }
    for (float& s : b) s = f.Process(s);
}

}  // namespace soundgen
