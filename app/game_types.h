#pragma once
// The game layer as the program sees it: its component types, registered once at start-up so that
// scene and template files can name them, and the hooks the runner calls.

#include "runner/runner.h"

namespace game {

void RegisterGameTypes();
// Registration, the --entry-device / --entry override and the build's shape.
runner::GameHooks ProgramHooks();

}  // namespace game
