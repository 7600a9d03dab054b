#pragma once
// Frame timing, read by behaviours through GetTime(). The engine advances it once per frame.

namespace engine {

struct Time {
    // Seconds of scaled time since the first frame (0 in the first frame).
    double time = 0;
    // Seconds of real time since the first frame.
    double unscaledTime = 0;
    // Scaled and real length of this frame.
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    // Multiplies game time, physics included; 0 pauses both.
    float timeScale = 1;
    // Frames a second the window paces itself to when vsync is off.
    int targetFrameRate = 60;
    // Fixed physics step in seconds of scaled time, and the most scaled time one frame may catch
    // up with physics steps (beyond it the simulation falls behind instead of spiralling).
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.1f;
    // Scaled time up to which physics has been stepped.
    double fixedTime = 0;
    // Frames run so far, this one included.
    long frameCount = 0;
};

}  // namespace engine
