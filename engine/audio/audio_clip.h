#pragma once
// AudioClip: a sound, mono or stereo. A short one (up to kStreamAboveSeconds by its file's
// header) is decoded whole into memory as interleaved 16-bit PCM when loaded; a long one (music,
// ambient loops) keeps only its encoded file and its length from the header, and is decoded a
// part at a time while it plays (see AudioStream), which keeps loading it cheap and its memory
// the size of the file. A silent output needs only the length.
//
// Loaded by resource path through Resources ("Sound/Click" tries resources/Sound/Click.ogg, then
// resources/Sound/Click.wav; a path that already ends in .ogg or .wav names its file) and cached
// there while anything holds it. Scene files name clips as {"$clip": "Sound/Click"}. Every byte
// comes through Resources::MapFile and is decoded from memory, so clips inside a package work.
//
// Ownership: the clip owns its samples (or its encoded file) and, once played on a device, the
// device's copy of the samples (ClipDeviceData), which is freed with the clip or when the device
// closes, whichever is first. Streamed clips have no device copy.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/mapped_file.h"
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
    // A clip of `file`: streamed when the header says it is longer than kStreamAboveSeconds,
    // else decoded whole (as Decode). nullptr, with the reason in `error`, as for Decode.
    static std::shared_ptr<AudioClip> FromFile(std::shared_ptr<const MappedFile> file,
                                               const std::string& fileName, std::string& error);
    static constexpr double kStreamAboveSeconds = 5;
    // What scene files and plays by path get for a sound that is missing or cannot be decoded:
    // kStandInFrames frames of mono silence, which the audio system never gives a voice (so it
    // neither sounds nor takes a real sound's place), while whatever holds it goes on as usual.
    static std::shared_ptr<AudioClip> StandIn(const std::string& path);
    bool IsStandIn() const { return mStandIn; }
    static constexpr const char* kStandInNote = "it plays as silence";
    static constexpr int kStandInFrames = 4410;

    // Whether the clip is decoded while it plays: Samples() is then empty and EncodedBytes()
    // holds the file.
    bool Streamed() const { return mEncoded != nullptr; }
    // The encoded file of a streamed clip; empty otherwise. Valid while the clip lives.
    std::string_view EncodedBytes() const {
        return mEncoded ? mEncoded->View() : std::string_view{};
    }

    int Channels() const { return mChannels; }
    // Frames a second.
    int SampleRate() const { return mSampleRate; }
    // Sample frames (one sample per channel each); of a streamed clip, as its header says.
    int64_t Frames() const {
        return mEncoded ? mHeaderFrames : int64_t(mSamples.size()) / mChannels;
    }
    // Seconds at pitch 1.
    double Length() const { return double(Frames()) / mSampleRate; }
    // Interleaved samples, Frames() * Channels() of them; none for a streamed clip.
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
    std::shared_ptr<const MappedFile> mEncoded;  // streamed clips only
    int64_t mHeaderFrames = 0;
    int mChannels = 1;
    int mSampleRate = 44100;
    std::string mFileName;
    mutable std::unique_ptr<ClipDeviceData> mDeviceData;
    bool mStandIn = false;
};

}  // namespace engine
