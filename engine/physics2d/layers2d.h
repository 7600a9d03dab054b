#pragma once
// Physics layers: every scene object sits on a layer 0 to 31 (SceneObject::Layer()). Layers may
// be named, and a symmetric matrix says which layers collide with which, so that pieces meant to
// lie in a pile can pass over each other. Queries take a layer mask: bit n selects layer n.
//
// A scene file names layers and sets the matrix with a Physics2DSettings component:
//   {"type": "Physics2DSettings", "gravity": [0, -9.81],
//    "layerNames": ["Default", "Pieces", "Finger"],
//    "ignoredPairs": [["Pieces", "Pieces"], ["Finger", "Default"]]}
// Its values apply to the world when it is enabled (an object loaded later may override them),
// and what they replaced comes back when it is disabled or destroyed: a toy's gravity and layer
// pairs end with the toy, not in the next one opened.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

constexpr int kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

class LayerMatrix {
public:
    LayerMatrix();

    // -1 for a name no layer has. Layer numbers written as text ("3") are accepted too.
    int LayerFromName(std::string_view name) const;
    const std::string& LayerName(int layer) const;
    void SetLayerName(int layer, std::string name);
    // The mask of the named layers; unknown names log an error and add nothing.
    uint32_t Mask(const std::vector<std::string>& names) const;

    bool Collide(int a, int b) const { return (mCollides[a & 31] >> (b & 31)) & 1u; }
    // Sets both (a, b) and (b, a).
    void SetCollide(int a, int b, bool collide);
    // Layers that layer `a` collides with.
    uint32_t CollisionMask(int a) const { return mCollides[a & 31]; }
    // Bumped on every change, so the world can refilter its fixtures.
    uint64_t Version() const { return mVersion; }
    // Takes another matrix's names and pairs (a change: the version is bumped).
    void Restore(const LayerMatrix& saved);

private:
    std::array<uint32_t, kLayerCount> mCollides;
    std::array<std::string, kLayerCount> mNames;
    uint64_t mVersion = 0;
};

// Scene-file settings of the 2D world; see the header comment.
class Physics2DSettings : public Behaviour {
public:
    Vec2 gravity{0, -9.81f};
    std::vector<std::string> layerNames;
    std::vector<std::vector<std::string>> ignoredPairs;

    void OnEnable() override;
    void OnDisable() override;
    void Dump(nlohmann::json& out) const override;

private:
    bool mApplied = false;
    Vec2 mSavedGravity;
    LayerMatrix mSavedLayers;
};

}  // namespace engine
