/*
 * Handles a stone's release and its knocks. Each frame it asks whether the pointer let go of this
 * stone and, if so, unlocks its rotation. Each contact that begins is reduced to a speed, which
 * decides here whether the clip may change and is then handed on to make the sound.
 */
#include "games/mini/MiniBalance/stone.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"
#include "games/mini/drag/contact_sound.h"
#include "games/mini/drag/drag_game.h"
#include "support/utils.h"

namespace MiniBalance {

void Stone::OnStart() {
    audio1 = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

void Stone::OnFrame() {
    if (!Mini::DragGame::ReleaseOnPointerUp(*this)) return;
    if (auto* body = Owner().GetComponent<engine::Body2D>()) body->SetFixedRotation(false);
}

void Stone::OnContactBegin(const engine::Contact2D& contact) {
    engine::AudioSource* source = audio1.Get();
    const float speed = Mini::ContactSound::Speed(contact);
    // The clip changes only for a knock that sounds: a soft touch must not cut one that rings.
    if (source && speed > Mini::ContactSound::kKnockThreshold && !mKnocks.empty()) {
        const int n = static_cast<int>(mKnocks.size());
        // The pick indexes mKnocks unchecked, so it must lie in 0 .. n - 1; without the shared
        // random source it is the first clip.
        const int pick = App::Utils::instance ? App::Utils::instance->GetRandomInt(n) : 0;
        const std::shared_ptr<engine::AudioClip>& clip = mKnocks[static_cast<size_t>(pick)];
        // An empty entry, or the clip already set, leaves the source as it is.
        if (clip && clip != source->Clip()) source->SetClip(clip);
    }
    Mini::ContactSound::Knock(source, speed);
}

void Stone::Register() {
    engine::TypeRegistry::Global()
        .Add<Stone>("MiniBalance.Stone")
        .Field("mIsTriggerNewStone", &Stone::mIsTriggerNewStone)
        .Field("audio1", &Stone::audio1)
        .Field("mKnocks", &Stone::mKnocks);
}

}  // namespace MiniBalance
