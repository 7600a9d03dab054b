/*
 * Publishes Animator to the global type registry, pairing each field with its getter and setter.
 * Values set by name go through those setters, so all but speed mark the animator's tables for a
 * rebuild.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animator.h"
#include "engine/core/reflection.h"

namespace engine {

void RegisterAnimationTypes() {
    TypeRegistry::Global()
        .Add<Animator>("Animator")
        .Property("clips", &Animator::Clips, &Animator::SetClips)
        .Property("states", &Animator::States, &Animator::SetStates)
        .Property("defaultState", &Animator::DefaultState, &Animator::SetDefaultState)
        .Property("transitions", &Animator::Transitions, &Animator::SetTransitions)
        .Property("speed", &Animator::Speed, &Animator::SetSpeed)
        .Method("Play", &Animator::Play)
        .Method("Stop", &Animator::Stop);
}

}  // namespace engine
