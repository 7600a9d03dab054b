/*
 * Links a steel ball to the shared drag release and knock sound and adds a rotation of clips:
 * OnContactBegin puts the next clip in place first and only then calls Knock with the same speed.
 */
#include "games/mini/MiniSteelBall/ball.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "games/mini/drag/contact_sound.h"
#include "games/mini/drag/drag_game.h"

namespace MiniSteelBall {

void Ball::OnStart() {
    audio1 = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

void Ball::OnFrame() {
    Mini::DragGame::ReleaseOnPointerUp(*this);
}

void Ball::OnContactBegin(const engine::Contact2D& contact) {
    engine::AudioSource* source = audio1.Get();
    const float speed = Mini::ContactSound::Speed(contact);
    // The clip changes only for a clack that sounds: a soft touch must not cut one that rings.
    if (source && speed > Mini::ContactSound::kKnockThreshold && !mClacks.empty()) {
        // With three clips the index runs 0, 1, 2, 0 and so on, counted separately for each ball;
        // a null entry uses up its turn and leaves the current clip in place.
        const std::shared_ptr<engine::AudioClip>& clip = mClacks[mNextClack++ % mClacks.size()];
        if (clip && clip != source->Clip()) source->SetClip(clip);
    }
    Mini::ContactSound::Knock(source, speed);
}

void Ball::Register() {
    engine::TypeRegistry::Global()
        .Add<Ball>("MiniSteelBall.Ball")
        .Field("audio1", &Ball::audio1)
        .Field("mClacks", &Ball::mClacks);
}

}  // namespace MiniSteelBall
