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
        ++mLoading;
        mWorstLoading = std::max(mWorstLoading, ms);
        return;
    }
    ++mSteady;
    mOver += ms > kBudgetMs;
    mSteadySum += ms;
    mWorstSteady = std::max(mWorstSteady, ms);
    mWorstWork = std::max(mWorstWork, workMs);
    const double bucket = std::clamp(ms / kStepMs, 0.0, double(mHistogram.size() - 1));
    ++mHistogram[size_t(bucket)];
}

double FrameBudget::MedianSteadyMs() const {
    long seen = 0;
    for (size_t i = 0; i < mHistogram.size(); ++i)
        if ((seen += mHistogram[i]) * 2 >= mSteady && mSteady) return double(i + 1) * kStepMs;
    return 0;
}

long FrameBudget::Stutters(double limitMs) const {
    const double above = std::max(limitMs, 2 * MedianSteadyMs());
    long n = 0;
    for (size_t i = 0; i < mHistogram.size(); ++i)
        if (double(i) * kStepMs > above) n += mHistogram[i];
    // The bucket that holds the threshold: its frames are above it only when the worst is.
    return n == 0 && mWorstSteady > above ? 1 : n;
}

bool FrameBudget::Check(const std::string& what, double limitMs, std::string& error) const {
    if (!Enforced()) return true;
    char buf[240];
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
                      "%.1f ms and twice its median frame of %.2f ms, the worst %.1f ms",
                      what.c_str(), stutters, mSteady, limitMs, MedianSteadyMs(), mWorstSteady);
        error = buf;
        return false;
    }
    return true;
}

}  // namespace runner
