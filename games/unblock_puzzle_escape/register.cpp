/*
 * Passes registration on to the two behaviours, each of which adds its own type.
 */
#include "games/unblock_puzzle_escape/register.h"

#include "games/unblock_puzzle_escape/game_manager.h"
#include "games/unblock_puzzle_escape/ui_manager.h"

namespace UnblockPuzzleEscape {

void Register() {
    GameManager::Register();
    UIManager::Register();
}

}  // namespace UnblockPuzzleEscape
