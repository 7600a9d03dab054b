#pragma once

namespace engine {

// Registers the canvas UI components for scene files.
void RegisterUITypes();

}  // namespace engine
