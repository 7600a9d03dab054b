#include "games/mini/MiniLotus/game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "games/mini/MiniLotus/lotus.h"
#include "support/utils.h"

namespace MiniLotus {

void Game::OnStart() {
    mAudio = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
    FitToScreen();
}

void Game::OnFrame() {
    if (const engine::Camera* camera = mCamera.Get()) {
        if (camera->PixelWidth() != mFittedWidth || camera->PixelHeight() != mFittedHeight) {
            FitToScreen();
            ResetLeavesOutside();
        }
    }
    DragStep();
}

void Game::PlayRandomWaterSound() {
    engine::AudioSource* audio = mAudio.Get();
    if (!audio || mAudioClips.empty() || !App::Utils::instance) return;
    const int pick = App::Utils::instance->GetRandomInt(static_cast<int>(mAudioClips.size()));
    if (const auto& clip = mAudioClips[static_cast<size_t>(pick)]) audio->PlayOneShot(clip);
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
    mCentre = {eye.x, eye.y};

    const engine::Vec2 c = mCentre, h = mHalfView;
    const float t = std::max(mWallThickness, 0.1f);
    // Each wall overlaps its neighbours at the corners, so no gap opens between them.
    const engine::Vec2 centres[4] = {{c.x - h.x - t / 2, c.y},
                                     {c.x + h.x + t / 2, c.y},
                                     {c.x, c.y - h.y - t / 2},
                                     {c.x, c.y + h.y + t / 2}};
    const engine::Vec2 sizes[4] = {
        {t, 2 * (h.y + t)}, {t, 2 * (h.y + t)}, {2 * (h.x + t), t}, {2 * (h.x + t), t}};
    for (size_t i = 0; i < mWalls.size() && i < 4; ++i) {
        engine::SceneObject* wall = mWalls[i].Get();
        if (!wall) continue;
        wall->SetPosition({centres[i].x, centres[i].y, wall->Position().z});
        wall->SetRotation({});
        wall->SetLocalScale({1, 1, 1});
        if (auto* box = wall->GetComponent<engine::BoxCollider2D>()) box->SetSize(sizes[i]);
    }
    LayOutHolders();
    CoverWithWater();
}

void Game::LayOutHolders() {
    engine::SceneObject* pond = mPond.Get();
    if (!pond) return;
    if (!mHaveLayout) {
        mHaveLayout = true;
        for (size_t i = 0; i < pond->ChildCount(); ++i)
            mHolderLayout.push_back(pond->Child(i)->LocalPosition());
    }
    const bool turned = mHalfView.x > mHalfView.y;
    // The layout's axes in the view: turned a quarter on a wide screen.
    const engine::Vec2 layout = turned ? engine::Vec2{mLayoutHalf.y, mLayoutHalf.x} : mLayoutHalf;
    const engine::Vec2 room{std::max(mHalfView.x - mLayoutMargin, 0.0f),
                            std::max(mHalfView.y - mLayoutMargin, 0.0f)};
    const engine::Vec2 k{layout.x > 0 ? room.x / layout.x : 0, layout.y > 0 ? room.y / layout.y : 0};
    const engine::Vec3 origin = pond->Position();
    for (size_t i = 0; i < pond->ChildCount() && i < mHolderLayout.size(); ++i) {
        const engine::Vec3 p = mHolderLayout[i];
        const engine::Vec2 q = turned ? engine::Vec2{p.y, -p.x} : engine::Vec2{p.x, p.y};
        // Relative to the view's centre, whatever the pond's own position.
        pond->Child(i)->SetPosition(
            {mCentre.x + q.x * k.x, mCentre.y + q.y * k.y, origin.z + p.z});
    }
}

void Game::CoverWithWater() {
    engine::MeshRenderer* water = mWater.Get();
    if (!water) return;
    if (!mWaterMesh) mWaterMesh = std::make_shared<engine::Mesh>();
    // A little past the view, in the water object's own space; texture coordinates follow world
    // units, so the ripples keep their size in every shape.
    const engine::Vec2 h = mHalfView + engine::Vec2{0.5f, 0.5f};
    const engine::Vec2 world[4] = {{mCentre.x - h.x, mCentre.y - h.y},
                                   {mCentre.x + h.x, mCentre.y - h.y},
                                   {mCentre.x + h.x, mCentre.y + h.y},
                                   {mCentre.x - h.x, mCentre.y + h.y}};
    engine::SceneObject& o = water->Owner();
    const float z = o.Position().z;
    const float tile = std::max(mWaterTile, 0.01f);
    engine::Vec3 vertices[4];
    engine::Vec2 uvs[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = o.InverseTransformPoint({world[i].x, world[i].y, z});
        uvs[i] = {world[i].x / tile, world[i].y / tile};
    }
    static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
    mWaterMesh->SetVertices(vertices);
    mWaterMesh->SetUVs(uvs);
    mWaterMesh->SetTriangles(kTriangles);
    water->mesh = mWaterMesh;
}

void Game::ResetLeavesOutside() {
    engine::SceneObject* pond = mPond.Get();
    if (!pond) return;
    for (size_t i = 0; i < pond->ChildCount(); ++i) {
        engine::SceneObject* holder = pond->Child(i);
        for (size_t j = 0; j < holder->ChildCount(); ++j) {
            Lotus* leaf = holder->Child(j)->GetComponent<Lotus>();
            if (!leaf) continue;
            const engine::Vec3 p = leaf->Owner().Position();
            if (std::fabs(p.x - mCentre.x) > mHalfView.x || std::fabs(p.y - mCentre.y) > mHalfView.y)
                leaf->ResetStatus();
        }
    }
}

void Game::Register() {
    auto type = engine::TypeRegistry::Global().Add<Game>("MiniLotus.Game");
    DragFields(type)
        .Field("mAudioClips", &Game::mAudioClips)
        .Field("mAudio", &Game::mAudio)
        .Field("mShortSide", &Game::mShortSide)
        .Field("mWallThickness", &Game::mWallThickness)
        .Field("mWalls", &Game::mWalls)
        .Field("mPond", &Game::mPond)
        .Field("mLayoutHalf", &Game::mLayoutHalf)
        .Field("mLayoutMargin", &Game::mLayoutMargin)
        .Field("mWater", &Game::mWater)
        .Field("mWaterTile", &Game::mWaterTile)
        .Method("PlayRandomWaterSound", &Game::PlayRandomWaterSound);
}

}  // namespace MiniLotus
