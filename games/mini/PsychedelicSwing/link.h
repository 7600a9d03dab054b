#pragma once
// One link circulating on the swing's loop track.
//   First frame: mBody = the Body2D on its own object, set moving at kStartVelocity (8, 0).
//   A trigger entered: a zone named "F1" arms the link (mWillForce); then a zone named "F2"
//   with the link armed disarms it and, if the body's velocity x is below kTopUpBelow (6.4),
//   adds kPush (8, 0) as a force over the next physics step (not an impulse), playing mAudio
//   (optional) as it does. So a link is topped up at most once per pass from F1 to F2, and only
//   when it has slowed.
// mAudio is the AudioSource on its own object, fetched on the first frame (may be none).

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics2d/body2d.h"

namespace PsychedelicSwing {

class Link : public engine::Behaviour {
public:
    static constexpr engine::Vec2 kStartVelocity{8, 0};
    static constexpr engine::Vec2 kPush{8, 0};  // newtons, over one step
    static constexpr float kTopUpBelow = 6.4f;  // units a second

    bool mWillForce = false;
    engine::Ref<engine::Body2D> mBody;
    engine::Ref<engine::AudioSource> mAudio;

    static void Register();

    void OnStart() override;
    void OnTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace PsychedelicSwing
