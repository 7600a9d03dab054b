/*
 * Calls the Register functions of Game and Bubble, in that order.
 */
#include "games/mini/MiniBubbleWrap/register.h"

#include "games/mini/MiniBubbleWrap/bubble.h"
#include "games/mini/MiniBubbleWrap/game.h"

namespace MiniBubbleWrap {

void Register() {
    Game::Register();
    Bubble::Register();
}

}  // namespace MiniBubbleWrap
