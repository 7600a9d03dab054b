/*
 * Reshapes only the ball's picture when the ball enters, leaving the scale of the ball's own
 * object alone.
 */
#include "games/mini/MiniPingPongCup/pre_trigger.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "games/mini/MiniPingPongCup/ball.h"

namespace MiniPingPongCup {

void PreTrigger::OnTriggerEnter(engine::Collider2D& other) {
    engine::SceneObject& ball = other.Owner();
    // A ball without a picture is skipped, since Child(0) needs at least one child.
    if (!ball.GetComponent<Ball>() || ball.ChildCount() == 0) return;
    ball.Child(0)->SetLocalScale(kSqueezed);
}

void PreTrigger::Register() {
    engine::TypeRegistry::Global().Add<PreTrigger>("MiniPingPongCup.PreTrigger");
}

}  // namespace MiniPingPongCup
