#pragma once
// Registers the animation component types by name: Animator (fields clips, states,
// defaultState, transitions, speed; methods Play("name"), Stop()). Safe to call more than once
// (the registry keeps the first registration).

namespace engine {

void RegisterAnimationTypes();

}  // namespace engine
