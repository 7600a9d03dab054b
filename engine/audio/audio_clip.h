#pragma once
// AudioClip: a whole sound decoded into memory as interleaved 16-bit PCM, mono or stereo.
//
// Loaded by resource path through Resources ("Sound/Click" tries resources/Sound/Click.ogg, then
// resources/Sound/Click.wav; a path that already ends in .ogg or .wav names its file) and cached
// there while anything holds it. Scene files name clips as {"$clip": "Sound/Click"}. Every byte
// is read through Resources::ReadFile and decoded from memory, so clips inside a package work.
//
// Ownership: the clip owns its samples and, once played on a device, the device's copy of them
// (ClipDeviceData), which is freed with the clip or when the device closes, whichever is first.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/resources.h"

namespace engine {

// A clip's samples on an audio device, made by the device on first play.
class ClipDeviceData {
public:
    virtual ~ClipDeviceData() = default;
};

class AudioClip : public Resource {
public:
    static constexpr const char* kRefKey = "$clip";
    static std::shared_ptr<AudioClip> LoadResource(Resources& resources, const std::string& path,
                                                   std::string& error);
    // Decodes a whole WAV or OGG file held in `bytes`; `fileName` names it in errors. nullptr,
    // with the reason in `error`, for anything that is not a mono or stereo sound.
    static std::shared_ptr<AudioClip> Decode(std::string_view bytes, const std::string& fileName,
                                             std::string& error);

    int Channels() const { return mChannels; }
    // Frames a second.
    int SampleRate() const { return mSampleRate; }
    // Sample frames (one sample per channel each).
    int64_t Frames() const { return int64_t(mSamples.size()) / mChannels; }
    // Seconds at pitch 1.
    double Length() const { return double(Frames()) / mSampleRate; }
    // Interleaved samples, Frames() * Channels() of them.
    const std::vector<int16_t>& Samples() const { return mSamples; }
    // The file it was decoded from.
    const std::string& FileName() const { return mFileName; }
    // What log lines call it: the resource path, else the file name.
    const std::string& Name() const { return ResourcePath().empty() ? mFileName : ResourcePath(); }

    // For audio devices: their copy of the samples, kept with the clip as a cache.
    ClipDeviceData* DeviceData() const { return mDeviceData.get(); }
    void SetDeviceData(std::unique_ptr<ClipDeviceData> data) const {
        mDeviceData = std::move(data);
    }

private:
    std::vector<int16_t> mSamples;
    int mChannels = 1;
    int mSampleRate = 44100;
    std::string mFileName;
    mutable std::unique_ptr<ClipDeviceData> mDeviceData;
};

}  // namespace engine
