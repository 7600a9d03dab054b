/*
 * Registers the controller and the ball type, so a caller needs one call.
 */
#include "games/mini/MiniSteelBall/register.h"

#include "games/mini/MiniSteelBall/ball.h"
#include "games/mini/MiniSteelBall/game.h"

namespace MiniSteelBall {

void Register() {
    Game::Register();
    Ball::Register();
}

}  // namespace MiniSteelBall
