/*
 * Applies the landscape size and scale to its object in one step, and does nothing in portrait
 * builds or on an object without a RectTransform.
 */
#include "app/shape_rect.h"

#include <cmath>

#include "app/games_data.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace App {

void ShapeRect::OnCreate() {
    if (!QuovaApp::GamesData::isLandscape()) return;
    auto* rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) return;
    // A zero or broken scale would make the subtree vanish or poison every position below it.
    if (!(std::isfinite(mLandscapeScale) && mLandscapeScale > 0)) {
        // Only the scale is skipped here; the size below is still set. NaN, infinity, 0 and
        // negative values all land in this branch.
        engine::Log::Error("App.ShapeRect on " + Owner().Path() +
                           ": mLandscapeScale must be a positive number; the scene's scale stays");
    } else {
        // Read first because z must keep its scene value.
        const engine::Vec3 s = Owner().LocalScale();
        Owner().SetLocalScale({mLandscapeScale, mLandscapeScale, s.z});
    }
    rect->sizeDelta = mLandscapeSizeDelta;
}

void ShapeRect::Register() {
    engine::TypeRegistry::Global()
        .Add<ShapeRect>("App.ShapeRect")
        .Field("mLandscapeSizeDelta", &ShapeRect::mLandscapeSizeDelta)
        .Field("mLandscapeScale", &ShapeRect::mLandscapeScale);
}

}  // namespace App
