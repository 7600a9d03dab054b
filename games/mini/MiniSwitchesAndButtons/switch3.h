#pragma once
// A push button. A contact beginning sets its own Animator's bool parameter "Pressed" to true
// (the cap sinks), one ending sets it to false (the cap rises). The click is not played here:
// the button's release animation calls OnButtonUp by name through an animation event, so the
// sound lands when the cap comes back up, in step with what the player sees. The Animator and
// the AudioSource sit on the button's own object, beside its collider.

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace MiniSwitchesAndButtons {

class Switch3 : public engine::Behaviour {
public:
    static constexpr const char* kPressed = "Pressed";

    // Plays the button's AudioSource; the target of the release animation's event.
    void OnButtonUp();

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
