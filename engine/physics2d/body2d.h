#pragma once
// A rigid body: the Box2D body behind a scene object. Colliders on the object and its children
// (down to the next Body2D) become the body's shapes; joints on the object hold the body.
//
//   dynamic    moved by forces, gravity and contacts; drives its object's transform each step
//   kinematic  moved by its velocity or MoveTo only; pushes dynamic bodies, is never pushed
//   static     does not move; moving its object's transform teleports it (kinematic too)
//
// Settings may be changed at any moment, inside physics callbacks included (events are
// delivered after the step). While the component is disabled or its object inactive there is no
// Box2D body: setters store their values and apply them once the body exists.
//
// Values that are not finite or beyond physics2d::kMaxValue (and negative damping) are refused
// with an error line naming the object: a setter or call keeps the old value, a body whose
// object is out of range is not made (or, when moved there, stays where it was).
//
// Units: world units, seconds, kilograms; angles in degrees, angular velocity in degrees a
// second (counter-clockwise positive).

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class Physics2D;

enum class BodyKind { Dynamic, Kinematic, Static };

// A body's pose in the world: position and rotation about z in degrees.
struct Pose2D {
    Vec2 position;
    float angle = 0;
    bool operator==(const Pose2D&) const = default;
};

class Body2D : public Behaviour {
public:
    ~Body2D() override;

    BodyKind Kind() const { return mKind; }
    void SetKind(BodyKind kind);
    // "Dynamic", "Kinematic" or "Static" (the scene-file field "kind").
    std::string KindName() const;
    void SetKindName(std::string name);

    // Mass in kilograms; 0 takes it from the colliders' densities.
    float Mass() const;
    void SetMass(float mass);
    float GravityScale() const { return mGravityScale; }
    void SetGravityScale(float scale);
    float LinearDamping() const { return mLinearDamping; }
    void SetLinearDamping(float damping);
    float AngularDamping() const { return mAngularDamping; }
    void SetAngularDamping(float damping);
    bool FixedRotation() const { return mFixedRotation; }
    void SetFixedRotation(bool fixed);
    // Fast bodies get continuous collision (they cannot pass through thin colliders); it is
    // costly, so only bodies that need it are marked.
    bool Fast() const { return mFast; }
    void SetFast(bool fast);

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Arrives at `position` (world) at the end of the next physics step, sweeping there so it
    // collides on the way; the velocity it had before is given back after that step. For
    // kinematic and dynamic bodies; a static body is teleported instead. Box2D moves a body at
    // most 2 units a step, so a farther target is reached short of it.
    void MoveTo(Vec2 position);
    // Forces act over the next physics step only (newtons); impulses change velocity at once.
    void AddForce(Vec2 force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
    void AddTorque(float torque);
    void AddImpulse(Vec2 impulse);

    // The pose after the last step (the object's transform for dynamic bodies).
    Vec2 Position() const;
    float Angle() const;
    // The pose renderers draw: between the last two steps, by Physics2D::InterpolationAlpha().
    Pose2D InterpolatedPose() const;
    Vec2 WorldPoint(Vec2 local) const;
    Vec2 LocalPoint(Vec2 world) const;
    bool IsAwake() const;

    // The Box2D body while enabled, else nullptr. Only for the physics components.
    b2Body* Native() const { return mBody; }

    void OnEnable() override;
    void OnDisable() override;
    void Dump(nlohmann::json& out) const override;

private:
    friend class Physics2D;
    friend class Collider2D;
    void ApplyMass();
    // Moves the body to its object's pose; an unusable pose is refused with an error line.
    void ApplyObjectPose();
    // Whether the object's pose can reach Box2D; if not, an error line "<what> position ...".
    bool UsablePose(const char* what) const;
    // Whether a value given to a setter or call can reach Box2D (finite, in range, at least
    // `low`); if not, an error line and the caller ignores it.
    bool Check(const char* what, float v, float low) const;
    bool Check(const char* what, Vec2 v) const;

    BodyKind mKind = BodyKind::Dynamic;
    float mMass = 0;
    float mGravityScale = 1;
    float mLinearDamping = 0;
    float mAngularDamping = 0.05f;
    bool mFixedRotation = false;
    bool mFast = false;
    Vec2 mVelocity;           // used while there is no Box2D body
    float mAngularVelocity = 0;

    Physics2D* mWorld = nullptr;
    b2Body* mBody = nullptr;
    uint64_t mSyncedVersion = 0;  // the object's transform version the body last matched
    bool mMassDirty = false;
    bool mMovePending = false;
    Vec2 mMoveTarget;
    Vec2 mVelocityBeforeMove;
    bool mRestoreVelocity = false;
    Pose2D mPrevious, mCurrent;   // the last two stepped poses, for drawing
};

}  // namespace engine
