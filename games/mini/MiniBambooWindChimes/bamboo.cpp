/*
 * Plays a tube's chime and ends its drag. OnStart keeps the audio source that OnContactBegin hands
 * to Chime with the contact's speed. OnFrame watches the pointer and lets go through
 * ReleaseMouseForce, which can also be reached by its registered name.
 */
#include "games/mini/MiniBambooWindChimes/bamboo.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "games/mini/drag/contact_sound.h"
#include "games/mini/drag/drag_game.h"

namespace MiniBambooWindChimes {

void Bamboo::OnStart() {
    audio1 = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

void Bamboo::OnFrame() {
    // A release anywhere counts, not only one over this tube.
    if (GetInput().PointerReleasedThisFrame()) ReleaseMouseForce();
}

void Bamboo::OnContactBegin(const engine::Contact2D& contact) {
    Mini::ContactSound::Chime(audio1.Get(), Mini::ContactSound::Speed(contact));
}

void Bamboo::ReleaseMouseForce() {
    Mini::DragGame::DestroyJointOn(*this);
}

void Bamboo::Register() {
    engine::TypeRegistry::Global()
        .Add<Bamboo>("MiniBambooWindChimes.Bamboo")
        .Field("audio1", &Bamboo::audio1)
        .Method("ReleaseMouseForce", &Bamboo::ReleaseMouseForce);
}

}  // namespace MiniBambooWindChimes
