#pragma once
// The switches toy: a board of toggle levers (Switch1), rocker switches (Switch2) and push
// buttons (Switch3) that the player presses with a cartoon hand following the finger.
//
// Each frame the pointer becomes a world point through mCamera. While a finger is down mHand is
// put there at (x, y, 0), otherwise at kParked (999, 999, 0), far outside the view, so that
// lifting the finger ends every contact. mHand is a dynamic body without gravity whose small
// fingertip collider presses the switches' colliders: the switches react to contacts beginning
// and ending. Putting the hand's object there teleports its body; physics steps before the
// frame's logic, so the drawn hand sits exactly under the finger.
//
// mCamera is fitted to the screen's shape so that the mViewSize rectangle (world units, centred
// on the camera) is always in view: the whole board, with room for the shell's top bar, in
// portrait, landscape and TV shapes.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace MiniSwitchesAndButtons {

class Game : public engine::Behaviour {
public:
    // Where the hand waits while no finger is down.
    static constexpr engine::Vec3 kParked{999, 999, 0};

    // The hand: a body with the collider that presses the switches.
    engine::Ref<engine::SceneObject> mHand;
    // Converts the pointer position to world coordinates.
    engine::Ref<engine::Camera> mCamera;
    // World width and height that stay visible whatever the screen's shape (0 leaves the camera).
    engine::Vec2 mViewSize{7.4f, 11.6f};

    // The orthographic size (half height) that shows `view` on a screen of `aspect` (w / h).
    static float FitSize(engine::Vec2 view, float aspect);

    void OnStart() override;
    void OnFrame() override;

    static void Register();

private:
    void FitCamera();
    float mFittedAspect = 0;
};

}  // namespace MiniSwitchesAndButtons
