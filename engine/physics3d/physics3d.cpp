#include "engine/physics3d/physics3d.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.h"
#include "engine/physics3d/body3d.h"
#include "engine/physics3d/collider3d.h"

namespace engine {
namespace {

Collider3D* ColliderOf(const btCollisionObject* o) {
    return static_cast<Collider3D*>(o->getUserPointer());
}

// Whether a and b may report: one is a trigger, and they are not parts of one body.
bool Reports(const Collider3D* a, const Collider3D* b) {
    if (a == b || (!a->IsTrigger() && !b->IsTrigger())) return false;
    const Body3D* ba = a->AttachedBody();
    return !ba || ba != b->AttachedBody();
}

std::pair<Collider3D*, Collider3D*> Ordered(Collider3D* a, Collider3D* b) {
    return a < b ? std::pair{a, b} : std::pair{b, a};
}

template <class Touch>
struct SweepHits : btCollisionWorld::ConvexResultCallback {
    Collider3D* self = nullptr;
    std::vector<Touch>* out = nullptr;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        Collider3D* other = ColliderOf(r.m_hitCollisionObject);
        if (other && Reports(self, other))
            out->push_back({Ordered(self, other), float(r.m_hitFraction)});
        // Keeping the fraction at 1 asks for every object on the way, not just the nearest.
        return 1;
    }
};

struct OverlapHits : btCollisionWorld::ContactResultCallback {
    Collider3D* self = nullptr;
    const btCollisionObject* selfObject = nullptr;
    std::vector<std::pair<Collider3D*, Collider3D*>>* out = nullptr;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        const btCollisionObject* o = a->getCollisionObject() == selfObject
                                         ? b->getCollisionObject()
                                         : a->getCollisionObject();
        Collider3D* other = ColliderOf(o);
        if (other && Reports(self, other)) out->push_back(Ordered(self, other));
        return 0;
    }
};

}  // namespace

Physics3D::Physics3D(Engine& engine)
    : mEngine(&engine),
      mConfig(std::make_unique<btDefaultCollisionConfiguration>()),
      mDispatcher(std::make_unique<btCollisionDispatcher>(mConfig.get())),
      mBroadphase(std::make_unique<btDbvtBroadphase>()),
      mWorld(std::make_unique<btCollisionWorld>(mDispatcher.get(), mBroadphase.get(),
                                                mConfig.get())) {}

Physics3D::~Physics3D() {
    // Colliders still enabled when the engine goes without a normal quit must not reach back.
    for (Collider3D* c : mColliders) {
        if (c->mObject) mWorld->removeCollisionObject(c->mObject.get());
        c->mObject.reset();
        c->mWorld = nullptr;
    }
}

void Physics3D::AddCollider(Collider3D& c) { mColliders.push_back(&c); }

void Physics3D::RemoveCollider(Collider3D& c) {
    std::erase(mColliders, &c);
    std::erase_if(mPairs, [&](const Pair& p) {
        if (p.first != &c && p.second != &c) return false;
        Record(false, p);
        return true;
    });
}

void Physics3D::Record(bool enter, const Pair& p) {
    mEvents.push_back({enter, p.first->GetHandle(), p.second->GetHandle()});
}

