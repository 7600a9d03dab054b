/*
 * Keeps a shadow picture under the ball: OnFrame measures the gap between the ball's underside and
 * the table, and ScaleAt turns it into a size that falls linearly to a lower limit.
 */
#include "games/mini/MiniPingPongCup/ball_shadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"

namespace MiniPingPongCup {

float BallShadow::ScaleAt(float height, float fadeHeight) {
    // The negated compare also catches a NaN fade height, and zero never reaches the division
    // below.
    if (!(fadeHeight > 0) || !std::isfinite(height)) return kSmallest;
    const float t = std::clamp(height / fadeHeight, 0.0f, 1.0f);
    // With a fade height of 4, a gap of 2 gives t = 0.5 and a scale of 1 - 0.65 x 0.5 = 0.675.
    return 1 - (1 - kSmallest) * t;
}

void BallShadow::OnFrame() {
    const engine::SceneObject* ball = mBall.Get();
    if (!ball) return;
    const engine::Vec3 at = ball->Position();
    const float s = ScaleAt(at.y - mBallRadius - mFloorY, mFadeHeight);
    engine::SceneObject& self = Owner();
    self.SetPosition({at.x, mFloorY, self.Position().z});
    self.SetLocalScale({s, s, 1});
}

void BallShadow::Register() {
    engine::TypeRegistry::Global()
        .Add<BallShadow>("MiniPingPongCup.BallShadow")
        .Field("mBall", &BallShadow::mBall)
        .Field("mFloorY", &BallShadow::mFloorY)
        .Field("mBallRadius", &BallShadow::mBallRadius)
        .Field("mFadeHeight", &BallShadow::mFadeHeight);
}

}  // namespace MiniPingPongCup
