#pragma once
// The love-letter search: a hundred envelopes lie in an overlapping pile, one of them, the love
// letter with its heart, at the very bottom; the tip image shows its picture. The finger shoves
// envelopes aside with the shared drag pattern (Mini::DragGame, any collider with a body); the
// moment it grabs the love letter, the toy's own AudioSource plays, 10 gold is paid through the
// shell's App::AppManager::ChangeGold, and kRedealDelay seconds later a new pile is dealt. Until
// then grabbing it again pays nothing.
//
// InitLetters destroys the old pile (at the end of the frame) and makes kLetterCount envelopes
// under mLetterContainer. Envelope i gets SetIsLoveLetter(i == 0) (which draws its picture), then
// the draws a = GetRandom(), x = GetRandomFloat(), y = GetRandomFloat() in that order, the world
// rotation a * 360 degrees about z and the world position (x * h, y * kPileHeight + kPileOffsetY,
// -kLayerStep * i), with h the camera's orthographic size. Each envelope thus lies nearer the
// camera than the one before, and the drag query, which returns the collider nearest the camera,
// reaches the love letter only where nothing covers it. The love letter is named "LoveLetter"
// and mLetterTip shows its picture; the others are named "Letter1" to "Letter99", bottom to top.
//
// The view: at creation the camera's orthographic size is set so that mViewSize stays visible
// in every screen shape (7.5 x 13.34, the portrait design, gives 6.67 in portrait, landscape and
// TV); the four walls go onto the visible edges, the top one mTopInset lower, below the band of
// the shell's top bar and the tip; the background is scaled to cover the screen. On screens
// narrower than the design an envelope centre that would fall outside the walls is moved inside
// them.
//
// Envelopes lie on mLetterLayer, whose pairs the toy stops from colliding while it is loaded
// (paper slides over paper), and puts back as they were when it goes.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "games/mini/drag/drag_game.h"

namespace FindLoveLetters {

class Game : public Mini::DragGame {
public:
    static constexpr int kLetterCount = 100;
    static constexpr float kRedealDelay = 3.5f;  // seconds from the find to the new pile
    static constexpr int kReward = 10;           // gold for finding the love letter
    static constexpr float kPileHeight = 8.1f;   // world units the y draw spreads over
    static constexpr float kPileOffsetY = -0.3f;
    static constexpr float kLayerStep = 0.2f;       // z between an envelope and the one before
    static constexpr float kWallHalfThickness = 5;  // thick, so nothing is pressed through
    // How far inside the walls a moved envelope centre is put (world units).
    static constexpr float kEdgeMargin = 0.25f;
    static constexpr const char* kLoveLetterName = "LoveLetter";

    // One envelope: a dynamic body, a collider on a drag layer, a sprite renderer, an
    // AudioSource and a Letter.
    std::shared_ptr<engine::Template> mLetterPrefab;
    engine::Ref<engine::SceneObject> mLetterContainer;
    // The tip: shows the love letter's picture.
    engine::Ref<engine::Image> mLetterTip;
    // The love letter of this pile has been found.
    bool mIsFound = false;

    // World units that stay in view in every screen shape.
    engine::Vec2 mViewSize{7.5f, 13.34f};
    // Canvas units of mTipCanvas between the top of the screen and the top wall's inner face: the
    // band of the shell's gold counter, its buttons and the tip. Without a canvas, pixels.
    float mTopInset = 130;
    engine::Ref<engine::Canvas> mTipCanvas;
    // Static colliders without a body, put on the view's edges.
    engine::Ref<engine::SceneObject> mWallLeft;
    engine::Ref<engine::SceneObject> mWallRight;
    engine::Ref<engine::SceneObject> mWallTop;
    engine::Ref<engine::SceneObject> mWallBottom;
    // Scaled up (never down) to cover the visible area.
    engine::Ref<engine::SpriteRenderer> mBackground;
    // The envelopes' physics layer (0 to 31).
    int mLetterLayer = 9;

    // Deals a new pile (see above). Without a template or a container nothing is made.
    void InitLetters();
    // The shared random source's GetRandom() - 0.5: one of -0.49, -0.48, ..., 0.5. Outside the
    // shell the engine's generator stands in, in the same steps.
    float GetRandomFloat();

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

    static void Register();

protected:
    // The love-letter check, right after the joint is made.
    void OnGrab(engine::Body2D& body, engine::DragJoint2D& joint) override;

private:
    float Random01();
    void FitView();
    float mFittedAspect = 0;
    // Inner faces of the walls: x from -mInner.x to mInner.x, y from mInnerBottom to mInner.y.
    engine::Vec2 mInner{0, 0};
    float mInnerBottom = 0;
    bool mLayerPaired = true;
    bool mLayerChanged = false;
};

}  // namespace FindLoveLetters
