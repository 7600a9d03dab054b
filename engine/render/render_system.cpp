#include "engine/render/render_system.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/world_drawable.h"

namespace engine {

float WorldDrawable::SortZ() const { return Owner().Position().z; }

void WorldDrawable::OnEnable() {
    GetEngine().GetSubsystem<RenderSystem>().AddDrawable(this);
}

void WorldDrawable::OnDisable() {
    GetEngine().GetSubsystem<RenderSystem>().RemoveDrawable(this);
}

RenderSystem::RenderSystem(Engine& engine) : mEngine(engine) {
    if (engine.Config().headless)
        mDevice = RenderDevice::CreateOffscreen(engine.ScreenWidth(), engine.ScreenHeight());
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::UseDevice(std::unique_ptr<RenderDevice> device) { mDevice = std::move(device); }

void RenderSystem::AddCamera(Camera* c) {
    if (std::find(mCameras.begin(), mCameras.end(), c) == mCameras.end()) mCameras.push_back(c);
}

void RenderSystem::RemoveCamera(Camera* c) { std::erase(mCameras, c); }

void RenderSystem::AddDrawable(WorldDrawable* d) {
    if (std::find(mDrawables.begin(), mDrawables.end(), d) != mDrawables.end()) return;
    if (d->mDrawSequence == 0) d->mDrawSequence = mNextSequence++;
    mDrawables.push_back(d);
}

void RenderSystem::RemoveDrawable(WorldDrawable* d) { std::erase(mDrawables, d); }

void RenderSystem::AddOverlay(OverlayDrawer* o) {
    if (std::find(mOverlays.begin(), mOverlays.end(), o) == mOverlays.end()) mOverlays.push_back(o);
}

void RenderSystem::RemoveOverlay(OverlayDrawer* o) { std::erase(mOverlays, o); }

Camera* RenderSystem::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : mCameras)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

void RenderSystem::Draw() {
    if (!mDevice) return;
    std::stable_sort(mCameras.begin(), mCameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    mDevice->BeginFrame(mCameras.empty() ? Color{0, 0, 0, 1} : mCameras.front()->background);

    mSorted.assign(mDrawables.begin(), mDrawables.end());
    std::sort(mSorted.begin(), mSorted.end(), [](const WorldDrawable* a, const WorldDrawable* b) {
        const float za = a->SortZ(), zb = b->SortZ();
        if (za != zb) return za > zb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->mDrawSequence < b->mDrawSequence;
    });
    for (Camera* cam : mCameras) {
        DrawContext ctx{*mDevice, *cam, mInterpolation};
        for (WorldDrawable* d : mSorted) d->DrawWorld(ctx);
    }

    std::stable_sort(mOverlays.begin(), mOverlays.end(), [](OverlayDrawer* a, OverlayDrawer* b) {
        return a->OverlayOrder() < b->OverlayOrder();
    });
    for (OverlayDrawer* o : mOverlays) o->DrawOverlay(*mDevice);
    mDevice->EndFrame();
    mDevice->PruneTextures();
}

}  // namespace engine
