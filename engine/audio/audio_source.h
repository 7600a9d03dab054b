#pragma once
// AudioSource: plays a clip for its object. Registered as "AudioSource" with the scene-file
// fields clip ({"$clip": "Sound/Click"}), loop, volume (gain, clamped to 0..1), pitch (rate
// factor, clamped to 0.01..8) and playOnAwake, and the methods Play, Stop and
// PlayOneShot("Sound/Click") callable by name.
//
// Contracts:
//   - Play starts the clip from its beginning (again, if it was playing).
//   - PlayOneShot plays a clip once on a voice of its own; several overlap, and neither they nor
//     Play cut each other off. Its gain is volume * volumeScale, following later volume changes.
//   - Stop silences the clip and this source's one-shots.
//   - With playOnAwake the clip starts each time the source becomes active and enabled (its
//     object shown), never while it is inactive.
//   - Deactivating the object, disabling the source or destroying it stops all its sounds; Play
//     and PlayOneShot do nothing while it is inactive or disabled, or without a clip.
//   - Changes of volume, pitch and loop reach the sounds already playing; a new clip stops the
//     old one.
// Dump adds "clip" (resource path or null), "volume", "pitch", "loop" and "playing".

#include <memory>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioClip;

class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> Clip() const { return mClip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return mVolume; }
    void SetVolume(float volume);
    float Pitch() const { return mPitch; }
    void SetPitch(float pitch);
    bool Loop() const { return mLoop; }
    void SetLoop(bool loop);
    bool PlayOnAwake() const { return mPlayOnAwake; }
    void SetPlayOnAwake(bool play) { mPlayOnAwake = play; }

    void Play();
    void Stop();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    // The clip at resource path `clipPath` (an error line when it cannot be loaded), once at
    // full scale: the form buttons and animation events call by name.
    void PlayOneShot(const std::string& clipPath);
    // The clip started by Play is still sounding (one-shots do not count).
    bool IsPlaying() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Dump(nlohmann::json& out) const override;

private:
    VoiceParams Params() const { return {mVolume, mPitch, mLoop}; }
    void ApplyParams();
    AudioSystem& System();

    std::shared_ptr<AudioClip> mClip;
    float mVolume = 1;
    float mPitch = 1;
    bool mLoop = false;
    bool mPlayOnAwake = true;
    AudioSystem* mSystem = nullptr;  // the engine's, found on first need; it outlives the scene
    VoiceId mVoice;                  // the play started by Play
};

}  // namespace engine
