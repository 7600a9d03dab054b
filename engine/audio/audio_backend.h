#pragma once
// The sound output behind AudioSystem: a fixed number of voices, each playing one clip at a time.
// AudioSystem decides which voice plays what; a backend only makes it audible (a device) or
// keeps time for it (silence). Voice numbers are 0..VoiceCount()-1. Main thread only.

#include <cstddef>

namespace engine {

class AudioClip;

// Voices a backend offers: enough for a busy toy's overlapping effects and its music.
constexpr int kAudioVoices = 32;

// How one voice plays: gain 0..1, pitch as a rate factor (> 0), and whether it loops.
struct VoiceParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

// Pitch is kept within 1/100 to 8 times the clip's rate, which every device plays (a zero,
// negative or NaN pitch would be refused).
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 8.0f;
inline float ClampPitch(float pitch) {
    return pitch >= kMinPitch ? (pitch <= kMaxPitch ? pitch : kMaxPitch) : kMinPitch;
}

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Voices that can sound at once; fixed for the backend's life.
    virtual int VoiceCount() const = 0;
    // Plays `clip` on `voice` from its start, replacing what the voice played. The caller keeps
    // the clip alive until Stop(voice). False, with one error line, when the device refuses.
    virtual bool Start(int voice, const AudioClip& clip, const VoiceParams& params) = 0;
    // Changes a playing voice's gain, pitch and looping.
    virtual void Update(int voice, const VoiceParams& params) = 0;
    // Silences `voice` and lets go of its clip (after an end, too).
    virtual void Stop(int voice) = 0;
    // Whether `voice` still sounds, `dt` real seconds after the last call.
    virtual bool Advance(int voice, float dt) = 0;
    // Holds a playing voice where it is, and lets it go on from there (the app in the
    // background). A backend that keeps time only in Advance needs neither.
    virtual void Pause(int /*voice*/) {}
    virtual void Resume(int /*voice*/) {}
    // Gain applied on top of every voice, 0..1.
    virtual void SetMasterGain(float gain) = 0;
    // Clips with samples on the device.
    virtual size_t BufferCount() const { return 0; }
};

}  // namespace engine
