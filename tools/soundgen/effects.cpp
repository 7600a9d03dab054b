/*
 * Finishes rendered audio and measures it. Reverb sums its input to mono, runs that once per side
 * through parallel combs and then allpasses in series, and adds the result to the original stereo
 * signal. WrapLoop, RemoveDc, NormalisePeak and TrimTail work in place, the last two taking their
 * reference level from Peak. Both Measure overloads feed Accumulate, which keeps running totals so
 * that two channels can share one set of statistics.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// A delay line fed back through a one-pole low-pass held in mStore: a larger damp dulls each
// repeat more. The oldest sample is read before its slot is overwritten, so the delay equals the
// line's size, which must be at least 1.
class Comb {
public:
    explicit Comb(size_t n) : mLine(n, 0.f) {}
    float Process(float x, double feedback, double damp) {
        const float y = mLine[mPos];
        mStore = static_cast<float>(y * (1 - damp) + mStore * damp);
        mLine[mPos] = static_cast<float>(x + mStore * feedback);
        mPos = (mPos + 1) % mLine.size();
        return y;
    }

private:
    std::vector<float> mLine;
    size_t mPos = 0;
    float mStore = 0;
};

class Allpass {
public:
    explicit Allpass(size_t n) : mLine(n, 0.f) {}
    float Process(float x) {
        const float b = mLine[mPos];
        mLine[mPos] = x + b * 0.5f;
        mPos = (mPos + 1) % mLine.size();
        return b - x;
    }

private:
    std::vector<float> mLine;
    size_t mPos = 0;
};

Buffer ReverbSide(const Buffer& mono, double rate, const ReverbSettings& s, size_t spread) {
    static const size_t kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const size_t kAllpasses[4] = {556, 441, 341, 225};
    // The delay lengths are for 44100 Hz and scale with the rate to keep the same times: at 48000
    // Hz the first comb has 1214 samples on the left and, with spread 23, 1239 on the right.
    const double k = rate / 44100.0;
    std::vector<Comb> combs;
    std::vector<Allpass> allpasses;
    for (size_t n : kCombs) combs.emplace_back(static_cast<size_t>((n + spread) * k));
    for (size_t n : kAllpasses) allpasses.emplace_back(static_cast<size_t>((n + spread) * k));
    Buffer out(mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        const float x = mono[i] * 0.015f;
        float y = 0;
        for (Comb& c : combs) y += c.Process(x, s.room, s.damp);
        for (Allpass& a : allpasses) y = a.Process(y);
        out[i] = y;
    }
    return out;
}

}  // namespace

Stereo Reverb(const Stereo& in, double rate, const ReverbSettings& s) {
    Buffer mono(in.size());
    for (size_t i = 0; i < in.size(); ++i) mono[i] = 0.5f * (in.left[i] + in.right[i]);
    const Buffer l = ReverbSide(mono, rate, s, 0);
    const Buffer r = ReverbSide(mono, rate, s, 23);
    Stereo out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        out.left[i] = static_cast<float>(in.left[i] * s.dry + l[i] * s.wet * 3);
        out.right[i] = static_cast<float>(in.right[i] * s.dry + r[i] * s.wet * 3);
    }
    return out;
}

void WrapLoop(Buffer& b, size_t length) {
    // A tail longer than the loop folds over several times: with length 4, samples 4 and 8 both
    // land on 0. Targets lie below length, so no sample still to be read is changed. length must
    // not be 0.
    for (size_t i = length; i < b.size(); ++i) b[i % length] += b[i];
    b.resize(std::min(b.size(), length));
}

void WrapLoop(Stereo& s, size_t length) {
    WrapLoop(s.left, length);
    WrapLoop(s.right, length);
}

void RemoveDc(Buffer& b, double rate) {
    Filter(b, Biquad::HighPass(20, 0.7, rate));
}

double Peak(const Buffer& b) {
    double p = 0;
    for (float s : b) p = std::max(p, static_cast<double>(std::fabs(s)));
    return p;
}

void NormalisePeak(Buffer& b, double db) {
    const double p = Peak(b);
    if (p <= 0) return;
    const float g = static_cast<float>(DbToGain(db) / p);
    for (float& s : b) s *= g;
}

void NormalisePeak(Stereo& s, double db) {
    // One gain for both channels keeps the stereo balance. Silence is left as it is, since it has
    // no peak to scale.
    const double p = std::max(Peak(s.left), Peak(s.right));
    if (p <= 0) return;
    const float g = static_cast<float>(DbToGain(db) / p);
    for (float& x : s.left) x *= g;
    for (float& x : s.right) x *= g;
}

void TrimTail(Buffer& b, double rate, double fade) {
    // The threshold is relative to the buffer's own peak, so trimming doesn't depend on the level
    // before normalising: a peak of 0.5 gives about 0.000126.
    const double floor = Peak(b) * DbToGain(-72);
    size_t end = b.size();
    while (end > 0 && std::fabs(b[end - 1]) <= floor) --end;
    const size_t fadeN = static_cast<size_t>(fade * rate);
    // Keeps up to one fade length past the last audible sample, so the fade falls mostly on the
    // quiet part. At 44100 Hz the default 0.01 s is 441 samples.
    end = std::min(b.size(), end + fadeN);
    b.resize(end);
    const size_t from = end > fadeN ? end - fadeN : 0;
    for (size_t i = from; i < end; ++i) {
        const double t = static_cast<double>(end - 1 - i) / std::max<size_t>(1, end - from);
        b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * t));
    }
}

namespace {

void Accumulate(const Buffer& b, Stats& st, double& sumSq, double& sum) {
    for (float s : b) {
        const double a = std::fabs(s);
        st.peakDb = std::max(st.peakDb, a > 0 ? 20 * std::log10(a) : -200.0);
        sumSq += static_cast<double>(s) * s;
        sum += s;
    }
}

}  // namespace

Stats Measure(const Buffer& b) {
    Stats st;
    st.frames = b.size();
    double sumSq = 0, sum = 0;
    Accumulate(b, st, sumSq, sum);
    if (!b.empty()) {
        // Mean square takes a factor of 10 rather than 20: a constant 0.5 gives 0.25, or -6.02 dB.
        // The 1e-20 floor turns silence into -200 dB instead of minus infinity.
        st.rmsDb = 10 * std::log10(std::max(sumSq / b.size(), 1e-20));
        st.dc = sum / b.size();
        st.joinStep = std::fabs(b.back() - b.front());
    }
    return st;
}

Stats Measure(const Stereo& s) {
    Stats st;
    st.frames = s.size();
    st.channels = 2;
    double sumSq = 0, sum = 0;
    Accumulate(s.left, st, sumSq, sum);
    Accumulate(s.right, st, sumSq, sum);
    if (s.size() > 0) {
        const double n = 2.0 * s.size();
        st.rmsDb = 10 * std::log10(std::max(sumSq / n, 1e-20));
        st.dc = sum / n;
        st.joinStep = std::max(std::fabs(s.left.back() - s.left.front()),
                               std::fabs(s.right.back() - s.right.front()));
    }
    return st;
}

}  // namespace soundgen
