#pragma once
// A toggle lever: held over while the hand touches it. When a contact begins it sets its own
// Animator's bool parameter "TurnStatus" to true (the lever flips to on) and plays its own
// AudioSource; when the contact ends "TurnStatus" goes back to false (the lever flips back).
// The Animator and the AudioSource sit on the lever's own object, beside its collider; either
// may be missing, which only silences or stills the lever.

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace MiniSwitchesAndButtons {

class Switch1 : public engine::Behaviour {
public:
    static constexpr const char* kTurnStatus = "TurnStatus";

    void OnStart() override;
    void OnContactBegin(const engine::Contact2D& contact) override;
    void OnContactEnd(const engine::Contact2D& contact) override;

    static void Register();

private:
    engine::Animator* Anim();
    engine::Ref<engine::Animator> mAnimator;
    engine::Ref<engine::AudioSource> mAudio;
};

}  // namespace MiniSwitchesAndButtons
