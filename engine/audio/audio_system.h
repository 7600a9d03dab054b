#pragma once
// The engine's sound output: one per engine, made on first use with
// engine.GetSubsystem<AudioSystem>() (AudioSource does so when it is created).
//
// Output, fixed when it is made:
//   Logged  headless (EngineConfig::headless): no device is opened; each play is one information
//           line "audio: play <clip> volume=0.80 pitch=1.00", each stop of a sounding voice
//           "audio: stop <clip>", each change of the master volume "audio: master volume=0.50".
//   Device  windowed, on the default sound device.
//   Silent  windowed on a machine without a sound device: one information line
//           "audio: no sound device; playing silently" when made, then silence.
// Silent and logged voices still end when their clip would have ended, so IsPlaying means the
// same everywhere.
//
// Voices: a fixed pool (kAudioVoices). Each holds its clip alive while it plays. When all are
// busy, a new sound takes the voice of the oldest one-shot; with no one-shot playing it is
// dropped with an error line. Per frame only playing voices are visited, and nothing is
// allocated after a clip's first play (a streamed clip opens its decoder at each play, never
// per frame).
//
// Volumes are gains 0..1, pitch a rate factor; time is real (unscaled) time, so pausing the
// game with Time::timeScale = 0 does not freeze sounds. SetPaused (the app in the background)
// does: every voice holds where it is and none ends until it is resumed.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/subsystem.h"

namespace engine {

class AudioClip;
class Engine;

// One play of a clip; stays valid (and simply reads as not playing) after the voice ends.
struct VoiceId {
    int voice = -1;
    uint32_t generation = 0;
};

class AudioSystem : public Subsystem {
public:
    enum class Output { Logged, Device, Silent };

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    Output GetOutput() const { return mOutput; }
    // A real device is open.
    bool HasDevice() const { return mOutput == Output::Device; }

    // Gain over every sound (a settings panel's volume), clamped to 0..1. Starts at 1.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return mMasterVolume; }

    // Starts `clip` for `owner` (the handle of an AudioSource, or none). `volumeScale` is kept
    // so that UpdateOwner can derive the voice's gain from its owner's volume again; the gain is
    // params.volume, clamped to 0..1. A play still going in `replacing` ends first, without a
    // stop line (a restart). An invalid id when nothing plays.
    VoiceId Play(std::shared_ptr<AudioClip> clip, VoiceParams params, Handle owner,
                 bool oneShot, float volumeScale = 1, VoiceId replacing = {});
    bool IsPlaying(VoiceId id) const;
    // Stops one play; nothing when it already ended.
    void Stop(VoiceId id);
    // Stops every sound of `owner`.
    void StopOwner(Handle owner);
    // Gives the sounds of `owner` its new volume (times each one-shot's scale), pitch, and, for
    // its non-one-shot sounds, looping.
    void UpdateOwner(Handle owner, const VoiceParams& params);

    // Holds every sound where it is, or lets them go on; a play started while paused waits
    // too. Logged output writes "audio: paused" and "audio: resumed" at each change.
    void SetPaused(bool paused);
    bool Paused() const { return mPaused; }

    // Voices playing now.
    int PlayingCount() const { return int(mPlaying.size()); }
    // Clips with samples on the device (0 without one).
    size_t BufferCount() const { return mBackend->BufferCount(); }

    void AfterFrame(float dt) override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        Handle owner;
        uint32_t generation = 0;
        uint64_t started = 0;  // start order, for taking the oldest one-shot's voice
        float volumeScale = 1;
        bool oneShot = false;
        bool playing = false;
    };
    int FreeVoice();
    // Ends a playing voice, with a stop line in logged output when `stopped` (not a natural end).
    void End(int voice, bool stopped);

    Engine& mEngine;
    Output mOutput = Output::Logged;
    std::unique_ptr<AudioBackend> mBackend;
    std::vector<Voice> mVoices;
    std::vector<int> mPlaying;  // voices playing, in no order; capacity fixed at the pool size
    uint64_t mStarts = 0;
    float mMasterVolume = 1;
    bool mPaused = false;
};

}  // namespace engine
