#pragma once
// The spinner itself: its whirr follows its speed, and it lets go of the finger's drag joint.
// Each frame:
//   1. in a frame whose pointer was released, the drag joint on the spinner's own object is
//      destroyed (the piece's half of the drag pattern);
//   2. pitch = |angular velocity| / 1200, with the angular velocity in degrees a second: 1200
//      plays the whirr at its own pitch, faster spins higher. The value goes to the diagnostic
//      log (Log::Debug, off unless asked for) and to mAudio's pitch;
//   3. the volume follows the speed too (Volume), so a spinner at rest is silent: below
//      kSilentSpeed the loop is stopped, and it starts again from the next spin;
//   4. the optional motion blur (a picture of the spinner averaged over a turn) fades in with
//      speed, hiding the strobing of a fast spin.
// mBody and mAudio are the components on the spinner's own object, fetched on the first frame.

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/physics2d/body2d.h"
#include "engine/render/sprite_renderer.h"

namespace MiniFidgetSpinner {

class Snipper : public engine::Behaviour {
public:
    // Degrees a second that play the whirr at pitch 1.
    static constexpr float kPitchSpeed = 1200;
    // Degrees a second below which the whirr is silent and stopped.
    static constexpr float kSilentSpeed = 6;

    engine::Ref<engine::Body2D> mBody;
    engine::Ref<engine::AudioSource> mAudio;
    // Degrees a second at which the whirr reaches full volume.
    float mFullVolumeSpeed = 900;
    // The blur drawn over the spinner (may be empty); its alpha rises from 0 at mBlurFrom to
    // mBlurAlpha at mBlurFull degrees a second.
    engine::Ref<engine::SpriteRenderer> mBlur;
    float mBlurFrom = 300;
    float mBlurFull = 1500;
    float mBlurAlpha = 0.9f;

    static void Register();

    // The whirr's pitch at `degreesPerSecond` (either sense of turning): never negative.
    static float Pitch(float degreesPerSecond);
    // The whirr's volume, 0 to 1: 0 below kSilentSpeed, then |speed| / fullSpeed up to 1.
    static float Volume(float degreesPerSecond, float fullSpeed);

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace MiniFidgetSpinner
