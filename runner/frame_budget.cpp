/*
 * Collects per-frame CPU times and judges them against a limit at the end. Frame sorts each frame
 * into loading or steady, and steady ones feed the worst values, a histogram and a ring of the
 * last nine, from which spikes are picked out. Check then reads those totals, so the limit can be
 * chosen after the frames were recorded.
 */
#include "runner/frame_budget.h"

#include <algorithm>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUOVA_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(undefined_behavior_sanitizer) || __has_feature(memory_sanitizer)
#define QUOVA_SANITIZED 1
#endif
#endif

namespace runner {

bool SanitizerBuild() {
#ifdef QUOVA_SANITIZED
    return true;
#else
    return false;
#endif
}

bool FrameBudget::Enforced() { return !SanitizerBuild(); }

void FrameBudget::Frame(double ms, double workMs, bool loading) {
    if (loading) {
        // A screen that loads starts a new run of frames to compare.
        mWindowed = 0;
        ++mLoading;
        mWorstLoading = std::max(mWorstLoading, ms);
        return;
    }
    ++mSteady;
    mOver += ms > kBudgetMs;
    mWorstSteady = std::max(mWorstSteady, ms);
    mWorstWork = std::max(mWorstWork, workMs);
    ++mHistogram[Bucket(ms)];
    // The frame kAround back is held against the kAround on each side of it.
    mWindow[mWindowed++ % mWindow.size()] = ms;
    if (mWindowed < mWindow.size()) return;
    // With nine frames in, the centre is (9 - 1 - 4) % 9 = slot 4, the fifth frame. The first four
    // and last four frames of a run are never a centre.
    const size_t centre = (mWindowed - 1 - kAround) % mWindow.size();
    std::array<double, 2 * kAround> around{};
    for (size_t i = 0, k = 0; i < mWindow.size(); ++i)
        if (i != centre) around[k++] = mWindow[i];
    std::sort(around.begin(), around.end());
    // Eight neighbours have no single middle, so the fourth and fifth are averaged.
    const double median = (around[kAround - 1] + around[kAround]) / 2;
    if (mWindow[centre] > 2 * median) {
        ++mSpikes[Bucket(mWindow[centre])];
        mWorstSpike = std::max(mWorstSpike, mWindow[centre]);
    }
}

size_t FrameBudget::Bucket(double ms) {
    // 16.7 ms / 0.25 gives 66.8, so bucket 66; anything from 255.75 ms up lands in bucket 1023.
    return size_t(std::clamp(ms / kStepMs, 0.0, double(std::tuple_size_v<Histogram> - 1)));
}

// Walks up until half the frames are seen: for buckets 40, 40 and 66 it stops at 40 and returns 41
// * 0.25 = 10.25. Without steady frames it returns 0.
double FrameBudget::MedianSteadyMs() const {
    long seen = 0;
    for (size_t i = 0; i < mHistogram.size(); ++i)
        if ((seen += mHistogram[i]) * 2 >= mSteady && mSteady) return double(i + 1) * kStepMs;
    return 0;
}

// For a limit of 16.7, bucket 67 (from 16.75) counts and bucket 66 (from 16.5) does not. A lone
// spike of 16.72 sits in bucket 66, so mWorstSpike makes the answer 1.
long FrameBudget::Stutters(double limitMs) const {
    long n = 0;
    for (size_t i = 0; i < mSpikes.size(); ++i)
        if (double(i) * kStepMs > limitMs) n += mSpikes[i];
    // The bucket that holds the limit: its frames are over it only when the worst is.
    return n == 0 && mWorstSpike > limitMs ? 1 : n;
}

bool FrameBudget::Check(const std::string& what, double limitMs, std::string& error) const {
    if (!Enforced()) return true;
    char buf[240];
    // Checked before stutters; only the first broken rule is reported.
    if (mWorstWork > limitMs) {
        std::snprintf(buf, sizeof buf,
                      "frame time: %s's worst steady frame spent %.1f ms of CPU time outside its "
                      "drawing, over the limit of %.1f ms",
                      what.c_str(), mWorstWork, limitMs);
        error = buf;
        return false;
    }
    if (const long stutters = Stutters(limitMs)) {
        std::snprintf(buf, sizeof buf,
                      "frame time: %s stuttered: %ld of %ld steady frames over both the limit of "
                      "%.1f ms and twice the frames around them, the worst %.1f ms",
                      what.c_str(), stutters, mSteady, limitMs, mWorstSpike);
        error = buf;
        return false;
    }
    return true;
}

}  // namespace runner
