#pragma once
// The soak's frame-time budget: 16.7 ms a frame, 60 fps. Frames that load (a game's first
// second, the way home, a panel or language change) are counted apart and not held to it. Times
// are the main thread's CPU time per frame, so a busy machine's preemption does not count
// against the game.
//
// A headless soak draws in software what a device draws on its graphics chip, so the whole
// frame is not held to the budget; the drawing's own cost is the benchmarks' to measure. Two
// rules hold instead, each against a limit (the budget by default, more on a shared machine):
// - the game's work (the frame without its drawing) stays within the limit;
// - no steady frame is a stutter: over the limit and over twice the median of the four frames on
//   each side of it (a new screen that costs more throughout is no stutter; a hitch is).
// Builds with a sanitizer report the times but never fail on them.

#include <array>
#include <string>

namespace runner {

// Whether this is a sanitizer build (found at compile time): it runs several times slower, and
// its allocator holds freed blocks back for a while, so times and memory are only reported.
bool SanitizerBuild();

class FrameBudget {
public:
    static constexpr double kBudgetMs = 16.7;
    // Whether this build is held to a limit (false in sanitizer builds, found at compile time).
    static bool Enforced();

    // One frame: its whole CPU time and the part of it that was not drawing.
    void Frame(double ms, double workMs, bool loading);
    // False with `error` set (one line naming `what`) when a rule above failed against `limitMs`
    // and the build is held to it.
    bool Check(const std::string& what, double limitMs, std::string& error) const;

    long Loading() const { return mLoading; }
    // Steady frames over kBudgetMs, whatever the limit.
    long OverBudget() const { return mOver; }
    double WorstSteadyMs() const { return mWorstSteady; }
    double WorstWorkMs() const { return mWorstWork; }
    double WorstLoadingMs() const { return mWorstLoading; }
    // The median steady frame, to the histogram's step (the upper edge of its bucket).
    double MedianSteadyMs() const;
    // Steady frames over both `limitMs` (to the histogram's step) and twice the frames around
    // them.
    long Stutters(double limitMs) const;

private:
    // Steady frames by time, kStepMs a bucket; the last holds everything longer.
    static constexpr double kStepMs = 0.25;
    using Histogram = std::array<long, 1024>;
    static size_t Bucket(double ms);
    // Frames on each side of a frame that it is held against.
    static constexpr size_t kAround = 4;
    Histogram mHistogram{};
    Histogram mSpikes{};  // steady frames over twice the frames around them
    std::array<double, 2 * kAround + 1> mWindow{};  // the last steady frames, a ring
    size_t mWindowed = 0;  // steady frames in a row since the last loading one
    double mWorstSpike = 0;
    long mSteady = 0;
    long mLoading = 0;
    long mOver = 0;
    double mWorstSteady = 0;
    double mWorstWork = 0;
    double mWorstLoading = 0;
};

}  // namespace runner
