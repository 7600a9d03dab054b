#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/audio_stream.h"

namespace engine {
namespace {

bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Decodes the rest of an open stream into `samples`.
bool DecodeAll(AudioStream& stream, std::vector<int16_t>& samples, std::string& error) {
    const size_t channels = size_t(std::max(stream.Channels(), 1));
    if (stream.HeaderFrames() > 0) samples.reserve(size_t(stream.HeaderFrames()) * channels);
    // Up to the length the header gives, straight into the reserved samples; anything past it
    // (or all of a file without one) through a small buffer, so that the samples never grow to
    // twice their size for the last few frames.
    constexpr int64_t kChunk = 16384;
    int16_t more[2048];
    const int64_t moreFrames = int64_t(std::size(more) / channels);
    for (;;) {
        const int64_t left = stream.HeaderFrames() - int64_t(samples.size() / channels);
        if (left > 0 || moreFrames == 0) {
            const int64_t want = std::min(kChunk, std::max<int64_t>(left, 1));
            const size_t had = samples.size();
            samples.resize(had + size_t(want) * channels);
            const int64_t got = stream.Read(samples.data() + had, want, false);
            samples.resize(had + size_t(got) * channels);
            if (got < want) break;
        } else {
            const int64_t got = stream.Read(more, moreFrames, false);
            samples.insert(samples.end(), more, more + size_t(got) * channels);
            if (got < moreFrames) break;
        }
    }
    if (!stream.Error().empty()) {
        error = stream.Error();
        return false;
    }
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view bytes, const std::string& fileName,
                                             std::string& error) {
    AudioStream stream;
    if (!stream.Open(bytes, fileName, error)) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->mChannels = stream.Channels();
    clip->mSampleRate = stream.SampleRate();
    clip->mFileName = fileName;
    if (!DecodeAll(stream, clip->mSamples, error)) return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(std::shared_ptr<const MappedFile> file,
                                               const std::string& fileName, std::string& error) {
    AudioStream stream;
    if (!file || !stream.Open(file->View(), fileName, error)) {
        if (!file) error = "audio clip " + fileName + " cannot be decoded: no data";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->mChannels = stream.Channels();
    clip->mSampleRate = stream.SampleRate();
    clip->mFileName = fileName;
    // A header that does not say its length is decoded whole, as a short clip.
    if (double(stream.HeaderFrames()) > kStreamAboveSeconds * stream.SampleRate()) {
        clip->mHeaderFrames = stream.HeaderFrames();
        clip->mEncoded = std::move(file);
        return clip;
    }
    if (!DecodeAll(stream, clip->mSamples, error)) return nullptr;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::StandIn(const std::string& path) {
    auto clip = std::make_shared<AudioClip>();
    clip->mSamples.assign(size_t(kStandInFrames), 0);
    clip->mFileName = path;
    clip->mStandIn = true;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(Resources& resources, const std::string& path,
                                                   std::string& error) {
    std::vector<std::string> candidates;
    if (EndsWith(path, ".ogg") || EndsWith(path, ".wav")) {
        candidates.push_back(resources.ResourceFile(path, ""));
    } else {
        candidates.push_back(resources.ResourceFile(path, ".ogg"));
        candidates.push_back(resources.ResourceFile(path, ".wav"));
    }
    for (const std::string& fileName : candidates) {
        std::string readError;
        std::shared_ptr<const MappedFile> file = Resources::MapFile(fileName, readError);
        // The first file that exists decides: a broken .ogg is an error, not a reason to play
        // an older .wav beside it.
        if (file) return FromFile(std::move(file), fileName, error);
        if (!readError.empty()) {
            error = readError;
            return nullptr;
        }
    }
    error = "audio clip '" + path + "' not found (looked for " + candidates.front() +
            (candidates.size() > 1 ? " and " + candidates.back() : std::string()) + ")";
    return nullptr;
}

}  // namespace engine
