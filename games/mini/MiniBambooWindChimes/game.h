#pragma once
// The bamboo wind chimes: tubes hanging on strings under a wooden bar, pushed and dragged with the
// shared drag pattern (any collider with a body can be grabbed; the tubes let go themselves).
//
// At creation the toy fits its view to the screen: the camera (centred on the origin) shows at
// least mViewSize, growing in height on narrow screens and in width on wide ones; the four walls
// move onto the visible edges so that no tube can swing out of sight; the background is scaled
// to cover the whole visible area.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/drag/drag_game.h"

namespace MiniBambooWindChimes {

class Game : public Mini::DragGame {
public:
    // World units that stay in view in every screen shape: the portrait design, 7.5 x 13.34.
    engine::Vec2 mViewSize{7.5f, 13.34f};
    // Static colliders without a body whose inner face is put on each edge of the view; each
    // is 2 * kWallHalfThickness thick across that edge.
    engine::Ref<engine::SceneObject> mWallLeft;
    engine::Ref<engine::SceneObject> mWallRight;
    engine::Ref<engine::SceneObject> mWallTop;
    engine::Ref<engine::SceneObject> mWallBottom;
    // Scaled up (never down) around its own position to cover the visible area.
    engine::Ref<engine::SpriteRenderer> mBackground;

    static constexpr float kWallHalfThickness = 0.5f;

    // Half the visible width and height (world units) of an orthographic camera that shows at
    // least `view` on a screen of `aspect` (width / height). Bad input (an aspect or a view that
    // is not a positive number) gives the view's own halves, or (0, 0).
    static engine::Vec2 VisibleHalfSize(engine::Vec2 view, float aspect);

    void OnCreate() override;

    static void Register();

private:
    void FitView();
};

}  // namespace MiniBambooWindChimes
