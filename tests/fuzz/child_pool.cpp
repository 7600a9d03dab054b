/*
 * Forks one process per job and turns its end into a ChildResult, all on the caller's thread.
 * Start and Wait both drive Poll, which moves ended children from mRunning to mDone and signals
 * those past their time. Time limits are therefore enforced only while one of these two is
 * polling, so a caller should keep calling Wait until it returns false.
 */
#include "tests/fuzz/child_pool.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace fuzz {
namespace {

// Grace time between SIGABRT and SIGKILL of a child past its time.
constexpr double kAbortGraceSeconds = 5;

// Adds to what the environment already holds: "a=1" with options "b=2" becomes "a=1:b=2". The
// sanitizers let the later of two equal options win, so these values override inherited ones.
void AppendOption(const char* variable, const std::string& options) {
    const char* old = std::getenv(variable);
    const std::string value = old && *old ? std::string(old) + ":" + options : options;
    setenv(variable, value.c_str(), 1);
}

[[noreturn]] void ExecChild(const ChildJob& job, size_t memoryMb) {
    setpgid(0, 0);
    const int out = open(job.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(job.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit, unlike exit, skips the exit handlers and stdio buffers that fork copied from the
    // parent.
    if (out < 0 || err < 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    close(out);
    close(err);
    const std::string mb = std::to_string(memoryMb);
    // Exit code 86 marks a sanitizer's report, apart from the program's own 0, 1 and 2.
    AppendOption("ASAN_OPTIONS",
                 "exitcode=86:handle_abort=1:allocator_may_return_null=0:"
                 "hard_rss_limit_mb=" +
                     mb + ":max_allocation_size_mb=" + mb);
    AppendOption("UBSAN_OPTIONS", "exitcode=86:print_stacktrace=1");
    AppendOption("LSAN_OPTIONS", "exitcode=86");
#if !defined(__SANITIZE_ADDRESS__)
    const rlim_t bytes = rlim_t(memoryMb) << 20;
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
#endif
    std::vector<char*> argv;
    for (const std::string& a : job.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::fprintf(stderr, "cannot run %s: %s\n", argv[0], std::strerror(errno));
    _exit(127);
}

}  // namespace

ChildPool::ChildPool(int jobs, double timeoutSeconds, size_t memoryMb)
    : mJobs(jobs > 0 ? jobs : 1), mTimeout(timeoutSeconds), mMemoryMb(memoryMb) {}

bool ChildPool::Start(ChildJob job) {
    while (int(mRunning.size()) >= mJobs) Poll();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        std::fprintf(stderr, "fuzz: fork failed: %s\n", std::strerror(errno));
        return false;
    }
    if (pid == 0) ExecChild(job, mMemoryMb);
    setpgid(pid, pid);  // also here, so a kill of the group cannot race the child's own call
    mRunning.push_back({pid, job.tag, std::chrono::steady_clock::now()});
    return true;
}

// Results come in the order children were reaped, not started, so callers match them by tag.
bool ChildPool::Wait(ChildResult& result) {
    while (mDone.empty()) {
        if (mRunning.empty()) return false;
        Poll();
    }
    result = mDone.front();
    mDone.erase(mDone.begin());
    return true;
}

void ChildPool::Poll() {
    bool reaped = false;
    const auto now = std::chrono::steady_clock::now();
    // The index moves on only past a child that stays, as erasing one shifts the next into its
    // place.
    for (size_t i = 0; i < mRunning.size();) {
        Child& r = mRunning[i];
        const double age = std::chrono::duration<double>(now - r.start).count();
        int status = 0;
        const pid_t got = waitpid(r.pid, &status, WNOHANG);
        if (got == r.pid) {
            kill(-r.pid, SIGKILL);  // helpers the child left behind
            ChildResult res;
            res.tag = r.tag;
            res.seconds = age;
            // Taken from our own SIGABRT, since with handle_abort=1 such a child can exit with 86
            // just like a crashed one.
            res.timedOut = r.aborted;
            if (WIFEXITED(status)) res.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) res.signal = WTERMSIG(status);
            mDone.push_back(res);
            mRunning.erase(mRunning.begin() + long(i));
            reaped = true;
            continue;
        }
        // With a limit of 20, SIGABRT goes out once after 20 s, to the child alone; after 25 s
        // each pass sends SIGKILL to the whole group until the child is reaped.
        if (!r.aborted && age > mTimeout) {
            r.aborted = true;
            kill(r.pid, SIGABRT);
        } else if (r.aborted && age > mTimeout + kAbortGraceSeconds) {
            kill(-r.pid, SIGKILL);
        }
        ++i;
    }
    if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace fuzz
