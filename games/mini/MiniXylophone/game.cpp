/*
 * Keeps the camera fitted to the screen's shape and moves the ball to the first touch. The fit
 * runs before the touch is read, so the pointer is turned into a world point with the current
 * view.
 */
#include "games/mini/MiniXylophone/game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"

namespace MiniXylophone {

float Game::FitSize(engine::Vec2 view, float aspect) {
    // Written as a negated comparison so that NaN also falls back to 1.
    if (!(aspect > 0) || !std::isfinite(aspect)) aspect = 1;
    // The larger need wins. For an 8 by 7.6 view, aspect 0.5 gives max(3.8, 8) = 8 and aspect 2
    // gives max(3.8, 2) = 3.8.
    return std::max(view.y / 2, view.x / (2 * aspect));
}

void Game::FitCamera() {
    engine::Camera* camera = mCamera.Get();
    if (!camera || !(mViewSize.x > 0) || !(mViewSize.y > 0)) return;
    const float aspect = camera->Aspect();
    // Only a change of aspect refits; a new mViewSize at the same aspect is not picked up.
    if (aspect == mFittedAspect) return;
    mFittedAspect = aspect;
    camera->orthographicSize = FitSize(mViewSize, aspect);
}

void Game::OnStart() {
    FitCamera();
}

void Game::OnFrame() {
    FitCamera();
    const engine::Input& input = GetInput();
    // Must precede GetTouch(0), which needs a touch to exist.
    if (input.TouchCount() == 0) return;
    const engine::TouchPhase phase = input.GetTouch(0).phase;
    if (phase != engine::TouchPhase::Began && phase != engine::TouchPhase::Moved) return;
    engine::Camera* camera = mCamera.Get();
    engine::Body3D* ball = mBall.Get();
    if (!camera || !ball) return;
    // The ball keeps its distance from the camera, so it slides over the keys, never into them.
    const float depth = camera->WorldToScreenPoint(ball->Owner().Position()).z;
    const engine::Vec2 pointer = input.PointerPosition();
    ball->MoveTo(camera->ScreenToWorldPoint({pointer.x, pointer.y, depth}));
}

void Game::Register() {
    engine::TypeRegistry::Global()
        .Add<Game>("MiniXylophone.Game")
        .Field("mCamera", &Game::mCamera)
        .Field("mBall", &Game::mBall)
        .Field("mViewSize", &Game::mViewSize);
}

}  // namespace MiniXylophone
