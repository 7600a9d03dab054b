#pragma once
// Conversions between engine values and Box2D's, and the way from a Box2D object back to its
// component. Only the physics2d sources include this header.

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/error_text.h"
#include "engine/core/math.h"

namespace engine {

class Body2D;
class Collider2D;
class Joint2D;
class SceneObject;

namespace physics2d {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// Fixtures, bodies and joints carry a pointer to their component: valid for as long as the
// Box2D object exists, because components destroy what they made before they go.
inline Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline Body2D* BodyOf(const b2Body* b) {
    return reinterpret_cast<Body2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}
inline Joint2D* JointOf(const b2Joint* j) {
    return reinterpret_cast<Joint2D*>(const_cast<b2Joint*>(j)->GetUserData().pointer);
}

// The z angle in degrees of a world rotation.
float AngleOf(const Quat& q);

// Box2D asserts (and aborts) on values that are not finite, and values past this bound overflow
// its sums; no toy comes near it. Positions, sizes, velocities, forces and settings are checked
// against it before they reach Box2D.
inline constexpr float kMaxValue = 1e8f;
inline bool Usable(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxValue;
}
inline bool Usable(Vec2 v) {
    return Usable(v.x) && Usable(v.y);
}
inline bool Usable(const b2Vec2& v) {
    return Usable(v.x) && Usable(v.y);
}

// Runs `change`, a call after which Box2D recomputes the body's mass (destroying a fixture,
// changing the type or fixed rotation), with every fixture's density at 0 (but `except`, which
// the change destroys): Box2D asserts when shapes are too small to turn the body, so the mass is
// left to Body2D::ApplyMass, which checks first. The caller marks the mass dirty.
template <class F>
void WithoutDensity(b2Body& body, const b2Fixture* except, F change) {
    std::vector<std::pair<b2Fixture*, float>> saved;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        if (f == except) continue;
        saved.emplace_back(f, f->GetDensity());
        f->SetDensity(0);
    }
    change();
    for (auto& [f, density] : saved) f->SetDensity(density);
}


}  // namespace physics2d
}  // namespace engine
