/*
 * Registers both of the toy's component types through one entry point.
 */
#include "games/mini/MiniWoodcube/register.h"

#include "games/mini/MiniWoodcube/game.h"
#include "games/mini/MiniWoodcube/wood_cube.h"

namespace MiniWoodcube {

void Register() {
    Game::Register();
    WoodCube::Register();
}

}  // namespace MiniWoodcube
