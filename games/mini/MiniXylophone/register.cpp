/*
 * Registers the game, the key and the strike effect together, so callers need one function.
 */
#include "games/mini/MiniXylophone/register.h"

#include "games/mini/MiniXylophone/fx.h"
#include "games/mini/MiniXylophone/game.h"
#include "games/mini/MiniXylophone/xylophone.h"

namespace MiniXylophone {

void Register() {
    Game::Register();
    Xylophone::Register();
    Fx::Register();
}

}  // namespace MiniXylophone
