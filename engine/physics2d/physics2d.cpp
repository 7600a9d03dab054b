/*
 * Runs the Box2D world in fixed steps and keeps it in line with the scene. A step builds pending
 * changes, copies object poses into Box2D, simulates, updates the static trigger pairs, writes
 * poses back and then delivers events. Box2D's callbacks append to one event list, shared with the
 * trigger pairs, which is emptied after the world is unlocked, so behaviours may change the world
 * from their handlers. Transform versions and the scene's change epoch tell outside moves from the
 * world's own writes. Point queries build pending changes first too.
 */
#include "engine/physics2d/physics2d.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/native2d.h"
#include "engine/physics2d/static_trigger_pairs.h"

namespace engine {
namespace physics2d {

// Inverts the half-angle quaternion that SyncAfterStep writes: z = w = 0.7071 gives 2 * 45 = 90
// degrees. The result is not wrapped to 180: z = 0.7071, w = -0.7071 gives 270.
float AngleOf(const Quat& q) {
    // A pure z rotation (the 2D case) reads straight off the quaternion; anything else goes
    // through the Euler decomposition.
    if (q.x == 0 && q.y == 0) return 2.0f * std::atan2(q.z, q.w) * kRadToDeg;
    return q.ToEuler().z;
}

// Box2D's callbacks: contact and trigger events are only recorded here (the world is locked
// while they run); the layer matrix filters pairs; implicit destruction unhooks components.
class WorldCallbacks : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
public:
    explicit WorldCallbacks(Physics2D& world) : mWorld(world) {}
    StaticTriggerPairs* staticPairs = nullptr;

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

    // Uses the layer cached in the collider, not the object's current one; SyncBeforeStep
    // refreshes the cache and refilters together. The matrix is symmetric, so the order of the
    // fixtures does not matter.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return mWorld.Layers().Collide(ColliderOf(a)->mLayer, ColliderOf(b)->mLayer);
    }

    void SayGoodbye(b2Joint* joint) override {
        if (Joint2D* j = JointOf(joint)) j->Forget();
    }
    // Box2D calls this for fixtures that die along with their body. The trigger pairs drop the
    // collider first, then the pointer is cleared so nothing touches the freed fixture, and the
    // collider is marked for building again.
    void SayGoodbye(b2Fixture* fixture) override {
        Collider2D* c = ColliderOf(fixture);
        if (!c) return;
        if (staticPairs) staticPairs->Forget(*c, mEvents());
        c->mFixture = nullptr;
        c->mDirty = true;
    }

    std::vector<Event>* events = nullptr;

private:
    std::vector<Event>& mEvents() { return *events; }

    // Stores handles, not pointers, since a collider may be destroyed before the event is
    // delivered. One sensor in the pair makes it a trigger event. Trigger events and contact ends
    // leave point, normal and velocity at their defaults.
    void Record(b2Contact* contact, bool begin) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Event e;
        e.a = ColliderOf(fa)->GetHandle();
        e.b = ColliderOf(fb)->GetHandle();
        if (fa->IsSensor() || fb->IsSensor()) {
            e.kind = begin ? EventKind::TriggerEnter : EventKind::TriggerExit;
        } else if (!begin) {
            e.kind = EventKind::ContactEnd;
        } else {
            e.kind = EventKind::ContactBegin;
            b2WorldManifold m;
            contact->GetWorldManifold(&m);
            const int count = contact->GetManifold()->pointCount;
            // Two manifold points are averaged to the middle of the touching edge, and one is used
            // as it is. With none, the middle between the two centres of mass stands in.
            b2Vec2 p = count > 0 ? m.points[0] : 0.5f * (fa->GetBody()->GetWorldCenter() +
                                                         fb->GetBody()->GetWorldCenter());
            if (count > 1) p = 0.5f * (m.points[0] + m.points[1]);
            // Box2D calls this before the solver runs, so these are the velocities at impact.
            const b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
            const b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
            // Velocity of A as seen from B, and the normal points from A to B; Deliver flips both
            // for side B.
            e.relativeVelocity = FromB2(va - vb);
            e.point = FromB2(p);
            e.normal = FromB2(m.normal);
        }
        mEvents().push_back(e);
    }

    Physics2D& mWorld;
};

}  // namespace physics2d

