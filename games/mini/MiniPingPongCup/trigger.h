#pragma once
// The cup's bottom: counts a throw. When the ball enters it, the trigger switches its own
// collider off (so one throw is counted once) and calls FireNewLevel kCountDelay seconds later,
// which asks Game::instance for the next cup and switches the collider on again. Colliders
// without a Ball are ignored.

#include "engine/core/behaviour.h"

namespace MiniPingPongCup {

class Trigger : public engine::Behaviour {
public:
    // Seconds from the ball reaching the bottom to the count.
    static constexpr float kCountDelay = 1.2f;

    void OnTriggerEnter(engine::Collider2D& other) override;
    // Game::instance->NextCup() (nothing without a toy), then the trigger's own collider on.
    void FireNewLevel();

    static void Register();

private:
    void SetArmed(bool armed);
};

}  // namespace MiniPingPongCup
