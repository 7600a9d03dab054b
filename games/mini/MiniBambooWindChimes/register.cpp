/*
 * Enters the toy's three component types in the type registry, each through its own static
 * Register.
 */
#include "games/mini/MiniBambooWindChimes/register.h"

#include "games/mini/MiniBambooWindChimes/bamboo.h"
#include "games/mini/MiniBambooWindChimes/game.h"
#include "games/mini/MiniBambooWindChimes/hanging_string.h"

namespace MiniBambooWindChimes {

void Register() {
    Game::Register();
    Bamboo::Register();
    HangingString::Register();
}

}  // namespace MiniBambooWindChimes
