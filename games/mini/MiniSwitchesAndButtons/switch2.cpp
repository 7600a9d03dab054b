/*
 * Keeps an on/off state that each beginning contact flips, then shows it through the sprite and
 * sounds it. Nothing here applies mStatus at start, so the renderer keeps its own picture until
 * the first contact.
 */
#include "games/mini/MiniSwitchesAndButtons/switch2.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace MiniSwitchesAndButtons {

void Switch2::OnStart() {
    mSprite = engine::Ref<engine::SpriteRenderer>(Owner().GetComponent<engine::SpriteRenderer>());
    mAudio = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

void Switch2::OnContactBegin(const engine::Contact2D&) {
    // One filled handle is enough to skip the fetch, since OnStart looks up both together.
    if (!mSprite.Get() && !mAudio.Get()) OnStart();  // a press before the first frame
    // Flipped before the picture is chosen: from false, the first press gives true and shows
    // mSpriteOn.
    mStatus = !mStatus;
    if (engine::SpriteRenderer* renderer = mSprite.Get())
        renderer->SetSprite(mStatus ? mSpriteOn : mSpriteOff);
    if (engine::AudioSource* audio = mAudio.Get()) audio->Play();
}

void Switch2::Register() {
    engine::TypeRegistry::Global()
        .Add<Switch2>("MiniSwitchesAndButtons.Switch2")
        .Field("mSpriteOn", &Switch2::mSpriteOn)
        .Field("mSpriteOff", &Switch2::mSpriteOff)
        .Field("mStatus", &Switch2::mStatus)
        .Field("mSprite", &Switch2::mSprite);
}

}  // namespace MiniSwitchesAndButtons
