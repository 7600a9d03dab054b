#pragma once
// Registers the audio component types by name with their scene-file fields: AudioSource (clip,
// loop, volume, pitch, playOnAwake; methods Play, Stop, PlayOneShot). Safe to call more than
// once (the registry keeps the first registration).

namespace engine {

void RegisterAudioTypes();

}  // namespace engine
