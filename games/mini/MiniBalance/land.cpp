/*
 * Destroys the object of each collider that enters this object's trigger, without asking what kind
 * of object it is.
 */
#include "games/mini/MiniBalance/land.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"

namespace MiniBalance {

void Land::OnTriggerEnter(engine::Collider2D& other) {
    GetScene().Destroy(&other.Owner());
}

void Land::Register() {
    engine::TypeRegistry::Global().Add<Land>("MiniBalance.Land");
}

}  // namespace MiniBalance
