#include "engine/physics2d/collider2d.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/native2d.h"
#include "engine/physics2d/physics2d.h"

namespace engine {

using physics2d::FromB2;
using physics2d::ToB2;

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
        b2BodyDef def;
        def.position = ToB2(o.Position().XY());
        def.angle = physics2d::AngleOf(o.Rotation()) * kDegToRad;
        mOwnBody = world.CreateBody(&def);
        mSyncedVersion = o.TransformVersion();
        target = mOwnBody;
    }
    std::unique_ptr<b2Shape> shape = MakeShape(Frame{GetObject(), target});
    if (!shape) return;
    b2FixtureDef def;
    def.shape = shape.get();
    def.friction = mFriction;
    def.restitution = mBounciness;
    def.density = mDensity;
    def.isSensor = mTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    mLayer = Owner().Layer();
    mFixture = target->CreateFixture(&def);
    if (body) body->mMassDirty = true;
}

void Collider2D::Unbuild() {
    if (mFixture) {
        b2Body* b = mFixture->GetBody();
        mWorld->RemoveFromPairs(*this);
        b->DestroyFixture(mFixture);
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

void Collider2D::SetFriction(float friction) {
    mFriction = friction;
    if (mFixture) mFixture->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    mBounciness = bounciness;
    if (mFixture) mFixture->SetRestitution(bounciness);
}

void Collider2D::SetDensity(float density) {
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
    mOffset = offset;
    Changed();
}

void Collider2D::Dump(Json& out) const {
    Component::Dump(out);
    out["enabled"] = IsEnabled();
}

// --- Shapes

void CircleCollider2D::SetRadius(float radius) {
    mRadius = radius;
    Changed();
}

std::unique_ptr<b2Shape> CircleCollider2D::MakeShape(const Frame& frame) const {
    const float r = mRadius * frame.RadiusScale();
    if (!(r > 0)) {
        Log::Error("CircleCollider2D on " + frame.object->Path() + ": the radius must be above 0");
        return nullptr;
    }
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_p = frame.ToBody(Offset());
    shape->m_radius = r;
    return shape;
}

void BoxCollider2D::SetSize(Vec2 size) {
    mSize = size;
    Changed();
}

namespace {

// A convex polygon through the points, or nullptr with an error line when Box2D cannot make one
// (fewer than 3 points, more than it holds, or all on a line).
std::unique_ptr<b2Shape> Polygon(const std::vector<b2Vec2>& points, const SceneObject& o,
                                 const char* type) {
    if (points.size() < 3 || points.size() > size_t(b2_maxPolygonVertices)) {
        Log::Error(std::string(type) + " on " + o.Path() + ": a polygon takes 3 to " +
                   std::to_string(b2_maxPolygonVertices) + " points");
        return nullptr;
    }
    // b2PolygonShape::Set asserts on degenerate input; check the area first.
    float area2 = 0;
    for (size_t i = 1; i + 1 < points.size(); ++i)
        area2 += b2Cross(points[i] - points[0], points[i + 1] - points[0]);
    float extent = 0;
    for (const b2Vec2& p : points) extent = std::max(extent, (p - points[0]).Length());
    if (std::fabs(area2) <= 1e-4f * std::max(extent * extent, 1e-6f)) {
        Log::Error(std::string(type) + " on " + o.Path() + ": the polygon has no area");
        return nullptr;
    }
    auto shape = std::make_unique<b2PolygonShape>();
    shape->Set(points.data(), int32(points.size()));
    return shape;
}

}  // namespace

std::unique_ptr<b2Shape> BoxCollider2D::MakeShape(const Frame& frame) const {
    const Vec2 h = mSize * 0.5f;
    const Vec2 c = Offset();
    const std::vector<b2Vec2> corners = {frame.ToBody({c.x - h.x, c.y - h.y}),
                                         frame.ToBody({c.x + h.x, c.y - h.y}),
                                         frame.ToBody({c.x + h.x, c.y + h.y}),
                                         frame.ToBody({c.x - h.x, c.y + h.y})};
    return Polygon(corners, *frame.object, "BoxCollider2D");
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    mPoints = std::move(points);
    Changed();
}

std::unique_ptr<b2Shape> PolygonCollider2D::MakeShape(const Frame& frame) const {
    std::vector<b2Vec2> points;
    points.reserve(mPoints.size());
    for (const Vec2& p : mPoints) points.push_back(frame.ToBody(p + Offset()));
    return Polygon(points, *frame.object, "PolygonCollider2D");
}

}  // namespace engine
