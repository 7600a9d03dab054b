#pragma once
// The firework toy: a row of letters over a night sky; tapping a letter switches its firework on
// (the letter turns orange) or off again (white). Several can be on at once.
//
// The scene binds each letter's button to OnClickSelect with that letter's index i:
// mLetterBox's child i carries letter i's Text, mFireworks[i] is its firework (a Rocket loop),
// shown while the letter is on. mHt holds the indices that are on.
//
// On its first frame, and whenever the screen changes shape, it fits the camera so that
// mViewSize (world units, centred on the camera) stays in view, spreads the fireworks' launch
// points over the visible width on the bottom edge, scales the sky to cover the view and stands
// the skyline on the bottom edge. There are no bodies: nothing can leave the screen.

#include <map>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class RectTransform;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace MiniFirework {

class Game : public engine::Behaviour {
public:
    static constexpr engine::Color kOn{0.98f, 0.62f, 0, 1};
    static constexpr engine::Color kOff{1, 1, 1, 1};

    engine::Ref<engine::RectTransform> mLetterBox;
    std::vector<engine::Ref<engine::SceneObject>> mFireworks;
    std::map<int, bool> mHt;

    engine::Ref<engine::Camera> mCamera;
    engine::Vec2 mViewSize{7.5f, 13.0f};  // world units kept in view in every shape
    // Launch points: no closer than mSideMargin to the view's sides, at most mMaxSpacing apart.
    float mSideMargin = 0.9f;
    float mMaxSpacing = 3.6f;
    engine::Ref<engine::SpriteRenderer> mSky;      // scaled to cover the view
    engine::Ref<engine::SpriteRenderer> mSkyline;  // as wide as the view, on its bottom edge

    // Switches letter `index`'s firework on or off and colours its text. An index with no
    // firework does nothing; a letter without a text only loses its colour change.
    void OnClickSelect(int index);
    bool IsOn(int index) const { return mHt.count(index) > 0; }

    // Half the visible width and height for `view` on a screen of `aspect` (width / height):
    // the view's width kept on narrow screens, its height on wide ones.
    static engine::Vec2 VisibleHalfSize(engine::Vec2 view, float aspect);
    // The x of launch point `i` of `n`, centred, on a view `halfWidth` wide each side.
    static float LaunchX(int i, int n, float halfWidth, float sideMargin, float maxSpacing);

    void OnStart() override;
    void OnFrame() override;
    // Adds "on": the indices switched on, in order.
    void Dump(nlohmann::json& out) const override;

    static void Register();

private:
    void FitView();
    float mFittedAspect = 0;
};

}  // namespace MiniFirework
