#pragma once
// The stone-balancing toy. A stone base stands at the bottom of the view; 1.5 s after the toy
// opens it sinks 8 hundredths of a unit every physics step until it has sunk 500 hundredths
// (63 steps: the last overshoots to 504 and is applied as computed, so the base rests 5.04
// below the bottom edge), and in that last step the first stone is placed. Stones are random
// templates of mStonePrefab, placed centred one unit below the top edge, hovering (kinematic,
// rotation frozen) until the finger grabs one (the shared drag pattern; a grabbed kinematic body
// becomes dynamic at once). Each stone asks for its successor once, when it first passes the
// new-stone zone (NewTrigger); the ground zone (Land) removes what falls into it.
//
// The view follows OrthoCameraAdapter's rule: half height mScreenHeightHalf (ComputeScreenHeight)
// and half width from the screen's aspect. On its first frame the toy also lays out, for that
// view, the side and top walls just outside it (so nothing can be thrown out of sight), the
// new-stone zone as a band across the view mNewZoneBelowTop under the top edge, and the ground
// zone across the view below its bottom edge, clear of the base and the walls.
//
// Units: world units; the sinking in hundredths of a unit.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/template.h"
#include "games/mini/drag/drag_game.h"

namespace MiniBalance {

class Game : public Mini::DragGame {
public:
    static Game* instance;

    static constexpr float kFallPerStep = 8;   // hundredths of a unit per physics step
    static constexpr float kFallDelay = 1.5f;  // seconds before the base sinks

    // The base: an object with a kinematic Body2D, moved with MoveTo.
    engine::Ref<engine::SceneObject> mStoneBase;
    // Parent of the stones.
    engine::Ref<engine::SceneObject> mStoneRoot;
    // The stone kinds: each a kinematic Body2D with frozen rotation, a collider on a drag layer
    // and a Stone.
    std::vector<std::shared_ptr<engine::Template>> mStonePrefab;
    float mScreenHeightHalf = 0;
    bool mStoneBaseFall = false;
    float mStoneBaseFallCurr = 0;  // hundredths of a unit sunk so far
    float mStoneBaseFallMax = 500;

    // Layout for the view (each optional): walls are objects with a BoxCollider2D and no body,
    // zones objects with a trigger BoxCollider2D.
    engine::Ref<engine::SceneObject> mWallLeft, mWallRight, mWallTop;
    engine::Ref<engine::SceneObject> mNewStoneZone, mGroundZone;
    float mWallThickness = 2;
    float mNewZoneBelowTop = 3.2f;  // the new-stone zone's centre under the top edge
    float mNewZoneHeight = 0.6f;
    float mGroundBelowBottom = 1.6f;  // the ground zone's top under the bottom edge
    float mGroundHeight = 2;

    // Sets mScreenHeightHalf from the screen by OrthoCameraAdapter's rule.
    void ComputeScreenHeight();
    // Moves the base's body (MoveTo) to (its x, yoff - mScreenHeightHalf).
    void AlignStoneBase(float yoff);
    // Starts the sinking (the delayed call's target).
    void FallStoneBase();
    // Places a random stone kind under mStoneRoot at (0, mScreenHeightHalf - 1, 0). With no
    // kinds, or no root, one error line and no stone.
    void ShowRandomStone();

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

    static void Register();

protected:
    void OnGrab(engine::Body2D& body, engine::DragJoint2D& joint) override;

private:
    void LayOut();
};

}  // namespace MiniBalance
