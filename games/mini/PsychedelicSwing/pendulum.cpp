/*
 * Swings its object about z as a cosine of the time since its start, so the angle depends on the
 * clock and not on accumulated frame steps.
 */
#include "games/mini/PsychedelicSwing/pendulum.h"

#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace PsychedelicSwing {

void Pendulum::Register() {
    engine::TypeRegistry::Global()
        .Add<Pendulum>("PsychedelicSwing.Pendulum")
        .Field("mAmplitude", &Pendulum::mAmplitude)
        .Field("mPeriod", &Pendulum::mPeriod);
}

// With amplitude 30 and period 2 the angle is 30 at 0 s, 0 at 0.5 s and -30 at 1 s. An unusable
// period holds it at the amplitude.
float Pendulum::Angle(float amplitude, float period, double seconds) {
    if (!(period > 0) || !std::isfinite(period)) return amplitude;
    // The phase within one period, so a long run keeps its precision.
    const double phase = std::fmod(seconds, double(period)) / period;
    return static_cast<float>(amplitude * std::cos(2 * 3.14159265358979 * phase));
}

void Pendulum::OnStart() {
    mStart = GetTime().time;
}

void Pendulum::OnFrame() {
    const float a = Angle(mAmplitude, mPeriod, GetTime().time - mStart);
    // A non-finite amplitude would give a non-finite angle, so 0 is used to keep it out of the
    // transform.
    Owner().SetLocalEulerAngles({0, 0, std::isfinite(a) ? a : 0});
}

}  // namespace PsychedelicSwing
