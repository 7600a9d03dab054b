/*
 * Calls the Register functions of Game and Snipper, in that order.
 */
#include "games/mini/MiniFidgetSpinner/register.h"

#include "games/mini/MiniFidgetSpinner/game.h"
#include "games/mini/MiniFidgetSpinner/snipper.h"

namespace MiniFidgetSpinner {

void Register() {
    Game::Register();
    Snipper::Register();
}

}  // namespace MiniFidgetSpinner
