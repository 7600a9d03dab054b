#pragma once
// Draws each frame: every enabled camera (lowest depth first) draws the world drawables far to
// near, then each canvas draws its UI above the world. Headless engines draw into an offscreen
// surface; a window hands its own device over with UseDevice().

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

class Camera;
class Canvas;
class Engine;
class RenderDevice;
class WorldDrawable;

// Something drawn after the world, in screen space (canvases, the immediate-mode labels).
class OverlayDrawer {
public:
    virtual ~OverlayDrawer() = default;
    virtual void DrawOverlay(RenderDevice& device) = 0;
    virtual int OverlayOrder() const { return 0; }
};

class RenderSystem : public Subsystem {
public:
    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    void UseDevice(std::unique_ptr<RenderDevice> device);
    RenderDevice* Device() const { return mDevice.get(); }

    void Draw() override;
    int Order() const override { return 100; }

    Camera* MainCamera() const;

    // Registration by components while enabled.
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void AddDrawable(WorldDrawable* d);
    void RemoveDrawable(WorldDrawable* d);
    void AddOverlay(OverlayDrawer* o);
    void RemoveOverlay(OverlayDrawer* o);

    // 0..1 between the last two physics steps, for drawables that interpolate.
    void SetInterpolation(float t) { mInterpolation = t; }
    size_t DrawableCount() const { return mDrawables.size(); }

private:
    Engine& mEngine;
    std::unique_ptr<RenderDevice> mDevice;
    std::vector<Camera*> mCameras;
    std::vector<WorldDrawable*> mDrawables;
    // The draw order: the sort keys are read once per drawable and frame, then sorted as plain
    // data. Kept from frame to frame, so an unchanged world is only checked; rebuilt when the set
    // of drawables changes. Its capacity follows mDrawables', so a steady frame does not allocate.
    struct DrawKey {
        float z;
        int sortingOrder;
        uint64_t sequence;
        WorldDrawable* drawable;
    };
    std::vector<DrawKey> mSorted;
    bool mDrawablesChanged = false;
    std::vector<OverlayDrawer*> mOverlays;
    uint64_t mNextSequence = 1;
    float mInterpolation = 1.0f;
};

}  // namespace engine
