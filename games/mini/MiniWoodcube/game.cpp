#include "games/mini/MiniWoodcube/game.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"

namespace MiniWoodcube {

void Game::OnStart() { FitToScreen(); }

void Game::OnFrame() {
    if (const engine::Camera* camera = mCamera.Get()) {
        if (camera->PixelWidth() != mFittedWidth || camera->PixelHeight() != mFittedHeight) {
            FitToScreen();
            KeepBodiesInside();
        }
    }
    DragStep();
}

void Game::FitToScreen() {
    engine::Camera* camera = mCamera.Get();
    if (!camera) return;
    mFittedWidth = camera->PixelWidth();
    mFittedHeight = camera->PixelHeight();
    const float aspect = camera->Aspect();
    const float halfShort = std::max(mShortSide, 1.0f) * 0.5f;
    const float halfHeight = aspect < 1 ? halfShort / aspect : halfShort;
    camera->orthographicSize = halfHeight;
    mHalfView = {halfHeight * aspect, halfHeight};

    const engine::Vec3 eye = camera->Owner().Position();
    const engine::Vec2 c{eye.x, eye.y};
    const float t = std::max(mWallThickness, 0.1f);
    const engine::Vec2 h = mHalfView;
    // Each wall overlaps its neighbours at the corners, so no gap opens between them.
    const engine::Vec2 centres[4] = {{c.x - h.x - t / 2, c.y},
                                     {c.x + h.x + t / 2, c.y},
                                     {c.x, c.y - h.y - t / 2},
                                     {c.x, c.y + h.y + t / 2}};
    const engine::Vec2 sizes[4] = {{t, 2 * (h.y + t)},
                                   {t, 2 * (h.y + t)},
                                   {2 * (h.x + t), t},
                                   {2 * (h.x + t), t}};
    for (size_t i = 0; i < mWalls.size() && i < 4; ++i) {
        engine::SceneObject* wall = mWalls[i].Get();
        if (!wall) continue;
        wall->SetPosition({centres[i].x, centres[i].y, wall->Position().z});
        wall->SetRotation({});
        wall->SetLocalScale({1, 1, 1});
        if (auto* box = wall->GetComponent<engine::BoxCollider2D>()) box->SetSize(sizes[i]);
    }

    if (engine::SpriteRenderer* bg = mBackground.Get()) {
        const auto& picture = aspect < 1 ? mBackgroundPortrait : mBackgroundLandscape;
        if (picture) bg->SetSprite(picture);
        if (const auto& sprite = bg->GetSprite()) {
            const engine::Vec2 size = sprite->SizeInUnits();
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
    mBodies.clear();
    Owner().GetComponentsInChildren(mBodies);
    for (engine::Body2D* body : mBodies) {
        if (body->Kind() != engine::BodyKind::Dynamic) continue;
        engine::SceneObject& o = body->Owner();
        const engine::Vec3 p = o.Position();
        // A margin of about half a large cube keeps the body clear of the walls.
        const float mx = std::max(mHalfView.x - 1.0f, 0.0f), my = std::max(mHalfView.y - 1.0f, 0.0f);
        const float x = std::clamp(p.x, eye.x - mx, eye.x + mx);
        const float y = std::clamp(p.y, eye.y - my, eye.y + my);
        if (x != p.x || y != p.y) {
            o.SetPosition({x, y, p.z});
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
