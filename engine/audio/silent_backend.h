#pragma once
// A backend without a device: it keeps each voice's time so that a clip "ends" when it would
// have ended on a device (its length divided by its pitch; never while looping), and makes no
// sound. Used headless and when the machine has no sound device.

#include <array>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentBackend : public AudioBackend {
public:
    int VoiceCount() const override { return kAudioVoices; }
    bool Start(int voice, const AudioClip& clip, const VoiceParams& params) override;
    void Update(int voice, const VoiceParams& params) override;
    void Stop(int voice) override;
    bool Advance(int voice, float dt) override;
    void SetMasterGain(float) override {}

private:
    struct Voice {
        double length = 0;    // seconds of the clip at pitch 1
        double position = 0;  // seconds of the clip played so far
        float pitch = 1;
        bool loop = false;
    };
    std::array<Voice, kAudioVoices> mVoices{};
};

}  // namespace engine
