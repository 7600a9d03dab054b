/*
 * Fills the tray at the start, then refits the camera and steps the drag on each frame. FillBalls
 * walks the rows with RowLength and SlotPosition; FitCamera takes its size from FitSize and acts
 * only when the aspect has changed.
 */
#include "games/mini/MiniSteelBall/game.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "support/utils.h"

namespace MiniSteelBall {

int Game::RowLength(int row) {
    return row % 2 == 0 ? 6 : 5;
}

engine::Vec3 Game::SlotPosition(int row, int slot) {
    const float n = static_cast<float>(RowLength(row));
    // Centres each row on x = 0: six slots run from -2.9 to 2.9 and five from -2.32 to 2.32. Row 2
    // lies at y = 0, rows 0 and 4 at -2.12 and 2.12.
    return {(static_cast<float>(slot) - (n - 1) / 2) * kSlotStep,
            static_cast<float>(row - 2) * kRowStep, 0};
}

// For the 9.4 x 11.8 view, aspect 0.5 gives max(5.9, 9.4) = 9.4 and aspect 2 gives max(5.9, 2.35)
// = 5.9.
float Game::FitSize(engine::Vec2 view, float aspect) {
    // A zero, negative or NaN aspect counts as a square screen.
    if (!(aspect > 0)) aspect = 1;
    return std::max(view.y / 2, view.x / (2 * aspect));
}

// Balls already in the container are not removed, so another call would fill the same slots again.
void Game::FillBalls() {
    engine::SceneObject* container = mBallContainer.Get();
    if (!mBallPrefab || !container) return;
    for (int i = 0; i < kRows; ++i) {
        const int n = RowLength(i);
        for (int j = 0; j < n; ++j) {
            const float r = App::Utils::instance ? App::Utils::instance->GetRandom() : 0;
            if (r > kEmptyAbove) continue;
            if (engine::SceneObject* ball =
                    engine::Instantiate(GetEngine(), *mBallPrefab, container))
                ball->SetLocalPosition(SlotPosition(i, j));
        }
    }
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
    FillBalls();
}

void Game::OnFrame() {
    FitCamera();  // the window may change shape; a float compare when it does not
    DragStep();
}

void Game::Register() {
    auto type = engine::TypeRegistry::Global().Add<Game>("MiniSteelBall.Game");
    Mini::DragGame::DragFields(type)
        .Field("mBallPrefab", &Game::mBallPrefab)
        .Field("mBallContainer", &Game::mBallContainer)
        .Field("mViewSize", &Game::mViewSize)
        .Method("FillBalls", &Game::FillBalls);
}

}  // namespace MiniSteelBall
