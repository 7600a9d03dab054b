/*
 * Keeps one boolean and its clip in step: SetValue and SwitchValue both store it, then call
 * ResetBall.
 */
#include "app/switch_btn.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace App {

void SwitchBtn::SetValue(bool on) {
    mOn = on;
    ResetBall();
}

void SwitchBtn::SwitchValue() {
    mOn = !mOn;
    ResetBall();
    // Called last, so the owner finds mOn already flipped; an empty callback is skipped.
    if (mCB) mCB(mOn);
}

void SwitchBtn::ResetBall() {
    if (auto* animator = Owner().GetComponent<engine::Animator>())
        animator->Play(mOn ? "SwitchBtnOn" : "SwitchBtnOff");
}

void SwitchBtn::OnStart() {
    // Shows mOn even if SetValue was never called.
    ResetBall();
}

void SwitchBtn::Register() {
    engine::TypeRegistry::Global()
        .Add<SwitchBtn>("App.SwitchBtn")
        .Field("mOn", &SwitchBtn::mOn)
        .Method("SwitchValue", &SwitchBtn::SwitchValue);
}

}  // namespace App
