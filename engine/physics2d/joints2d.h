#pragma once
// Joints: components added to a body's object (at load time or at run time) that hold that body
// to another body or, without one, to a point in the world.
//
// A joint exists in the world while it is enabled and its body (the Body2D on its own object)
// and connected body exist; destroying either body, the joint or an object is safe at any moment,
// physics callbacks included. A joint whose connected body was destroyed stays inert (it does not
// fall back to the world). Settings apply at once; changing an anchor or the connected body
// rebuilds the joint.
//
// Settings that are not finite, out of range or negative where they cannot be are refused with
// an error line naming the object; the old value stays.
//
// Units: world units, seconds, newtons; frequencies in hertz, damping ratios 0 (none) to 1
// (critical); angles in degrees.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Body2D;
class Physics2D;

class Joint2D : public Behaviour {
public:
    ~Joint2D() override;

    // The body this joint moves: the Body2D on its own object.
    Body2D* GetBody() const;
    // The other body; nullptr holds on to the world.
    Body2D* ConnectedBody() const { return mConnected.Get(); }
    void SetConnectedBody(Body2D* body);
    Ref<Body2D> ConnectedRef() const { return mConnected; }
    void SetConnectedRef(Ref<Body2D> body) { SetConnectedBody(body.Get()); }
    // Whether the joint is in the world now.
    bool IsActiveInWorld() const { return mJoint != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void Dump(nlohmann::json& out) const override;

    // --- Only for the physics world.
    void Build();
    void Unbuild();
    // Box2D destroyed the joint with one of its bodies.
    void Forget() { mJoint = nullptr; }
    // Called before each step: keeps mass-dependent settings current.
    virtual void BeforeStep() {}

protected:
    // Makes the Box2D joint between `self` and `other` (the ground body when not connected).
    virtual b2Joint* Create(b2World& world, b2Body* self, b2Body* other) = 0;
    void Changed();
    // Whether a setter's value can reach Box2D (finite, in range, at least `low`); if not, an
    // error line and the setter keeps the old value.
    bool Check(const char* what, float v, float low) const;
    bool Check(const char* what, Vec2 v) const;

    Ref<Body2D> mConnected;
    Physics2D* mWorld = nullptr;
    b2Joint* mJoint = nullptr;
    bool mDirty = true;

    friend class Physics2D;
};

// Pulls a point of its body towards a target, like a finger dragging it: a soft spring of the
// given frequency and damping, limited to maxForce. The anchor is in the body's local space, the
// target in world space; until a target is set it is the anchor's own world position.
class DragJoint2D : public Joint2D {
public:
    Vec2 Anchor() const { return mAnchor; }
    void SetAnchor(Vec2 local);
    Vec2 Target() const { return mTarget; }
    void SetTarget(Vec2 world);
    float Frequency() const { return mFrequency; }
    void SetFrequency(float hertz);
    float DampingRatio() const { return mDampingRatio; }
    void SetDampingRatio(float ratio);
    float MaxForce() const { return mMaxForce; }
    void SetMaxForce(float newtons);

    void BeforeStep() override;

protected:
    b2Joint* Create(b2World& world, b2Body* self, b2Body* other) override;

private:
    Vec2 mAnchor;
    Vec2 mTarget;
    bool mTargetSet = false;
    float mFrequency = 5;
    float mDampingRatio = 1;
    float mMaxForce = 1000;
};

// A spring between an anchor on its body and one on the connected body (or a world point): it
// pulls towards `distance`, which with autoDistance is the anchors' distance when it is built.
// Frequency 0 makes it a rigid rod.
class SpringJoint2D : public Joint2D {
public:
    Vec2 Anchor() const { return mAnchor; }
    void SetAnchor(Vec2 local);
    // Local to the connected body, or a world point without one.
    Vec2 ConnectedAnchor() const { return mConnectedAnchor; }
    void SetConnectedAnchor(Vec2 point);
    float Frequency() const { return mFrequency; }
    void SetFrequency(float hertz);
    float DampingRatio() const { return mDampingRatio; }
    void SetDampingRatio(float ratio);
    bool AutoDistance() const { return mAutoDistance; }
    void SetAutoDistance(bool automatic);
    float Distance() const { return mDistance; }
    void SetDistance(float distance);

    void BeforeStep() override;

protected:
    b2Joint* Create(b2World& world, b2Body* self, b2Body* other) override;

private:
    Vec2 mAnchor;
    Vec2 mConnectedAnchor;
    float mFrequency = 1;
    float mDampingRatio = 0;
    bool mAutoDistance = true;
    float mDistance = 1;
};

// A pin about which its body turns: the anchor on the body stays on the connected anchor. With
// autoConnectedAnchor the connected anchor is wherever the body's anchor is when built. Angle
// limits are relative to the angle at that moment.
class HingeJoint2D : public Joint2D {
public:
    Vec2 Anchor() const { return mAnchor; }
    void SetAnchor(Vec2 local);
    Vec2 ConnectedAnchor() const { return mConnectedAnchor; }
    void SetConnectedAnchor(Vec2 point);
    bool AutoConnectedAnchor() const { return mAutoConnectedAnchor; }
    void SetAutoConnectedAnchor(bool automatic);
    bool UseLimits() const { return mUseLimits; }
    void SetUseLimits(bool use);
    float LowerAngle() const { return mLowerAngle; }
    float UpperAngle() const { return mUpperAngle; }
    void SetLimits(float lowerDegrees, float upperDegrees);
    void SetLowerAngle(float degrees) { SetLimits(degrees, mUpperAngle); }
    void SetUpperAngle(float degrees) { SetLimits(mLowerAngle, degrees); }
    bool UseMotor() const { return mUseMotor; }
    void SetUseMotor(bool use);
    float MotorSpeed() const { return mMotorSpeed; }
    void SetMotorSpeed(float degreesPerSecond);
    float MaxMotorTorque() const { return mMaxMotorTorque; }
    void SetMaxMotorTorque(float torque);
    // The body's angle relative to the connected side, from when the joint was built (degrees).
    float JointAngle() const;

protected:
    b2Joint* Create(b2World& world, b2Body* self, b2Body* other) override;

private:
    Vec2 mAnchor;
    Vec2 mConnectedAnchor;
    bool mAutoConnectedAnchor = true;
    bool mUseLimits = false;
    float mLowerAngle = 0;
    float mUpperAngle = 0;
    bool mUseMotor = false;
    float mMotorSpeed = 0;
    float mMaxMotorTorque = 0;
};

}  // namespace engine
