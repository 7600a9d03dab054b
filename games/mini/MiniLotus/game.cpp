#include "games/mini/MiniLotus/game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/camera.h"
#include "games/mini/MiniLotus/lotus.h"
#include "games/mini/drag/view_fit.h"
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
    // The water scrolled in this frame's physics steps: its grid follows the texture's edges.
    if (const engine::MeshRenderer* water = mWater.Get())
        if (water->material && water->material->mainTextureOffset != mWaterOffset) CoverWithWater();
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
    mHalfView = Mini::ViewFit::FitShortSide(*camera, mShortSide);
    const engine::Vec3 eye = camera->Owner().Position();
    mCentre = {eye.x, eye.y};
    Mini::ViewFit::PlaceWalls(mWalls, mCentre, mHalfView, mWallThickness);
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
    // The shell's top bar covers a strip at the top: the layout keeps below it.
    const float bar = std::clamp(mTopBar, 0.0f, mHalfView.y);
    const engine::Vec2 room{std::max(mHalfView.x - mLayoutMargin, 0.0f),
                            std::max(mHalfView.y - mLayoutMargin - bar / 2, 0.0f)};
    const engine::Vec2 k{layout.x > 0 ? room.x / layout.x : 0,
                         layout.y > 0 ? room.y / layout.y : 0};
    const engine::Vec3 origin = pond->Position();
    for (size_t i = 0; i < pond->ChildCount() && i < mHolderLayout.size(); ++i) {
        const engine::Vec3 p = mHolderLayout[i];
        const engine::Vec2 q = turned ? engine::Vec2{p.y, -p.x} : engine::Vec2{p.x, p.y};
        // Relative to the view's centre, whatever the pond's own position.
        pond->Child(i)->SetPosition(
            {mCentre.x + q.x * k.x, mCentre.y - bar / 2 + q.y * k.y, origin.z + p.z});
    }
}

float Game::WaterTile() const {
    // A tile far smaller than the view would make a grid of millions of cells: a few dozen
    // across the longer side at most.
    const float longer = 2 * std::max(mHalfView.x, mHalfView.y);
    return std::max({mWaterTile, longer / kMaxWaterCells, 0.01f});
}

void Game::TileLines(float lo, float hi, float offset, std::vector<float>& uvs) const {
    const float tile = WaterTile();
    // The renderer drops whole tiles of offset the same way, so its tile edges fall where the
    // texture coordinate plus this fraction is a whole number.
    const float f = offset - std::floor(offset);
    // A fixed count of cells, one tile each, with the spare room split between the two ends.
    const float span = (hi - lo) / tile;
    const int cells = static_cast<int>(std::ceil(span)) + 1;
    const float spare = static_cast<float>(cells) - span;
    const int first = static_cast<int>(std::floor(lo / tile + f - spare / 2 + 0.5f));
    uvs.clear();
    for (int k = first; k <= first + cells; ++k) {
        const float line = static_cast<float>(k);
        float u = line - f;
        // Rounding may leave u + f a hair off the edge, which would cut a sliver from the cell.
        for (int n = 0; n < 8 && u + f != line; ++n)
            u = std::nextafter(u, u + f < line ? INFINITY : -INFINITY);
        uvs.push_back(u);
    }
}

void Game::CoverWithWater() {
    engine::MeshRenderer* water = mWater.Get();
    if (!water || !water->material) return;
    if (!mWaterMesh) mWaterMesh = std::make_shared<engine::Mesh>();
    const engine::Vec2 offset = water->material->mainTextureOffset;
    mWaterOffset = offset;
    // A grid of whole texture tiles over the view: no triangle crosses a tile's edge, so none is
    // cut, and each cell's two triangles form an upright rectangle that the software renderer
    // draws as one scaled copy. The texture coordinates follow world units, so the ripples keep
    // their size in every shape.
    TileLines(mCentre.x - mHalfView.x, mCentre.x + mHalfView.x, offset.x, mColumnUVs);
    TileLines(mCentre.y - mHalfView.y, mCentre.y + mHalfView.y, offset.y, mRowUVs);
    const float tile = WaterTile();
    engine::SceneObject& o = water->Owner();
    const float z = o.Position().z;
    const size_t columns = mColumnUVs.size(), rows = mRowUVs.size();
    mGridVertices.clear();
    mGridUVs.clear();
    mGridTriangles.clear();
    for (size_t j = 0; j < rows; ++j) {
        for (size_t i = 0; i < columns; ++i) {
            const engine::Vec2 uv{mColumnUVs[i], mRowUVs[j]};
            mGridVertices.push_back(o.InverseTransformPoint({uv.x * tile, uv.y * tile, z}));
            mGridUVs.push_back(uv);
        }
    }
    for (size_t j = 0; j + 1 < rows; ++j) {
        for (size_t i = 0; i + 1 < columns; ++i) {
            const int a = static_cast<int>(j * columns + i), b = a + 1;
            const int d = static_cast<int>((j + 1) * columns + i), e = d + 1;
            // Split along the diagonal from the top left to the bottom right, the only one the
            // software renderer turns into a copy.
            mGridTriangles.insert(mGridTriangles.end(), {d, e, b, d, b, a});
        }
    }
    mWaterMesh->SetVertices(mGridVertices);
    mWaterMesh->SetUVs(mGridUVs);
    mWaterMesh->SetTriangles(mGridTriangles);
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
            if (std::fabs(p.x - mCentre.x) > mHalfView.x ||
                std::fabs(p.y - mCentre.y) > mHalfView.y)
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
        .Field("mTopBar", &Game::mTopBar)
        .Field("mWater", &Game::mWater)
        .Field("mWaterTile", &Game::mWaterTile)
        .Method("PlayRandomWaterSound", &Game::PlayRandomWaterSound);
}

}  // namespace MiniLotus
