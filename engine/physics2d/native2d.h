#pragma once
// Conversions between engine values and Box2D's, and the way from a Box2D object back to its
// component. Only the physics2d sources include this header.

#include <box2d/box2d.h>

#include "engine/core/math.h"

namespace engine {

class Body2D;
class Collider2D;
class Joint2D;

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

}  // namespace physics2d
}  // namespace engine
