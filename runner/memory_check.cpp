/*
 * Turns the kernel's count of resident pages into bytes and holds samples against a ceiling that
 * stays put once the warm-up ends, so slow growth adds up until it fails.
 */
#include "runner/memory_check.h"

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>

namespace runner {
namespace {

std::string Mb(size_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", double(bytes) / (1024.0 * 1024.0));
    return buf;
}

}  // namespace

MemoryCheck::MemoryCheck(size_t slackBytes, double slackFraction)
    : mSlackBytes(slackBytes), mSlackFraction(slackFraction) {}

size_t MemoryCheck::Limit() const {
    // With 24 MB and 0.10, a 100 MB baseline gives 124 MB and a 300 MB one 330 MB.
    return mBaseline + std::max(mSlackBytes, size_t(double(mBaseline) * mSlackFraction));
}

bool MemoryCheck::Sample(size_t bytes, std::string& error) {
    // Raised before the check, so warm-up and failing samples count too.
    mHighest = std::max(mHighest, bytes);
    if (!mWarm) {
        mBaseline = std::max(mBaseline, bytes);
        return true;
    }
    ++mChecked;
    // Exactly at the limit still passes, and `error` is left untouched.
    if (bytes <= Limit()) return true;
    error = "memory grows: " + Mb(bytes) + " resident at the dashboard, over the limit of " +
            Mb(Limit()) + " (the warm-up's highest " + Mb(mBaseline) + " and its tolerance)";
    return false;
}

void MemoryCheck::ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

size_t MemoryCheck::ResidentBytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    if (read != 2) return 0;
    // statm counts in pages, not bytes.
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

}  // namespace runner
