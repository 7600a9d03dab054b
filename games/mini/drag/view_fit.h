#pragma once
// A toy's view in every screen shape: the camera keeps a given number of world units across the
// screen's shorter side, and four box walls stand just outside what it shows, so nothing can be
// flung out of sight.

#include <span>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace Mini {

struct ViewFit {
    // Sets the orthographic camera's size so that `shortSide` units (at least 1) span the
    // screen's shorter side; returns the half width and half height it then shows.
    static engine::Vec2 FitShortSide(engine::Camera& camera, float shortSide);
    // Places walls (left, right, bottom, top; missing ones skipped) of `thickness` (at least
    // 0.1) just outside the rectangle at `centre` with half size `half`, unturned and unscaled,
    // their box colliders sized to overlap at the corners so no gap opens between them.
    static void PlaceWalls(std::span<const engine::Ref<engine::SceneObject>> walls,
                           engine::Vec2 centre, engine::Vec2 half, float thickness);
};

}  // namespace Mini