using physics2d::Event;
using physics2d::EventKind;
using physics2d::FromB2;
using physics2d::ToB2;

Physics2D::Physics2D(Engine& engine)
    : mEngine(&engine),
      mWorld(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      mCallbacks(std::make_unique<physics2d::WorldCallbacks>(*this)),
      mStaticPairs(std::make_unique<physics2d::StaticTriggerPairs>()) {
    mCallbacks->events = &mEvents;
    mCallbacks->staticPairs = mStaticPairs.get();
    mWorld->SetContactListener(mCallbacks.get());
    mWorld->SetContactFilter(mCallbacks.get());
    mWorld->SetDestructionListener(mCallbacks.get());
    mWorld->SetContinuousPhysics(false);
    b2BodyDef ground;
    // A default body definition is static and sits at the origin, which gives joints without a
    // connected body something fixed to hold on to.
    mGround = mWorld->CreateBody(&ground);
    mAppliedLayerVersion = mLayers.Version();
    // Room for a busy step's events and their receivers, so that the first contacts of a toy
    // do not grow these lists mid-play.
    mEvents.reserve(256);
    mTargets.reserve(32);
}

Physics2D::~Physics2D() {
    // Components still enabled (an engine torn down without a normal quit) must not reach into a
    // world that is gone.
    for (Body2D* b : mBodies) b->mBody = nullptr, b->mWorld = nullptr;
    for (Collider2D* c : mColliders) c->mFixture = nullptr, c->mOwnBody = nullptr, c->mWorld = nullptr;
    for (Joint2D* j : mJoints) j->mJoint = nullptr, j->mWorld = nullptr;
    mWorld->SetDestructionListener(nullptr);
    mWorld->SetContactListener(nullptr);
}

Vec2 Physics2D::Gravity() const { return FromB2(mWorld->GetGravity()); }
void Physics2D::SetGravity(Vec2 gravity) { mWorld->SetGravity(ToB2(gravity)); }

// The lists hold plain pointers and own nothing: a component has to remove itself before it dies,
// or the loops below would follow a dangling pointer.
void Physics2D::AddBody(Body2D& b) { mBodies.push_back(&b); }
void Physics2D::RemoveBody(Body2D& b) { std::erase(mBodies, &b); }
void Physics2D::AddCollider(Collider2D& c) {
    mColliders.push_back(&c);
    mCollidersDirty = true;
}
void Physics2D::RemoveCollider(Collider2D& c) { std::erase(mColliders, &c); }
void Physics2D::RemoveFromPairs(Collider2D& c) { mStaticPairs->Forget(c, mEvents); }
void Physics2D::AddJoint(Joint2D& j) { mJoints.push_back(&j); }
void Physics2D::RemoveJoint(Joint2D& j) { std::erase(mJoints, &j); }

// Only marks; the building waits for the next Flush, so several calls in one frame cost one
// rebuild per collider.
void Physics2D::MarkCollidersDirty(SceneObject& root) {
    // A kept list: objects that grow or shrink mark their colliders every frame.
    mFound.clear();
    root.GetComponentsInChildren(mFound, true);
    for (Collider2D* c : mFound) c->mDirty = true;
    mCollidersDirty = true;
}

// Brings Box2D up to date with pending changes. The order matters: joints come after colliders,
// and masses come last because they depend on the fixtures built before. Must not run inside a
// Box2D callback, when the world is locked.
void Physics2D::Flush() {
    assert(!mWorld->IsLocked() && "the 2D world is stepping: defer the change to after the step");
    if (mAppliedLayerVersion != mLayers.Version()) {
        mAppliedLayerVersion = mLayers.Version();
        for (Collider2D* c : mColliders)
            if (c->mFixture) c->mFixture->Refilter();
    }
    if (mCollidersDirty) {
        mCollidersDirty = false;
        // Building may not add or remove colliders, so the list is stable here.
        for (Collider2D* c : mColliders) {
            if (!c->mDirty) continue;
            // Cleared before building, so that a mark set during Build is not wiped out
            // afterwards.
            c->mDirty = false;
            c->Build();
        }
    }
    for (Joint2D* j : mJoints) {
        // A joint that has no Box2D joint is tried again at each Flush, even when nothing marked
        // it dirty.
        if (j->mDirty || !j->mJoint) {
            j->mDirty = false;
            j->Build();
        }
    }
    for (Body2D* b : mBodies)
        if (b->mMassDirty) b->ApplyMass();
}

// Copies scene changes into Box2D and gathers in `movers` the bodies the static trigger pairs must
// look at again: kinematic bodies at each step, static ones only when their object moved. Box2D
// makes no contacts between two bodies when neither is dynamic. `dt` must be above zero, as
// pending moves divide by it.
void Physics2D::SyncBeforeStep(float dt, std::vector<b2Body*>& movers) {
    std::vector<b2Body*>& teleported = movers;
    bool anyFast = false;
    const b2Vec2 gravity = mWorld->GetGravity();
    for (Body2D* b : mBodies) {
        b2Body* nb = b->mBody;
        SceneObject& o = b->Owner();
        if (nb->GetType() == b2_kinematicBody) {
            teleported.push_back(nb);
        }
        // A differing version means something other than SyncAfterStep moved the object, so the
        // object's pose wins over the simulated one.
        if (o.TransformVersion() != b->mSyncedVersion) {
            b->ApplyObjectPose();
            if (nb->GetType() == b2_staticBody) teleported.push_back(nb);
        }
        b->mPrevious = b->mCurrent;
        if (b->mMovePending) {
            b->mMovePending = false;
            // The velocity that covers the distance in exactly one step: 0.1 units at dt = 0.02
            // needs 5 units per second. The old velocity is kept and put back after the step.
            const b2Vec2 step = (1.0f / dt) * (ToB2(b->mMoveTarget) - nb->GetPosition());
            b->mVelocityBeforeMove = FromB2(nb->GetLinearVelocity());
            b->mRestoreVelocity = true;
            // Box2D computes (v + dt * gravity) / (1 + dt * damping), and this is that formula
            // solved for v. Moving up at 5 with gravity -9.81, dt 0.02 and no damping sets 5.1962;
            // gravity takes 0.1962, leaving 5.
            if (nb->GetType() == b2_dynamicBody) {
                // Undo what this step's integration will add (gravity) and take away (damping),
                // so the body lands on the target unless something is in the way.
                const b2Vec2 v = (1.0f + dt * nb->GetLinearDamping()) * step -
                                 (dt * nb->GetGravityScale()) * gravity;
                nb->SetLinearVelocity(v);
            } else {
                nb->SetLinearVelocity(step);
            }
            // Setting a velocity wakes a body only when it is not zero, so a move to the current
            // position needs this call.
            nb->SetAwake(true);
        }
        // Tested after the pending move, so that a fast body just woken by it counts.
        anyFast = anyFast || (b->mFast && nb->IsAwake() && nb->GetType() == b2_dynamicBody);
    }
    // Colliders only need a look when something in the scene moved or changed layer since the
    // world wrote its own poses back.
    const bool sceneChanged = mEngine->GetScene().ChangeEpoch() != mSyncedEpoch;
    // With an unchanged epoch the loop runs over an empty list instead, which spares a resting
    // scene the walk over its colliders.
    for (Collider2D* c : sceneChanged ? mColliders : mNoColliders) {
        SceneObject& o = c->Owner();
        if (c->mOwnBody && o.TransformVersion() != c->mSyncedVersion) {
            // Recorded before the range check, so an unusable position logs one error per change
            // of the transform and not one per step.
            c->mSyncedVersion = o.TransformVersion();
            const Vec2 p = o.Position().XY();
            const float angle = physics2d::AngleOf(o.Rotation());
            if (physics2d::Usable(p) && physics2d::Usable(angle)) {
                c->mOwnBody->SetTransform(ToB2(p), angle * kDegToRad);
                teleported.push_back(c->mOwnBody);
            } else {
                Log::Error(Named(c->Type() ? c->Type()->name.c_str() : "Collider2D", o) +
                           ": not moved: the new position " + Shown(p) +
                           " is out of the world's range");
            }
        }
        // Box2D keeps its earlier filter decisions for existing contacts, so a new layer takes
        // effect only with a refilter.
        if (c->mFixture && c->mLayer != o.Layer()) {
            c->mLayer = o.Layer();
            c->mFixture->Refilter();
        }
    }
    for (Joint2D* j : mJoints)
        if (j->mJoint) j->BeforeStep();
    // Box2D's continuous collision also sweeps every ordinary dynamic body against static ones;
    // on a jammed pile that is a third of the step, so it runs only while a fast body is awake.
    mWorld->SetContinuousPhysics(anyFast);
}

// Writes simulated poses back to the objects. Must run before event delivery, so that handlers see
// positions from after the step.
void Physics2D::SyncAfterStep() {
    for (Body2D* b : mBodies) {
        b2Body* nb = b->mBody;
        // Comes before the check for sleeping bodies, so that a moved body never carries the flag
        // into a later step. Velocity that the step itself gave the body is dropped.
        if (b->mRestoreVelocity) {
            b->mRestoreVelocity = false;
            nb->SetLinearVelocity(ToB2(b->mVelocityBeforeMove));
        }
        if (nb->GetType() == b2_staticBody || !nb->IsAwake()) continue;
        const b2Vec2 p = nb->GetPosition();
        const float angle = nb->GetAngle();
        const Pose2D before = b->mCurrent;
        b->mCurrent = {FromB2(p), angle * kRadToDeg};
        SceneObject& o = b->Owner();
        // Written only when it changed, to avoid bumping transform versions for nothing. Box2D
        // knows no depth, so the object keeps its own z.
        if (before.position != b->mCurrent.position) o.SetPosition({p.x, p.y, o.Position().z});
        if (before.angle != b->mCurrent.angle)
            o.SetRotation({0, 0, std::sin(0.5f * angle), std::cos(0.5f * angle)});
        // Taken after both writes; otherwise the next SyncBeforeStep would mistake them for a move
        // from outside.
        b->mSyncedVersion = o.TransformVersion();
    }
    // Read last, so the poses written above do not count as scene changes, while anything the
    // event handlers change afterwards does.
    mSyncedEpoch = mEngine->GetScene().ChangeEpoch();
}

void Physics2D::PhysicsStep(float dt) {
    Flush();
    mMovers.clear();
    SyncBeforeStep(dt, mMovers);
    mWorld->Step(dt, 8, 3);
    ++mStepCount;
    mStaticPairs->Update(*mWorld, mLayers, mMovers, mEvents);
    SyncAfterStep();
    DeliverEvents();
}

// Empties the event list, telling side A of an event before side B. A nested call returns at once
// and leaves its events to the outer loop.
void Physics2D::DeliverEvents() {
    // Callbacks may end contacts (by disabling colliders); those events join this loop.
    if (mDelivering) return;
    mDelivering = true;
    for (size_t i = 0; i < mEvents.size(); ++i) {
        // A copy, and a loop by index, because a handler may append events and make the vector
        // reallocate.
        const Event e = mEvents[i];
        Deliver(e, true);
        Deliver(e, false);
    }
    mEvents.clear();
    mDelivering = false;
}

// Tells one side of an event. Whichever side it is, `self` is the receiver's collider, the normal
// points from self to other, and the velocity is self's minus other's: if A hits a resting B at
// (3, 0), A is told (3, 0) and B (-3, 0).
void Physics2D::Deliver(const Event& e, bool sideA) {
    auto alive = [&](Collider2D*& self, Collider2D*& other) {
        self = static_cast<Collider2D*>(Object::Resolve(sideA ? e.a : e.b));
        other = static_cast<Collider2D*>(Object::Resolve(sideA ? e.b : e.a));
        return self && other;
    };
    Collider2D* self = nullptr;
    Collider2D* other = nullptr;
    if (!alive(self, other)) return;

    Contact2D contact;
    const bool isContact = e.kind == EventKind::ContactBegin || e.kind == EventKind::ContactEnd;
    if (isContact) {
        contact.collider = self;
        contact.otherCollider = other;
        contact.body = self->AttachedBody();
        contact.otherBody = other->AttachedBody();
        contact.relativeVelocity = sideA ? e.relativeVelocity : e.relativeVelocity * -1.0f;
        contact.point = e.point;
        contact.normal = sideA ? e.normal : e.normal * -1.0f;
    }

    // The behaviours of the collider's object, then of its body's object; taken by handle
    // because a callback may add or destroy components.
    mTargets.clear();
    // The target list is shared between calls. Iterating it below is sound because the guard in
    // DeliverEvents keeps a handler from starting another delivery.
    self->GetObject()->CollectBehaviours(mTargets);
    if (Body2D* body = self->AttachedBody(); body && body->GetObject() != self->GetObject())
        body->GetObject()->CollectBehaviours(mTargets);

    for (Handle h : mTargets) {
        // Resolved again for each target: once a handler destroys either collider, the remaining
        // targets are not called.
        if (!alive(self, other)) return;
        auto* b = static_cast<Behaviour*>(Object::Resolve(h));
        // Also skips a behaviour that an earlier handler in this loop disabled.
        if (!b || !b->IsActiveAndEnabled()) continue;
        switch (e.kind) {
            case EventKind::ContactBegin: b->OnContactBegin(contact); break;
            case EventKind::ContactEnd: b->OnContactEnd(contact); break;
            case EventKind::TriggerEnter: b->OnTriggerEnter(*other); break;
            case EventKind::TriggerExit: b->OnTriggerExit(*other); break;
        }
    }
}

namespace {

struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    uint32_t mask = kAllLayers;
    std::vector<Collider2D*>* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = physics2d::ColliderOf(f);
        // Box2D reports fixtures whose bounding box overlaps, so the exact shape test is still
        // needed. The layer is read from the object, so a layer change counts here before the next
        // step.
        if (((mask >> (c->GetObject()->Layer() & 31)) & 1u) && f->TestPoint(point))
            found->push_back(c);
        // Returning true keeps the query going; false would stop it at the first fixture.
        return true;
    }
};

}  // namespace

