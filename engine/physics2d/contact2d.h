#pragma once
// What a contact or trigger callback is told, and the small records the world keeps between a
// physics step and the delivery of its events.
//
// Events are recorded while Box2D steps (it forbids changing the world inside its callbacks) and
// delivered to behaviours right after the step, so a callback may create or destroy bodies,
// colliders, joints and objects freely. A Contact2D is valid only for the call it is passed to:
// do not keep it, or pointers taken from it, past the callback.

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Collider2D;
class Body2D;

// A contact as one side sees it. Positions in world units, velocities in world units a second.
struct Contact2D {
    Collider2D* collider = nullptr;       // the receiving side's collider
    Collider2D* otherCollider = nullptr;  // the collider it touched
    Body2D* body = nullptr;               // their bodies; nullptr for a collider without one
    Body2D* otherBody = nullptr;
    // Velocity of the receiving side minus that of the other side, both at the contact point and
    // taken at impact, before the step resolved the contact. Its length is the impact speed.
    Vec2 relativeVelocity;
    Vec2 point;   // a contact point (world)
    Vec2 normal;  // unit normal, from the receiving side towards the other
};

namespace physics2d {

enum class EventKind : uint8_t { ContactBegin, ContactEnd, TriggerEnter, TriggerExit };

// One recorded event between colliders a and b, kept by handle so that a collider destroyed
// before delivery is skipped instead of touched. Velocity and normal are a's view.
struct Event {
    EventKind kind = EventKind::ContactBegin;
    Handle a, b;
    Vec2 relativeVelocity;
    Vec2 point;
    Vec2 normal;
};

}  // namespace physics2d
}  // namespace engine
