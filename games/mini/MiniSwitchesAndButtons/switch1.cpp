/*
 * Turns 2D contacts into an animator flag and a sound. The component handles are filled at start,
 * or by Anim() when a contact finds the animator handle empty.
 */
#include "games/mini/MiniSwitchesAndButtons/switch1.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace MiniSwitchesAndButtons {

void Switch1::OnStart() {
    mAnimator = engine::Ref<engine::Animator>(Owner().GetComponent<engine::Animator>());
    mAudio = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

engine::Animator* Switch1::Anim() {
    // A contact may come before the first frame's fetch (a switch made in mid-play).
    if (!mAnimator.Get()) OnStart();
    return mAnimator.Get();
}

void Switch1::OnContactBegin(const engine::Contact2D&) {
    if (engine::Animator* animator = Anim()) animator->SetBool(kTurnStatus, true);
    // Read after the Anim() call above, because a late fetch there fills mAudio too; read earlier,
    // the first contact could be silent.
    if (engine::AudioSource* audio = mAudio.Get()) audio->Play();
}

void Switch1::OnContactEnd(const engine::Contact2D&) {
    if (engine::Animator* animator = Anim()) animator->SetBool(kTurnStatus, false);
}

void Switch1::Register() {
    engine::TypeRegistry::Global().Add<Switch1>("MiniSwitchesAndButtons.Switch1");
}

}  // namespace MiniSwitchesAndButtons
