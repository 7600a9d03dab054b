/*
 * Splits a press into two paths: contacts drive the animator flag, while the sound waits for
 * OnButtonUp, reached by its registered name. Both paths can run OnStart themselves if their
 * handle is still empty.
 */
#include "games/mini/MiniSwitchesAndButtons/switch3.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace MiniSwitchesAndButtons {

void Switch3::OnStart() {
    mAnimator = engine::Ref<engine::Animator>(Owner().GetComponent<engine::Animator>());
    mAudio = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

engine::Animator* Switch3::Anim() {
    // A contact may come before the first frame's fetch (a button made in mid-play).
    if (!mAnimator.Get()) OnStart();
    return mAnimator.Get();
}

void Switch3::OnButtonUp() {
    // Checks mAudio rather than going through Anim(), so the sound does not depend on an animator
    // being present.
    if (!mAudio.Get()) OnStart();
    if (engine::AudioSource* audio = mAudio.Get()) audio->Play();
}

void Switch3::OnContactBegin(const engine::Contact2D&) {
    if (engine::Animator* animator = Anim()) animator->SetBool(kPressed, true);
}

void Switch3::OnContactEnd(const engine::Contact2D&) {
    if (engine::Animator* animator = Anim()) animator->SetBool(kPressed, false);
}

// The method is registered under a string, so renaming it here means changing the animation event
// that calls it too.
void Switch3::Register() {
    engine::TypeRegistry::Global()
        .Add<Switch3>("MiniSwitchesAndButtons.Switch3")
        .Method("OnButtonUp", &Switch3::OnButtonUp);
}

}  // namespace MiniSwitchesAndButtons
