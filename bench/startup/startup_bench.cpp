// Start-up and smoothness of the real program: runs `quova --headless` on the shell several
// times, each with a fresh data folder, and reports per run and as medians over the runs:
//   - the ms from main() to the scene loaded;
//   - launch: ms from main() to the end of frame 0 (the program's own figure) and from the
//     spawn of the process to the same moment (exec, loading, static set-up included);
//   - the worst frame and the median frame of frames 1..N-1 (frame 0 is part of the launch),
//     and which frames take more than twice the median;
//   - peak memory: the child's maximum resident set, from wait4.
//
//   startup_bench [--runs N] [--frames N] [--screen WxH] [--program PATH]

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double kLaunchGoalMs = 100, kFrameGoalMs = 16.7, kMemoryGoalMb = 48;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Run {
    double loadedMs = 0;      // main() to the scene loaded
    double launchMs = 0;      // main() to the end of frame 0
    double launchWallMs = 0;  // spawn to the end of frame 0
    double firstFrameMs = 0;
    double worstMs = 0;
    long worstFrame = 0;
    double medianMs = 0;
    std::vector<long> slowFrames;  // over twice the median
    double peakMb = 0;
};

// Runs the program once; false with a line on stderr when it could not be run or measured.
bool RunOnce(const std::string& program, long frames, const std::string& screen, Run& out) {
    char dirTemplate[] = "/tmp/quova-startup-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("startup_bench: mkdtemp");
        return false;
    }
    const fs::path dir = dirTemplate;
    const std::string times = (dir / "frame-times.txt").string();
    const std::string framesText = std::to_string(frames);
    std::vector<std::string> args = {program,     "--headless", "--frames",   framesText,
                                     "--screen",  screen,       "--data-dir", dir.string(),
                                     "--frame-times", times};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const double spawned = SteadySeconds();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("startup_bench: fork");
        fs::remove_all(dir);
        return false;
    }
    if (pid == 0) {
        // The program's log lines would drown the report.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_bench: %s did not end normally (status %d)\n",
                     program.c_str(), status);
        fs::remove_all(dir);
        return false;
    }
    out.peakMb = double(usage.ru_maxrss) / 1024.0;

    std::ifstream in(times);
    std::vector<double> totals;
    double clock = 0;
    bool launchSeen = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("#", 0) == 0) {
            std::sscanf(line.c_str(), "# loaded: %lf ms", &out.loadedMs);
            if (std::sscanf(line.c_str(),
                            "# launch: %lf ms from main to the end of frame 0 (steady clock %lf s)",
                            &out.launchMs, &clock) == 2)
                launchSeen = true;
            continue;
        }
        double total = 0;
        if (std::sscanf(line.c_str(), "%lf", &total) == 1) totals.push_back(total);
    }
    fs::remove_all(dir);
    if (!launchSeen || totals.size() < 2) {
        std::fprintf(stderr, "startup_bench: %s wrote no frame times to read\n", program.c_str());
        return false;
    }
    out.launchWallMs = (clock - spawned) * 1e3;
    out.firstFrameMs = totals[0];
    const std::vector<double> steady(totals.begin() + 1, totals.end());
    out.medianMs = Median(steady);
    for (size_t i = 1; i < totals.size(); ++i) {
        if (totals[i] > out.worstMs) {
            out.worstMs = totals[i];
            out.worstFrame = long(i);
        }
        if (totals[i] > 2 * out.medianMs) out.slowFrames.push_back(long(i));
    }
    return true;
}

std::string FrameList(const std::vector<long>& frames) {
    std::string s;
    for (size_t i = 0; i < frames.size() && i < 12; ++i)
        s += (i ? " " : "") + std::to_string(frames[i]);
    if (frames.size() > 12) s += " ...";
    return s.empty() ? "-" : s;
}

const char* Mark(bool met) { return met ? "met" : "NOT MET"; }

int Usage() {
    std::fprintf(stderr,
                 "usage: startup_bench [--runs N] [--frames N] [--screen WxH] [--program PATH]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    long frames = 600;
    std::string screen = "750x1334", program = QUOVA_BIN;
    for (int i = 1; i < argc; ++i) {
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return Usage();
        if (!std::strcmp(argv[i], "--runs")) runs = std::atoi(v);
        else if (!std::strcmp(argv[i], "--frames")) frames = std::atol(v);
        else if (!std::strcmp(argv[i], "--screen")) screen = v;
        else if (!std::strcmp(argv[i], "--program")) program = v;
        else return Usage();
        ++i;
    }
    if (runs < 1 || frames < 2) return Usage();

    std::printf("startup_bench: %d runs of %s --headless --frames %ld --screen %s\n", runs,
                program.c_str(), frames, screen.c_str());
    std::printf("%4s %9s %10s %10s %9s %9s %7s %9s %8s  %s\n", "run", "loaded ms", "launch ms",
                "wall ms",
                "frame0 ms", "worst ms", "(frame)", "median ms", "peak MB", "frames > 2x median");
    std::vector<Run> all;
    for (int r = 0; r < runs; ++r) {
        Run run;
        if (!RunOnce(program, frames, screen, run)) return 1;
        std::printf("%4d %9.1f %10.1f %10.1f %9.2f %9.2f %7ld %9.2f %8.1f  %zu: %s\n", r + 1,
                    run.loadedMs, run.launchMs, run.launchWallMs, run.firstFrameMs, run.worstMs,
                    run.worstFrame, run.medianMs, run.peakMb, run.slowFrames.size(),
                    FrameList(run.slowFrames).c_str());
        all.push_back(run);
    }

    auto median = [&](double Run::*field) {
        std::vector<double> v;
        for (const Run& r : all) v.push_back(r.*field);
        return Median(v);
    };
    size_t slowRuns = 0;
    for (const Run& r : all) slowRuns += !r.slowFrames.empty();
    const double launch = median(&Run::launchMs), wall = median(&Run::launchWallMs);
    const double worst = median(&Run::worstMs), peak = median(&Run::peakMb);
    std::printf("\nmedians over the runs (frames 1..%ld; frame 0 is part of the launch):\n",
                frames - 1);
    std::printf("  main to the scene loaded      %8.1f ms\n", median(&Run::loadedMs));
    std::printf("  launch to the end of frame 0  %8.1f ms in the program, %.1f ms from the spawn"
                "   goal < %.0f ms: %s\n",
                launch, wall, kLaunchGoalMs, Mark(wall < kLaunchGoalMs));
    std::printf("  worst frame                   %8.2f ms   goal < %.1f ms: %s\n", worst,
                kFrameGoalMs, Mark(worst < kFrameGoalMs));
    std::printf("  median frame                  %8.2f ms\n", median(&Run::medianMs));
    std::printf("  runs with a frame > 2x median %8zu of %d   goal 0: %s\n", slowRuns, runs,
                Mark(slowRuns == 0));
    std::printf("  peak memory                   %8.1f MB   goal < %.0f MB: %s\n", peak,
                kMemoryGoalMb, Mark(peak < kMemoryGoalMb));
    return 0;
}
