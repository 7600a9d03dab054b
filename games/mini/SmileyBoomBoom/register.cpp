/*
 * Registers both component types in one call, delegating to each class's own Register.
 */
#include "games/mini/SmileyBoomBoom/register.h"

#include "games/mini/SmileyBoomBoom/ball.h"
#include "games/mini/SmileyBoomBoom/game.h"

namespace SmileyBoomBoom {

void Register() {
    Game::Register();
    Ball::Register();
}

}  // namespace SmileyBoomBoom
