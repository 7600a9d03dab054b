/*
 * Joins the ball to the shared drag and contact-sound helpers: the check on each frame and
 * ReleaseMouseForce both end the drag on this object, and contacts sound through the source cached
 * at the start.
 */
#include "games/mini/MiniPingPongCup/ball.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "games/mini/drag/contact_sound.h"
#include "games/mini/drag/drag_game.h"

namespace MiniPingPongCup {

void Ball::OnStart() {
    audio1 = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

void Ball::OnFrame() {
    Mini::DragGame::ReleaseOnPointerUp(*this);
}

void Ball::ReleaseMouseForce() {
    Mini::DragGame::DestroyJointOn(*this);
}

void Ball::OnContactBegin(const engine::Contact2D& contact) {
    Mini::ContactSound::Knock(audio1.Get(), Mini::ContactSound::Speed(contact));
}

void Ball::Register() {
    // ReleaseMouseForce is registered by name as well as being called directly by Line.
    engine::TypeRegistry::Global()
        .Add<Ball>("MiniPingPongCup.Ball")
        .Field("audio1", &Ball::audio1)
        .Method("ReleaseMouseForce", &Ball::ReleaseMouseForce);
}

}  // namespace MiniPingPongCup
