/*
 * Hands the toy's registration on to its four component types, the controller first, so a caller
 * needs one call.
 */
#include "games/mini/MiniPea/register.h"

#include "games/mini/MiniPea/game.h"
#include "games/mini/MiniPea/pea.h"
#include "games/mini/MiniPea/pea_drop.h"
#include "games/mini/MiniPea/pea_group.h"

namespace MiniPea {

void Register() {
    Game::Register();
    PeaGroup::Register();
    Pea::Register();
    PeaDrop::Register();
}

}  // namespace MiniPea
