// The program `quova`: the game collection, in a window or headless.

#include "app/game_types.h"
#include "runner/runner.h"

int main(int argc, char** argv) {
    const runner::GameHooks hooks{.registerTypes = game::RegisterGameTypes,
                                  .applyEntry = game::ApplyEntryOverride,
                                  .landscape = game::IsLandscapeBuild};
    return runner::RunMain(argc, argv, hooks);
}
