/*
 * Forwards to each component's own Register, so a new component type of this toy needs its line
 * here.
 */
#include "games/mini/MiniLotus/register.h"

#include "games/mini/MiniLotus/game.h"
#include "games/mini/MiniLotus/lotus.h"
#include "games/mini/MiniLotus/realistic_water.h"
#include "games/mini/MiniLotus/wall.h"

namespace MiniLotus {

void Register() {
    Game::Register();
    Lotus::Register();
    Wall::Register();
    RealisticWater::Register();
}

}  // namespace MiniLotus
