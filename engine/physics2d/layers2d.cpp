/*
 * Keeps the table of which of the 32 layers collide, with their names, and lets a scene component
 * change it for as long as it is enabled. Names resolve to layer numbers, numbers select bits in
 * the masks, and each pair edit bumps a version that Physics2D::Flush compares to decide whether
 * to refilter fixtures. The settings component copies the world's gravity and matrix before
 * overwriting them, and puts the copies back on disable.
 */
#include "engine/physics2d/layers2d.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

LayerMatrix::LayerMatrix() {
    mCollides.fill(kAllLayers);
    mNames[0] = "Default";
}

// Names win over numbers: a layer named "3" is found before "3" is read as layer 3. The whole text
// must be a number in range, so "3x", "32" and "" all give -1.
int LayerMatrix::LayerFromName(std::string_view name) const {
    for (int i = 0; i < kLayerCount; ++i)
        if (!mNames[i].empty() && mNames[i] == name) return i;
    int n = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec == std::errc() && end == name.data() + name.size() && n >= 0 && n < kLayerCount) return n;
    return -1;
}

const std::string& LayerMatrix::LayerName(int layer) const { return mNames[layer & 31]; }

void LayerMatrix::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::Error("physics layers are 0 to 31; layer " + std::to_string(layer) + " has no name");
        return;
    }
    mNames[layer] = std::move(name);
}

uint32_t LayerMatrix::Mask(const std::vector<std::string>& names) const {
    uint32_t mask = 0;
    for (const std::string& n : names) {
        const int layer = LayerFromName(n);
        if (layer < 0) {
            Log::Error("no physics layer is named '" + n + "'; name it in Physics2DSettings");
            continue;
        }
        // Reached only with a layer of 0 to 31, which keeps the shift defined. Layers 0 and 2 give
        // binary 101, which is 5; an empty list gives 0, which selects nothing.
        mask |= 1u << layer;
    }
    return mask;
}

void LayerMatrix::SetCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) {
        Log::Error("physics layers are 0 to 31");
        return;
    }
    if (collide) {
        mCollides[a] |= 1u << b;
        mCollides[b] |= 1u << a;
    } else {
        mCollides[a] &= ~(1u << b);
        mCollides[b] &= ~(1u << a);
    }
    ++mVersion;
}

void LayerMatrix::Restore(const LayerMatrix& saved) {
    mCollides = saved.mCollides;
    mNames = saved.mNames;
    // The version moves on instead of being copied from `saved`, so the world notices the change
    // at its next Flush.
    ++mVersion;
}

void Physics2DSettings::OnEnable() {
    Physics2D& world = GetEngine().GetSubsystem<Physics2D>();
    mSavedGravity = world.Gravity();
    mSavedLayers = world.Layers();
    mApplied = true;
    world.SetGravity(gravity);
    LayerMatrix& layers = world.Layers();
    // Names go in before the pairs below, which are looked up by them. An empty entry keeps the
    // name the layer already has.
    for (size_t i = 0; i < layerNames.size() && i < size_t(kLayerCount); ++i)
        if (!layerNames[i].empty()) layers.SetLayerName(int(i), layerNames[i]);
    for (const auto& pair : ignoredPairs) {
        const int a = pair.size() == 2 ? layers.LayerFromName(pair[0]) : -1;
        const int b = pair.size() == 2 ? layers.LayerFromName(pair[1]) : -1;
        if (a < 0 || b < 0) {
            Log::Error(Owner().Path() + ": Physics2DSettings.ignoredPairs takes pairs of layer "
                       "names from layerNames (or layer numbers)");
            continue;
        }
        layers.SetCollide(a, b, false);
    }
}

void Physics2DSettings::OnDisable() {
    // Without a matching OnEnable the saved values are just defaults and must not reach the world.
    if (!mApplied) return;
    mApplied = false;
    Physics2D& world = GetEngine().GetSubsystem<Physics2D>();
    world.SetGravity(mSavedGravity);
    world.Layers().Restore(mSavedLayers);
}

void Physics2DSettings::Dump(Json& out) const {
    Component::Dump(out);
    out["enabled"] = IsEnabled();
}

}  // namespace engine
