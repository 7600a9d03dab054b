/*
 * Synthesises struck, gliding, noisy, FM and pad tones and sums them into buffers the caller has
 * already sized. Each voice turns its start time and audible length into a clipped sample range,
 * then runs its oscillator and envelope over that range. Output is added with +=, so voices
 * overlap freely and nothing here limits the total level. No state survives a call except in the
 * caller's Rng, so reordering the calls that share one changes their random detail.
 */
#include "voices.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Sample range [first, last) covered from `start` for `length` seconds, clipped to the buffer.
void Range(size_t size, double rate, double start, double length, size_t& first, size_t& last) {
    // A negative start is pulled to sample 0, so the note begins there from its own time zero and
    // only its end is cut. A start past the buffer leaves first above last, and the callers' loops
    // then do nothing.
    first = static_cast<size_t>(std::max(0.0, std::round(start * rate)));
    last = std::min(size, static_cast<size_t>(std::max(0.0, (start + length) * rate)));
}

}  // namespace

void AddStrike(Buffer& out, double rate, double start, const Strike& s, Rng& rng) {
    double longest = s.contact;
    // After 7 decay times a mode is at e^-7, about 0.0009 of its peak, so stopping there is
    // inaudible. All modes share the longest range.
    for (const Mode& m : s.modes) longest = std::max(longest, m.decay * 7);
    size_t first, last;
    Range(out.size(), rate, start, longest, first, last);
    for (const Mode& m : s.modes) {
        // The random draw comes before the skip below, so a dropped mode still uses one and the
        // later modes keep their detuning.
        const double f = s.freq * m.ratio * (1 + s.detune * rng.Bipolar());
        // Modes close to half the sample rate are dropped before they can alias: at 44100 Hz the
        // limit is 19845 Hz.
        if (f >= rate * 0.45) continue;
        // Damped sine by recurrence: a rotating phasor and a decay factor per sample.
        const double w = kTwoPi * f / rate;
        const double cw = std::cos(w), sw = std::sin(w);
        const double fall = std::exp(-1 / (m.decay * rate));
        // A short raised-cosine onset keeps the highest modes from clicking.
        const double onset = std::min(0.0015, m.decay * 0.3) * rate;
        double c = 1, sn = 0, env = 1;
        for (size_t i = first; i < last; ++i) {
            const double n = static_cast<double>(i - first);
            const double shaped = n < onset ? env * (0.5 - 0.5 * std::cos(kPi * n / onset)) : env;
            out[i] += static_cast<float>(s.gain * m.amp * shaped * sn);
            // The new cosine waits in cn because the sine update still needs the old one.
            const double cn = c * cw - sn * sw;
            sn = sn * cw + c * sw;
            c = cn;
            env *= fall;
        }
    }
    if (s.contactGain > 0) {
        // The burst lasts four of its own decay times: a 0.004 s contact gives 0.016 s of noise.
        NoiseBurst n{.duration = s.contact * 4,
                     .bandHz = s.contactHz,
                     .q = 0.8,
                     .attack = 0.0005,
                     .decay = s.contact,
                     .gain = s.gain * s.contactGain};
        AddNoiseBurst(out, rate, start, n, rng);
    }
}

void AddGlide(Buffer& out, double rate, double start, const Glide& g) {
    size_t first, last;
    Range(out.size(), rate, start, g.attack + g.decay * 7, first, last);
    double phase = 0;
    // Growth rate that takes f0 to f1 in `glide` seconds; both must be above zero. From 440 to 220
    // Hz in 0.05 s, k is about -13.9 and the pitch halfway is 311 Hz. The floor avoids dividing by
    // zero, and a zero glide simply plays f1.
    const double k = std::log(g.f1 / g.f0) / std::max(g.glide, 1e-6);
    for (size_t i = first; i < last; ++i) {
        const double t = (i - first) / rate;
        double f = t < g.glide ? g.f0 * std::exp(k * t) : g.f1;
        if (g.vibratoDepth > 0) {
            f *= 1 + g.vibratoDepth * std::exp(-t / g.vibratoDecay) *
                         std::sin(kTwoPi * g.vibratoHz * t);
        }
        // Summing the phase sample by sample keeps the wave continuous while the pitch moves.
        phase += kTwoPi * f / rate;
        const double env = AttackDecay(t, g.attack, g.decay);
        out[i] += static_cast<float>(g.gain * env *
                                     (std::sin(phase) + g.harmonic2 * std::sin(2 * phase)));
    }
}

