/*
 * Opens a window fitted to the display, turns SDL events into engine input and measures the time
 * between frames. Open has to succeed first, since the size queries and the event pump work on the
 * window it creates. Keys and pad buttons become presses; the mouse and the first finger both end
 * up as pointer calls in drawable pixels. Pace shares the timestamp that Open starts and moves it
 * forward on each call.
 */
#include "engine/platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

bool InvisibleDriver(const char* driver) {
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

// Whether SDL_VIDEODRIVER (one name or a comma-separated list) names `driver`.
bool DriverRequested(const char* driver) {
    const char* env = SDL_getenv("SDL_VIDEODRIVER");
    if (!env) return false;
    const std::string names = env;
    // For "x11,dummy" the first pass takes characters 0 to 3 and the second 4 to 9; start then
    // becomes 10, past the size of 9, and the loop ends. Names are compared whole, ignoring case,
    // and spaces are not trimmed.
    for (size_t start = 0; start <= names.size();) {
        size_t end = names.find(',', start);
        if (end == std::string::npos) end = names.size();
        if (SDL_strcasecmp(names.substr(start, end - start).c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool SdlWindow::Open(const WindowConfig& config, std::string& error) {
    mConfig = config;
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive as touches only
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // Without a display SDL falls back to a driver whose windows nobody sees; only a player who
    // named it in SDL_VIDEODRIVER wants that.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        driver && InvisibleDriver(driver) && !DriverRequested(driver)) {
        error = std::string("no display (SDL offers only its invisible \"") + driver +
                "\" video driver)";
        return false;
    }
    // Fit the display at the build's shape, leaving room for the desktop's panels.
    SDL_Rect usable{0, 0, 1280, 720};
    // The result is not checked: the 1280 by 720 set above is the fallback when SDL reports no
    // bounds.
    SDL_GetDisplayUsableBounds(0, &usable);
    int w, h;
    if (config.landscape) {
        // Width leads, and height takes over only when the result is too tall. A usable area of
        // 1920 by 1040 gives 1728 by 972; 972 exceeds 936 (90% of 1040), so the window becomes
        // 1664 by 936.
        w = int(usable.w * 0.9f);
        h = w * 9 / 16;
        if (h > usable.h * 0.9f) {
            h = int(usable.h * 0.9f);
            w = h * 16 / 9;
        }
    } else {
        h = int(usable.h * 0.9f);
        w = h * 9 / 16;
    }
    mWindow = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(w, 180), std::max(h, 180),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    // Starts the clock, so the first Pace call measures from the window's opening and not from a
    // counter value of zero.
    mLastFrame = SDL_GetPerformanceCounter();
    return true;
}

SdlWindow::~SdlWindow() {
    // The window goes before the video subsystem it depends on. The pointer is still null when
    // Open failed before creating it.
    if (mWindow) SDL_DestroyWindow(mWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

void SdlWindow::DrawableSize(int& w, int& h) const {
    SDL_GetWindowSizeInPixels(mWindow, &w, &h);
}

// Factor from window units, in which mouse events arrive, to drawable pixels, which the game uses.
// It is taken from the widths alone: a window 1000 wide with 2000 pixels to draw on gives 2.
float SdlWindow::PointScale() const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(mWindow, &ww, &wh);
    DrawableSize(dw, dh);
    return ww > 0 ? float(dw) / float(ww) : 1.0f;
}

void SdlWindow::OnKey(Engine& engine, const SDL_KeyboardEvent& e) {
    if (e.repeat) return;
    Input& in = engine.GetInput();
    // Matches the symbol the keyboard layout produces, not the key's physical position. Keys not
    // listed are dropped.
    switch (e.keysym.sym) {
        case SDLK_RETURN: in.PressKey(Key::Return); break;
        case SDLK_KP_ENTER: in.PressKey(Key::KeypadEnter); break;
        case SDLK_SELECT: in.PressKey(Key::Select); break;
        case SDLK_UP: in.PressKey(Key::Up); break;
        case SDLK_DOWN: in.PressKey(Key::Down); break;
        case SDLK_LEFT: in.PressKey(Key::Left); break;
        case SDLK_RIGHT: in.PressKey(Key::Right); break;
        case SDLK_ESCAPE: in.PressKey(Key::Escape); break;
        case SDLK_AC_BACK: in.PressKey(Key::Back); break;
        case SDLK_F12: in.PressKey(Key::F12); break;  // the screenshot: see FrameCapture
        default: break;
    }
}

void SdlWindow::OnPadButton(Engine& engine, const SDL_ControllerButtonEvent& e) {
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.which);
    int player = pad ? SDL_GameControllerGetPlayerIndex(pad) : -1;
    // SDL answers -1 for a pad without a player number; such a pad counts as the first player.
    // Players are passed on counting from 1, so SDL's index 1 becomes player 2.
    if (player < 0) player = 0;
    PadButton b;
    switch (e.button) {
        case SDL_CONTROLLER_BUTTON_A: b = PadButton::A; break;
        case SDL_CONTROLLER_BUTTON_B: b = PadButton::B; break;
        case SDL_CONTROLLER_BUTTON_X: b = PadButton::X; break;
        case SDL_CONTROLLER_BUTTON_Y: b = PadButton::Y; break;
        case SDL_CONTROLLER_BUTTON_START: b = PadButton::Start; break;
        case SDL_CONTROLLER_BUTTON_BACK: b = PadButton::Back; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: b = PadButton::DpadUp; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: b = PadButton::DpadDown; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: b = PadButton::DpadLeft; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: b = PadButton::DpadRight; break;
        // Leaving here keeps b from being read without a value for buttons that have no mapping.
        default: return;
    }
    engine.GetInput().PressPadButton(player + 1, b);
    // The d-pad moves like the arrow keys, so menus need one set of keys.
    switch (b) {
        case PadButton::DpadUp: engine.GetInput().PressKey(Key::Up); break;
        case PadButton::DpadDown: engine.GetInput().PressKey(Key::Down); break;
        case PadButton::DpadLeft: engine.GetInput().PressKey(Key::Left); break;
        case PadButton::DpadRight: engine.GetInput().PressKey(Key::Right); break;
        default: break;
    }
}

bool SdlWindow::PumpEvents(Engine& engine) {
    Input& in = engine.GetInput();
    const float k = PointScale();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            // The rest of the queue is still handled. The flag is not reset, so later calls return
            // false as well.
            case SDL_QUIT: mClosed = true; break;
            // The system may end a backgrounded app without warning: what the player changed is
            // written now, and the sound holds until the app is in front again.
            case SDL_APP_WILLENTERBACKGROUND:
                engine.Settings().Flush();
                if (AudioSystem* audio = engine.FindSubsystem<AudioSystem>()) audio->SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                if (AudioSystem* audio = engine.FindSubsystem<AudioSystem>()) audio->SetPaused(false);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w, h;
                    // The event itself carries the size in window units, so the pixel size is
                    // asked for instead.
                    DrawableSize(w, h);
                    engine.SetScreenSize(w, h);
                }
                break;
            case SDL_KEYDOWN: OnKey(engine, e.key); break;
            // SDL sends button events only for opened pads. Here `which` is a device index, while
            // in button events it is an instance ID.
            case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN: OnPadButton(engine, e.cbutton); break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events that SDL made out of touches are skipped, because the finger events
                // below already deliver those.
                if (mConfig.mouseAsTouch && e.button.button == SDL_BUTTON_LEFT &&
                    e.button.which != SDL_TOUCH_MOUSEID)
                    in.PointerDown({e.button.x * k, e.button.y * k});
                break;
            case SDL_MOUSEMOTION:
                // Unlike presses and releases, moves are passed on even with mouseAsTouch off and
                // with no button held.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    in.PointerMove({e.motion.x * k, e.motion.y * k});
                break;
            case SDL_MOUSEBUTTONUP:
                if (mConfig.mouseAsTouch && e.button.button == SDL_BUTTON_LEFT &&
                    e.button.which != SDL_TOUCH_MOUSEID)
                    in.PointerUp({e.button.x * k, e.button.y * k});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int w, h;
                DrawableSize(w, h);
                // Finger positions run from 0 to 1 across the window, so 0.5 on a drawable 1080
                // wide is pixel 540.
                const Vec2 p{e.tfinger.x * float(w), e.tfinger.y * float(h)};
                // Only the first finger down is the game's touch; others are ignored until it lifts.
                if (e.type == SDL_FINGERDOWN && !mFingerDown) {
                    mFingerDown = true;
                    mFinger = e.tfinger.fingerId;
                    in.PointerDown(p);
                } else if (mFingerDown && e.tfinger.fingerId == mFinger) {
                    if (e.type == SDL_FINGERMOTION) {
                        in.PointerMove(p);
                    } else if (e.type == SDL_FINGERUP) {
                        // Another finger still resting on the screen does not take over; the next
                        // touch begins with a new finger down.
                        mFingerDown = false;
                        in.PointerUp(p);
                    }
                }
                break;
            }
            default: break;
        }
    }
    return !mClosed;
}

float SdlWindow::Pace(int targetFrameRate) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    // A target of zero or less means no waiting, which also keeps the division below from dividing
    // by zero.
    if (!mConfig.vsync && targetFrameRate > 0) {
        const Uint64 frame = freq / Uint64(targetFrameRate);
        for (;;) {
            const Uint64 now = SDL_GetPerformanceCounter();
            if (now - mLastFrame >= frame) break;
            const Uint64 left = frame - (now - mLastFrame);
            // Sleeps to about a millisecond short, as SDL_Delay may overshoot, and spins through
            // the rest. With 12.6 ms left it sleeps 11; with 1.6 ms left it only loops.
            if (left * 1000 / freq > 1) SDL_Delay(Uint32(left * 1000 / freq - 1));
        }
    }
    // Read again after the wait, so the time spent waiting counts towards the frame.
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = float(double(now - mLastFrame) / double(freq));
    mLastFrame = now;
    // A stall of 2 seconds is reported as 0.1; the excess is dropped, not carried over, since
    // mLastFrame has already moved on. The lower bound keeps the step above zero.
    return std::clamp(dt, 0.0001f, 0.1f);
}

}  // namespace engine
