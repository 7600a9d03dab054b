#pragma once
// The fidget spinner toy: the drag pattern (Mini::DragGame) with a pin. A touch on a part whose
// own object carries a polygon collider (an arm) grabs the spinner with a drag joint at that
// point, so a flick turns it about its hub; a touch on any other part with a body (the round hub)
// pins it instead: no joint, and that part's body is moved exactly under the finger each frame
// (Body2D::MoveTo) until the touch ends, carrying the hinged spinner along.
//
// It also fits its camera to the screen's shape, so that the spinner shows whole in portrait,
// landscape and TV shapes: the shorter side of the screen always spans mShortSide world units.

#include "engine/core/object.h"
#include "engine/physics2d/collider2d.h"
#include "games/mini/drag/drag_game.h"

namespace MiniFidgetSpinner {

class Game : public Mini::DragGame {
public:
    // The pinned collider while a touch holds one; empty (or destroyed) otherwise.
    engine::Ref<engine::Collider2D> mDing;
    // World units across the screen's shorter side (> 0; the camera keeps its size otherwise).
    float mShortSide = 6.2f;

    static void Register();

    void OnFrame() override;

    // The orthographic size (half the visible height) that shows mShortSide across the shorter
    // side of a screen of the given aspect (width / height).
    static float FittedSize(float shortSide, float aspect);

protected:
    Hit Accept(engine::Collider2D& hit, engine::Body2D& body) override;
    void OnPin(engine::Collider2D& hit) override;
    void OnTouchEnded() override;
    void AfterSteer(engine::Vec2 touch) override;

private:
    void FitCamera();
};

}  // namespace MiniFidgetSpinner
