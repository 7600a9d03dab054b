#pragma once
// The smiley toy's controller. It moves the hand with the finger, releases the shot when the
// finger lifts and sets the stretch sound's volume; the face itself is Ball's.
//
// Each frame:
//   1. the pointer becomes the touch point in world x and y, through mCamera;
//   2. with no finger down the hand goes to the origin, and a finger that was held lets the
//      ball try its shot (Ball::TryBoom);
//   3. while the first touch begins or moves, the hand goes to the touch point (z 0) and the
//      finger counts as held; in its other phases the hand stays where it is;
//   4. mAudio (the looping stretch) plays at volume Ball::GetBoomForce() / 7: silent up to the
//      break distance, full from a pull of 7.
//
// It also fits the view to the screen: the camera (centred on the origin) shows at least
// mViewSize, taller on narrow screens and wider on wide ones, and the four walls move onto the
// visible edges, so the flying ball stays on the screen in every shape. The background is
// scaled up to cover what is visible. The optional finger ring under the hand shows only while
// the finger is held.

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/SmileyBoomBoom/ball.h"

namespace SmileyBoomBoom {

class Game : public engine::Behaviour {
public:
    // A pull of this length plays the stretch at full volume.
    static constexpr float kFullStretch = 7;
    static constexpr float kWallHalfThickness = 0.5f;

    engine::Ref<Ball> mBall;
    engine::Ref<engine::Camera> mCamera;
    engine::Ref<engine::SceneObject> mHand;
    // A finger was down and moving (a release then asks for the shot).
    bool mIshold = false;
    // The looping stretch sound on the toy's own object, fetched on the first frame.
    engine::Ref<engine::AudioSource> mAudio;

    // World units that stay in view in every screen shape.
    engine::Vec2 mViewSize{8, 8};
    // Static colliders (no body) whose inner faces are put on the view's edges.
    engine::Ref<engine::SceneObject> mWallLeft;
    engine::Ref<engine::SceneObject> mWallRight;
    engine::Ref<engine::SceneObject> mWallTop;
    engine::Ref<engine::SceneObject> mWallBottom;
    // Scaled up (never down) about its own position to cover the view.
    engine::Ref<engine::SpriteRenderer> mBackground;
    // Drawn at the hand while the finger is held (may be empty).
    engine::Ref<engine::SpriteRenderer> mHandRing;

    static void Register();

    // The stretch sound's volume for a boom force (Ball::GetBoomForce), before the source's own
    // clamp to 0..1.
    static float StretchVolume(float boomForce) { return boomForce / kFullStretch; }
    // Half the visible width and height of a camera that shows at least `view` on a screen of
    // `aspect` (width / height). A view or aspect that is not a positive number gives the view's
    // own halves, or (0, 0).
    static engine::Vec2 VisibleHalfSize(engine::Vec2 view, float aspect);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    void FitView();
    engine::Vec2 TouchPoint() const;
    float mFittedAspect = 0;
    float mBackgroundScale = 1;  // the background's own scale before fitting
    bool mBackgroundRead = false;
};

}  // namespace SmileyBoomBoom
