#pragma once
// The soak's frame-time budget: 16.7 ms a frame, 60 fps. Frames that load (a game's first
// second, the way home, a panel or language change) are counted apart and not held to it. Times
// are the main thread's CPU time per frame, so a busy machine's preemption does not count
// against the game. The run fails on a steady frame over a limit: the budget itself by default,
// more where the machine is shared (its caches and cores are, even when CPU time is counted).
// Builds with a sanitizer report the times but never fail on them.

#include <string>

namespace runner {

class FrameBudget {
public:
    static constexpr double kBudgetMs = 16.7;
    // Whether this build is held to a limit (false in sanitizer builds, found at compile time).
    static bool Enforced();

    void Frame(double ms, bool loading);
    // False with `error` set (one line naming `what`) when the worst steady frame is over
    // `limitMs` and the build is held to it.
    bool Check(const std::string& what, double limitMs, std::string& error) const;

    long Steady() const { return mSteady; }
    long Loading() const { return mLoading; }
    // Steady frames over kBudgetMs, whatever the limit.
    long OverBudget() const { return mOver; }
    double WorstSteadyMs() const { return mWorstSteady; }
    double WorstLoadingMs() const { return mWorstLoading; }
    double MeanSteadyMs() const { return mSteady ? mSteadySum / double(mSteady) : 0; }

private:
    long mSteady = 0;
    long mLoading = 0;
    long mOver = 0;
    double mWorstSteady = 0;
    double mWorstLoading = 0;
    double mSteadySum = 0;
};

}  // namespace runner
