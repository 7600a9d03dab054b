/*
 * Tells the reflection registry which physics component types exist and how their fields are read
 * and written. Each type is added under a name, and the builder that Add returns chains one entry
 * per field: Property ties a field name to a getter and a setter, Field ties it straight to a data
 * member. The 2D colliders get their shared fields from one helper, and the 3D types are added
 * last, into the same registry, by a function of their own.
 */
#include "engine/physics2d/register_physics.h"

#include "engine/core/reflection.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/layers2d.h"
#include "engine/physics3d/body3d.h"
#include "engine/physics3d/collider3d.h"

namespace engine {
namespace {

// Adds the fields the 2D colliders have in common. The value types are spelled out, which matters
// for inherited accessors: their address is typed by the base class that declares them, not by C.
// The extra template keyword is needed because t depends on C; without it the compiler reads the <
// as less-than.
template <class C>
void ColliderFields(TypeBuilder<C> t) {
    t.template Property<float>("friction", &C::Friction, &C::SetFriction)
        .template Property<float>("bounciness", &C::Bounciness, &C::SetBounciness)
        .template Property<float>("density", &C::Density, &C::SetDensity)
        .template Property<bool>("isTrigger", &C::IsTrigger, &C::SetTrigger)
        .template Property<Vec2>("offset", &C::Offset, &C::SetOffset);
}

}  // namespace

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    // The kind is exchanged by name, through a pair of accessors made for that.
    r.Add<Body2D>("Body2D")
        .Property("kind", &Body2D::KindName, &Body2D::SetKindName)
        .Property("mass", &Body2D::Mass, &Body2D::SetMass)
        .Property("gravityScale", &Body2D::GravityScale, &Body2D::SetGravityScale)
        .Property("linearDamping", &Body2D::LinearDamping, &Body2D::SetLinearDamping)
        .Property("angularDamping", &Body2D::AngularDamping, &Body2D::SetAngularDamping)
        .Property("fixedRotation", &Body2D::FixedRotation, &Body2D::SetFixedRotation)
        .Property("fast", &Body2D::Fast, &Body2D::SetFast)
        .Property("velocity", &Body2D::Velocity, &Body2D::SetVelocity)
        .Property("angularVelocity", &Body2D::AngularVelocity, &Body2D::SetAngularVelocity);

    // The argument is evaluated first, so a circle gets its radius and then the five shared
    // fields, six in all. ColliderFields takes the builder by value and returns nothing, so it
    // relies on a copied builder still adding to the same registered type.
    ColliderFields(r.Add<CircleCollider2D>("CircleCollider2D")
                       .Property("radius", &CircleCollider2D::Radius, &CircleCollider2D::SetRadius));
    ColliderFields(r.Add<BoxCollider2D>("BoxCollider2D")
                       .Property("size", &BoxCollider2D::Size, &BoxCollider2D::SetSize));
    ColliderFields(r.Add<PolygonCollider2D>("PolygonCollider2D")
                       .Property("points", &PolygonCollider2D::Points,
                                 &PolygonCollider2D::SetPoints));

    r.Add<DragJoint2D>("DragJoint2D")
        .Property("anchor", &DragJoint2D::Anchor, &DragJoint2D::SetAnchor)
        .Property("target", &DragJoint2D::Target, &DragJoint2D::SetTarget)
        .Property("frequency", &DragJoint2D::Frequency, &DragJoint2D::SetFrequency)
        .Property("dampingRatio", &DragJoint2D::DampingRatio, &DragJoint2D::SetDampingRatio)
        .Property("maxForce", &DragJoint2D::MaxForce, &DragJoint2D::SetMaxForce);
    r.Add<SpringJoint2D>("SpringJoint2D")
        .Property<Ref<Body2D>>("connectedBody", &SpringJoint2D::ConnectedRef, &SpringJoint2D::SetConnectedRef)
        .Property("anchor", &SpringJoint2D::Anchor, &SpringJoint2D::SetAnchor)
        .Property("connectedAnchor", &SpringJoint2D::ConnectedAnchor,
                  &SpringJoint2D::SetConnectedAnchor)
        .Property("frequency", &SpringJoint2D::Frequency, &SpringJoint2D::SetFrequency)
        .Property("dampingRatio", &SpringJoint2D::DampingRatio, &SpringJoint2D::SetDampingRatio)
        .Property("autoDistance", &SpringJoint2D::AutoDistance, &SpringJoint2D::SetAutoDistance)
        .Property("distance", &SpringJoint2D::Distance, &SpringJoint2D::SetDistance);
    // The two limits are separate properties, set one call at a time: changing a range of 0 to 10
    // into 20 to 30, lower first, passes through 20 to 10.
    r.Add<HingeJoint2D>("HingeJoint2D")
        .Property<Ref<Body2D>>("connectedBody", &HingeJoint2D::ConnectedRef, &HingeJoint2D::SetConnectedRef)
        .Property("anchor", &HingeJoint2D::Anchor, &HingeJoint2D::SetAnchor)
        .Property("autoConnectedAnchor", &HingeJoint2D::AutoConnectedAnchor,
                  &HingeJoint2D::SetAutoConnectedAnchor)
        .Property("connectedAnchor", &HingeJoint2D::ConnectedAnchor,
                  &HingeJoint2D::SetConnectedAnchor)
        .Property("useLimits", &HingeJoint2D::UseLimits, &HingeJoint2D::SetUseLimits)
        .Property("lowerAngle", &HingeJoint2D::LowerAngle, &HingeJoint2D::SetLowerAngle)
        .Property("upperAngle", &HingeJoint2D::UpperAngle, &HingeJoint2D::SetUpperAngle)
        .Property("useMotor", &HingeJoint2D::UseMotor, &HingeJoint2D::SetUseMotor)
        .Property("motorSpeed", &HingeJoint2D::MotorSpeed, &HingeJoint2D::SetMotorSpeed)
        .Property("maxMotorTorque", &HingeJoint2D::MaxMotorTorque,
                  &HingeJoint2D::SetMaxMotorTorque);
    // These are bound as plain members, so writing one runs no setter; whoever applies the
    // settings has to read them afterwards.
    r.Add<Physics2DSettings>("Physics2DSettings")
        .Field("gravity", &Physics2DSettings::gravity)
        .Field("layerNames", &Physics2DSettings::layerNames)
        .Field("ignoredPairs", &Physics2DSettings::ignoredPairs);

    RegisterPhysics3DTypes(r);
}

}  // namespace engine
