#pragma once
// The wood-cube toy: chunky cubes on a soft mat, seen from above, that the finger picks up and
// flings (the shared drag pattern, any collider with a body can be grabbed). The toy also fits
// its world to the screen: the camera shows mShortSide world units across the screen's shorter
// side, the background covers the view and the four walls sit just outside its edges, so in
// every shape (portrait, landscape, TV) nothing can be flung out of sight. A change of the
// screen's size refits it and brings cubes left outside back in.

#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/drag/drag_game.h"

namespace MiniWoodcube {

class Game : public Mini::DragGame {
public:
    // World units across the shorter side of the screen.
    float mShortSide = 7.5f;
    // Thickness of the walls, world units; they lie wholly outside the view.
    float mWallThickness = 2.0f;
    // Left, right, bottom and top wall: objects with a BoxCollider2D and no body.
    std::vector<engine::Ref<engine::SceneObject>> mWalls;
    // The mat under the cubes, scaled to cover the view; it shows the portrait or the landscape
    // picture by the screen's shape.
    engine::Ref<engine::SpriteRenderer> mBackground;
    std::shared_ptr<engine::Sprite> mBackgroundPortrait;
    std::shared_ptr<engine::Sprite> mBackgroundLandscape;

    void OnStart() override;
    void OnFrame() override;

    // Half the view's width and height in world units, as last fitted.
    engine::Vec2 HalfView() const { return mHalfView; }

    static void Register();

private:
    void FitToScreen();
    // Teleports every body under the toy that lies outside the walls back inside them.
    void KeepBodiesInside();

    engine::Vec2 mHalfView;
    float mFittedWidth = 0, mFittedHeight = 0;  // screen pixels of the last fit
    std::vector<engine::Body2D*> mBodies;       // reused by KeepBodiesInside
};

}  // namespace MiniWoodcube
