#pragma once
// The drag pattern every toy that lets the player pick a piece up shares. Each frame:
//   1. the pointer (which follows the first touch) becomes the touch point, in world x and y,
//      through mCamera;
//   2. while a finger is down: when the first touch begins, the collider under the touch point on
//      the m_DragLayers layers (the lowest z of several) is looked up; if it has a body, a drag
//      joint is added to that body's own object, anchored at the touched point in the body's
//      local space (so a piece grabbed by a corner swings about that corner), with damping ratio
//      1, frequency 5 and maximum force 20000, and kept in m_TargetJoint. When the first touch
//      ends (or the system cancels it), m_TargetJoint is forgotten;
//   3. a live m_TargetJoint is steered to the touch point.
// The toy never destroys the joint: the grabbed piece does, on the pointer release
// (ReleaseOnPointerUp), so every grabbable body must carry a piece behaviour that calls it.
//
// Toys that differ override the hooks: a sound on every touch start (before the lookup), which
// hits are grabbed, pinned (carried exactly under the finger with the body's MoveTo, no joint)
// or ignored, a step after a joint is made, and the end of a touch.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/layers2d.h"
#include "engine/render/camera.h"

namespace Mini {

class DragGame : public engine::Behaviour {
public:
    static constexpr float kDampingRatio = 1;
    static constexpr float kFrequency = 5;
    static constexpr float kMaxForce = 20000;

    // Layers whose colliders can be grabbed (bit n: layer n).
    uint32_t m_DragLayers = engine::kAllLayers;
    engine::Ref<engine::Camera> mCamera;
    // The joint the finger steers; empty (or destroyed) when nothing is held.
    engine::Ref<engine::DragJoint2D> m_TargetJoint;

    void OnFrame() override { DragStep(); }

    // The piece's half of the pattern: in a frame whose pointer was released, destroys the drag
    // joint on the piece's own object. Returns whether one was destroyed.
    static bool ReleaseOnPointerUp(engine::Behaviour& piece);
    // Destroys the drag joint on the piece's own object, if any, at once.
    static bool DestroyJointOn(engine::Behaviour& piece);

    // Registers the pattern's fields on a toy's registered type.
    template <class T>
    static engine::TypeBuilder<T>& DragFields(engine::TypeBuilder<T>& type) {
        return type.template Field<uint32_t>("m_DragLayers", &DragGame::m_DragLayers)
            .template Field<engine::Ref<engine::Camera>>("mCamera", &DragGame::mCamera)
            .template Field<engine::Ref<engine::DragJoint2D>>("m_TargetJoint",
                                                              &DragGame::m_TargetJoint);
    }

protected:
    enum class Hit { Grab, Pin, Ignore };

    // Steps 1 to 3 of the pattern, with the hooks below.
    void DragStep();

    // Every touch start, before the collider lookup, hit or not.
    virtual void OnTouchStart() {}
    // What to do with the collider under a starting touch and its body.
    virtual Hit Accept(engine::Collider2D& /*hit*/, engine::Body2D& /*body*/) { return Hit::Grab; }
    // Right after the joint is made and stored.
    virtual void OnGrab(engine::Body2D& /*body*/, engine::DragJoint2D& /*joint*/) {}
    // A hit the toy pins instead of dragging (Accept returned Pin).
    virtual void OnPin(engine::Collider2D& /*hit*/) {}
    // The first touch ended, after m_TargetJoint was forgotten.
    virtual void OnTouchEnded() {}
    // After the joint was steered, with this frame's touch point.
    virtual void AfterSteer(engine::Vec2 /*touch*/) {}

    // The touch point of this frame (world x and y); the camera's origin without a camera.
    engine::Vec2 TouchPoint() const;
};

}  // namespace Mini
