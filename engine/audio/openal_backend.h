#pragma once
// Sound through OpenAL on the system's default output device.
//
// The device, its context and a fixed pool of sources (one per voice) are made at Open. A clip's
// samples become one OpenAL buffer on its first play, kept in the clip (ClipDeviceData) and
// deleted when the clip is freed; buffers of clips still alive when the backend closes are
// deleted then. Sources play in 2D (relative to the listener, no distance fall-off).

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

namespace openal {
struct DeviceState;
}

class OpenAlBackend : public AudioBackend {
public:
    // The backend on the default device; nullptr when the machine has none (nothing is logged:
    // the caller says so once). The sound libraries' own complaints while the device opens are
    // kept off stderr unless ALSOFT_LOGLEVEL is set.
    static std::unique_ptr<OpenAlBackend> Open();
    ~OpenAlBackend() override;

    int VoiceCount() const override { return int(mSources.size()); }
    bool Start(int voice, const AudioClip& clip, const VoiceParams& params) override;
    void Update(int voice, const VoiceParams& params) override;
    void Stop(int voice) override;
    bool Advance(int voice, float dt) override;
    void SetMasterGain(float gain) override;
    size_t BufferCount() const override;

private:
    explicit OpenAlBackend(std::shared_ptr<openal::DeviceState> state);
    // The clip's buffer on this device, uploaded now if it has none; 0 when the upload fails.
    unsigned BufferFor(const AudioClip& clip);

    std::shared_ptr<openal::DeviceState> mState;
    std::vector<unsigned> mSources;
};

}  // namespace engine
