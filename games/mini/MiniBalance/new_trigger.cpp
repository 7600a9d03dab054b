/*
 * Turns a stone's entry into this zone into a request to the running toy for one more stone.
 */
#include "games/mini/MiniBalance/new_trigger.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "games/mini/MiniBalance/game.h"
#include "games/mini/MiniBalance/stone.h"

namespace MiniBalance {

void NewTrigger::OnTriggerEnter(engine::Collider2D& other) {
    Stone* stone = other.Owner().GetComponent<Stone>();
    if (!stone || stone->GetIsTriggerNewStone()) return;
    // Marked before the request, so another collider of this stone or a later entry stops at the
    // check above.
    stone->SetIsTriggerNewStone();
    if (Game::instance) Game::instance->ShowRandomStone();
}

void NewTrigger::Register() {
    engine::TypeRegistry::Global().Add<NewTrigger>("MiniBalance.NewTrigger");
}

}  // namespace MiniBalance
