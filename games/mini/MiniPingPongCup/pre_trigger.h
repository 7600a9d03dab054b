#pragma once
// The cup's mouth: when the ball enters it, the ball's picture (the first child of the ball's
// object) is squeezed to kSqueezed, 80 percent of its normal width, as it drops into the cup.
// Game::NextCup gives the picture its normal size back. Colliders without a Ball are ignored.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace MiniPingPongCup {

class PreTrigger : public engine::Behaviour {
public:
    static constexpr engine::Vec3 kSqueezed{1.3328f, 1.666f, 1.666f};

    void OnTriggerEnter(engine::Collider2D& other) override;

    static void Register();
};

}  // namespace MiniPingPongCup