void AddNoiseBurst(Buffer& out, double rate, double start, const NoiseBurst& n, Rng& rng) {
    size_t first, last;
    Range(out.size(), rate, start, n.duration, first, last);
    Biquad band = Biquad::BandPass(n.bandHz, n.q, rate);
    // Built even when unused, so the floor of 10 Hz keeps the cutoff above zero.
    Biquad high = Biquad::HighPass(std::max(n.highPassHz, 10.0), 0.7, rate);
    for (size_t i = first; i < last; ++i) {
        const double t = (i - first) / rate;
        // One draw per sample, so a burst cut short by the buffer's end leaves the Rng at a
        // different point for later voices.
        float x = static_cast<float>(rng.Bipolar());
        x = band.Process(x);
        if (n.highPassHz > 0) x = high.Process(x);
        // Fade the last fifth so a burst never ends on a step.
        const double tail = std::clamp((n.duration - t) / (n.duration * 0.2), 0.0, 1.0);
        out[i] += static_cast<float>(n.gain * AttackDecay(t, n.attack, n.decay) * tail * x);
    }
}

void AddFm(Buffer& out, double rate, double start, const Fm& f) {
    size_t first, last;
    Range(out.size(), rate, start, f.attack + f.decay * 7, first, last);
    const double wc = kTwoPi * f.freq / rate, wm = kTwoPi * f.freq * f.ratio / rate;
    const double indexFall = std::exp(-1 / (f.indexDecay * rate));
    const double attackN = f.attack * rate;
    const double fall = std::exp(-1 / (f.decay * rate));
    double index = f.index, env = 1;
    for (size_t i = first; i < last; ++i) {
        const double n = static_cast<double>(i - first);
        double e = 0;
        if (n < attackN) {
            e = 0.5 - 0.5 * std::cos(kPi * n / attackN);
        } else {
            e = env;
            // The decay starts only once the attack has reached 1, so the two parts join without a
            // jump, while the modulation index falls from the first sample.
            env *= fall;
        }
        out[i] += static_cast<float>(f.gain * e * std::sin(wc * n + index * std::sin(wm * n)));
        index *= indexFall;
    }
}

void AddPadNote(Stereo& out, double rate, double start, const PadNote& p, Rng& rng) {
    size_t first, last;
    Range(out.size(), rate, start, p.length + p.release, first, last);
    const double detune[3] = {-0.0035, 0.0, 0.0035};
    const double pan[3] = {0.2, 0.5, 0.8};
    const double b = p.brightness;
    constexpr size_t kBlock = 64;
    for (int v = 0; v < 3; ++v) {
        const double f = p.freq * (1 + detune[v]);
        const double phase0 = rng.Uniform() * kTwoPi;
        const double lfo = 0.15 + 0.1 * v;  // slow, different drift per voice
        // Equal-power panning: the squares of the two gains add up to 1, so the middle voice gets
        // 0.707 on each side.
        const double gl = std::cos(pan[v] * kPi / 2), gr = std::sin(pan[v] * kPi / 2);
        auto phaseAt = [&](double t) {
            return phase0 + kTwoPi * f * t + 0.4 * std::sin(kTwoPi * lfo * t);
        };
        // The phase is exact at block edges and advances by a rotating phasor inside a block:
        // one sine and cosine per block instead of several per sample.
        for (size_t i0 = first; i0 < last; i0 += kBlock) {
            const size_t i1 = std::min(last, i0 + kBlock);
            const double t0 = (i0 - first) / rate, t1 = (i1 - first) / rate;
            const double ph0 = phaseAt(t0);
            // Average phase advance per sample; dividing by the real block length also suits a
            // shorter last block. Each block restarts from the exact phase, so rounding errors in
            // the phasor cannot build up.
            const double step = (phaseAt(t1) - ph0) / static_cast<double>(i1 - i0);
            const double e0 = Swell(t0, p.attack, p.length, p.release);
            const double e1 = Swell(t1, p.attack, p.length, p.release);
            double c1 = std::cos(ph0), s1 = std::sin(ph0);
            const double cw = std::cos(step), sw = std::sin(step);
            for (size_t i = i0; i < i1; ++i) {
                const double env = e0 + (e1 - e0) * static_cast<double>(i - i0) / (i1 - i0);
                // Harmonics 2 to 4 from the sine and cosine (multiple-angle identities).
                const double s2 = 2 * s1 * c1, c2 = 1 - 2 * s1 * s1;
                const double s3 = s1 * (3 - 4 * s1 * s1), s4 = 2 * s2 * c2;
                // Brightness is squared for the upper harmonics, so they fade sooner: at 0.5 the
                // second has weight 0.175, the third 0.0375 and the fourth 0.015.
                const double sig = s1 + b * 0.35 * s2 + b * b * (0.15 * s3 + 0.06 * s4);
                const double y = p.gain * env * sig / 3;
                out.left[i] += static_cast<float>(y * gl);
                out.right[i] += static_cast<float>(y * gr);
                const double c = c1 * cw - s1 * sw;
                s1 = s1 * cw + c1 * sw;
                c1 = c;
            }
        }
    }
}

}  // namespace soundgen
