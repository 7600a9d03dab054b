/*
 * Writes a text log of frame times: a header, one line per frame in milliseconds, and "#" lines
 * for load and launch times. Open comes first; while mFile is null the writers do nothing and
 * Close reports success.
 */
#include "runner/frame_times.h"

#include "engine/core/engine.h"

namespace runner {
namespace {

double MsSince(FrameTimes::Clock::time_point started, FrameTimes::Clock::time_point now) {
    return std::chrono::duration<double, std::milli>(now - started).count();
}

}  // namespace

bool FrameTimes::Open(const std::string& path) {
    mFile = std::fopen(path.c_str(), "w");
    if (!mFile) return false;
    std::fputs("# total logic physics drawing (ms), one line a frame from frame 0\n", mFile);
    return true;
}

void FrameTimes::Write(const engine::FrameStats& s) {
    // The stats are in seconds, so 0.0167 is written as 16.700.
    if (mFile)
        std::fprintf(mFile, "%.3f %.3f %.3f %.3f\n", s.total * 1e3, s.logic * 1e3,
                     s.physics * 1e3, s.drawing * 1e3);
}

void FrameTimes::WriteLoaded(Clock::time_point started) {
    if (mFile)
        std::fprintf(mFile, "# loaded: %.3f ms from main to the scene loaded\n",
                     MsSince(started, Clock::now()));
}

void FrameTimes::WriteLaunch(Clock::time_point started) {
    if (!mFile) return;
    // Read once, so both printed numbers describe the same instant.
    const Clock::time_point now = Clock::now();
    std::fprintf(mFile, "# launch: %.3f ms from main to the end of frame 0 (steady clock %.6f s)\n",
                 MsSince(started, now),
                 std::chrono::duration<double>(now.time_since_epoch()).count());
}

bool FrameTimes::Close() {
    if (!mFile) return true;
    // Must be read before fclose, which ends the stream. fclose also flushes buffered lines and
    // can fail itself, so both results count.
    const bool ok = !std::ferror(mFile);
    const bool closed = std::fclose(mFile) == 0;
    mFile = nullptr;
    return ok && closed;
}

}  // namespace runner
