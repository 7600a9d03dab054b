/*
 * Collects input between frames and turns it into one frame's state. Pointer events queue up in
 * order, while key and pad presses only set flags in pending tables. BeginFrame publishes the
 * flags for one frame and replays the queue up to a second phase change, leaving the rest for the
 * next frame.
 */
#include "engine/input/input.h"

namespace engine {

Input::Input() { mEvents.reserve(64); }

bool Input::PadButtonPressed(int pad, PadButton button) const {
    if (pad < 1 || pad > kMaxPads) return false;
    return mPadPressed[size_t(pad - 1)][size_t(button)];
}

bool Input::ConfirmPressed() const {
    if (KeyPressed(Key::Return) || KeyPressed(Key::KeypadEnter) || KeyPressed(Key::Select))
        return true;
    for (int pad = 1; pad <= 3; ++pad)
        if (PadButtonPressed(pad, PadButton::A)) return true;
    return false;
}

bool Input::BackPressed() const {
    if (KeyPressed(Key::Escape) || KeyPressed(Key::Back)) return true;
    for (int pad = 1; pad <= kMaxPads; ++pad)
        if (PadButtonPressed(pad, PadButton::B)) return true;
    return false;
}

void Input::PointerDown(Vec2 p) { mEvents.push_back({EventKind::Down, p}); }
void Input::PointerMove(Vec2 p) { mEvents.push_back({EventKind::Move, p}); }
void Input::PointerUp(Vec2 p) { mEvents.push_back({EventKind::Up, p}); }
void Input::PointerCancel() { mEvents.push_back({EventKind::Cancel, mTouch.position}); }
void Input::PressKey(Key key) { mKeysPending[size_t(key)] = true; }
void Input::PressPadButton(int pad, PadButton button) {
    if (pad >= 1 && pad <= kMaxPads) mPadPending[size_t(pad - 1)][size_t(button)] = true;
}

void Input::BeginFrame() {
    // Copying and then clearing makes a press visible for exactly one frame, however often it was
    // fed.
    mKeysPressed = mKeysPending;
    mKeysPending = {};
    mPadPressed = mPadPending;
    mPadPending = {};

    mPressedThisFrame = false;
    mReleasedThisFrame = false;
    // An ended touch stays readable for the frame that reports its end and is dropped here, one
    // frame later.
    if (mTouchActive &&
        (mTouch.phase == TouchPhase::Ended || mTouch.phase == TouchPhase::Canceled))
        mTouchActive = false;

    const Vec2 start = mTouch.position;
    // A frame shows one phase change at most, so that a press and release fed between two frames
    // are seen as Began in one frame and Ended in the next.
    bool changed = false;
    size_t used = 0;
    for (; used < mEvents.size(); ++used) {
        const Event& e = mEvents[used];
        if (e.kind == EventKind::Down) {
            // Down, Up, Down fed together show as Began, Ended and Began in three successive
            // frames.
            if (changed) break;
            // A second Down during a touch starts no new one; it only moves the touch.
            if (!mTouchActive) {
                mTouchActive = true;
                ++mTouch.fingerId;
                mTouch.phase = TouchPhase::Began;
                mTouch.deltaPosition = {};
                mPressedThisFrame = true;
                mPointerHeld = true;
                changed = true;
            }
            mTouch.position = e.position;
        } else if (e.kind == EventKind::Move) {
            if (mTouchActive && mTouch.phase != TouchPhase::Ended &&
                mTouch.phase != TouchPhase::Canceled)
                mTouch.position = e.position;
            mPointer = e.position;
        } else {
            // A release without a touch is used up without counting as this frame's phase change.
            if (!mTouchActive) {
                mPointer = e.position;
                continue;
            }
            if (changed) break;
            if (e.kind == EventKind::Up) mTouch.position = e.position;
            mTouch.phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            mReleasedThisFrame = true;
            mPointerHeld = false;
            changed = true;
        }
    }
    // Removes only what was replayed; an event that stopped the loop is first in line next frame.
    mEvents.erase(mEvents.begin(), mEvents.begin() + long(used));

    if (mTouchActive) {
        if (!changed) {
            mTouch.deltaPosition = mTouch.position - start;
            mTouch.phase = mTouch.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        } else if (mTouch.phase != TouchPhase::Began) {
            // A touch that began this frame keeps its zero delta, because start belongs to the
            // touch before it.
            mTouch.deltaPosition = mTouch.position - start;
        }
        mPointer = mTouch.position;
    }
}

}  // namespace engine
