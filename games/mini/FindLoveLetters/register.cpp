/*
 * Forwards to the registration of Game and Letter, the toy's two component types.
 */
#include "games/mini/FindLoveLetters/register.h"

#include "games/mini/FindLoveLetters/game.h"
#include "games/mini/FindLoveLetters/letter.h"

namespace FindLoveLetters {

void Register() {
    Game::Register();
    Letter::Register();
}

}  // namespace FindLoveLetters
