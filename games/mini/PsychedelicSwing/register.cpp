#include "games/mini/PsychedelicSwing/register.h"

#include "games/mini/PsychedelicSwing/game.h"
#include "games/mini/PsychedelicSwing/link.h"

namespace PsychedelicSwing {

void Register() {
    Game::Register();
    Link::Register();
}

}  // namespace PsychedelicSwing
