#pragma once
// Trigger overlaps between colliders whose bodies are both kinematic or static. Box2D never pairs
// two non-dynamic bodies, so a kinematic finger moved over static triggers would sense nothing;
// the world asks this tracker after each step instead, at the same step rate.
//
// Only colliders on bodies that can have moved (kinematic ones, and static ones teleported
// before the step) are queried, so a field of still triggers costs nothing per step.

#include <utility>
#include <vector>

#include "engine/physics2d/contact2d.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class LayerMatrix;

namespace physics2d {

class StaticTriggerPairs {
public:
    // Room for a finger over a few triggers at once, so a swipe never grows the lists mid-play.
    StaticTriggerPairs();

    // Finds the overlaps after a step and records an enter or exit event for each change.
    // `movers` lists the non-dynamic bodies that may have moved: kinematic ones and those
    // teleported by game code before the step.
    void Update(b2World& world, const LayerMatrix& layers, const std::vector<b2Body*>& movers,
                std::vector<Event>& events);
    // Drops the pairs of a collider whose shape goes, recording their exits.
    void Forget(const Collider2D& c, std::vector<Event>& events);
    size_t Count() const { return mPairs.size(); }

private:
    using Pair = std::pair<Collider2D*, Collider2D*>;  // ordered by address
    std::vector<Pair> mPairs;                          // sorted
    std::vector<Pair> mFound;                          // scratch, kept for its capacity
    std::vector<Pair> mKept;                           // scratch, kept for its capacity
    std::vector<Collider2D*> mMovers;
};

}  // namespace physics2d
}  // namespace engine
