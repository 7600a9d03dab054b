/*
 * Ties a component to a Box2D body that exists only while the component is enabled with a usable
 * pose. The settings live in members, so they can be changed without a body; OnEnable builds the
 * body from them, and most setters also pass the value on to a live one. Angles are degrees here
 * and radians in Box2D. Changes that affect mass only set mMassDirty, and ApplyMass works the mass
 * out later from the fixtures. Numbers are checked before they reach Box2D, and a rejected one is
 * logged and leaves the old value.
 */
#include "engine/physics2d/body2d.h"

#include <cassert>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics2d/native2d.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

using physics2d::FromB2;
using physics2d::kMaxValue;
using physics2d::ToB2;
using physics2d::Usable;

namespace {

b2BodyType ToB2(BodyKind k) {
    switch (k) {
        case BodyKind::Kinematic: return b2_kinematicBody;
        case BodyKind::Static: return b2_staticBody;
        case BodyKind::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

Body2D::~Body2D() { assert(!mBody && "a Body2D is freed only after OnDisable removed its body"); }

// The text in what is the middle of the log line: "not made: its" is followed by the position and
// angle that failed.
bool Body2D::UsablePose(const char* what) const {
    const SceneObject& o = Owner();
    const Vec2 p = o.Position().XY();
    const float angle = physics2d::AngleOf(o.Rotation());
    if (Usable(p) && Usable(angle)) return true;
    Log::Error(Named("Body2D", o) + ": " + what + " position " + Shown(p) + ", angle " +
               Shown(angle) + " is out of the world's range");
    return false;
}

void Body2D::OnEnable() {
    mWorld = &GetEngine().GetSubsystem<Physics2D>();
    assert(!mWorld->World().IsLocked() && "bodies are made after the 2D step, not inside it");
    const SceneObject& o = Owner();
    // Without a usable pose there is no body (its colliders wait for one); enabling it again
    // once the object is back in range makes it.
    if (!UsablePose("not made: its")) return;
    b2BodyDef def;
    def.type = ToB2(mKind);
    def.position = ToB2(o.Position().XY());
    def.angle = physics2d::AngleOf(o.Rotation()) * kDegToRad;
    // Without a body the members hold the velocities, either as set or as OnDisable saved them, so
    // a body that is disabled and enabled again keeps its motion.
    def.linearVelocity = ToB2(mVelocity);
    def.angularVelocity = mAngularVelocity * kDegToRad;
    def.linearDamping = mLinearDamping;
    def.angularDamping = mAngularDamping;
    def.fixedRotation = mFixedRotation;
    def.bullet = mFast;
    def.gravityScale = mGravityScale;
    // Leads from the Box2D body back to this component, so the body must be gone before the
    // component is freed.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    mBody = mWorld->World().CreateBody(&def);
    mSyncedVersion = o.TransformVersion();
    // Equal poses make InterpolatedPose return the starting pose for any alpha until they are next
    // updated.
    mCurrent = mPrevious = {FromB2(def.position), def.angle * kRadToDeg};
    mMassDirty = true;
    mWorld->AddBody(*this);
    mWorld->MarkCollidersDirty(*GetObject());
}

void Body2D::OnDisable() {
    // There is no body when OnEnable refused the pose, and then nothing to undo.
    if (!mBody || !mWorld) return;
    mVelocity = FromB2(mBody->GetLinearVelocity());
    mAngularVelocity = mBody->GetAngularVelocity() * kRadToDeg;
    // Comes before DestroyBody, while mBody still points to a live body.
    mWorld->RemoveBody(*this);
    // Box2D destroys the fixtures and joints with the body and tells the world, which unhooks
    // the components; the colliders then move to the next body up or become fixed.
    mWorld->World().DestroyBody(mBody);
    mBody = nullptr;
    mRestoreVelocity = mMovePending = false;
    mWorld->MarkCollidersDirty(*GetObject());
}

// Moves the body to where its object has been put, as a jump and not as motion. Needs a body:
// mBody is used unchecked.
void Body2D::ApplyObjectPose() {
    SceneObject& o = Owner();
    if (!UsablePose("not moved: the new")) {
        // The body stays where it was, and its object is put back with it.
        SceneObject& self = Owner();
        const b2Vec2 p = mBody->GetPosition();
        const float angle = mBody->GetAngle();
        self.SetPosition({p.x, p.y, self.Position().z});
        // A quaternion for a turn about z alone, built from half the angle: 90 degrees gives z and
        // w of about 0.707. Any tilt about x or y is lost, while the line above keeps the object's
        // z position.
        self.SetRotation({0, 0, std::sin(0.5f * angle), std::cos(0.5f * angle)});
        // Read after both writes, so that it is the version of the pose just put back.
        mSyncedVersion = self.TransformVersion();
        return;
    }
    const b2Vec2 p = ToB2(o.Position().XY());
    const float angle = physics2d::AngleOf(o.Rotation());
    mBody->SetTransform(p, angle * kDegToRad);
    mBody->SetAwake(true);
    mSyncedVersion = o.TransformVersion();
    // Setting both poses keeps InterpolatedPose from sweeping the object across the jump.
    mCurrent = mPrevious = {FromB2(p), angle};
}

namespace {

// Box2D takes the inertia about the body origin and subtracts mass x |centre|^2 to get it about
// the centre of mass, asserting that what is left is positive. Tiny shapes far from the origin
// leave nothing after rounding; this repeats Box2D's own sum (in its order, in floats) and says
// whether the result is safely positive.
bool TurnsSafely(float mass, b2Vec2 center, float inertia) {
    // SetMassData also takes a mass of zero or less as 1. With mass 2, a centre 3 away and inertia
    // 18.5, 18 is subtracted and 0.5 is left, far above the limit of about 0.0002.
    if (mass <= 0) mass = 1;
    const float left = inertia - mass * b2Dot(center, center);
    return std::isfinite(left) && left > 1e-5f * std::fabs(inertia);
}

// The mass data ResetMassData would compute.
b2MassData Accumulated(b2Body& body) {
    b2MassData sum{0, b2Vec2_zero, 0};
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f->GetDensity() == 0.0f) continue;
        b2MassData md;
        f->GetMassData(&md);
        sum.mass += md.mass;
        // Weighted by mass and divided by the total below: masses 1 at x = 0 and 3 at x = 4 give
        // 12 / 4 = 3.
        sum.center += md.mass * md.center;
        sum.I += md.I;
    }
    if (sum.mass > 0.0f) sum.center *= 1.0f / sum.mass;
    return sum;
}

}  // namespace

// Sets the mass in two steps: first what the shapes' densities give, then, for a dynamic body with
// mMass above 0, the same distribution scaled to mMass. An mMass of 0 keeps the mass of the
// shapes.
void Body2D::ApplyMass() {
    mMassDirty = false;
    const bool turns = mBody->GetType() == b2_dynamicBody && !mBody->IsFixedRotation();
    b2MassData md = Accumulated(*mBody);
    if (turns && md.I > 0 && !TurnsSafely(md.mass, md.center, md.I)) {
        // Without inertia Box2D keeps the body's angle: it still falls and collides.
        Log::Error(Named("Body2D", Owner()) +
                   ": its shapes are too small for their distance from it to turn it");
        md.I = 0;
        mBody->SetMassData(&md);
    } else {
        mBody->ResetMassData();
    }
    if (mMass <= 0 || mBody->GetType() != b2_dynamicBody) return;
    mBody->GetMassData(&md);
    // Box2D's inertia is about the body origin; scale the part about the centre of mass.
    const float c2 = b2Dot(md.center, md.center);
    // With mass 2, a centre 1 away and inertia 3, the part about the centre is 1. Scaling to mMass
    // 6 triples that part and adds 6 x 1 for the distance, giving 9.
    const float centreInertia = md.I - md.mass * c2;
    const float ratio = md.mass > 0 ? mMass / md.mass : 1.0f;
    md.mass = mMass;
    md.I = centreInertia > 0 ? centreInertia * ratio + mMass * c2 : 0;
    // Scaling rounds again, so the result is tested once more before Box2D would assert on it.
    if (turns && md.I > 0 && !TurnsSafely(md.mass, md.center, md.I)) md.I = 0;
    mBody->SetMassData(&md);
}

// The limit low is inclusive. Callers that accept negative values pass -kMaxValue.
bool Body2D::Check(const char* what, float v, float low) const {
    if (Usable(v) && v >= low) return true;
    Log::Error(Named("Body2D", Owner()) + ": " + what + " " + Shown(v) + " ignored");
    return false;
}

bool Body2D::Check(const char* what, Vec2 v) const {
    if (Usable(v)) return true;
    Log::Error(Named("Body2D", Owner()) + ": " + what + " " + Shown(v) + " ignored");
    return false;
}

void Body2D::SetKind(BodyKind kind) {
    mKind = kind;
    if (mBody) {
        // Box2D recomputes the mass inside SetType, so the change runs within WithoutDensity and
        // the real mass is left to ApplyMass. SetFixedRotation does the same for the same reason.
        physics2d::WithoutDensity(*mBody, nullptr, [&] { mBody->SetType(ToB2(kind)); });
        mMassDirty = true;
    }
}

std::string Body2D::KindName() const {
    switch (mKind) {
        case BodyKind::Kinematic: return "Kinematic";
        case BodyKind::Static: return "Static";
        case BodyKind::Dynamic: break;
    }
    return "Dynamic";
}

// Throws where the other setters log, so that a bad name in a file stops the load;
// Builder::ApplyFields adds the file and field to the message.
void Body2D::SetKindName(std::string name) {
    if (name == "Dynamic") SetKind(BodyKind::Dynamic);
    else if (name == "Kinematic") SetKind(BodyKind::Kinematic);
    else if (name == "Static") SetKind(BodyKind::Static);
    else throw LoadError("a body kind is \"Dynamic\", \"Kinematic\" or \"Static\"");
}

float Body2D::Mass() const {
    // Colliders added this frame are built at the next flush; count them already.
    if (mBody && mWorld) mWorld->Flush();
    // A body that is not dynamic has no mass in Box2D, so the setting is returned, where 0 means
    // taken from the shapes.
    if (mBody && mBody->GetType() == b2_dynamicBody) return mBody->GetMass();
    return mMass;
}

void Body2D::SetMass(float mass) {
    if (!Check("mass", mass, -kMaxValue)) return;
    // A negative mass is not an error: -5 is stored as 0, which leaves the mass to the shapes.
    mMass = mass < 0 ? 0 : mass;
    if (mBody) mMassDirty = true;
}

void Body2D::SetGravityScale(float scale) {
    if (!Check("gravity scale", scale, -kMaxValue)) return;
    mGravityScale = scale;
    if (mBody) mBody->SetGravityScale(scale);
}

void Body2D::SetLinearDamping(float damping) {
    if (!Check("linear damping", damping, 0)) return;
    mLinearDamping = damping;
    if (mBody) mBody->SetLinearDamping(damping);
}

void Body2D::SetAngularDamping(float damping) {
    if (!Check("angular damping", damping, 0)) return;
    mAngularDamping = damping;
    if (mBody) mBody->SetAngularDamping(damping);
}

void Body2D::SetFixedRotation(bool fixed) {
    mFixedRotation = fixed;
    if (mBody) {
        physics2d::WithoutDensity(*mBody, nullptr, [&] { mBody->SetFixedRotation(fixed); });
        mMassDirty = true;
    }
}

void Body2D::SetFast(bool fast) {
    mFast = fast;
    if (mBody) mBody->SetBullet(fast);
}

Vec2 Body2D::Velocity() const { return mBody ? FromB2(mBody->GetLinearVelocity()) : mVelocity; }

void Body2D::SetVelocity(Vec2 v) {
    if (!Check("velocity", v)) return;
    mVelocity = v;
    if (mBody) mBody->SetLinearVelocity(ToB2(v));
}

float Body2D::AngularVelocity() const {
    return mBody ? mBody->GetAngularVelocity() * kRadToDeg : mAngularVelocity;
}

void Body2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Check("angular velocity", degreesPerSecond, -kMaxValue)) return;
    mAngularVelocity = degreesPerSecond;
    if (mBody) mBody->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Body2D::MoveTo(Vec2 position) {
    if (!Check("move to", position)) return;
    // With no body to carry there, or a static one, the object itself moves at once and keeps its
    // z. Otherwise only the target is noted, and a later call replaces it.
    if (!mBody || mKind == BodyKind::Static) {
        SceneObject& o = Owner();
        o.SetPosition({position.x, position.y, o.Position().z});
        return;
    }
    mMovePending = true;
    mMoveTarget = position;
}

