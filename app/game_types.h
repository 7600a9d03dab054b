#pragma once
// The component types of the game layer, registered once at start-up so that scene and template
// files can name them.

namespace game {

void RegisterGameTypes();

}  // namespace game
