/*
 * Turns the ball's arrival into one delayed count: entering disarms the collider, and the later
 * FireNewLevel reports to the toy and arms it again.
 */
#include "games/mini/MiniPingPongCup/trigger.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "games/mini/MiniPingPongCup/ball.h"
#include "games/mini/MiniPingPongCup/game.h"

namespace MiniPingPongCup {

void Trigger::SetArmed(bool armed) {
    if (auto* collider = Owner().GetComponent<engine::Collider2D>()) collider->SetEnabled(armed);
}

void Trigger::OnTriggerEnter(engine::Collider2D& other) {
    if (!other.Owner().GetComponent<Ball>()) return;
    SetArmed(false);
    CallLater("FireNewLevel", kCountDelay);
}

void Trigger::FireNewLevel() {
    if (Game::instance) Game::instance->NextCup();
    // Runs with or without a toy, otherwise the collider would stay off after the first ball.
    SetArmed(true);
}

void Trigger::Register() {
    engine::TypeRegistry::Global()
        .Add<Trigger>("MiniPingPongCup.Trigger")
        .Method("FireNewLevel", &Trigger::FireNewLevel);
}

}  // namespace MiniPingPongCup
