#pragma once
// The program's main loop: options, the engine, the scene, the script, then a normal quit.

#include <functional>
#include <string>

#include "runner/monkey.h"

namespace engine {
class Engine;
}

namespace runner {

struct GameHooks {
    // Registers the component types of the game layer.
    std::function<void()> registerTypes;
    // Applies --entry-device and --entry (empty when not given) before anything starts; false
    // with `error` set when they cannot be used.
    std::function<bool(const std::string& entryDevice, const std::string& entry,
                       std::string& error)>
        applyEntry;
    // Whether the build (after applyEntry) is landscape, for the window's shape.
    std::function<bool()> landscape;
    // What --monkey needs to know of the game's screens; empty hooks leave it unsteered.
    MonkeyHooks monkey;
    // Whether the build (after applyEntry) navigates by remote, as TV builds do.
    std::function<bool()> tv;
};

// Returns the process exit code: 0 at a normal end, 1 for load or script errors, 2 for bad
// arguments.
int RunMain(int argc, char** argv, const GameHooks& hooks);

}  // namespace runner
