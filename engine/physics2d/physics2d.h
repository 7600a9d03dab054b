#pragma once
// The 2D physics world: one Box2D world per engine, stepped at the engine's fixed step (0.02 s)
// through Subsystem::PhysicsStep. Get it with engine.GetSubsystem<Physics2D>().
//
// One step:
//   1. pending colliders and joints are (re)built on their bodies; masses are applied
//   2. objects of any body that game code moved (SceneObject::TransformVersion) teleport it;
//      move-to-position targets become one step's velocity
//   3. Box2D steps; its callbacks only record events
//   4. bodies kinematic or static both (which Box2D never pairs) are checked for trigger overlaps
//   5. dynamic bodies write their pose to their objects
//   6. the recorded events are delivered to behaviours, in the order they happened
//
// Units: world units (metres as in scene files), seconds, degrees at the API (radians inside).
// Ownership: the world owns every Box2D object; components own none and hold raw pointers into
// it only while enabled. Nothing here may be called from another thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/physics2d/contact2d.h"
#include "engine/physics2d/layers2d.h"

class b2World;
class b2Body;

namespace engine {

class Engine;
class Body2D;
class Collider2D;
class Joint2D;

namespace physics2d {
class WorldCallbacks;
class StaticTriggerPairs;
}  // namespace physics2d

class Physics2D : public Subsystem {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D() override;

    void PhysicsStep(float dt) override;
    // Steps before other subsystems so their physics-phase work sees this step's poses.
    int Order() const override { return -100; }

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    LayerMatrix& Layers() { return mLayers; }
    const LayerMatrix& Layers() const { return mLayers; }

    // The enabled collider on a layer in `layerMask` whose shape contains `point` (world); of
    // several, the one whose object has the lowest world z (nearest the camera); nullptr when
    // none. Triggers count.
    Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers);
    // Every such collider, lowest z first.
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers);

    // 0..1: how far time has moved past the last step, as a fraction of a step. Renderers draw
    // dynamic bodies at Body2D::InterpolatedPose(), which blends the last two steps by it.
    float InterpolationAlpha() const;

    // Steps run so far (tests and the benchmark).
    uint64_t StepCount() const { return mStepCount; }

    // --- Used by the physics components; game code does not call these.
    b2World& World() { return *mWorld; }
    b2Body* GroundBody() { return mGround; }
    Engine& GetEngine() { return *mEngine; }
    void AddBody(Body2D& b);
    void RemoveBody(Body2D& b);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    // Drops a collider's engine-tracked trigger pairs (its shape is about to go).
    void RemoveFromPairs(Collider2D& c);
    void AddJoint(Joint2D& j);
    void RemoveJoint(Joint2D& j);
    // Builds what is pending (colliders, joints, masses); queries call it so that components
    // added this frame are found.
    void Flush();
    void RecordEvent(const physics2d::Event& e) { mEvents.push_back(e); }
    // Colliders inside `root`'s tree are rebuilt at the next flush (a body appeared or went).
    void MarkCollidersDirty(SceneObject& root);
    void MarkJointsDirty() { mJointsDirty = true; }

private:
    void SyncBeforeStep(float dt, std::vector<b2Body*>& movers);
    void SyncAfterStep();
    void DeliverEvents();
    void Deliver(const physics2d::Event& e, bool sideA);

    Engine* mEngine;
    std::unique_ptr<b2World> mWorld;
    std::unique_ptr<physics2d::WorldCallbacks> mCallbacks;
    std::unique_ptr<physics2d::StaticTriggerPairs> mStaticPairs;
    b2Body* mGround = nullptr;  // the static body joints without a connected body hold on to
    LayerMatrix mLayers;
    uint64_t mAppliedLayerVersion = 0;
    std::vector<Body2D*> mBodies;
    std::vector<Collider2D*> mColliders;
    std::vector<Collider2D*> mFound;  // scratch for MarkCollidersDirty
    const std::vector<Collider2D*> mNoColliders;
    uint64_t mSyncedEpoch = 0;  // the scene's change count after the world last wrote poses
    std::vector<Joint2D*> mJoints;
    std::vector<physics2d::Event> mEvents;
    std::vector<b2Body*> mMovers;  // kinematic bodies and static ones moved by game code
    bool mCollidersDirty = false;
    bool mJointsDirty = false;
    bool mDelivering = false;
    std::vector<Handle> mTargets;  // behaviours an event goes to; reused between events
    uint64_t mStepCount = 0;
};

}  // namespace engine
