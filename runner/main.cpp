// The program `quova`: the game collection, in a window or headless.

#include "app/game_types.h"
#include "runner/runner.h"

int main(int argc, char** argv) { return runner::RunMain(argc, argv, game::ProgramHooks()); }
