#pragma once

namespace engine {

// Registers every component type of the engine (drawing, UI, physics, audio, animation) so that
// scene files can name them. Safe to call more than once.
void RegisterEngineTypes();

}  // namespace engine
