// Touch phases and key presses as a frame sees them.

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace {

using engine::Input;
using engine::TouchPhase;

// Feeds pointer, key and pad events to Input and checks what one frame sees of them. Events are
// handed in between frames, and BeginFrame turns them into the state that the queries then report,
// so it has to run before each round of checks. Every test, and every case in a loop, starts from
// a fresh Input.
TEST(Input, TouchPhasesAcrossFrames) {
    Input in;
    in.PointerDown({10, 20});
    in.BeginFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Began);
    EXPECT_TRUE(in.PointerPressedThisFrame());

    in.BeginFrame();
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Stationary);

    in.PointerMove({15, 20});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Moved);
    // The change since the previous frame: 15 - 10 across and 20 - 20 down.
    EXPECT_EQ(in.GetTouch().deltaPosition, (engine::Vec2{5, 0}));

    in.PointerUp({15, 25});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Ended);
    EXPECT_TRUE(in.PointerReleasedThisFrame());
    EXPECT_EQ(in.PointerPosition(), (engine::Vec2{15, 25}));

    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_FALSE(in.PointerReleasedThisFrame());
}

// A tap shorter than a frame must not get lost. The release is held back for one BeginFrame, so
// code that looks once a frame sees both the start and the end.
TEST(Input, PressAndReleaseBetweenTwoFramesShowBothPhases) {
    Input in;
    in.PointerDown({1, 1});
    in.PointerUp({1, 1});
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Began);
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Ended);
    in.BeginFrame();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, CancelEndsTheTouchWithoutARelease) {
    Input in;
    in.PointerDown({1, 1});
    in.BeginFrame();
    in.PointerCancel();
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Canceled);
}

TEST(Input, KeysCountOnlyInTheFrameAfterThePress) {
    struct Case {
        engine::Key key;
        bool confirm, back;
    };
    // Up counts as pressed but is neither confirm nor back.
    const Case cases[] = {{engine::Key::Return, true, false},
                          {engine::Key::KeypadEnter, true, false},
                          {engine::Key::Select, true, false},
                          {engine::Key::Escape, false, true},
                          {engine::Key::Back, false, true},
                          {engine::Key::Up, false, false}};
    for (const Case& c : cases) {
        Input in;
        in.PressKey(c.key);
        in.BeginFrame();
        EXPECT_TRUE(in.KeyPressed(c.key));
        EXPECT_EQ(in.ConfirmPressed(), c.confirm);
        EXPECT_EQ(in.BackPressed(), c.back);
        // No new press came in, so this call alone must clear the old one.
        in.BeginFrame();
        EXPECT_FALSE(in.KeyPressed(c.key));
        EXPECT_FALSE(in.ConfirmPressed());
    }
}

TEST(Input, PadAConfirmsOnPadsOneToThreeOnly) {
    // Runs one past the confirming range, so pad 4 shows where it ends.
    for (int pad = 1; pad <= 4; ++pad) {
        Input in;
        in.PressPadButton(pad, engine::PadButton::A);
        in.BeginFrame();
        EXPECT_EQ(in.ConfirmPressed(), pad <= 3) << "pad " << pad;
    }
}

}  // namespace