void Physics3D::PhysicsStep(float) {
    // Bodies arrive first, so the colliders below read their new poses.
    for (Collider3D* c : mColliders) {
        if (Body3D* b = c->AttachedBody(); b && b->mMovePending) {
            b->mMovePending = false;
            b->Owner().SetPosition(b->mTarget);
        }
    }
    // Still colliders follow their objects before bodies sweep against them.
    for (Collider3D* c : mColliders) {
        if (!c->mObject || c->AttachedBody()) continue;
        if (c->Owner().TransformVersion() == c->mSyncedVersion) continue;
        c->mSyncedVersion = c->Owner().TransformVersion();
        if (!c->UsableTransform("not moved: the new")) continue;
        c->mObject->setWorldTransform(c->CurrentTransform());
        mWorld->updateSingleAabb(c->mObject.get());
    }
    mTouched.clear();
    mNow.clear();
    for (Collider3D* c : mColliders) {
        if (!c->mObject || !c->AttachedBody()) continue;
        btCollisionObject* o = c->mObject.get();
        bool moved = false;
        if (c->Owner().TransformVersion() != c->mSyncedVersion) {
            c->mSyncedVersion = c->Owner().TransformVersion();
            // Moved out of range, the collider stays where it was (and keeps its overlaps).
            moved = c->UsableTransform("not moved: the new");
        }
        if (moved) {
            const btTransform from = o->getWorldTransform();
            const btTransform to = c->CurrentTransform();
            auto* convex = dynamic_cast<btConvexShape*>(c->mShape.get());
            if (convex && (to.getOrigin() - from.getOrigin()).length2() > 1e-12f) {
                SweepHits<Touch> sweep;
                sweep.self = c;
                sweep.out = &mTouched;
                mWorld->convexSweepTest(convex, from, to, sweep);
            }
            o->setWorldTransform(to);
            mWorld->updateSingleAabb(o);
        }
        OverlapHits overlap;
        overlap.self = c;
        overlap.selfObject = o;
        overlap.out = &mNow;
        mWorld->contactTest(o, overlap);
    }
    std::sort(mNow.begin(), mNow.end());
    mNow.erase(std::unique(mNow.begin(), mNow.end()), mNow.end());
    // Passes are reported in the order the sweep met them. An insertion sort: stable like
    // std::stable_sort, without its temporary buffer on the heap each step (touches are few).
    for (size_t i = 1; i < mTouched.size(); ++i) {
        const Touch t = mTouched[i];
        size_t j = i;
        for (; j > 0 && t.fraction < mTouched[j - 1].fraction; --j) mTouched[j] = mTouched[j - 1];
        mTouched[j] = t;
    }

    // Compare with the last step: ends, then begins (with a pass-through as both).
    for (const Pair& p : mPairs)
        if (!std::binary_search(mNow.begin(), mNow.end(), p)) Record(false, p);
    for (size_t i = 0; i < mTouched.size(); ++i) {
        const Pair& p = mTouched[i].pair;
        bool seen = false;
        for (size_t k = 0; k < i && !seen; ++k) seen = mTouched[k].pair == p;
        if (seen || std::binary_search(mPairs.begin(), mPairs.end(), p) ||
            std::binary_search(mNow.begin(), mNow.end(), p))
            continue;
        Record(true, p);
        Record(false, p);
    }
    for (const Pair& p : mNow)
        if (!std::binary_search(mPairs.begin(), mPairs.end(), p)) Record(true, p);
    mPairs.swap(mNow);
    DeliverEvents();
}

void Physics3D::DeliverEvents() {
    if (mDelivering) return;
    mDelivering = true;
    for (size_t i = 0; i < mEvents.size(); ++i) {
        const Event e = mEvents[i];
        Deliver(e, true);
        Deliver(e, false);
    }
    mEvents.clear();
    mDelivering = false;
}

void Physics3D::Deliver(const Event& e, bool sideA) {
    auto resolve = [&](Collider3D*& self, Collider3D*& other) {
        self = static_cast<Collider3D*>(Object::Resolve(sideA ? e.a : e.b));
        other = static_cast<Collider3D*>(Object::Resolve(sideA ? e.b : e.a));
        return self && other;
    };
    Collider3D* self = nullptr;
    Collider3D* other = nullptr;
    if (!resolve(self, other)) return;
    // By handle, as a callback may add or destroy components; the list is reused, since
    // delivery never re-enters itself.
    mTargets.clear();
    self->GetObject()->CollectBehaviours(mTargets);
    if (Body3D* b = self->AttachedBody(); b && b->GetObject() != self->GetObject())
        b->GetObject()->CollectBehaviours(mTargets);
    for (Handle h : mTargets) {
        if (!resolve(self, other)) return;
        auto* b = static_cast<Behaviour*>(Object::Resolve(h));
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (e.enter) b->OnTriggerEnter3D(*other);
        else b->OnTriggerExit3D(*other);
    }
}

}  // namespace engine
