/*
 * Gathers the toy's registrations behind one function, so a caller needs neither the component
 * headers nor the list of types.
 */
#include "games/mini/MiniSwitchesAndButtons/register.h"

#include "games/mini/MiniSwitchesAndButtons/game.h"
#include "games/mini/MiniSwitchesAndButtons/switch1.h"
#include "games/mini/MiniSwitchesAndButtons/switch2.h"
#include "games/mini/MiniSwitchesAndButtons/switch3.h"

namespace MiniSwitchesAndButtons {

void Register() {
    Game::Register();
    Switch1::Register();
    Switch2::Register();
    Switch3::Register();
}

}  // namespace MiniSwitchesAndButtons
