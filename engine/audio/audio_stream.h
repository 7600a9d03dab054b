#pragma once
// AudioStream: decodes a WAV or OGG file held in memory a part at a time, as 16-bit interleaved
// PCM, optionally looping back to its start without a gap. AudioClip decodes short clips whole
// through it and the audio device streams long ones with it, so both give the same samples.
//
//   AudioStream stream;
//   if (!stream.Open(bytes, "Music.ogg", error)) ...;      // bytes stay alive while open
//   int16_t pcm[1024 * 2];
//   int64_t got = stream.Read(pcm, 1024, /*loop=*/true);   // frames; 0: ended or damaged
//
// Read allocates nothing: its scratch buffer is made at Open. A file that stops decoding midway
// (damaged) makes Read return what came before it and then 0, with Error() saying why; a file
// that gives no sample at all from its start ends instead of looping on nothing. Not copyable;
// one reader at a time.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sf_private_tag;

namespace engine {

class AudioStream {
public:
    AudioStream() = default;
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    // Opens `bytes` (which must outlive the stream or the next Open/Close); `fileName` names it
    // in errors. False, with one line in `error`, for what is not a mono or stereo sound.
    bool Open(std::string_view bytes, const std::string& fileName, std::string& error);
    void Close();
    bool IsOpen() const { return mSnd != nullptr; }

    int Channels() const { return mChannels; }
    int SampleRate() const { return mSampleRate; }
    // Frames the file's header announces; 0 when it does not say.
    int64_t HeaderFrames() const { return mHeaderFrames; }

    // Decodes up to `frames` frames into `out` (frames * Channels() samples), from where the last
    // read ended; with `loop`, the end of the file continues at its start within the same call.
    // Returns the frames written: fewer than asked only at the end (not looping) or on damage.
    int64_t Read(int16_t* out, int64_t frames, bool loop);
    // Starts again from the first frame. False when the file cannot seek (damaged).
    bool Rewind();
    // Empty, or why decoding stopped (one line naming the file).
    const std::string& Error() const { return mError; }

    // A read-only file in memory, as the decoder's callbacks see it.
    struct MemoryFile {
        std::string_view bytes;
        int64_t position = 0;
    };

private:
    MemoryFile mFile;
    sf_private_tag* mSnd = nullptr;
    std::string mFileName;
    std::string mError;
    std::vector<float> mScratch;
    int mChannels = 0;
    int mSampleRate = 0;
    int64_t mHeaderFrames = 0;
    int64_t mSinceStart = 0;  // frames read since the file's start, to tell an empty loop
    bool mAtEnd = false;
};

}  // namespace engine
