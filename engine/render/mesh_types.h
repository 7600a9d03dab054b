#pragma once

namespace engine {

// Registers MeshRenderer (material: {"$material": path}) and ParticleEmitter for scene files.
void RegisterMeshTypes();

}  // namespace engine
