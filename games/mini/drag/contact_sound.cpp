/*
 * Scales an audio source's volume by contact speed and starts it; Knock filters out soft contacts,
 * then shares Chime's path and its null check.
 */
#include "games/mini/drag/contact_sound.h"

namespace Mini {

float ContactSound::Speed(const engine::Contact2D& contact) {
    return contact.relativeVelocity.Length();
}

void ContactSound::Knock(engine::AudioSource* source, float speed) {
    if (speed > kKnockThreshold) Chime(source, speed);
}

void ContactSound::Chime(engine::AudioSource* source, float speed) {
    if (!source) return;
    source->SetVolume(speed / kFullSpeed);  // the source keeps volumes within 0..1
    source->Play();
}

}  // namespace Mini
