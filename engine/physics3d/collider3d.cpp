#include "engine/physics3d/collider3d.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics3d/body3d.h"
#include "engine/physics3d/physics3d.h"

namespace engine {

Collider3D::Collider3D() = default;
Collider3D::~Collider3D() { assert(!mObject && "a collider is freed only after OnDisable"); }

Body3D* Collider3D::AttachedBody() const {
    for (const SceneObject* o = GetObject(); o; o = o->Parent()) {
        Body3D* b = o->GetComponent<Body3D>();
        if (b && b->IsEnabled()) return b;
    }
    return nullptr;
}

btTransform Collider3D::CurrentTransform() const {
    const SceneObject& o = Owner();
    const Quat q = o.Rotation();
    const Vec3 c = o.TransformPoint(mCenter);
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(c.x, c.y, c.z));
}

void Collider3D::OnEnable() {
    mWorld = &GetEngine().GetSubsystem<Physics3D>();
    Build();
    mWorld->AddCollider(*this);
}

void Collider3D::OnDisable() {
    if (!mWorld) return;
    mWorld->RemoveCollider(*this);
    Unbuild();
}

void Collider3D::Changed() {
    if (mObject) Build();
}

void Collider3D::Build() {
    Unbuild();
    const Vec3 s = Owner().LossyScale();
    mShape = MakeShape({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    if (!mShape) return;
    mObject = std::make_unique<btCollisionObject>();
    mObject->setCollisionShape(mShape.get());
    mObject->setWorldTransform(CurrentTransform());
    mObject->setUserPointer(this);
    // Only overlaps are asked for; no contact response.
    mObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    mSyncedVersion = Owner().TransformVersion();
    mWorld->World().addCollisionObject(mObject.get());
}

void Collider3D::Unbuild() {
    if (mObject && mWorld) mWorld->World().removeCollisionObject(mObject.get());
    mObject.reset();
    mShape.reset();
}

void Collider3D::SetCenter(Vec3 center) {
    mCenter = center;
    Changed();
}

void Collider3D::Dump(Json& out) const {
    Component::Dump(out);
    out["enabled"] = IsEnabled();
}

void SphereCollider3D::SetRadius(float radius) {
    mRadius = radius;
    Changed();
}

std::unique_ptr<btCollisionShape> SphereCollider3D::MakeShape(Vec3 scale) const {
    const float r = mRadius * std::max({scale.x, scale.y, scale.z});
    if (!(r > 0)) {
        Log::Error("SphereCollider3D on " + Owner().Path() + ": the radius must be above 0");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

void BoxCollider3D::SetSize(Vec3 size) {
    mSize = size;
    Changed();
}

std::unique_ptr<btCollisionShape> BoxCollider3D::MakeShape(Vec3 scale) const {
    const Vec3 h = mSize.Scaled(scale) * 0.5f;
    if (!(h.x > 0 && h.y > 0 && h.z > 0)) {
        Log::Error("BoxCollider3D on " + Owner().Path() + ": every side must be above 0");
        return nullptr;
    }
    return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
}

}  // namespace engine
