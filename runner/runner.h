#pragma once
// The program's main loop: options, the engine, the scene, the script, then a normal quit.

#include <functional>

namespace engine {
class Engine;
}

namespace runner {

struct GameHooks {
    // Registers the component types of the game layer.
    std::function<void()> registerTypes;
};

// Returns the process exit code: 0 at a normal end, 1 for load or script errors, 2 for bad
// arguments.
int RunMain(int argc, char** argv, const GameHooks& hooks);

}  // namespace runner
