#pragma once

namespace engine {

// Registers Camera and SpriteRenderer for scene files.
void RegisterRenderTypes();

}  // namespace engine
