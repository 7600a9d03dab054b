/*
 * Keeps lists of cameras, world drawables and overlays as plain pointers that it does not own, and
 * turns them into one frame per Draw call. Drawables join and leave through WorldDrawable's enable
 * and disable hooks; a change to their list marks the sorted keys stale, and the next Draw
 * rebuilds them before use. Within a frame, each camera in depth order draws the whole sorted
 * world, then the overlays follow. Without a device, Draw does nothing.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/world_drawable.h"

namespace engine {
namespace {

// Stable and allocation-free (std::stable_sort takes a temporary buffer); cameras and overlays
// are few and mostly already in order, where this is linear.
template <class T, class Less>
void InsertionSort(std::vector<T>& v, Less less) {
    for (size_t i = 1; i < v.size(); ++i) {
        T item = v[i];
        size_t j = i;
        // An item moves only past strictly greater ones, which is what keeps equals in order.
        // Depths 0, 2, 1: the 1 passes the 2 and stops at the 0.
        for (; j > 0 && less(item, v[j - 1]); --j) v[j] = v[j - 1];
        v[j] = item;
    }
}

}  // namespace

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

// Defined here, where RenderDevice is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
RenderSystem::~RenderSystem() = default;

void RenderSystem::UseDevice(std::unique_ptr<RenderDevice> device) { mDevice = std::move(device); }

void RenderSystem::AddCamera(Camera* c) {
    if (std::find(mCameras.begin(), mCameras.end(), c) == mCameras.end()) mCameras.push_back(c);
}

void RenderSystem::RemoveCamera(Camera* c) { std::erase(mCameras, c); }

void RenderSystem::AddDrawable(WorldDrawable* d) {
    if (std::find(mDrawables.begin(), mDrawables.end(), d) != mDrawables.end()) return;
    // Zero means never registered. The number survives disabling, so a drawable enabled again
    // returns to its old place among ties.
    if (d->mDrawSequence == 0) d->mDrawSequence = mNextSequence++;
    mDrawables.push_back(d);
    if (mSorted.capacity() < mDrawables.capacity()) mSorted.reserve(mDrawables.capacity());
    mDrawablesChanged = true;
}

void RenderSystem::RemoveDrawable(WorldDrawable* d) {
    // Until the next rebuild mSorted still holds this pointer, so the flag must be set for Draw to
    // drop it before reading keys.
    if (std::erase(mDrawables, d)) mDrawablesChanged = true;
}

void RenderSystem::AddOverlay(OverlayDrawer* o) {
    if (std::find(mOverlays.begin(), mOverlays.end(), o) == mOverlays.end()) mOverlays.push_back(o);
}

void RenderSystem::RemoveOverlay(OverlayDrawer* o) { std::erase(mOverlays, o); }

// Scans for the lowest depth, since mCameras is sorted only in Draw and may have changed since.
// Ties go to the earlier entry; null when no camera is registered.
Camera* RenderSystem::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : mCameras)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

void RenderSystem::Draw() {
    if (!mDevice) return;
    // Must come before BeginFrame, which takes its background from the front camera.
    InsertionSort(mCameras, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    mDevice->BeginFrame(mCameras.empty() ? Color{0, 0, 0, 1} : mCameras.front()->background);

    if (mDrawablesChanged) {
        mSorted.clear();
        for (WorldDrawable* d : mDrawables) mSorted.push_back({0, 0, d->mDrawSequence, d});
        mDrawablesChanged = false;
    }
    for (DrawKey& k : mSorted) {
        // A NaN would break the sort's ordering (and std::sort may then run off the array).
        const float z = k.drawable->SortZ();
        k.z = std::isnan(z) ? 0.0f : z;
        k.sortingOrder = k.drawable->sortingOrder;
    }
    // Sequences are unique, so the order is total and an unstable sort is deterministic.
    const auto farToNear = [](const DrawKey& a, const DrawKey& b) {
        // An object at z 5 is drawn before one at z 2. At equal z, sortingOrder 0 comes before 1,
        // so the 1 ends up on top.
        if (a.z != b.z) return a.z > b.z;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.sequence < b.sequence;
    };
    if (!std::is_sorted(mSorted.begin(), mSorted.end(), farToNear))
        std::sort(mSorted.begin(), mSorted.end(), farToNear);
    // One order serves all cameras, because the keys hold world z and not the distance to a
    // camera.
    for (Camera* cam : mCameras) {
        DrawContext ctx{*mDevice, *cam, mInterpolation};
        for (const DrawKey& k : mSorted) k.drawable->DrawWorld(ctx);
    }

    // Sorted in place each frame, so equal orders keep the order of registration.
    InsertionSort(mOverlays, [](const OverlayDrawer* a, const OverlayDrawer* b) {
        return a->OverlayOrder() < b->OverlayOrder();
    });
    for (OverlayDrawer* o : mOverlays) o->DrawOverlay(*mDevice);
    mDevice->EndFrame();
    mDevice->PruneTextures();
}

}  // namespace engine
