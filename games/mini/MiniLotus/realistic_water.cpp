/*
 * Scrolls the water by writing a texture offset into the renderer's material on every physics
 * step. The offset is worked out afresh from the clock, not added up step by step, so no rounding
 * error gathers.
 */
#include "games/mini/MiniLotus/realistic_water.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace MiniLotus {

void RealisticWater::OnStart() {
    mRenderer = engine::Ref<engine::MeshRenderer>(Owner().GetComponent<engine::MeshRenderer>());
}

engine::Vec2 RealisticWater::OffsetAt(double t) const {
    // The product is formed in double and narrowed last, and it is not wrapped at 1: speed 0.005
    // gives 0.5 at t = 100 and 1.5 at t = 300.
    return {static_cast<float>(t * scrollSpeedX), static_cast<float>(t * scrollSpeedY)};
}

void RealisticWater::OnPhysicsStep() {
    engine::MeshRenderer* renderer = mRenderer.Get();
    if (!renderer || !renderer->material) return;
    // Inside a physics step the step's own time: the water moves the same amount every step.
    renderer->material->mainTextureOffset = OffsetAt(GetTime().fixedTime);
}

void RealisticWater::Register() {
    engine::TypeRegistry::Global()
        .Add<RealisticWater>("MiniLotus.RealisticWater")
        .Field("scrollSpeedX", &RealisticWater::scrollSpeedX)
        .Field("scrollSpeedY", &RealisticWater::scrollSpeedY)
        .Field("mRenderer", &RealisticWater::mRenderer);
}

}  // namespace MiniLotus
