#pragma once
// The new-stone zone of the balancing toy, on an object with a trigger collider: the first time
// a stone enters it, that stone asks Game::instance for its successor. Each stone asks at most
// once (Stone::mIsTriggerNewStone); a collider whose object has no Stone is ignored.

#include "engine/core/behaviour.h"

namespace MiniBalance {

class NewTrigger : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider2D& other) override;

    static void Register();
};

}  // namespace MiniBalance
