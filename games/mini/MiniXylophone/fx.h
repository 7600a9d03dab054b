#pragma once
// The effect of one strike: it removes its own object 1 second after its first frame, so its
// sparkles (which the template makes live less than that) are gone by then.

#include "engine/core/behaviour.h"

namespace MiniXylophone {

class Fx : public engine::Behaviour {
public:
    static constexpr float kLife = 1.0f;  // seconds

    void OnStart() override;
    // Destroys the effect's object; the target of the delayed call.
    void DestroySelf();

    static void Register();
};

}  // namespace MiniXylophone
