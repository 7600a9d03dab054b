#pragma once
// A loose pea, popped out of its pod: it flies 6 units right and 0.5 down (world) from where the
// pea sat, sounding its own AudioSource once, and is destroyed 1 second after the pop whether or
// not it has arrived. Over its last mFadeFor seconds it fades out, so one that is still in view
// (a wide screen) vanishes softly rather than blinking out.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace MiniPea {

class PeaDrop : public engine::Behaviour {
public:
    static constexpr float kLife = 1;  // seconds from the pop to the destroy
    static constexpr engine::Vec2 kFlight{6, -0.5f};

    // Moving towards mPos (world), pulled there every frame once set.
    bool mAni = false;
    engine::Vec3 mPos;
    // Seconds before the destroy over which the pea fades; 0 keeps it opaque.
    float mFadeFor = 0.4f;

    // Puts the pea at (x, y, -1) in its parent's space, aims it at its world position moved by
    // kFlight (z -1), plays its AudioSource and schedules DestroySelf after kLife.
    void PlaceAndRun(float x, float y);
    void DestroySelf();

    void OnFrame() override;

    static void Register();

private:
    float mAge = 0;
};

}  // namespace MiniPea
