/*
 * Gives the inherited drag pattern its choices: Accept sorts a touched collider into grab or pin,
 * OnPin stores a pinned one in mDing, and AfterSteer moves its body until OnTouchEnded clears the
 * reference. Each frame refits the camera before DragStep runs.
 */
#include "games/mini/MiniFidgetSpinner/game.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"
#include "engine/render/camera.h"

namespace MiniFidgetSpinner {

void Game::Register() {
    auto type = engine::TypeRegistry::Global().Add<Game>("MiniFidgetSpinner.Game");
    Mini::DragGame::DragFields(type)
        .Field("mDing", &Game::mDing)
        .Field("mShortSide", &Game::mShortSide);
}

// With shortSide 6.2 and aspect 0.5 the result is 3.1 / 0.5 = 6.2, a view 12.4 high and 6.2 wide.
// An aspect that is zero, negative or NaN gives 3.1.
float Game::FittedSize(float shortSide, float aspect) {
    if (!(aspect > 0)) return shortSide / 2;
    return aspect >= 1 ? shortSide / 2 : shortSide / 2 / aspect;
}

void Game::FitCamera() {
    engine::Camera* camera = mCamera.Get();
    if (!camera || !(mShortSide > 0)) return;
    camera->orthographicSize = FittedSize(mShortSide, camera->Aspect());
}

void Game::OnFrame() {
    // Before the pattern reads the pointer, so the touch point uses this frame's view.
    FitCamera();
    DragStep();
}

Game::Hit Game::Accept(engine::Collider2D& hit, engine::Body2D&) {
    return hit.Owner().GetComponent<engine::PolygonCollider2D>() ? Hit::Grab : Hit::Pin;
}

void Game::OnPin(engine::Collider2D& hit) {
    mDing = engine::Ref<engine::Collider2D>(&hit);
}

void Game::OnTouchEnded() {
    mDing = {};
}

void Game::AfterSteer(engine::Vec2 touch) {
    engine::Collider2D* ding = mDing.Get();
    if (!ding) return;
    if (engine::Body2D* body = ding->AttachedBody()) body->MoveTo(touch);
}

}  // namespace MiniFidgetSpinner
