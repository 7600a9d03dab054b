#pragma once
// The release line across the lower part of the view: a trigger that drops the ball from the
// finger the moment the ball enters it, whatever the finger does next, so every throw is a
// fling. Colliders without a Ball are ignored.

#include "engine/core/behaviour.h"

namespace MiniPingPongCup {

class Line : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider2D& other) override;

    static void Register();
};

}  // namespace MiniPingPongCup
