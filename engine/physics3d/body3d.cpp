/*
 * Holds the requested target of a kinematic 3D body until the physics world picks it up, and
 * registers the 3D component types with their fields.
 */
#include "engine/physics3d/body3d.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics3d/collider3d.h"

namespace engine {

// Only records the request; the object does not move here. A second call before the step replaces
// the first target, while a refused one leaves an earlier pending move as it was.
void Body3D::MoveTo(Vec3 position) {
    if (!physics3d::Usable(position)) {
        Log::Error(Named("Body3D", Owner()) + ": move to " + Shown(position) +
                   " ignored");
        return;
    }
    mMovePending = true;
    mTarget = position;
}

void Body3D::Dump(Json& out) const {
    Component::Dump(out);
    out["enabled"] = IsEnabled();
    out["kind"] = "Kinematic";
}

void RegisterPhysics3DTypes(TypeRegistry& r) {
    r.Add<Body3D>("Body3D");
    // IsTrigger and Center are declared in Collider3D, so their types are given explicitly; Radius
    // is the sphere's own and can be deduced.
    r.Add<SphereCollider3D>("SphereCollider3D")
        .Property<bool>("isTrigger", &SphereCollider3D::IsTrigger, &SphereCollider3D::SetTrigger)
        .Property<Vec3>("center", &SphereCollider3D::Center, &SphereCollider3D::SetCenter)
        .Property("radius", &SphereCollider3D::Radius, &SphereCollider3D::SetRadius);
    r.Add<BoxCollider3D>("BoxCollider3D")
        .Property<bool>("isTrigger", &BoxCollider3D::IsTrigger, &BoxCollider3D::SetTrigger)
        .Property<Vec3>("center", &BoxCollider3D::Center, &BoxCollider3D::SetCenter)
        .Property("size", &BoxCollider3D::Size, &BoxCollider3D::SetSize);
}

}  // namespace engine
