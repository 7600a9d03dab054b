/*
 * Ties the Box2D body of a joint's object to another body, or to the world's ground body, by a
 * mouse, distance or revolute joint. Enabling registers the joint with the physics world, and
 * Build later makes the Box2D joint through the subclass's Create, always destroying the previous
 * one first. Setters store their value; those for anchors and connections then mark the joint
 * dirty, while the others write to a live joint at once. Angles are kept in degrees and converted
 * to radians at the Box2D calls.
 */
#include "engine/physics2d/joints2d.h"

#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/native2d.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

using physics2d::FromB2;
using physics2d::kMaxValue;
using physics2d::ToB2;
using physics2d::Usable;

Joint2D::~Joint2D() { assert(!mJoint && "a joint is freed only after OnDisable removed it"); }

// A disabled Body2D counts as none, so Build makes no joint for it.
Body2D* Joint2D::GetBody() const {
    Body2D* b = Owner().GetComponent<Body2D>();
    return b && b->IsEnabled() ? b : nullptr;
}

void Joint2D::SetConnectedBody(Body2D* body) {
    mConnected = body;
    Changed();
}

// Only registers the joint; the Box2D joint is made in Build, once the bodies it needs exist.
void Joint2D::OnEnable() {
    mWorld = &GetEngine().GetSubsystem<Physics2D>();
    mDirty = true;
    mWorld->AddJoint(*this);
}

// The Box2D joint goes before the registration does. A null mWorld means the joint was never
// enabled, so there is nothing to undo.
void Joint2D::OnDisable() {
    if (!mWorld) return;
    Unbuild();
    mWorld->RemoveJoint(*this);
}

// Unlike Collider2D::Changed, this sets the flag alone and does not notify the world.
void Joint2D::Changed() { mDirty = true; }

// Pass 0 as `low` to refuse negatives, or -kMaxValue where the sign carries meaning, as for angles
// and motor speed.
bool Joint2D::Check(const char* what, float v, float low) const {
    if (Usable(v) && v >= low) return true;
    Log::Error(Named(Type() ? Type()->name.c_str() : "Joint2D", Owner()) + ": " + what + " " +
               Shown(v) + " ignored");
    return false;
}

bool Joint2D::Check(const char* what, Vec2 v) const {
    if (Usable(v)) return true;
    Log::Error(Named(Type() ? Type()->name.c_str() : "Joint2D", Owner()) + ": " + what + " " +
               Shown(v) + " ignored");
    return false;
}

// Unbuild runs first, so every early return below leaves mJoint null, and the setters then just
// store their values.
void Joint2D::Build() {
    Unbuild();
    if (!mWorld || !IsActiveAndEnabled()) return;
    Body2D* self = GetBody();
    if (!self || !self->Native()) return;
    b2Body* other = mWorld->GroundBody();
    if (mConnected.GetHandle()) {
        // A connected body that is gone leaves the joint inert rather than pinned to the world.
        Body2D* connected = mConnected.Get();
        // Box2D asserts that a joint's two bodies differ, so a joint connected to its own body is
        // not made.
        if (!connected || !connected->Native() || connected == self) return;
        other = connected->Native();
    }
    mJoint = Create(mWorld->World(), self->Native(), other);
}

void Joint2D::Unbuild() {
    if (mJoint && mWorld) {
        assert(!mWorld->World().IsLocked() && "joints change after the 2D step, not inside it");
        mWorld->World().DestroyJoint(mJoint);
    }
    mJoint = nullptr;
}

void Joint2D::Dump(Json& out) const {
    Component::Dump(out);
    out["enabled"] = IsEnabled();
}

// --- Drag

void DragJoint2D::SetAnchor(Vec2 local) {
    if (!Check("anchor", local)) return;
    mAnchor = local;
    Changed();
}

void DragJoint2D::SetTarget(Vec2 world) {
    if (!Check("target", world)) return;
    mTarget = world;
    // Tells Create to aim at this point instead of holding the body where it is.
    mTargetSet = true;
    if (mJoint) static_cast<b2MouseJoint*>(mJoint)->SetTarget(ToB2(world));
}

void DragJoint2D::SetFrequency(float hertz) {
    if (!Check("frequency", hertz, 0)) return;
    mFrequency = hertz;
    // Pushes the new stiffness to a live joint; without one this does nothing and Create uses the
    // stored value.
    BeforeStep();
}

void DragJoint2D::SetDampingRatio(float ratio) {
    if (!Check("damping ratio", ratio, 0)) return;
    mDampingRatio = ratio;
    BeforeStep();
}

