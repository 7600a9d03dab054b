/*
 * Registers the toy's three component types through one call; each class adds its own entry in
 * turn.
 */
#include "games/mini/PsychedelicSwing/register.h"

#include "games/mini/PsychedelicSwing/game.h"
#include "games/mini/PsychedelicSwing/link.h"
#include "games/mini/PsychedelicSwing/pendulum.h"

namespace PsychedelicSwing {

void Register() {
    Game::Register();
    Link::Register();
    Pendulum::Register();
}

}  // namespace PsychedelicSwing
