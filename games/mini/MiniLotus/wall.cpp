/*
 * Filters contacts by object name first and by component second, so the component lookup runs only
 * for objects that carry the leaf name, and leaves the reset itself to Lotus::ResetStatus.
 */
#include "games/mini/MiniLotus/wall.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact2d.h"
#include "games/mini/MiniLotus/lotus.h"

namespace MiniLotus {

void Wall::OnContactBegin(const engine::Contact2D& contact) {
    const engine::Collider2D* other = contact.otherCollider;
    if (!other || other->Owner().Name() != kLeafName) return;
    if (Lotus* leaf = other->Owner().GetComponent<Lotus>()) leaf->ResetStatus();
}

void Wall::Register() {
    engine::TypeRegistry::Global().Add<Wall>("MiniLotus.Wall");
}

}  // namespace MiniLotus
