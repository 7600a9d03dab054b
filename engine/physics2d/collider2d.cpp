#include "engine/physics2d/collider2d.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <span>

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

namespace {

// Box2D merges polygon points closer than this and asserts when fewer than 3 are left.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
// The smallest circle radius and polygon area made: below them mass and inertia round to 0.
constexpr float kMinRadius = 1e-3f;
constexpr float kMinArea = 4 * b2_epsilon;

}  // namespace

Collider2D::~Collider2D() {
    assert(!mFixture && !mOwnBody && "a collider is freed only after OnDisable removed its shape");
}

b2Vec2 Collider2D::Frame::ToBody(Vec2 local) const {
    const Vec3 world = object->TransformPoint({local.x, local.y, 0});
    return body->GetLocalPoint({world.x, world.y});
}

float Collider2D::Frame::RadiusScale() const {
    const Vec3 s = object->LossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

void Collider2D::OnEnable() {
    mWorld = &GetEngine().GetSubsystem<Physics2D>();
    mDirty = true;
    mWorld->AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (!mWorld) return;
    Unbuild();
    mWorld->RemoveCollider(*this);
}

void Collider2D::Changed() {
    mDirty = true;
    if (mWorld && IsActiveAndEnabled()) mWorld->MarkCollidersDirty(Owner());
}

Body2D* Collider2D::AttachedBody() const {
    for (const SceneObject* o = GetObject(); o; o = o->Parent()) {
        Body2D* b = o->GetComponent<Body2D>();
        if (b && b->IsEnabled()) return b;
    }
    return nullptr;
}

struct Collider2D::ShapeRoom {
    b2CircleShape circle;
    b2PolygonShape polygon;
};

void Collider2D::Build() {
    Unbuild();
    if (!mWorld || !IsActiveAndEnabled()) return;
    b2World& world = mWorld->World();
    Body2D* body = AttachedBody();
    b2Body* target = nullptr;
    if (body) {
        // A body not yet in the world rebuilds its colliders when it arrives.
        if (!body->Native()) return;
        // The shape is placed relative to the body, so the body must first be where its object
        // is now.
        if (body->Owner().TransformVersion() != body->mSyncedVersion) body->ApplyObjectPose();
        target = body->Native();
    } else {
        const SceneObject& o = Owner();
        if (!Usable(o.Position().XY()) || !Usable(physics2d::AngleOf(o.Rotation()))) {
            Log::Error(Named(Type() ? Type()->name.c_str() : "Collider2D", o) +
                       ": not made: its position " + Shown(o.Position().XY()) +
                       " is out of the world's range");
            return;
        }
        b2BodyDef def;
        def.position = ToB2(o.Position().XY());
        def.angle = physics2d::AngleOf(o.Rotation()) * kDegToRad;
        mOwnBody = world.CreateBody(&def);
        mSyncedVersion = o.TransformVersion();
        target = mOwnBody;
    }
    ShapeRoom room;
    b2Shape* shape = MakeShape(Frame{GetObject(), target}, room);
    if (!shape) return;
    // Mass and inertia of each shape must be finite and, with a density, positive.
    b2MassData md;
    shape->ComputeMass(&md, mDensity);
    if (!std::isfinite(md.mass) || !std::isfinite(md.I) || !Usable(md.center) ||
        (mDensity > 0 && !(md.mass > 0 && md.I > 0))) {
        Log::Error(Named(Type() ? Type()->name.c_str() : "Collider2D", Owner()) +
                   ": not made: its mass would be " + Shown(md.mass));
        return;
    }
    b2FixtureDef def;
    def.shape = shape;
    def.friction = mFriction;
    def.restitution = mBounciness;
    // Made without density, so that Box2D does not work out the mass itself (it asserts on
    // shapes too small to turn the body); the body's mass is applied at the next flush.
    def.density = 0;
    def.isSensor = mTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    mLayer = Owner().Layer();
    mFixture = target->CreateFixture(&def);
    mFixture->SetDensity(mDensity);
    if (body) body->mMassDirty = true;
}

void Collider2D::Unbuild() {
    if (mFixture) {
        b2Body* b = mFixture->GetBody();
        mWorld->RemoveFromPairs(*this);
        physics2d::WithoutDensity(*b, mFixture, [&] { b->DestroyFixture(mFixture); });
        mFixture = nullptr;
        if (Body2D* owner = physics2d::BodyOf(b)) owner->mMassDirty = true;
    }
    if (mOwnBody) {
        mWorld->World().DestroyBody(mOwnBody);
        mOwnBody = nullptr;
    }
}

bool Collider2D::OverlapPoint(Vec2 point) {
    if (mWorld) mWorld->Flush();
    return mFixture && mFixture->TestPoint(ToB2(point));
}

bool Collider2D::Check(const char* what, float v, float low) const {
    if (Usable(v) && v >= low) return true;
    Log::Error(Named(Type() ? Type()->name.c_str() : "Collider2D", Owner()) + ": " + what + " " +
               Shown(v) + " ignored");
    return false;
}

void Collider2D::SetFriction(float friction) {
    if (!Check("friction", friction, 0)) return;
    mFriction = friction;
    if (mFixture) mFixture->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    if (!Check("bounciness", bounciness, 0)) return;
    mBounciness = bounciness;
    if (mFixture) mFixture->SetRestitution(bounciness);
}

void Collider2D::SetDensity(float density) {
    if (!Check("density", density, 0)) return;
    mDensity = density;
    if (mFixture) {
        mFixture->SetDensity(density);
        if (Body2D* owner = physics2d::BodyOf(mFixture->GetBody())) owner->mMassDirty = true;
    }
}

void Collider2D::SetTrigger(bool trigger) {
    if (mTrigger == trigger) return;
    mTrigger = trigger;
    // Rebuilt rather than flipped, so that contacts end as one kind and begin as the other.
    Changed();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (!Check("offset x", offset.x, -kMaxValue) || !Check("offset y", offset.y, -kMaxValue))
        return;
    mOffset = offset;
    Changed();
}

void Collider2D::Dump(Json& out) const {
    Component::Dump(out);
    out["enabled"] = IsEnabled();
}

// --- Shapes

void CircleCollider2D::SetRadius(float radius) {
    if (!Check("radius", radius, 0)) return;
    mRadius = radius;
    Changed();
}

b2Shape* CircleCollider2D::MakeShape(const Frame& frame, ShapeRoom& room) const {
    const float r = mRadius * frame.RadiusScale();
    const b2Vec2 centre = frame.ToBody(Offset());
    if (!(r >= kMinRadius && r <= kMaxValue) || !Usable(centre)) {
        Log::Error(Named("CircleCollider2D", *frame.object) + ": not made: radius x scale " +
                   Shown(r) + " at " + Shown(FromB2(centre)) + " (the radius must be " +
                   Shown(kMinRadius) + " to " + Shown(kMaxValue) + ")");
        return nullptr;
    }
    room.circle.m_p = centre;
    room.circle.m_radius = r;
    return &room.circle;
}

void BoxCollider2D::SetSize(Vec2 size) {
    if (!Check("width", size.x, 0) || !Check("height", size.y, 0)) return;
    mSize = size;
    Changed();
}

namespace {

// Whether b2PolygonShape::Set makes a polygon of these points without asserting: it merges
// points closer than the weld distance, wraps the rest in a hull (which needs 3 points or more)
// and computes its centroid (which needs an area). The same steps run here, in its order.
bool SetWillSucceed(std::span<const b2Vec2> points) {
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    for (const b2Vec2& v : points) {
        bool unique = true;
        for (int j = 0; j < n && unique; ++j)
            unique = b2DistanceSquared(v, ps[j]) >= kWeldDistance * kWeldDistance;
        if (unique) ps[n++] = v;
    }
    if (n < 3) return false;
    int i0 = 0;
    for (int i = 1; i < n; ++i)
        if (ps[i].x > ps[i0].x || (ps[i].x == ps[i0].x && ps[i].y < ps[i0].y)) i0 = i;
    int hull[b2_maxPolygonVertices];
    int m = 0;
    for (int ih = i0;;) {
        if (m >= n) return false;  // the wrap does not close
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            if (ie == ih) {
                ie = j;
                continue;
            }
            const b2Vec2 r = ps[ie] - ps[hull[m]];
            const b2Vec2 v = ps[j] - ps[hull[m]];
            const float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return false;
    float area = 0;
    for (int i = 0; i < m; ++i) {
        const b2Vec2 edge = ps[hull[(i + 1) % m]] - ps[hull[i]];
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return false;
        if (i + 1 < m)
            area += 0.5f * b2Cross(ps[hull[i]] - ps[hull[0]], ps[hull[i + 1]] - ps[hull[0]]);
    }
    return area > kMinArea;
}

// A convex polygon through the points, or nullptr with an error line when Box2D cannot make one
// (fewer than 3 points, more than it holds, out of range, or too small to have an area).
b2Shape* Polygon(std::span<const b2Vec2> points, const SceneObject& o, const char* type,
                 b2PolygonShape& room) {
    if (points.size() < 3 || points.size() > size_t(b2_maxPolygonVertices)) {
        Log::Error(Named(type, o) + ": a polygon takes 3 to " +
                   std::to_string(b2_maxPolygonVertices) + " points");
        return nullptr;
    }
    for (const b2Vec2& p : points) {
        if (!Usable(p)) {
            Log::Error(Named(type, o) + ": not made: a point at " + Shown(FromB2(p)) +
                       " is out of the world's range");
            return nullptr;
        }
    }
    if (!SetWillSucceed(points)) {
        Log::Error(Named(type, o) + ": not made: the polygon (with its scale) has no area");
        return nullptr;
    }
    room.Set(points.data(), int32(points.size()));
    return &room;
}

}  // namespace

b2Shape* BoxCollider2D::MakeShape(const Frame& frame, ShapeRoom& room) const {
    const Vec2 h = mSize * 0.5f;
    const Vec2 c = Offset();
    const b2Vec2 corners[] = {frame.ToBody({c.x - h.x, c.y - h.y}),
                              frame.ToBody({c.x + h.x, c.y - h.y}),
                              frame.ToBody({c.x + h.x, c.y + h.y}),
                              frame.ToBody({c.x - h.x, c.y + h.y})};
    return Polygon(corners, *frame.object, "BoxCollider2D", room.polygon);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    mPoints = std::move(points);
    Changed();
}

b2Shape* PolygonCollider2D::MakeShape(const Frame& frame, ShapeRoom& room) const {
    // More points than Box2D holds are refused by Polygon; they are not needed to say so.
    b2Vec2 points[b2_maxPolygonVertices + 1];
    const size_t n = std::min(mPoints.size(), std::size(points));
    for (size_t i = 0; i < n; ++i) points[i] = frame.ToBody(mPoints[i] + Offset());
    return Polygon(std::span<const b2Vec2>(points, n), *frame.object, "PolygonCollider2D",
                   room.polygon);
}

}  // namespace engine
