/*
 * Switches fireworks on and off by index and lays the scene out for the screen's shape.
 * OnClickSelect flips an index in mHt, then shows or hides the matching object and recolours its
 * letter. FitView runs from OnStart and every OnFrame but does its work only when the camera's
 * aspect differs from mFittedAspect; it takes the visible size from VisibleHalfSize and places
 * everything else from that.
 */
#include "games/mini/MiniFirework/game.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace MiniFirework {

namespace {

bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}

}  // namespace

void Game::OnClickSelect(int index) {
    if (index < 0 || static_cast<size_t>(index) >= mFireworks.size()) return;
    engine::SceneObject* firework = mFireworks[static_cast<size_t>(index)].Get();
    const bool on = !IsOn(index);
    // Switching off erases the key instead of storing false, because IsOn only asks whether the
    // key is there.
    if (on)
        mHt[index] = true;
    else
        mHt.erase(index);
    if (firework) firework->SetActive(on);
    engine::RectTransform* box = mLetterBox.Get();
    // By now the toggle is recorded and the firework switched, so a missing box or child costs
    // only the colour.
    if (!box || static_cast<size_t>(index) >= box->Owner().ChildCount()) return;
    if (auto* text = box->Owner().Child(static_cast<size_t>(index))->GetComponent<engine::Text>())
        text->SetColor(on ? kOn : kOff);
}

// For a 7.5 by 13 view (ratio about 0.58), aspect 0.5 keeps the width and gives {3.75, 7.5}, while
// aspect 2 keeps the height and gives {13, 6.5}. A bad view size gives a zero result, which
// FitView takes as a reason to skip the layout.
engine::Vec2 Game::VisibleHalfSize(engine::Vec2 view, float aspect) {
    if (!Positive(view.x) || !Positive(view.y)) return {};
    const engine::Vec2 half{view.x * 0.5f, view.y * 0.5f};
    if (!Positive(aspect)) return half;
    if (aspect < view.x / view.y) return {half.x, half.x / aspect};
    return {half.y * aspect, half.y};
}

// Three points with a 0.9 margin and 3.6 spacing: a half width of 3.75 leaves 5.7 usable, so the
// step is 2.85 and the points are -2.85, 0 and 2.85. At a half width of 13 the spacing cap applies
// and they are -3.6, 0 and 3.6.
float Game::LaunchX(int i, int n, float halfWidth, float sideMargin, float maxSpacing) {
    if (n <= 1) return 0;
    const float usable = std::max(0.0f, 2 * (halfWidth - sideMargin));
    const float step = std::min(usable / static_cast<float>(n - 1), std::max(0.0f, maxSpacing));
    return (static_cast<float>(i) - static_cast<float>(n - 1) / 2) * step;
}

void Game::FitView() {
    engine::Camera* camera = mCamera.Get();
    if (!camera) return;
    const float aspect = camera->Aspect();
    if (aspect == mFittedAspect) return;
    const engine::Vec2 half = VisibleHalfSize(mViewSize, aspect);
    if (!Positive(half.x) || !Positive(half.y)) return;
    // Stored only once the size has proved usable, so a failed fit is tried again next frame.
    mFittedAspect = aspect;
    camera->orthographicSize = half.y;
    const engine::Vec3 centre = camera->Owner().Position();
    const float bottom = centre.y - half.y;

    const int n = static_cast<int>(mFireworks.size());
    for (int i = 0; i < n; ++i) {
        engine::SceneObject* f = mFireworks[static_cast<size_t>(i)].Get();
        // An empty slot still counts in n, so it leaves a gap and the others keep their places.
        if (!f) continue;
        const float x = centre.x + LaunchX(i, n, half.x, mSideMargin, mMaxSpacing);
        // A rocket reads this position when it launches, so one already in flight keeps its old
        // path.
        f->SetPosition({x, bottom, f->Position().z});
    }

    if (engine::SpriteRenderer* sky = mSky.Get(); sky && sky->GetSprite()) {
        const engine::Vec2 size = sky->GetSprite()->SizeInUnits();
        if (Positive(size.x) && Positive(size.y)) {
            // The larger ratio wins so that both sides are covered: a 10 by 10 sky over a 7.5 by
            // 15 view has ratios 0.75 and 1.5, and is scaled by 1.5. The 1 stops it from
            // shrinking.
            const float s = std::max({1.0f, 2 * half.x / size.x, 2 * half.y / size.y});
            engine::SceneObject& o = sky->Owner();
            o.SetLocalScale({s, s, 1});
            o.SetPosition({centre.x, centre.y, o.Position().z});
        }
    }
    if (engine::SpriteRenderer* line = mSkyline.Get(); line && line->GetSprite()) {
        const engine::Vec2 size = line->GetSprite()->SizeInUnits();
        if (Positive(size.x) && Positive(size.y)) {
            // Wide enough for the view, never squashed; the lowest rows may fall off screen.
            const float s = std::max(1.0f, 2 * half.x / size.x);
            engine::SceneObject& o = line->Owner();
            o.SetLocalScale({s, s, 1});
            o.SetPosition({centre.x, bottom + size.y * s / 2, o.Position().z});
        }
    }
}

void Game::OnStart() {
    FitView();
}

void Game::OnFrame() {
    FitView();  // the window may change shape; a float compare when it does not
}

void Game::Dump(nlohmann::json& out) const {
    engine::Behaviour::Dump(out);
    nlohmann::json on = nlohmann::json::array();
    // The map is sorted by key, so the indices come out in ascending order.
    for (const auto& [index, value] : mHt)
        if (value) on.push_back(index);
    out["on"] = std::move(on);
}

void Game::Register() {
    engine::TypeRegistry::Global()
        .Add<Game>("MiniFirework.Game")
        .Field("mLetterBox", &Game::mLetterBox)
        .Field("mFireworks", &Game::mFireworks)
        .Field("mCamera", &Game::mCamera)
        .Field("mViewSize", &Game::mViewSize)
        .Field("mSideMargin", &Game::mSideMargin)
        .Field("mMaxSpacing", &Game::mMaxSpacing)
        .Field("mSky", &Game::mSky)
        .Field("mSkyline", &Game::mSkyline)
        .Method("OnClickSelect", &Game::OnClickSelect);
}

}  // namespace MiniFirework
