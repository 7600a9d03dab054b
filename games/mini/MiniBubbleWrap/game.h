#pragma once
// The bubble-wrap toy: a sheet of 83 bubbles that the finger pops by running over it. The finger
// drags nothing: mTrigger, a kinematic body with a trigger collider, follows the first touch
// while it begins or moves, and each bubble pops when a trigger enters it (Bubble). The counter
// mBrokenNumber shows every pop since the toy was opened; the sheet refills itself 1.2 s after
// its last bubble popped.
//
// The sheet (InitBubbles, on the first frame): rows i = 0 .. mH - 1 of mW - (i mod 2) bubbles,
// bubble j of a row with `count` bubbles at (j - (count - 1) / 2) * 1.25,
// (i - (mH - 1) / 2) * 1.08 - 0.1 under mBox. With the defaults: 6 rows of 8 and 5 of 7, x from
// -4.375 to 4.375 (-3.75 to 3.75 in odd rows), y from -5.5 to 5.3.
//
// The camera is fitted to the screen's shape so that mViewSize (world units, centred on the
// camera) stays in view: the sheet with room for the shell's top bar and the counter. Where the
// film (mFilm) covers the whole view, as in portrait, the backdrop (mBackdrop) under it is not
// drawn at all.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"

namespace MiniBubbleWrap {

class Game : public engine::Behaviour {
public:
    static constexpr float kColumnStep = 1.25f;  // between bubbles of a row
    static constexpr float kRowStep = 1.08f;     // between rows
    static constexpr float kShiftDown = 0.1f;    // of the whole sheet
    // Seconds from the last pop of a sheet to its refill.
    static constexpr float kRefillDelay = 1.2f;
    // Farthest the trigger is swept in one step (Box2D moves a body at most 2 units a step); a
    // finger that jumps farther is put there directly.
    static constexpr float kLongestSweep = 1.9f;

    engine::Ref<engine::Camera> mCamera;
    // Parent of the bubbles; their positions are local to it.
    engine::Ref<engine::SceneObject> mBox;
    // One bubble: a MeshRenderer, a trigger collider and a Bubble.
    std::shared_ptr<engine::Template> mBubblePrefab;
    // The finger: a kinematic Body2D with a trigger collider.
    engine::Ref<engine::SceneObject> mTrigger;
    // Shows mBrokenTotal.
    engine::Ref<engine::Text> mBrokenNumber;
    // Bubbles popped since the toy was opened; never reset.
    int mBrokenTotal = 0;
    // Bubbles popped on the current sheet.
    int mBrokenScreen = 0;
    // Bubbles in an even-numbered row, and rows.
    int mW = 8;
    int mH = 11;
    // Bubbles created.
    int mTotal = 0;
    // World width and height kept in view whatever the screen's shape (0 leaves the camera).
    engine::Vec2 mViewSize{10.6f, 12.8f};
    // The plastic film and the backdrop it lies on.
    engine::Ref<engine::SpriteRenderer> mFilm;
    engine::Ref<engine::SpriteRenderer> mBackdrop;

    // Bubbles in row `row`: one fewer in odd rows, so the rows interleave.
    static int RowLength(int w, int row);
    // Local position under mBox of bubble `j` of row `row` in a sheet of `w` by `h`.
    static engine::Vec3 BubblePosition(int w, int h, int row, int j);
    // The orthographic size (half height) that shows `view` on a screen of `aspect` (w / h).
    static float FitSize(engine::Vec2 view, float aspect);

    // Shows mBrokenTotal on mBrokenNumber.
    void ResetBrokenShow();
    // Lays out the sheet (see above); nothing without a template or a box.
    void InitBubbles();
    // One more bubble popped: counts it and, when the sheet is all popped, schedules the refill.
    void AddBroken();
    // The refill: every bubble under mBox intact again with a fresh look; the counter keeps its
    // value. The trigger goes back to where it started, off the sheet, so the bubble it rested
    // on pops again when the finger next lands or moves there.
    void ResetAllBubbles();

    void OnStart() override;
    void OnFrame() override;

    static void Register();

private:
    void FitCamera();
    // Draws the backdrop only where the film leaves some of the view uncovered.
    void HideCoveredBackdrop();
    void FollowFinger();
    float mFittedAspect = 0;
    engine::Vec3 mTriggerRest;  // the trigger's starting place
};

}  // namespace MiniBubbleWrap
