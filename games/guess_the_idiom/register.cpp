/*
 * Passes registration on to UIManager, the one component type registered here.
 */
#include "games/guess_the_idiom/register.h"

#include "games/guess_the_idiom/ui_manager.h"

namespace RavedOdoDaded {

void Register() {
    UIManager::Register();
}

}  // namespace RavedOdoDaded
