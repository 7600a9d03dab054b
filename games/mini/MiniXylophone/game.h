#pragma once
// The xylophone: eight keys on a frame and a mallet ball that the finger drags across them. The
// ball is a kinematic 3D body; while the first touch is in phase Began or Moved it is moved (the
// 3D physics move-to, which sweeps its collider through every key on the way) to the pointer at
// the ball's own depth in front of mCamera. A resting finger (Stationary), a lifted one or no
// touch at all leave it where it is.
//
// mCamera is fitted to the screen's shape so that the mViewSize rectangle (world units, centred
// on the camera) is always in view: the whole frame with its keys in portrait, landscape and TV
// shapes. The window may change shape, so the fit is kept each frame.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics3d/body3d.h"
#include "engine/render/camera.h"

namespace MiniXylophone {

class Game : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<engine::Body3D> mBall;
    // World width and height that stay visible whatever the screen's shape (0 leaves the camera).
    engine::Vec2 mViewSize{8.0f, 7.6f};

    // The orthographic size (half height) that shows `view` on a screen of `aspect` (w / h); an
    // aspect that is not a positive number counts as square.
    static float FitSize(engine::Vec2 view, float aspect);

    void OnStart() override;
    void OnFrame() override;

    static void Register();

private:
    void FitCamera();
    float mFittedAspect = 0;
};

}  // namespace MiniXylophone
