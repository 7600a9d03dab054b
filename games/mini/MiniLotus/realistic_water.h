#pragma once
// The pond's water surface, drawn by a MeshRenderer whose material carries a tiling water
// texture. Each physics step the material's main texture offset becomes
// (t * scrollSpeedX, t * scrollSpeedY), with t the game time of that step in seconds, so the
// water drifts slowly (with the defaults, one texture width diagonally every 200 s).
//
// The material is shared by every renderer that names it; the pond has one.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"

namespace MiniLotus {

class RealisticWater : public engine::Behaviour {
public:
    // Texture widths a second along x and y.
    float scrollSpeedX = 0.005f;
    float scrollSpeedY = 0.005f;
    // The water's own renderer, fetched on the first frame.
    engine::Ref<engine::MeshRenderer> mRenderer;

    void OnStart() override;
    void OnPhysicsStep() override;

    // The offset for time t (seconds).
    engine::Vec2 OffsetAt(double t) const;

    static void Register();
};

}  // namespace MiniLotus