// Flushing first lets colliders added since the last step be found. Sensors are included, and a
// mask of 0 finds nothing.
std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, uint32_t layerMask) {
    Flush();
    std::vector<Collider2D*> found;
    PointQuery q;
    q.point = ToB2(point);
    q.mask = layerMask;
    q.found = &found;
    b2AABB box;
    // A tiny box around the point only picks candidates; TestPoint then decides with the point
    // itself.
    box.lowerBound = q.point - b2Vec2(0.001f, 0.001f);
    box.upperBound = q.point + b2Vec2(0.001f, 0.001f);
    mWorld->QueryAABB(&q, box);
    // Lowest z first, which is the one OverlapPoint returns. Equal z keeps the order in which
    // Box2D reported them.
    std::stable_sort(found.begin(), found.end(), [](Collider2D* a, Collider2D* b) {
        return a->GetObject()->Position().z < b->GetObject()->Position().z;
    });
    return found;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, uint32_t layerMask) {
    std::vector<Collider2D*> found = OverlapPointAll(point, layerMask);
    return found.empty() ? nullptr : found.front();
}

// How far the frame time is past the last fixed step, as a fraction of a step: time 1.01, fixed
// time 1.00 and step 0.02 give 0.5. Clamped to 0 to 1; without a positive step length it is 1,
// which also avoids dividing by zero.
float Physics2D::InterpolationAlpha() const {
    const Time& t = mEngine->GetTime();
    if (t.fixedDeltaTime <= 0) return 1;
    return std::clamp(float((t.time - t.fixedTime) / t.fixedDeltaTime), 0.0f, 1.0f);
}

}  // namespace engine
