#pragma once
// How hard pieces sound when they meet: the volume follows the contact's relative speed v as
// v / 30 (full from 30 on). Knocks (cubes, steel balls, the ping-pong ball) stay silent up to
// kKnockThreshold so that resting pieces do not chatter; a bamboo tube chimes at every contact.

#include "engine/audio/audio_source.h"
#include "engine/physics2d/contact2d.h"

namespace Mini {

struct ContactSound {
    static constexpr float kFullSpeed = 30;
    static constexpr float kKnockThreshold = 5;

    // The length of the contact's relative velocity.
    static float Speed(const engine::Contact2D& contact);
    // Plays `source` from the start at volume speed / 30 when speed is above kKnockThreshold.
    static void Knock(engine::AudioSource* source, float speed);
    // Plays `source` from the start at volume speed / 30, however soft the contact.
    static void Chime(engine::AudioSource* source, float speed);
};

}  // namespace Mini
