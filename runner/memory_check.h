#pragma once
// The soak's memory check: the resident size sampled at the dashboard after each way home must
// not grow. Samples taken during the warm-up (until every game was visited once) set the
// baseline, their highest; later samples may pass it by at most the tolerance.

#include <cstddef>
#include <string>

namespace runner {

class MemoryCheck {
public:
    // Bytes over the warm-up's highest sample that a later sample may reach: the larger of
    // `slackBytes` and `slackFraction` of that sample.
    MemoryCheck(size_t slackBytes, double slackFraction);

    // The end of the warm-up; samples after this are checked.
    void EndWarmUp() { mWarm = true; }
    bool WarmedUp() const { return mWarm; }
    // Records a sample in bytes; false with `error` set (one line) when it is over the limit.
    bool Sample(size_t bytes, std::string& error);

    size_t Baseline() const { return mBaseline; }
    size_t Limit() const;
    size_t Highest() const { return mHighest; }
    int Checked() const { return mChecked; }

    // The process's resident size in bytes (0 where it cannot be read).
    static size_t ResidentBytes();
    // Hands the allocator's free pages back to the system (where the C library can), so that
    // the resident size measures what the program holds rather than its heap's high-water mark.
    static void ReturnFreeMemory();

private:
    size_t mSlackBytes;
    double mSlackFraction;
    bool mWarm = false;
    size_t mBaseline = 0;
    size_t mHighest = 0;
    int mChecked = 0;
};

}  // namespace runner
