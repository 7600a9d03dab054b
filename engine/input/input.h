#pragma once
// What the player does, as the game sees it in one frame: the first touch and its phase, the
// pointer, keys and game-pad buttons pressed this frame.
//
// Platforms (the window's event loop, the headless script) feed events between frames; the
// engine calls BeginFrame() at the start of each frame to turn them into this frame's state.
// Screen coordinates are pixels with the origin at the top left, y down.

#include <array>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Return,
    KeypadEnter,
    Select,
    Up,
    Down,
    Left,
    Right,
    Escape,
    Back,
    F12,
    Count
};

enum class PadButton { A, B, X, Y, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

constexpr int kMaxPads = 4;

class Input {
public:
    Input();

    // --- Read by games
    int TouchCount() const { return mTouchActive ? 1 : 0; }
    // The first touch; only meaningful while TouchCount() > 0.
    const Touch& GetTouch(int index = 0) const { return (void)index, mTouch; }
    Vec2 PointerPosition() const { return mPointer; }
    bool PointerHeld() const { return mPointerHeld; }
    bool PointerPressedThisFrame() const { return mPressedThisFrame; }
    bool PointerReleasedThisFrame() const { return mReleasedThisFrame; }
    bool KeyPressed(Key key) const { return mKeysPressed[size_t(key)]; }
    // `pad` counts from 1, as remotes and pads are numbered for players.
    bool PadButtonPressed(int pad, PadButton button) const;
    // Confirm: Return, keypad Enter, Select, or pad A of pads 1 to 3; never on key repeat.
    bool ConfirmPressed() const;
    // Back: Escape, the system Back key, or pad B.
    bool BackPressed() const;

    // --- Fed by platforms, applied at the next BeginFrame()
    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void PointerCancel();
    void PressKey(Key key);
    void PressPadButton(int pad, PadButton button);

    // Turns fed events into this frame's state.
    void BeginFrame();

private:
    enum class EventKind { Down, Move, Up, Cancel };
    struct Event {
        EventKind kind;
        Vec2 position;
    };

    std::vector<Event> mEvents;  // reserved once; cleared each frame
    Touch mTouch;
    bool mTouchActive = false;
    bool mTouchEndedLastFrame = false;
    Vec2 mPointer;
    bool mPointerHeld = false;
    bool mPressedThisFrame = false;
    bool mReleasedThisFrame = false;
    std::array<bool, size_t(Key::Count)> mKeysPressed{};
    std::array<bool, size_t(Key::Count)> mKeysPending{};
    std::array<std::array<bool, size_t(PadButton::Count)>, kMaxPads> mPadPressed{};
    std::array<std::array<bool, size_t(PadButton::Count)>, kMaxPads> mPadPending{};
};

}  // namespace engine
