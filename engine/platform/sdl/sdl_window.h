#pragma once
// The desktop window: SDL video, events turned into the engine's input, frame pacing.
//
// Keys and pads map to what the game sees: confirm = Return, keypad Enter, Select or pad A;
// back = Escape, the system Back key or pad B; arrows and the pad's d-pad move. A key fires once
// per press, never on repeat. The mouse's left button is the first touch unless turned off.
// F12 reaches the game as Key::F12; FrameCapture turns it into a screenshot.
//
// The app's life on a phone or TV box: going to the background flushes the stored settings and
// pauses the sound (AudioSystem::SetPaused); coming to the foreground resumes it.

#include <SDL_events.h>
#include <SDL_video.h>

#include <string>

namespace engine {

class Engine;

struct WindowConfig {
    std::string title = "Quova";
    bool landscape = false;  // 16:9 instead of 9:16
    bool mouseAsTouch = true;
    bool vsync = true;
};

class SdlWindow {
public:
    // Opens the window; false with `error` set when there is no display, which includes SDL
    // settling on its invisible "offscreen" or "dummy" driver unless SDL_VIDEODRIVER names it.
    bool Open(const WindowConfig& config, std::string& error);
    ~SdlWindow();

    SDL_Window* Handle() const { return mWindow; }
    // Drawable size in pixels (larger than the window's size on high-DPI screens).
    void DrawableSize(int& w, int& h) const;

    // Feeds pending events to the engine. Returns false once the window was closed.
    bool PumpEvents(Engine& engine);
    // Waits out the rest of the frame when vsync does not pace it. Returns the real seconds
    // since the previous call (at most 0.1).
    float Pace(int targetFrameRate);
    // Whether presenting waits for the display; when not, Pace keeps the target frame rate.
    void SetVsyncActive(bool active) { mConfig.vsync = active; }

private:
    void OnKey(Engine& engine, const SDL_KeyboardEvent& e);
    void OnPadButton(Engine& engine, const SDL_ControllerButtonEvent& e);
    float PointScale() const;

    SDL_Window* mWindow = nullptr;
    WindowConfig mConfig;
    SDL_FingerID mFinger = -1;
    bool mFingerDown = false;
    Uint64 mLastFrame = 0;
    bool mClosed = false;
};

}  // namespace engine
