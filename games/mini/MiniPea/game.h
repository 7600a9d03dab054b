#pragma once
// The pea toy: two open pods of six peas; a finger run over them pops every pea it reaches and
// a counter (mText) shows how many have popped since the toy opened. When a pod is empty it
// leaves downwards and a full one (mPeaGroupPrefab) slides in to its place. The two pods shown
// at the start are part of the template, at their places 0 and 1.
//
// The finger is an invisible trigger (mTrigger: a kinematic Body2D with a trigger collider),
// each frame:
//   - no touch: it waits at mPosFar, away from the pods;
//   - the first touch Began: it is put at the touch point at once, so a tap pops what is under
//     the finger and nothing between where it waited and the finger;
//   - the first touch Moved: a kinematic move to the touch point, so the physics step senses
//     every pea it enters;
//   - any other phase: it stays where it is.
// The touch point is the first touch at the trigger's own depth in front of mCamera.
//
// mCamera is fitted to the screen's shape so that the mViewSize rectangle (world units, centred
// on the camera) is always in view: both pods, with room for the shell's top bar and the
// counter, in portrait, landscape and TV shapes.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"

namespace MiniPea {

class Game : public engine::Behaviour {
public:
    // The running controller, set on its first frame and cleared when it goes.
    static Game* Instance;

    engine::Ref<engine::Camera> mCamera;
    engine::Ref<engine::SceneObject> mTrigger;
    std::shared_ptr<engine::Template> mPeaGroupPrefab;
    engine::Ref<engine::Text> mText;
    engine::Vec3 mPosFar{-5, 5, 0};
    int score = 0;
    // World width and height that stay visible whatever the screen's shape (0 leaves the camera).
    engine::Vec2 mViewSize{3.6f, 8.0f};

    // The orthographic size (half height) that shows `view` on a screen of `aspect` (w / h).
    static float FitSize(engine::Vec2 view, float aspect);

    // One more pea: score + 1, shown in mText.
    void OnScoreAdd();
    // A full pod under this object, sliding in to place `index`.
    void SendNewPeaGroup(int index);

    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Register();

private:
    void FitCamera();
    // Puts the trigger at `at` (x, y) at once, when it is not there already.
    void PlaceTrigger(engine::SceneObject& trigger, engine::Vec2 at);
    float mFittedAspect = 0;
};

}  // namespace MiniPea
