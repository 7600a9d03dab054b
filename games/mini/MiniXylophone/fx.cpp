/*
 * Removes its own object through a delayed call made by name, so the string in OnStart must match
 * the one registered below.
 */
#include "games/mini/MiniXylophone/fx.h"

#include "engine/core/reflection.h"
#include "engine/core/scene.h"

namespace MiniXylophone {

void Fx::OnStart() {
    CallLater("DestroySelf", kLife);
}

void Fx::DestroySelf() {
    GetScene().Destroy(&Owner());
}

void Fx::Register() {
    engine::TypeRegistry::Global()
        .Add<Fx>("MiniXylophone.Fx")
        .Method("DestroySelf", &Fx::DestroySelf);
}

}  // namespace MiniXylophone