void Body2D::AddForce(Vec2 force) {
    // Without a body the call does nothing and logs nothing, since a force is not stored for
    // later. The last argument wakes a sleeping body; the three methods below work the same way.
    if (mBody && Check("force", force)) mBody->ApplyForceToCenter(ToB2(force), true);
}

void Body2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint) {
    if (mBody && Check("force", force) && Check("force point", worldPoint))
        mBody->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}

void Body2D::AddTorque(float torque) {
    if (mBody && Check("torque", torque, -kMaxValue)) mBody->ApplyTorque(torque, true);
}

void Body2D::AddImpulse(Vec2 impulse) {
    if (mBody && Check("impulse", impulse)) mBody->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}

Vec2 Body2D::Position() const {
    return mBody ? FromB2(mBody->GetPosition()) : Owner().Position().XY();
}

float Body2D::Angle() const {
    return mBody ? mBody->GetAngle() * kRadToDeg : physics2d::AngleOf(Owner().Rotation());
}

Pose2D Body2D::InterpolatedPose() const {
    if (!mBody || !mWorld) return {Position(), Angle()};
    const float t = mWorld->InterpolationAlpha();
    // Goes from the previous pose to the current one: x from 1 to 2 at alpha 0.25 gives 1.25. The
    // angle is blended as a plain number without wrapping, so 350 to 370 passes through 360.
    return {mPrevious.position + (mCurrent.position - mPrevious.position) * t,
            Lerp(mPrevious.angle, mCurrent.angle, t)};
}

Vec2 Body2D::WorldPoint(Vec2 local) const {
    if (mBody) return FromB2(mBody->GetWorldPoint(ToB2(local)));
    // Without a body the same transform is made from the object's pose, turning first and then
    // shifting; the object's scale plays no part. At (1, 0) and 90 degrees, local (1, 0) becomes
    // (1, 1).
    b2Transform xf(ToB2(Position()), b2Rot(Angle() * kDegToRad));
    return FromB2(b2Mul(xf, ToB2(local)));
}

Vec2 Body2D::LocalPoint(Vec2 world) const {
    if (mBody) return FromB2(mBody->GetLocalPoint(ToB2(world)));
    b2Transform xf(ToB2(Position()), b2Rot(Angle() * kDegToRad));
    // b2MulT applies the inverse, so this undoes WorldPoint.
    return FromB2(b2MulT(xf, ToB2(world)));
}

bool Body2D::IsAwake() const { return mBody && mBody->IsAwake(); }

void Body2D::Dump(Json& out) const {
    Component::Dump(out);
    out["enabled"] = IsEnabled();
}

}  // namespace engine
