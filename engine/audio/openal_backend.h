#pragma once
// Sound through OpenAL on the system's default output device.
//
// The device, its context and a fixed pool of sources (one per voice) are made at Open. A clip's
// samples become one OpenAL buffer on its first play, kept in the clip (ClipDeviceData) and
// deleted when the clip is freed; buffers of clips still alive when the backend closes are
// deleted then. Sources play in 2D (relative to the listener, no distance fall-off).
//
// A streamed clip (AudioClip::Streamed) plays through kStreamBuffers buffers of a quarter second
// each, queued on its voice's source and refilled from the clip's decoder in Advance as the
// device finishes them, so about a second is decoded ahead. Looping is done by the decoder
// (wrapping to the start within a buffer, so without a gap), not by the source. The buffers
// and the scratch they are filled from are made once per voice and reused, so streaming
// allocates nothing per frame. A stream that stops decoding (a damaged file) is one error line
// and silence; one whose source ran dry (a frame that came very late) is restarted.

#include <cstdint>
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

    // Buffers queued per streaming voice, and the seconds each holds.
    static constexpr int kStreamBuffers = 4;
    static constexpr double kStreamBufferSeconds = 0.25;

    int VoiceCount() const override { return int(mSources.size()); }
    bool Start(int voice, const AudioClip& clip, const VoiceParams& params) override;
    void Update(int voice, const VoiceParams& params) override;
    void Stop(int voice) override;
    bool Advance(int voice, float dt) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetMasterGain(float gain) override;
    size_t BufferCount() const override;

private:
    struct StreamVoice;

    explicit OpenAlBackend(std::shared_ptr<openal::DeviceState> state);
    // The clip's buffer on this device, uploaded now if it has none; 0 when the upload fails.
    unsigned BufferFor(const AudioClip& clip);
    bool StartStream(int voice, const AudioClip& clip, const VoiceParams& params);
    // Decodes the next part of `stream` into `buffer`; false at the end or on damage.
    bool Fill(StreamVoice& stream, unsigned buffer);
    bool AdvanceStream(int voice);
    void StopStream(int voice);

    std::shared_ptr<openal::DeviceState> mState;
    std::vector<unsigned> mSources;
    std::vector<std::unique_ptr<StreamVoice>> mStreams;  // per voice, made on its first stream
    std::vector<int16_t> mScratch;                       // one buffer's samples, reused
};

}  // namespace engine
