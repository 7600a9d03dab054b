/*
 * Puts the toy's four component types into the type registry, each through its own static
 * Register.
 */
#include "games/mini/MiniBalance/register.h"

#include "games/mini/MiniBalance/game.h"
#include "games/mini/MiniBalance/land.h"
#include "games/mini/MiniBalance/new_trigger.h"
#include "games/mini/MiniBalance/stone.h"

namespace MiniBalance {

void Register() {
    Game::Register();
    Stone::Register();
    NewTrigger::Register();
    Land::Register();
}

}  // namespace MiniBalance
