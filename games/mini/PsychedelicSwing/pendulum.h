#pragma once
// The clock's swing, played as an animation on its own object: each frame its local rotation is
// mAmplitude * cos(2 pi * time / mPeriod) degrees about z, time being the toy's scaled seconds
// since this behaviour's first frame. So the clock starts at the far end of its swing and keeps
// swinging for ever with the same amplitude (a hinged body in the physics world slowly loses its
// swing to the solver's corrections). 4 seconds is the period of a 4-unit pendulum.
// A period of 0 or less (or not finite) holds the clock still at mAmplitude.

#include "engine/core/behaviour.h"

namespace PsychedelicSwing {

class Pendulum : public engine::Behaviour {
public:
    float mAmplitude = 28;  // degrees
    float mPeriod = 4;      // seconds

    static void Register();

    // The swing's angle in degrees `seconds` after it started.
    static float Angle(float amplitude, float period, double seconds);

    void OnStart() override;
    void OnFrame() override;

private:
    double mStart = 0;
};

}  // namespace PsychedelicSwing
