/*
 * Fits the camera, walls and background to the screen and runs the inherited drag step each frame.
 * The fit stores the pixel size it was made for, and a differing size triggers a new one. Bodies
 * are then clamped using the half view that fit has just stored, so the fit has to come first.
 */
#include "games/mini/MiniWoodcube/game.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "games/mini/drag/view_fit.h"

namespace MiniWoodcube {

void Game::OnStart() { FitToScreen(); }

void Game::OnFrame() {
    if (const engine::Camera* camera = mCamera.Get()) {
        if (camera->PixelWidth() != mFittedWidth || camera->PixelHeight() != mFittedHeight) {
            FitToScreen();
            KeepBodiesInside();
        }
    }
    // Outside the camera check, so it runs each frame, and after any refit, so dragging works with
    // the new view.
    DragStep();
}

void Game::FitToScreen() {
    engine::Camera* camera = mCamera.Get();
    if (!camera) return;
    mFittedWidth = camera->PixelWidth();
    mFittedHeight = camera->PixelHeight();
    mHalfView = Mini::ViewFit::FitShortSide(*camera, mShortSide);
    const float aspect = camera->Aspect();
    const engine::Vec3 eye = camera->Owner().Position();
    const engine::Vec2 c{eye.x, eye.y};
    const engine::Vec2 h = mHalfView;
    Mini::ViewFit::PlaceWalls(mWalls, c, h, mWallThickness);

    if (engine::SpriteRenderer* bg = mBackground.Get()) {
        // An aspect of exactly 1 takes the landscape picture. If the chosen picture is empty, the
        // current sprite stays and is still scaled below.
        const auto& picture = aspect < 1 ? mBackgroundPortrait : mBackgroundLandscape;
        if (picture) bg->SetSprite(picture);
        if (const auto& sprite = bg->GetSprite()) {
            const engine::Vec2 size = sprite->SizeInUnits();
            // The larger ratio fills both axes, cropping rather than leaving gaps. With h = (3.75,
            // 7.5) and a 10 by 10 sprite the ratios are 0.75 and 1.5, so 1.5 gives 15 by 15 over a
            // 7.5 by 15 view.
            const float cover = std::max(2 * h.x / size.x, 2 * h.y / size.y);
            bg->Owner().SetLocalScale({cover, cover, 1});
            const engine::Vec3 at = bg->Owner().Position();
            bg->Owner().SetPosition({c.x, c.y, at.z});
        }
    }
}

void Game::KeepBodiesInside() {
    const engine::Camera* camera = mCamera.Get();
    if (!camera) return;
    const engine::Vec3 eye = camera->Owner().Position();
    // Drops the pointers of the last pass, whose bodies may since be gone.
    mBodies.clear();
    Owner().GetComponentsInChildren(mBodies);
    for (engine::Body2D* body : mBodies) {
        if (body->Kind() != engine::BodyKind::Dynamic) continue;
        engine::SceneObject& o = body->Owner();
        const engine::Vec3 p = o.Position();
        // A margin of about half a large cube keeps the body clear of the walls.
        const float mx = std::max(mHalfView.x - 1.0f, 0.0f), my = std::max(mHalfView.y - 1.0f, 0.0f);
        // The margins are never negative, so the lower bound cannot pass the upper one, as
        // std::clamp requires. With a half view of 3.75 and the eye at 0, a body at x = 5 moves to
        // 2.75.
        const float x = std::clamp(p.x, eye.x - mx, eye.x + mx);
        const float y = std::clamp(p.y, eye.y - my, eye.y + my);
        if (x != p.x || y != p.y) {
            o.SetPosition({x, y, p.z});
            // Stops the body, which would otherwise keep flying towards the wall it was just
            // brought back from.
            body->SetVelocity({});
        }
    }
}

void Game::Register() {
    auto type = engine::TypeRegistry::Global().Add<Game>("MiniWoodcube.Game");
    DragFields(type)
        .Field("mShortSide", &Game::mShortSide)
        .Field("mWallThickness", &Game::mWallThickness)
        .Field("mWalls", &Game::mWalls)
        .Field("mBackground", &Game::mBackground)
        .Field("mBackgroundPortrait", &Game::mBackgroundPortrait)
        .Field("mBackgroundLandscape", &Game::mBackgroundLandscape);
}

}  // namespace MiniWoodcube