void DragJoint2D::SetMaxForce(float newtons) {
    if (!Check("max force", newtons, 0)) return;
    mMaxForce = newtons;
    if (mJoint) static_cast<b2MouseJoint*>(mJoint)->SetMaxForce(newtons);
}

void DragJoint2D::BeforeStep() {
    if (!mJoint) return;
    // The stiffness depends on the body's mass, which changes with its kind and colliders (a
    // kinematic piece grabbed and then made dynamic), so it is worked out again each step.
    auto* j = static_cast<b2MouseJoint*>(mJoint);
    float stiffness = 0, damping = 0;
    // Stiffness is mass x (2 pi f)^2 and damping 2 x mass x ratio x 2 pi f. For a 2 kg body
    // dragged against the ground at 1 Hz and ratio 0.5, that is about 79 and 12.6.
    b2LinearStiffness(stiffness, damping, mFrequency, mDampingRatio, j->GetBodyA(), j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

b2Joint* DragJoint2D::Create(b2World& world, b2Body* self, b2Body* other) {
    // Box2D takes the anchor from the target at creation: start on the anchor, then aim.
    b2MouseJointDef def;
    // A mouse joint pulls body B alone, so the dragged body must be B.
    def.bodyA = other;
    def.bodyB = self;
    def.target = self->GetWorldPoint(ToB2(mAnchor));
    def.maxForce = mMaxForce;
    // Cast to Joint2D before the pointer becomes an integer, so that it can be read back as a
    // Joint2D* whatever the subclass.
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
    b2LinearStiffness(def.stiffness, def.damping, mFrequency, mDampingRatio, other, self);
    auto* j = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    // With no target set, the body is held at its current anchor. mTargetSet stays false, so a
    // rebuild takes the anchor's position afresh.
    if (mTargetSet) j->SetTarget(ToB2(mTarget));
    else mTarget = FromB2(def.target);
    return j;
}

// --- Spring

void SpringJoint2D::SetAnchor(Vec2 local) {
    if (!Check("anchor", local)) return;
    mAnchor = local;
    Changed();
}

void SpringJoint2D::SetConnectedAnchor(Vec2 point) {
    if (!Check("connected anchor", point)) return;
    mConnectedAnchor = point;
    Changed();
}

void SpringJoint2D::SetFrequency(float hertz) {
    if (!Check("frequency", hertz, 0)) return;
    mFrequency = hertz;
    BeforeStep();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
    if (!Check("damping ratio", ratio, 0)) return;
    mDampingRatio = ratio;
    BeforeStep();
}

// Turning this off keeps the last measured distance, since Create overwrites mDistance only in
// automatic mode.
void SpringJoint2D::SetAutoDistance(bool automatic) {
    mAutoDistance = automatic;
    Changed();
}

void SpringJoint2D::SetDistance(float distance) {
    if (!Check("distance", distance, 0)) return;
    mDistance = distance;
    // Otherwise the next Create would replace the given distance with a measured one.
    mAutoDistance = false;
    if (mJoint) static_cast<b2DistanceJoint*>(mJoint)->SetLength(distance);
}

void SpringJoint2D::BeforeStep() {
    if (!mJoint) return;
    auto* j = static_cast<b2DistanceJoint*>(mJoint);
    float stiffness = 0, damping = 0;
    if (mFrequency > 0)
        b2LinearStiffness(stiffness, damping, mFrequency, mDampingRatio, j->GetBodyA(),
                          j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
}

b2Joint* SpringJoint2D::Create(b2World& world, b2Body* self, b2Body* other) {
    b2DistanceJointDef def;
    def.bodyA = self;
    def.bodyB = other;
    def.localAnchorA = ToB2(mAnchor);
    // Without a connected body the connected anchor is a world point, which is the ground
    // body's local point too (the ground sits at the origin).
    def.localAnchorB = ToB2(mConnectedAnchor);
    const b2Vec2 a = self->GetWorldPoint(def.localAnchorA);
    const b2Vec2 b = other->GetWorldPoint(def.localAnchorB);
    // Measured between the anchors in world space as the bodies stand now: anchors at (0, 0) and
    // (3, 4) give 5.
    if (mAutoDistance) mDistance = (b - a).Length();
    def.length = mDistance;
    // At frequency 0 the equal limits make a rigid rod: a distance of 5 gives 5 to 5. Above 0 the
    // range is left open, so the spring alone governs the length.
    def.minLength = mFrequency > 0 ? 0.0f : mDistance;
    def.maxLength = mFrequency > 0 ? FLT_MAX : mDistance;
    // Box2D's default is false, which would stop the two joined bodies from colliding with each
    // other.
    def.collideConnected = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
    if (mFrequency > 0)
        b2LinearStiffness(def.stiffness, def.damping, mFrequency, mDampingRatio, self, other);
    return world.CreateJoint(&def);
}

// --- Hinge

void HingeJoint2D::SetAnchor(Vec2 local) {
    if (!Check("anchor", local)) return;
    mAnchor = local;
    Changed();
}

void HingeJoint2D::SetConnectedAnchor(Vec2 point) {
    if (!Check("connected anchor", point)) return;
    mConnectedAnchor = point;
    // Keeps Create from overwriting the given point with a computed one.
    mAutoConnectedAnchor = false;
    Changed();
}

void HingeJoint2D::SetAutoConnectedAnchor(bool automatic) {
    mAutoConnectedAnchor = automatic;
    Changed();
}

void HingeJoint2D::SetUseLimits(bool use) {
    mUseLimits = use;
    if (mJoint) static_cast<b2RevoluteJoint*>(mJoint)->EnableLimit(use);
}

void HingeJoint2D::SetLimits(float lowerDegrees, float upperDegrees) {
    if (!Check("lower angle", lowerDegrees, -kMaxValue) ||
        !Check("upper angle", upperDegrees, -kMaxValue))
        return;
    mLowerAngle = lowerDegrees;
    // Box2D asserts that lower does not exceed upper, so a reversed pair collapses onto the lower
    // angle: (30, 10) becomes 30 to 30.
    mUpperAngle = upperDegrees < lowerDegrees ? lowerDegrees : upperDegrees;
    if (mJoint)
        static_cast<b2RevoluteJoint*>(mJoint)->SetLimits(mLowerAngle * kDegToRad,
                                                         mUpperAngle * kDegToRad);
}

void HingeJoint2D::SetUseMotor(bool use) {
    mUseMotor = use;
    if (mJoint) static_cast<b2RevoluteJoint*>(mJoint)->EnableMotor(use);
}

void HingeJoint2D::SetMotorSpeed(float degreesPerSecond) {
    if (!Check("motor speed", degreesPerSecond, -kMaxValue)) return;
    mMotorSpeed = degreesPerSecond;
    if (mJoint) static_cast<b2RevoluteJoint*>(mJoint)->SetMotorSpeed(degreesPerSecond * kDegToRad);
}

void HingeJoint2D::SetMaxMotorTorque(float torque) {
    if (!Check("max motor torque", torque, 0)) return;
    mMaxMotorTorque = torque;
    if (mJoint) static_cast<b2RevoluteJoint*>(mJoint)->SetMaxMotorTorque(torque);
}

// Relative to the pose in which the joint was last built, where it reads 0; also 0 while there is
// no joint.
float HingeJoint2D::JointAngle() const {
    return mJoint ? static_cast<b2RevoluteJoint*>(mJoint)->GetJointAngle() * kRadToDeg : 0.0f;
}

b2Joint* HingeJoint2D::Create(b2World& world, b2Body* self, b2Body* other) {
    b2RevoluteJointDef def;
    def.bodyA = other;
    def.bodyB = self;
    def.localAnchorB = ToB2(mAnchor);
    if (mAutoConnectedAnchor) {
        // Both anchors start at the same world point, so the joint does not pull the bodies
        // together on creation. With unrotated bodies, self at (2, 0) with anchor (1, 0) and other
        // at (1, 0), the connected anchor is (2, 0).
        def.localAnchorA = other->GetLocalPoint(self->GetWorldPoint(def.localAnchorB));
        mConnectedAnchor = FromB2(def.localAnchorA);
    } else {
        def.localAnchorA = ToB2(mConnectedAnchor);
    }
    // Makes the present pose angle zero, from which the limits count. A rebuild therefore moves
    // the zero: with self at 30 degrees and other at 10, the reference is 20 degrees (in radians
    // here).
    def.referenceAngle = self->GetAngle() - other->GetAngle();
    def.enableLimit = mUseLimits;
    def.lowerAngle = mLowerAngle * kDegToRad;
    def.upperAngle = mUpperAngle * kDegToRad;
    def.enableMotor = mUseMotor;
    def.motorSpeed = mMotorSpeed * kDegToRad;
    def.maxMotorTorque = mMaxMotorTorque;
    def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<Joint2D*>(this));
    return world.CreateJoint(&def);
}

}  // namespace engine
