#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace engine {
namespace {

// A read-only file in memory for libsndfile's virtual I/O.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t position = 0;
};

sf_count_t MemLength(void* user) {
    return sf_count_t(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t size = sf_count_t(f->bytes.size());
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to = f->position + offset;
    if (whence == SEEK_END) to = size + offset;
    if (to < 0 || to > size) return -1;
    f->position = to;
    return to;
}

sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t left = sf_count_t(f->bytes.size()) - f->position;
    const sf_count_t n = count < left ? count : left;
    if (n <= 0) return 0;
    std::copy_n(f->bytes.data() + f->position, size_t(n), static_cast<char*>(out));
    f->position += n;
    return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(std::string_view bytes, const std::string& fileName,
                                             std::string& error) {
    MemoryFile file{bytes};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* snd = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!snd) {
        error = "audio clip " + fileName + " cannot be decoded: " + sf_strerror(nullptr);
        return nullptr;
    }
    if (info.channels != 1 && info.channels != 2) {
        sf_close(snd);
        error = "audio clip " + fileName + " has " + std::to_string(info.channels) +
                " channels; only mono and stereo are played";
        return nullptr;
    }
    if (info.samplerate <= 0) {
        sf_close(snd);
        error = "audio clip " + fileName + " has no sample rate";
        return nullptr;
    }

    auto clip = std::make_shared<AudioClip>();
    clip->mChannels = info.channels;
    clip->mSampleRate = info.samplerate;
    clip->mFileName = fileName;
    if (info.frames > 0) clip->mSamples.reserve(size_t(info.frames) * size_t(info.channels));
    // Read as floats (libsndfile normalises every format to -1..1) and convert here: reading
    // float files straight into shorts would either truncate them or scale them to their peak.
    float chunk[4096 * 2];
    const sf_count_t chunkFrames = sf_count_t(std::size(chunk)) / info.channels;
    for (;;) {
        const sf_count_t got = sf_readf_float(snd, chunk, chunkFrames);
        if (got <= 0) break;
        for (sf_count_t i = 0; i < got * info.channels; ++i) {
            const float v = std::lrint(chunk[i] * 32767.0f);
            clip->mSamples.push_back(int16_t(v > 32767.f ? 32767 : v < -32768.f ? -32768 : v));
        }
    }
    const int status = sf_error(snd);
    sf_close(snd);
    if (status != SF_ERR_NO_ERROR) {
        error = "audio clip " + fileName + " is damaged: " + sf_error_number(status);
        return nullptr;
    }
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
        std::optional<std::string> bytes = Resources::ReadFile(fileName, readError);
        // The first file that exists decides: a broken .ogg is an error, not a reason to play
        // an older .wav beside it.
        if (bytes) return Decode(*bytes, fileName, error);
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
