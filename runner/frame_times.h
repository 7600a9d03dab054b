#pragma once
// The --frame-times record: one line a frame with the frame's total, logic, physics and drawing
// cost in ms, and '#' comment lines, among them the ms from the program's start to the scene
// loaded and to the end of frame 0.

#include <chrono>
#include <cstdio>
#include <string>

namespace engine {
struct FrameStats;
}

namespace runner {

class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;

    FrameTimes() = default;
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;
    ~FrameTimes() { Close(); }

    // Creates the file and writes the header; false when it cannot be written. Until then, and
    // after Close, the writes do nothing.
    bool Open(const std::string& path);
    void Write(const engine::FrameStats& s);
    void WriteLoaded(Clock::time_point started);
    // Also gives the steady clock's reading in seconds, so a parent process can measure from its
    // spawn of the program to the same moment.
    void WriteLaunch(Clock::time_point started);
    // False when anything written was lost.
    bool Close();

private:
    std::FILE* mFile = nullptr;
};

}  // namespace runner
