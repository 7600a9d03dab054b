/*
 * Fits the camera, the four walls and the background to the screen when the toy is created.
 * VisibleHalfSize does the arithmetic from the design view and the camera's aspect, and FitView
 * applies the result. A missing camera stops the whole fit, a missing wall or background only its
 * own part.
 */
#include "games/mini/MiniBambooWindChimes/game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/render/camera.h"

namespace MiniBambooWindChimes {

namespace {

// Infinity would pass v > 0 alone, hence the isfinite test.
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

engine::Vec2 Game::VisibleHalfSize(engine::Vec2 view, float aspect) {
    if (!Positive(view.x) || !Positive(view.y)) return {};
    const engine::Vec2 half{view.x * 0.5f, view.y * 0.5f};
    if (!Positive(aspect)) return half;
    // Narrower than the view: keep its width and show more height; wider: the other way round.
    if (aspect < view.x / view.y) return {half.x, half.x / aspect};
    return {half.y * aspect, half.y};
}

void Game::OnCreate() {
    FitView();
}

void Game::FitView() {
    engine::Camera* camera = mCamera.Get();
    if (!camera) return;
    const engine::Vec2 half = VisibleHalfSize(mViewSize, camera->Aspect());
    // A view size that is not positive ends here, before anything has been moved.
    if (!Positive(half.y)) return;
    camera->orthographicSize = half.y;

    const auto place = [](const engine::Ref<engine::SceneObject>& wall, float x, float y) {
        if (engine::SceneObject* o = wall.Get()) o->SetPosition({x, y, o->Position().z});
    };
    // Each wall is centred half its thickness beyond the edge: with half.x at 3.75 the left one
    // stands at x = -4.25 and its inner face at -3.75.
    const float t = kWallHalfThickness;
    place(mWallLeft, -half.x - t, 0);
    place(mWallRight, half.x + t, 0);
    place(mWallTop, 0, half.y + t);
    place(mWallBottom, 0, -half.y - t);

    engine::SpriteRenderer* background = mBackground.Get();
    if (!background || !background->sprite) return;
    engine::SceneObject& o = background->Owner();
    const engine::Bounds bounds = background->WorldBounds();
    const engine::Vec3 at = o.Position();
    // The picture must reach each edge from where it stands, not only match the view's size.
    const float needX = half.x + std::fabs(at.x), needY = half.y + std::fabs(at.y);
    // One factor serves both axes, so the picture keeps its proportions. Extents of 3 x 7 at the
    // origin, for halves of 3.75 x 7.5, give max(1, 1.25, 1.07) = 1.25. The 1e-3 floor keeps a
    // flat picture from causing a division by zero.
    const float grow = std::max({1.0f, needX / std::max(bounds.extents.x, 1e-3f),
                                 needY / std::max(bounds.extents.y, 1e-3f)});
    o.SetLocalScale(o.LocalScale() * grow);
}

void Game::Register() {
    auto type = engine::TypeRegistry::Global().Add<Game>("MiniBambooWindChimes.Game");
    Mini::DragGame::DragFields(type)
        .Field("mViewSize", &Game::mViewSize)
        .Field("mWallLeft", &Game::mWallLeft)
        .Field("mWallRight", &Game::mWallRight)
        .Field("mWallTop", &Game::mWallTop)
        .Field("mWallBottom", &Game::mWallBottom)
        .Field("mBackground", &Game::mBackground);
}

}  // namespace MiniBambooWindChimes
