/*
 * Keeps one Bullet collision object per enabled collider in step with its settings. OnEnable
 * builds the shape and object and enters them in the world, setters rebuild them through Changed,
 * and OnDisable takes them out again. Position and rotation go into the object's transform, while
 * scale is baked into the shape by MakeShape. A shape or placement outside the usable range leaves
 * the collider without an object, so mObject being set is the sign that it was made.
 */
#include "engine/physics3d/collider3d.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>

#include <btBulletCollisionCommon.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics3d/body3d.h"
#include "engine/physics3d/physics3d.h"

namespace engine {
namespace physics3d {

bool Usable(Vec3 v) {
    return Usable(v.x) && Usable(v.y) && Usable(v.z);
}

}  // namespace physics3d

using physics3d::Usable;

Collider3D::Collider3D() = default;
Collider3D::~Collider3D() {
    // A remaining object would still be listed in the Bullet world, with a user pointer to this
    // freed collider.
    assert(!mObject && "a collider is freed only after OnDisable");
}

// A disabled Body3D is passed over and the walk goes on upward, so the answer can change whenever
// a body is switched on or off.
Body3D* Collider3D::AttachedBody() const {
    for (const SceneObject* o = GetObject(); o; o = o->Parent()) {
        Body3D* b = o->GetComponent<Body3D>();
        if (b && b->IsEnabled()) return b;
    }
    return nullptr;
}

const char* Collider3D::TypeName() const {
    return Type() ? Type()->name.c_str() : "Collider3D";
}

bool Collider3D::UsableTransform(const char* what) const {
    const SceneObject& o = Owner();
    const Quat q = o.Rotation();
    // The placed centre is checked, not just the setting: a centre of 1e5 under a scale of 1e4
    // lands at 1e9, past the 1e8 bound.
    const Vec3 c = o.TransformPoint(mCenter);
    if (Usable(c) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
        std::isfinite(q.w))
        return true;
    Log::Error(Named(TypeName(), o) + ": " + what + " position " + Shown(c) +
               " is out of the world's range");
    return false;
}

// The lower bound applies to each component. Sizes pass 0, so zero is accepted here and refused
// only when the shape is made.
bool Collider3D::Check(const char* what, Vec3 v, float low) const {
    if (Usable(v) && v.x >= low && v.y >= low && v.z >= low) return true;
    Log::Error(Named(TypeName(), Owner()) + ": " + what + " " + Shown(v) + " ignored");
    return false;
}

btTransform Collider3D::CurrentTransform() const {
    const SceneObject& o = Owner();
    const Quat q = o.Rotation();
    const Vec3 c = o.TransformPoint(mCenter);
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(c.x, c.y, c.z));
}

void Collider3D::OnEnable() {
    // Must come first, as Build adds the object through mWorld.
    mWorld = &GetEngine().GetSubsystem<Physics3D>();
    Build();
    mWorld->AddCollider(*this);
}

void Collider3D::OnDisable() {
    if (!mWorld) return;
    mWorld->RemoveCollider(*this);
    Unbuild();
}

// Without a built object the new value simply waits for the next Build.
void Collider3D::Changed() {
    if (mObject) Build();
}

void Collider3D::Build() {
    Unbuild();
    if (!UsableTransform("not made: its")) return;
    const Vec3 s = Owner().LossyScale();
    // Mirroring does not matter to these shapes, so a scale of -2 sizes them like 2.
    mShape = MakeShape({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    if (!mShape) return;
    mObject = std::make_unique<btCollisionObject>();
    mObject->setCollisionShape(mShape.get());
    mObject->setWorldTransform(CurrentTransform());
    mObject->setUserPointer(this);
    // Only overlaps are asked for; no contact response.
    mObject->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Marks the transform just applied as the one already synced.
    mSyncedVersion = Owner().TransformVersion();
    mWorld->World().addCollisionObject(mObject.get());
}

// The order matters: the world points to the object and the object to the shape, so each is let go
// before what it points to is freed. Does nothing harmful when nothing was built.
void Collider3D::Unbuild() {
    if (mObject && mWorld) mWorld->World().removeCollisionObject(mObject.get());
    mObject.reset();
    mShape.reset();
}

void Collider3D::SetCenter(Vec3 center) {
    if (!Check("center", center, -physics3d::kMaxValue)) return;
    mCenter = center;
    Changed();
}

void Collider3D::Dump(Json& out) const {
    Component::Dump(out);
    out["enabled"] = IsEnabled();
}

void SphereCollider3D::SetRadius(float radius) {
    if (!Check("radius", {radius, radius, radius}, 0)) return;
    mRadius = radius;
    Changed();
}

std::unique_ptr<btCollisionShape> SphereCollider3D::MakeShape(Vec3 scale) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
    const float r = mRadius * std::max({scale.x, scale.y, scale.z});
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(r >= physics3d::kMinSize && r <= physics3d::kMaxValue)) {
        Log::Error(Named("SphereCollider3D", Owner()) + ": not made: radius x scale " + Shown(r) +
                   " (it must be " + Shown(physics3d::kMinSize) + " to " +
                   Shown(physics3d::kMaxValue) + ")");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

void BoxCollider3D::SetSize(Vec3 size) {
    if (!Check("size", size, 0)) return;
    mSize = size;
    Changed();
}

std::unique_ptr<btCollisionShape> BoxCollider3D::MakeShape(Vec3 scale) const {
    // Bullet takes half sides: size (1, 1, 1) at scale (2, 1, 1) gives (1, 0.5, 0.5). The error
    // line doubles them back to full edges.
    const Vec3 h = mSize.Scaled(scale) * 0.5f;
    const auto fits = [](float v) { return v >= physics3d::kMinSize && v <= physics3d::kMaxValue; };
    if (!(fits(h.x) && fits(h.y) && fits(h.z))) {
        Log::Error(Named("BoxCollider3D", Owner()) + ": not made: size x scale " + Shown(h * 2.0f) +
                   " (every side must be " + Shown(2 * physics3d::kMinSize) + " to " +
                   Shown(2 * physics3d::kMaxValue) + ")");
        return nullptr;
    }
    return std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
}

}  // namespace engine
