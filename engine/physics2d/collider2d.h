#pragma once
// Colliders: the shapes of a body. A collider belongs to the nearest enabled Body2D on its own
// object or above it; without one it is fixed in the world where its object is (moving the
// object teleports it).
//
// Shapes are built from the collider's object transform (position, rotation, scale) when the
// collider is enabled or changed; moving a collider's object relative to its body afterwards has
// no effect until the collider is rebuilt (disable and enable it). The layer is the object's
// (SceneObject::Layer()); which layers collide is the world's layer matrix (layers2d.h).
//
// A trigger senses overlaps (OnTriggerEnter/OnTriggerExit) and pushes nothing; other colliders
// report OnContactBegin/OnContactEnd. Events go to the behaviours on the collider's object and
// on its body's object, after the step. Enabling and disabling (SetEnabled) is safe at any
// moment, callbacks included; a disabled collider ends its contacts and triggers, and these ends
// are reported after the next step. Events are delivered only while both colliders live, so a
// destroyed collider's ends are not reported.
//
// Settings that are not finite, out of range or negative are refused with an error line (the
// old value stays). A shape that its object's transform makes unusable (out of range, scaled to
// nothing, a polygon without area) is not made, with an error line naming the object.
//
// Units: world units; friction is Coulomb's coefficient, bounciness 0 (none) to 1 (elastic),
// density kilograms per square unit.

#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;
class b2Shape;
struct b2Vec2;

namespace engine {

class Body2D;
class Physics2D;
namespace physics2d {
class WorldCallbacks;
}

class Collider2D : public Behaviour {
public:
    ~Collider2D() override;

    float Friction() const { return mFriction; }
    void SetFriction(float friction);
    float Bounciness() const { return mBounciness; }
    void SetBounciness(float bounciness);
    float Density() const { return mDensity; }
    void SetDensity(float density);
    bool IsTrigger() const { return mTrigger; }
    void SetTrigger(bool trigger);
    // Shift of the shape from the object's origin, in the object's local units.
    Vec2 Offset() const { return mOffset; }
    void SetOffset(Vec2 offset);

    // The body this collider belongs to, or nullptr for one fixed in the world.
    Body2D* AttachedBody() const;
    // Whether the built shape contains `point` (world); false while not built.
    bool OverlapPoint(Vec2 point);

    // Only for the physics components.
    b2Fixture* Native() const { return mFixture; }

    void OnEnable() override;
    void OnDisable() override;
    void Dump(nlohmann::json& out) const override;

protected:
    // Marks the shape for a rebuild at the next flush.
    void Changed();

    // Maps points of this collider's object (local units) into the frame of the body the shape
    // is built on.
    struct Frame {
        const SceneObject* object;
        const b2Body* body;
        b2Vec2 ToBody(Vec2 local) const;
        // The object's largest absolute x/y scale, for radii.
        float RadiusScale() const;
    };
    // Room for any collider's shape (collider2d.cpp), so a rebuild (a collider growing with its
    // object's scale, say) allocates nothing: Box2D copies the shape into the fixture.
    struct ShapeRoom;
    // The shape in the body's frame, made in `room`; nullptr, with an error line, when the
    // collider's data cannot make one.
    virtual b2Shape* MakeShape(const Frame& frame, ShapeRoom& room) const = 0;
    // Whether a setter's value can reach Box2D (finite, in range, at least `low`); if not, an
    // error line and the setter keeps the old value.
    bool Check(const char* what, float v, float low) const;

private:
    friend class Physics2D;
    friend class physics2d::WorldCallbacks;
    void Build();
    void Unbuild();

    float mFriction = 0.4f;
    float mBounciness = 0;
    float mDensity = 1;
    bool mTrigger = false;
    Vec2 mOffset;

    Physics2D* mWorld = nullptr;
    b2Fixture* mFixture = nullptr;
    b2Body* mOwnBody = nullptr;     // the static body of a collider without a Body2D
    uint64_t mSyncedVersion = 0;    // for mOwnBody: the object's transform version it matches
    int mLayer = 0;                 // the layer the fixture was filtered with
    bool mDirty = true;
    bool mMovedThisStep = false;    // mOwnBody was teleported before this step
};

class CircleCollider2D : public Collider2D {
public:
    float Radius() const { return mRadius; }
    void SetRadius(float radius);

protected:
    b2Shape* MakeShape(const Frame& frame, ShapeRoom& room) const override;

private:
    float mRadius = 0.5f;
};

class BoxCollider2D : public Collider2D {
public:
    // Full width and height, in the object's local units.
    Vec2 Size() const { return mSize; }
    void SetSize(Vec2 size);

protected:
    b2Shape* MakeShape(const Frame& frame, ShapeRoom& room) const override;

private:
    Vec2 mSize{1, 1};
};

// A convex polygon of 3 to 8 points (Box2D's limit) in the object's local units; the convex hull
// of the points is used.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> Points() const { return mPoints; }
    void SetPoints(std::vector<Vec2> points);

protected:
    b2Shape* MakeShape(const Frame& frame, ShapeRoom& room) const override;

private:
    std::vector<Vec2> mPoints{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
