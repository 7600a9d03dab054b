/*
 * Moves the hand to the finger, or to its parking place, on each frame. The camera is refitted
 * first, so the conversion from screen to world uses the current size.
 */
#include "games/mini/MiniSwitchesAndButtons/game.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

namespace MiniSwitchesAndButtons {

// For the 7.4 x 11.6 view, aspect 0.5 gives max(5.8, 7.4) = 7.4 and aspect 2 gives max(5.8, 1.85)
// = 5.8; an aspect that is not positive counts as 1.
float Game::FitSize(engine::Vec2 view, float aspect) {
    if (!(aspect > 0)) aspect = 1;
    return std::max(view.y / 2, view.x / (2 * aspect));
}

void Game::FitCamera() {
    engine::Camera* camera = mCamera.Get();
    if (!camera || !(mViewSize.x > 0) || !(mViewSize.y > 0)) return;
    const float aspect = camera->Aspect();
    if (aspect == mFittedAspect) return;
    mFittedAspect = aspect;
    camera->orthographicSize = FitSize(mViewSize, aspect);
}

void Game::OnStart() {
    FitCamera();
}

void Game::OnFrame() {
    FitCamera();  // the window may change shape; a float compare when it does not
    engine::SceneObject* hand = mHand.Get();
    if (!hand) return;
    // Parked is the default, so it also applies when a finger is down but no camera is set.
    engine::Vec3 at = kParked;
    const engine::Camera* camera = mCamera.Get();
    if (GetInput().TouchCount() > 0 && camera) {
        const engine::Vec2 p = GetInput().PointerPosition();
        const engine::Vec3 world = camera->ScreenToWorldPoint({p.x, p.y, 0});
        at = {world.x, world.y, 0};
    }
    // An unchanged place is left alone, so a parked hand's body can sleep.
    if (hand->Position() != at) hand->SetPosition(at);
}

void Game::Register() {
    engine::TypeRegistry::Global()
        .Add<Game>("MiniSwitchesAndButtons.Game")
        .Field("mHand", &Game::mHand)
        .Field("mCamera", &Game::mCamera)
        .Field("mViewSize", &Game::mViewSize);
}

}  // namespace MiniSwitchesAndButtons
