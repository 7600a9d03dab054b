/*
 * Adds the toy's six component types to the registry through their own Register functions, so a
 * caller needs only this call; a new component type needs its line here.
 */
#include "games/mini/MiniPingPongCup/register.h"

#include "games/mini/MiniPingPongCup/ball.h"
#include "games/mini/MiniPingPongCup/ball_shadow.h"
#include "games/mini/MiniPingPongCup/game.h"
#include "games/mini/MiniPingPongCup/line.h"
#include "games/mini/MiniPingPongCup/pre_trigger.h"
#include "games/mini/MiniPingPongCup/trigger.h"

namespace MiniPingPongCup {

void Register() {
    Game::Register();
    Ball::Register();
    BallShadow::Register();
    Line::Register();
    PreTrigger::Register();
    Trigger::Register();
}

}  // namespace MiniPingPongCup
