#pragma once
// Runs child processes, at most `jobs` at a time, each with a time limit and a memory limit.
//
// A child runs in a process group of its own with stdout and stderr in files. Its memory is
// capped with RLIMIT_AS, or, in an AddressSanitizer build (whose shadow memory rules that out),
// with the sanitizer's RSS and allocation limits. A child past its time gets SIGABRT first, so
// a sanitizer build prints where it was, and SIGKILL for its group a little later.

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace fuzz {

struct ChildJob {
    std::vector<std::string> argv;  // argv[0] is the program's path
    std::string outFile;
    std::string errFile;
    long tag = 0;  // the caller's, returned with the result
};

struct ChildResult {
    long tag = 0;
    bool timedOut = false;
    int exitCode = -1;  // -1 when a signal ended it
    int signal = 0;
    double seconds = 0;
};

class ChildPool {
public:
    ChildPool(int jobs, double timeoutSeconds, size_t memoryMb);

    // Starts `job`, first waiting for a free slot when all are busy; the results of children
    // that ended meanwhile are kept for Wait. False (with a message on stderr) when fork fails.
    bool Start(ChildJob job);
    // The next finished child. False when none is running or finished.
    bool Wait(ChildResult& result);
    size_t Running() const { return mRunning.size(); }
    bool HasDone() const { return !mDone.empty(); }

private:
    struct Child {
        pid_t pid;
        long tag;
        std::chrono::steady_clock::time_point start;
        bool aborted = false;
    };
    // Reaps ended children into mDone and enforces the time limit; sleeps briefly when none ended.
    void Poll();

    int mJobs;
    double mTimeout;
    size_t mMemoryMb;
    std::vector<Child> mRunning;
    std::vector<ChildResult> mDone;
};

}  // namespace fuzz
