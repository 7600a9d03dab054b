/*
 * Redraws a string each frame between two points taken from a spring joint. Ends turns the joint's
 * anchors into world points; OnFrame puts the sprite at their midpoint, turns it along the line
 * between them and stretches it to their distance. The joint and its bodies are only read; what
 * changes is this object's own transform.
 */
#include "games/mini/MiniBambooWindChimes/hanging_string.h"

#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"
#include "engine/render/sprite_renderer.h"

namespace MiniBambooWindChimes {

namespace {

engine::Vec2 XY(engine::Vec3 v) {
    return {v.x, v.y};
}

}  // namespace

bool HangingString::Ends(engine::Vec2& top, engine::Vec2& bottom) const {
    const engine::SpringJoint2D* joint = mJoint.Get();
    const engine::Body2D* body = joint ? joint->GetBody() : nullptr;
    // The caller's two points are left unwritten here, so they may be used only after a true
    // result.
    if (!body) return false;
    // From the objects' transforms, which is where the tube is drawn this frame.
    const engine::Vec2 a = joint->Anchor();
    bottom = XY(body->Owner().TransformPoint({a.x, a.y, 0}));
    const engine::Vec2 c = joint->ConnectedAnchor();
    const engine::Body2D* other = joint->ConnectedBody();
    top = other ? XY(other->Owner().TransformPoint({c.x, c.y, 0})) : c;
    return true;
}

void HangingString::OnFrame() {
    engine::Vec2 top, bottom;
    if (!Ends(top, bottom)) return;
    const auto* renderer = Owner().GetComponent<engine::SpriteRenderer>();
    const float spriteLength = renderer && renderer->sprite ? renderer->sprite->SizeInUnits().y : 0;
    const engine::Vec2 d = bottom - top;
    const float length = d.Length();
    // Ends that are infinite or NaN are refused before they can reach the transform.
    if (!(spriteLength > 0) || !std::isfinite(length)) return;
    engine::SceneObject& o = Owner();
    const engine::Vec3 at = o.Position();
    o.SetPosition({(top.x + bottom.x) * 0.5f, (top.y + bottom.y) * 0.5f, at.z});
    // The sprite stands along +y; a string hanging straight down points along -y either way.
    const float degrees = std::atan2(d.y, d.x) * 57.29578f + 90.0f;
    // 57.29578 is degrees per radian. Straight down, atan2 gives -90 and the turn is 0; for d =
    // (1, -1) it gives -45 and the turn is 45.
    o.SetLocalEulerAngles({0, 0, degrees});
    const engine::Vec3 s = o.LocalScale();
    // Set from the sprite's own length, not multiplied onto the old scale, so stretches do not
    // build up: a length of 3 on a sprite of 1.5 gives 2.
    o.SetLocalScale({s.x, length / spriteLength, s.z});
}

void HangingString::Register() {
    engine::TypeRegistry::Global()
        .Add<HangingString>("MiniBambooWindChimes.HangingString")
        .Field("mJoint", &HangingString::mJoint);
}

}  // namespace MiniBambooWindChimes
