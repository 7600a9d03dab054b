#pragma once
// 3D colliders for triggers: a sphere or a box, placed at `center` in the object's local space
// and sized by the object's scale. A collider belongs to the nearest enabled Body3D on its object
// or above; without one it stays where its object is. Enabling and disabling is safe at any
// moment, callbacks included; a disabled collider ends its overlaps (exits are reported while
// both colliders live).
//
// Units: world units; sizes are full edge lengths, radii in the object's local units.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine {

class Body3D;
class Physics3D;

class Collider3D : public Behaviour {
public:
    Collider3D();
    ~Collider3D() override;

    bool IsTrigger() const { return mTrigger; }
    void SetTrigger(bool trigger) { mTrigger = trigger; }
    Vec3 Center() const { return mCenter; }
    void SetCenter(Vec3 center);
    Body3D* AttachedBody() const;

    void OnEnable() override;
    void OnDisable() override;
    void Dump(nlohmann::json& out) const override;

protected:
    // The shape at the object's current scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const = 0;
    void Changed();

private:
    friend class Physics3D;
    void Build();
    void Unbuild();
    // The collider's world transform now, from its object.
    btTransform CurrentTransform() const;

    bool mTrigger = false;
    Vec3 mCenter;
    Physics3D* mWorld = nullptr;
    std::unique_ptr<btCollisionShape> mShape;
    std::unique_ptr<btCollisionObject> mObject;
    uint64_t mSyncedVersion = 0;
    bool mDirty = true;
};

class SphereCollider3D : public Collider3D {
public:
    float Radius() const { return mRadius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

private:
    float mRadius = 0.5f;
};

class BoxCollider3D : public Collider3D {
public:
    Vec3 Size() const { return mSize; }
    void SetSize(Vec3 size);

protected:
    std::unique_ptr<btCollisionShape> MakeShape(Vec3 scale) const override;

private:
    Vec3 mSize{1, 1, 1};
};

}  // namespace engine
