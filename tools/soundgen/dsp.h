#pragma once
// Building blocks of the synthesiser: a seeded random source, envelopes, oscillators and filters.
// Everything is deterministic: the same seed gives the same samples on every machine.

#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Buffer = std::vector<float>;

struct Stereo {
    Buffer left, right;
    explicit Stereo(size_t n = 0) : left(n, 0.f), right(n, 0.f) {}
    size_t size() const { return left.size(); }
};

// SplitMix64: small, fast and identical everywhere.
class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t NextU64();
    double Uniform();  // [0, 1)
    double Bipolar() { return Uniform() * 2 - 1; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t mState;
};

inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12);
}
inline double DbToGain(double db) {
    return std::pow(10.0, db / 20);
}

// Envelope shapes of time t (seconds).
inline double ExpDecay(double t, double tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}
// A smooth rise over `attack` then an exponential fall.
double AttackDecay(double t, double attack, double tau);
// Rise over `attack`, hold until `length`, fall over `release` (raised-cosine edges).
double Swell(double t, double attack, double length, double release);

// Second-order filter section (RBJ cookbook forms).
class Biquad {
public:
    static Biquad LowPass(double hz, double q, double rate);
    static Biquad HighPass(double hz, double q, double rate);
    static Biquad BandPass(double hz, double q, double rate);
    float Process(float x);
    void Reset() { mZ1 = mZ2 = 0; }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : mB0(b0 / a0), mB1(b1 / a0), mB2(b2 / a0), mA1(a1 / a0), mA2(a2 / a0) {}

    double mB0 = 1, mB1 = 0, mB2 = 0, mA1 = 0, mA2 = 0;
    double mZ1 = 0, mZ2 = 0;
};

// One-pole low-pass, for gentle smoothing and damping.
class OnePole {
public:
    OnePole(double hz, double rate);
    float Process(float x) {
        mY += mA * (x - mY);
        return static_cast<float>(mY);
    }

private:
    double mA, mY = 0;
};

// White noise of n samples.
Buffer Noise(size_t n, Rng& rng);
// Runs the filter over the buffer in place.
void Filter(Buffer& b, Biquad f);
// A periodic signal of period n filtered as if it had always been playing: the result loops
// without a seam (used for loops made of filtered noise).
void FilterPeriodic(Buffer& b, Biquad f);

}  // namespace soundgen
