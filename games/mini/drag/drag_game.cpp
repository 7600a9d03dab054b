/*
 * DragStep handles one frame of the gesture, and m_TargetJoint carries the result to the next. A
 * touch start may fill it, a touch end empties it, and the steering at the bottom moves whatever
 * joint is left. The two static helpers work from the piece's side: they find the joint through
 * the piece's object, not through m_TargetJoint.
 */
#include "games/mini/drag/drag_game.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"

namespace Mini {

engine::Vec2 DragGame::TouchPoint() const {
    const engine::Camera* camera = mCamera.Get();
    if (!camera) return {};
    const engine::Vec2 p = GetInput().PointerPosition();
    const engine::Vec3 world = camera->ScreenToWorldPoint({p.x, p.y, 0});
    return {world.x, world.y};
}

void DragGame::DragStep() {
    const engine::Vec2 touch = TouchPoint();
    engine::Input& input = GetInput();
    if (input.TouchCount() > 0) {
        const engine::TouchPhase phase = input.GetTouch(0).phase;
        if (phase == engine::TouchPhase::Began) {
            OnTouchStart();
            auto& physics = GetEngine().GetSubsystem<engine::Physics2D>();
            engine::Collider2D* hit = physics.OverlapPoint(touch, m_DragLayers);
            engine::Body2D* body = hit ? hit->AttachedBody() : nullptr;
            if (!body) return;  // empty space, or a collider without a body: nothing is held
            switch (Accept(*hit, *body)) {
                case Hit::Ignore:
                    // Returning here also skips the steering and AfterSteer for this frame,
                    // whereas Pin and Grab go on to both.
                    return;
                case Hit::Pin:
                    OnPin(*hit);
                    break;
                case Hit::Grab: {
                    // The joint must sit on the body's own object, because DestroyJointOn looks
                    // for it on the object that owns the piece.
                    auto* joint = body->GetObject()->AddComponent<engine::DragJoint2D>();
                    m_TargetJoint = engine::Ref<engine::DragJoint2D>(joint);
                    joint->SetDampingRatio(kDampingRatio);
                    joint->SetFrequency(kFrequency);
                    joint->SetMaxForce(kMaxForce);
                    joint->SetAnchor(body->LocalPoint(touch));
                    OnGrab(*body, *joint);
                    break;
                }
            }
        }
        // A touch the system cancels ends as one the finger lifts.
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled) {
            // Emptied before the steering below, so the frame that ends the touch no longer moves
            // the joint's target. The component itself stays on the piece.
            m_TargetJoint = {};
            OnTouchEnded();
        }
    }
    if (engine::DragJoint2D* joint = m_TargetJoint.Get()) joint->SetTarget(touch);
    AfterSteer(touch);
}

bool DragGame::DestroyJointOn(engine::Behaviour& piece) {
    auto* joint = piece.Owner().GetComponent<engine::DragJoint2D>();
    if (!joint) return false;
    piece.GetScene().DestroyNow(joint);
    return true;
}

bool DragGame::ReleaseOnPointerUp(engine::Behaviour& piece) {
    if (!piece.GetInput().PointerReleasedThisFrame()) return false;
    return DestroyJointOn(piece);
}

}  // namespace Mini
