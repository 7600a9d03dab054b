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

bool FrameBudget::Enforced() {
#ifdef QUOVA_SANITIZED
    return false;
#else
    return true;
#endif
}

void FrameBudget::Frame(double ms, bool loading) {
    if (loading) {
        ++mLoading;
        mWorstLoading = std::max(mWorstLoading, ms);
        return;
    }
    ++mSteady;
    mOver += ms > kBudgetMs;
    mSteadySum += ms;
    mWorstSteady = std::max(mWorstSteady, ms);
}

bool FrameBudget::Check(const std::string& what, double limitMs, std::string& error) const {
    if (!Enforced() || mWorstSteady <= limitMs) return true;
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "frame time: %s's worst steady frame took %.1f ms of CPU time, over the limit "
                  "of %.1f ms (%ld of %ld steady frames over the %.1f ms budget)",
                  what.c_str(), mWorstSteady, limitMs, mOver, mSteady, kBudgetMs);
    error = buf;
    return false;
}

}  // namespace runner
