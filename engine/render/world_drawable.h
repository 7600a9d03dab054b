#pragma once
// Anything drawn in the world by a camera: sprites, meshes, particles. Drawables register with the
// render system while enabled; each frame they are sorted far to near by z, then by order.

#include "engine/core/behaviour.h"

namespace engine {

class Camera;
class RenderDevice;

struct DrawContext {
    RenderDevice& device;
    const Camera& camera;
    // 0..1 between the last two physics steps, for bodies drawn between steps.
    float interpolation = 1.0f;
};

class WorldDrawable : public Behaviour {
public:
    // Larger order draws later (on top) among equal z.
    int sortingOrder = 0;

    virtual void DrawWorld(DrawContext& ctx) = 0;
    // z used to sort; larger z is farther from a camera looking down +z, so it draws first.
    virtual float SortZ() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderSystem;
    uint64_t mDrawSequence = 0;
};

}  // namespace engine
