#include "app/game_types.h"

#include "engine/core/reflection.h"

namespace game {

// One line per shell part and game: each registers its own behaviours.
void RegisterGameTypes() {
    [[maybe_unused]] engine::TypeRegistry& registry = engine::TypeRegistry::Global();
}

}  // namespace game
