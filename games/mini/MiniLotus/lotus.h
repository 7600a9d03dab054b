#pragma once
// One lotus leaf floating on the pond: a piece of the drag pattern (it lets go of its drag joint
// on the pointer release), with a flower on most leaves and a soft shadow that follows it.
//
// The leaf's object is named "Lotus", carries a Body2D and a collider on a drag layer, sits under
// a holder object of its own (which its first frame scales), and its first child is the flower
// picture. The shadow is a sibling under the same holder, so copying the leaf's local scale gives
// it the leaf's size.
//
// First frame, drawing from App::Utils in this order: the holder's scale s = r * 0.2 + 0.7
// (0.702 .. 0.9); r1, and the flower is destroyed when r1 > 0.8 (compared in double precision,
// so a draw of 0.80 removes it); otherwise r2 picks the flower's tint (TintFor).
//
// Each frame, with p the leaf's world position and s = shadowSize: the release check; the shadow
// goes to (p.x - 0.5 s, p.y - 1.5 s, p.z + 1) at the leaf's world rotation; a growing leaf
// (mScale < 1) grows by 0.04 and takes mScale as its local scale; the shadow takes the leaf's
// local scale.
//
// ResetStatus (called by the pond's edge) stops the leaf, puts it back at its holder's centre
// (local (0, 0, -1)) unrotated at scale 0, and lets it grow back over 25 frames. A drag joint on
// the leaf is left alone: the finger keeps its hold until it lifts.
//
// The leaf's collider is rebuilt whenever its size changes (the holder's scale on the first
// frame, each step of growth), so the leaf pushes its neighbours at the edge that is drawn.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"

namespace MiniLotus {

class Lotus : public engine::Behaviour {
public:
    static constexpr float kMinSize = 0.7f;
    static constexpr float kSizeRange = 0.2f;
    static constexpr float kGrowthStep = 0.04f;
    // The flower's three tints: pink above 0.66, yellow above 0.33, white otherwise.
    static constexpr engine::Color kPink{0.96f, 0.73f, 1, 1};
    static constexpr engine::Color kYellow{0.95f, 0.94f, 0.66f, 1};
    static constexpr engine::Color kWhite{0.9f, 0.9f, 0.9f, 1};

    // The leaf's shadow (under the same holder as the leaf).
    engine::Ref<engine::SceneObject> mShadow;
    // The leaf's own body, fetched on the first frame.
    engine::Ref<engine::Body2D> mBody;
    // Shadow offset unit, world units.
    float shadowSize = 0.1f;
    // The leaf's current growth; below 1 it is growing back.
    float mScale = 1;

    void OnStart() override;
    void OnFrame() override;

    // Sends the leaf back to its holder's centre, at rest and at scale 0, to grow again.
    void ResetStatus();

    // Whether a draw r1 keeps the flower: r1 <= 0.8 in double precision.
    static bool KeepsFlower(float r1);
    // The flower's tint for a draw r2 (thresholds compared in single precision).
    static engine::Color TintFor(float r2);

    static void Register();

private:
    void PlaceShadow();
    // Rebuilds the leaf's collider at the leaf's current size.
    void RefitCollider();

    // What the shadow was last placed for.
    uint64_t mPlacedVersion = 0;
    float mPlacedSize = 0;
    const engine::SceneObject* mPlacedShadow = nullptr;
};

}  // namespace MiniLotus
