#pragma once
// The ball's soft shadow on the table: each frame it sits on the table top (mFloorY) under the
// ball and shrinks as the ball rises, to kSmallest of its size at mFadeHeight above the table and
// higher. It only moves and scales its picture (a shadow baked at full strength), which keeps the
// picture's copy cheap.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace MiniPingPongCup {

class BallShadow : public engine::Behaviour {
public:
    static constexpr float kSmallest = 0.35f;

    // The ball whose shadow this is.
    engine::Ref<engine::SceneObject> mBall;
    // World y of the table top, and the ball's radius (world units).
    float mFloorY = -3.86f;
    float mBallRadius = 0.36f;
    // Height of the ball's underside above the table at which the shadow is smallest.
    float mFadeHeight = 4;

    // The shadow's scale for a ball whose underside is `height` above the table.
    static float ScaleAt(float height, float fadeHeight);

    void OnFrame() override;

    static void Register();
};

}  // namespace MiniPingPongCup
