#pragma once
// The ground zone of the balancing toy, on an object with a trigger collider below the view:
// whatever collider enters it has its object destroyed (at the end of the frame). The toy keeps
// the base and the walls out of it.

#include "engine/core/behaviour.h"

namespace MiniBalance {

class Land : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider2D& other) override;

    static void Register();
};

}  // namespace MiniBalance
