/*
 * Adds the mesh renderer and the particle emitter to the global TypeRegistry, tying quoted names
 * to member pointers. Scene files refer to the quoted names, so changing one breaks files that
 * still use it, while renaming only the C++ member does not.
 */
#include "engine/render/mesh_types.h"

#include "engine/core/reflection.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"

namespace engine {

void RegisterMeshTypes() {
    auto& r = TypeRegistry::Global();
    // Meshes are built by code; files name only the material.
    r.Add<MeshRenderer>("MeshRenderer")
        .Field("material", &MeshRenderer::material)
        .Field<int>("sortingOrder", &MeshRenderer::sortingOrder);
    using P = ParticleEmitter;
    // sortingOrder is inherited, so &P::sortingOrder points to a member of a base class, not of P;
    // its field type is therefore spelled out.
    r.Add<P>("ParticleEmitter")
        .Field("rate", &P::rate)
        .Field("burst", &P::burst)
        .Field("maxParticles", &P::maxParticles)
        .Field("playOnAwake", &P::playOnAwake)
        .Field("worldSpace", &P::worldSpace)
        .Field("lifetimeMin", &P::lifetimeMin)
        .Field("lifetimeMax", &P::lifetimeMax)
        .Field("speedMin", &P::speedMin)
        .Field("speedMax", &P::speedMax)
        .Field("spread", &P::spread)
        .Field("gravity", &P::gravity)
        .Field("startColor", &P::startColor)
        .Field("endColor", &P::endColor)
        .Field("startSize", &P::startSize)
        .Field("endSize", &P::endSize)
        .Field("sprite", &P::sprite)
        .Field<int>("sortingOrder", &P::sortingOrder)
        .Method("Play", &P::Play)
        .Method("Stop", &P::Stop)
        .Method("Clear", &P::Clear);
}

}  // namespace engine
