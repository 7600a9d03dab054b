/*
 * Decodes sound files held in memory through libsndfile, whose virtual I/O callbacks work on a
 * MemoryFile. Open hands the decoder a pointer to mFile, so that member and the caller's bytes
 * have to stay in place until Close. Read decodes floats into mScratch step by step, converts them
 * to 16-bit and loops by way of Rewind. A decoding or seek failure is kept in mError and makes
 * later reads return 0 until Close clears it.
 */
#include "engine/audio/audio_stream.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frames decoded per step; the scratch holds this many of stereo floats.
constexpr int64_t kStepFrames = 4096;

using VirtualFile = AudioStream::MemoryFile;

sf_count_t MemLength(void* user) {
    return sf_count_t(static_cast<VirtualFile*>(user)->bytes.size());
}

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<VirtualFile*>(user);
    const sf_count_t size = sf_count_t(f->bytes.size());
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to = f->position + offset;
    if (whence == SEEK_END) to = size + offset;
    // The end itself is a valid target, anything past it is refused and leaves the position alone.
    // In 100 bytes, SEEK_END with -10 goes to 90.
    if (to < 0 || to > size) return -1;
    f->position = to;
    return to;
}

sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<VirtualFile*>(user);
    const sf_count_t left = sf_count_t(f->bytes.size()) - f->position;
    // Cut to what is left: at position 90 of 100, a request for 20 copies 10 and the next one
    // returns 0.
    const sf_count_t n = count < left ? count : left;
    if (n <= 0) return 0;
    std::copy_n(f->bytes.data() + f->position, size_t(n), static_cast<char*>(out));
    f->position += n;
    return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemTell(void* user) {
    return static_cast<VirtualFile*>(user)->position;
}

SF_VIRTUAL_IO kMemoryIo{MemLength, MemSeek, MemRead, MemWrite, MemTell};

int16_t ToPcm16(float v) {
    // Float files can hold values past full scale, so the result is clamped before the cast: 1.5
    // scales to about 49150 and becomes 32767 instead of wrapping to a negative sample.
    const float s = std::lrint(v * 32767.0f);
    return int16_t(s > 32767.f ? 32767 : s < -32768.f ? -32768 : s);
}

}  // namespace

AudioStream::~AudioStream() {
    Close();
}

void AudioStream::Close() {
    if (mSnd) sf_close(mSnd);
    mSnd = nullptr;
    mFile = {};
    mError.clear();
    mChannels = mSampleRate = 0;
    mHeaderFrames = mSinceStart = 0;
    mAtEnd = false;
}

bool AudioStream::Open(std::string_view bytes, const std::string& fileName, std::string& error) {
    Close();
    mFile.bytes = bytes;
    mFileName = fileName;
    SF_INFO info{};
    SNDFILE* snd = sf_open_virtual(&kMemoryIo, SFM_READ, &info, &mFile);
    if (!snd) {
        error = "audio clip " + fileName + " cannot be decoded: " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels != 1 && info.channels != 2) {
        sf_close(snd);
        error = "audio clip " + fileName + " has " + std::to_string(info.channels) +
                " channels; only mono and stereo are played";
        return false;
    }
    if (info.samplerate <= 0) {
        sf_close(snd);
        error = "audio clip " + fileName + " has no sample rate";
        return false;
    }
    // Set only after the checks, so a refused file leaves the stream closed.
    mSnd = snd;
    mChannels = info.channels;
    mSampleRate = info.samplerate;
    mHeaderFrames = info.frames > 0 && info.frames != SF_COUNT_MAX ? int64_t(info.frames) : 0;
    mScratch.resize(size_t(kStepFrames) * 2);
    return true;
}

bool AudioStream::Rewind() {
    if (!mSnd) return false;
    mAtEnd = false;
    mSinceStart = 0;
    if (sf_seek(mSnd, 0, SEEK_SET) != 0) {
        mError = "audio clip " + mFileName + " is damaged: it cannot go back to its start";
        return false;
    }
    return true;
}

int64_t AudioStream::Read(int16_t* out, int64_t frames, bool loop) {
    if (!mSnd || !mError.empty()) return 0;
    int64_t written = 0;
    while (written < frames) {
        if (mAtEnd) {
            // Nothing decoded since the start: looping would spin on an empty file.
            if (!loop || mSinceStart == 0 || !Rewind()) break;
        }
        const int64_t want = std::min(kStepFrames, frames - written);
        // Read as floats (libsndfile normalises every format to -1..1) and convert here:
        // reading float files straight into shorts would either truncate them or scale them to
        // their peak.
        const sf_count_t got = sf_readf_float(mSnd, mScratch.data(), sf_count_t(want));
        if (got > 0) {
            int16_t* to = out + written * mChannels;
            for (sf_count_t i = 0; i < got * mChannels; ++i) to[i] = ToPcm16(mScratch[size_t(i)]);
            written += got;
            mSinceStart += got;
        }
        // A short read is either the end or damage, and sf_error tells which. Frames decoded
        // before the damage are already counted in written.
        if (got < sf_count_t(want)) {
            if (const int status = sf_error(mSnd); status != SF_ERR_NO_ERROR) {
                mError = "audio clip " + mFileName + " is damaged: " + sf_error_number(status);
                break;
            }
            // Only marked here; the next round, or the next Read with its own loop flag, decides
            // whether to wrap. Looping a 1000-frame file for 2500 frames reads 1000, 1000 and 500.
            mAtEnd = true;
        }
    }
    return written;
}

}  // namespace engine
