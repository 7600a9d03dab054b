#pragma once
// The 3D trigger world: Bullet's collision world (no dynamics), stepped at the engine's fixed
// step. Kinematic Body3D objects move; colliders without a body stay where their objects are
// (moving such an object teleports its collider). Get it with engine.GetSubsystem<Physics3D>().
//
// One step:
//   1. colliders without a body follow their objects' transforms
//   2. each body arrives at its MoveTo target (or wherever game code put its object); its
//      colliders are swept from the last step's pose to the new one, so a fast move still
//      touches every trigger on the way
//   3. the overlaps at the new pose are compared with the last step's: each pair of a body's
//      collider and another collider, one of them a trigger, that began or ended touching, or
//      was passed through inside the step, gives OnTriggerEnter3D / OnTriggerExit3D
//   4. events go to behaviours on both colliders' objects and their bodies' objects, after the
//      step; callbacks may create and destroy freely
//
// Units: world units and degrees. Ownership: the world owns Bullet's objects; components hold
// raw pointers into it only while enabled. Main thread only.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/subsystem.h"

class btCollisionWorld;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btDbvtBroadphase;

namespace engine {

class Engine;
class Body3D;
class Collider3D;

class Physics3D : public Subsystem {
public:
    explicit Physics3D(Engine& engine);
    ~Physics3D() override;

    void PhysicsStep(float dt) override;
    int Order() const override { return -90; }

    // Pairs touching now (tests and diagnostics).
    size_t OverlapCount() const { return mPairs.size(); }

    // --- Used by the physics components; game code does not call these.
    btCollisionWorld& World() { return *mWorld; }
    void AddCollider(Collider3D& c);
    void RemoveCollider(Collider3D& c);

private:
    using Pair = std::pair<Collider3D*, Collider3D*>;  // ordered by address
    struct Event {
        bool enter;
        Handle a, b;
    };
    void Record(bool enter, const Pair& p);
    void Deliver(const Event& e, bool sideA);
    void DeliverEvents();

    Engine* mEngine;
    std::unique_ptr<btDefaultCollisionConfiguration> mConfig;
    std::unique_ptr<btCollisionDispatcher> mDispatcher;
    std::unique_ptr<btDbvtBroadphase> mBroadphase;
    std::unique_ptr<btCollisionWorld> mWorld;
    std::vector<Collider3D*> mColliders;
    std::vector<Pair> mPairs;    // sorted; touching after the last step
    struct Touch {
        Pair pair;
        float fraction;  // where along the sweep it was first touched
    };
    std::vector<Touch> mTouched;  // scratch: touched during this step
    std::vector<Pair> mNow;      // scratch: touching at the end of this step
    std::vector<Event> mEvents;
    bool mDelivering = false;
    std::vector<Handle> mTargets;  // behaviours an event goes to; reused between events
};

}  // namespace engine
