#pragma once
// Registers the physics component types (2D and 3D) by name, with their scene-file fields:
// Body2D, CircleCollider2D, BoxCollider2D, PolygonCollider2D, DragJoint2D, SpringJoint2D,
// HingeJoint2D, Physics2DSettings, Body3D, SphereCollider3D, BoxCollider3D. Safe to call more
// than once (the registry keeps the first registration).

namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
