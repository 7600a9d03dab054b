/*
 * Calls the Register functions of Game and Rocket, in that order.
 */
#include "games/mini/MiniFirework/register.h"

#include "games/mini/MiniFirework/game.h"
#include "games/mini/MiniFirework/rocket.h"

namespace MiniFirework {

void Register() {
    Game::Register();
    Rocket::Register();
}

}  // namespace MiniFirework
