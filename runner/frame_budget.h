#pragma once
// The soak's frame-time budget: the worst steady frame must stay within 16.7 ms. Frames that
// load a scene (a game opening, the way home) are counted apart and not held to it. Times are
// the main thread's CPU time per frame, so a busy machine's preemption does not count against
// the game. Builds with a sanitizer report the times but do not fail on them.

#include <string>

namespace runner {

class FrameBudget {
public:
    static constexpr double kBudgetMs = 16.7;
    // Whether this build is held to the budget (false in sanitizer builds, found at compile
    // time).
    static bool Enforced();

    void Frame(double ms, bool loading);
    // False with `error` set (one line naming `what`) when the worst steady frame is over the
    // budget and the build is held to it.
    bool Check(const std::string& what, std::string& error) const;

    long Steady() const { return mSteady; }
    long Loading() const { return mLoading; }
    double WorstSteadyMs() const { return mWorstSteady; }
    double WorstLoadingMs() const { return mWorstLoading; }
    double MeanSteadyMs() const { return mSteady ? mSteadySum / double(mSteady) : 0; }

private:
    long mSteady = 0;
    long mLoading = 0;
    double mWorstSteady = 0;
    double mWorstLoading = 0;
    double mSteadySum = 0;
};

}  // namespace runner
