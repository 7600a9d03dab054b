#pragma once
// 3D colliders for triggers: a sphere or a box, placed at `center` in the object's local space
// and sized by the object's scale. A collider belongs to the nearest enabled Body3D on its object
// or above; without one it stays where its object is. Enabling and disabling is safe at any
// moment, callbacks included; a disabled collider ends its overlaps (exits are reported while
// both colliders live).
//
// Settings that are not finite, out of range or negative are refused with an error line (the
// old value stays); a collider whose object is out of range or scaled to nothing is not made,
// and one moved out of range stays where it was, with an error line naming the object.
//
// Units: world units; sizes are full edge lengths, radii in the object's local units.

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/error_text.h"
#include "engine/core/math.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine {

class Body3D;
class Physics3D;

namespace physics3d {
// Bullet's sums lose all meaning (and its broadphase its footing) on values that are not finite
// or past this bound; positions, sizes and move targets are checked against it.
inline constexpr float kMaxValue = 1e8f;
// The smallest radius or half side a shape is made with.
inline constexpr float kMinSize = 1e-4f;
inline bool Usable(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxValue;
}
bool Usable(Vec3 v);
}  // namespace physics3d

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
    // Whether a setter's value is usable (finite, in range, each part at least `low`); if not,
    // an error line and the setter keeps the old value.
    bool Check(const char* what, Vec3 v, float low) const;
    const char* TypeName() const;

private:
    friend class Physics3D;
    void Build();
    void Unbuild();
    // The collider's world transform now, from its object.
    btTransform CurrentTransform() const;
    // Whether that transform is usable; if not, an error line "<what> position ...".
    bool UsableTransform(const char* what) const;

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
