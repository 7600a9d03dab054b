#include "engine/audio/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__unix__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"

namespace engine {
namespace openal {

// The open device. Clips' buffers reach it through weak pointers, so a clip freed after the
// device closed deletes nothing.
struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> buffers;  // every buffer made and not yet deleted

    // Several engines may each hold a device; AL calls go to the current context.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }
    void DeleteBuffer(ALuint buffer) {
        MakeCurrent();
        alDeleteBuffers(1, &buffer);
        buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
    }
};

}  // namespace openal

namespace {

struct ClipBuffer : ClipDeviceData {
    std::weak_ptr<openal::DeviceState> device;
    ALuint buffer = 0;
    ~ClipBuffer() override {
        if (auto d = device.lock()) d->DeleteBuffer(buffer);
    }
};

std::string ErrorText(ALenum error) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(error));
    return text;
}

#if defined(__unix__) && !defined(__ANDROID__)
// Without a sound card, ALSA prints a dozen lines and OpenAL one more to stderr before the open
// fails, and the caller then says it in one line of its own. So stderr goes nowhere while the
// device opens: a few milliseconds on the main thread, during which nothing else writes.
class QuietStderr {
public:
    explicit QuietStderr(bool enable) {
        if (!enable) return;
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0) return;
        std::fflush(stderr);
        mSaved = dup(STDERR_FILENO);
        if (mSaved >= 0) dup2(null, STDERR_FILENO);
        close(null);
    }
    ~QuietStderr() {
        if (mSaved < 0) return;
        std::fflush(stderr);
        dup2(mSaved, STDERR_FILENO);
        close(mSaved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int mSaved = -1;
};
#else
struct QuietStderr {
    explicit QuietStderr(bool) {}
};
#endif

}  // namespace

// A voice playing a streamed clip: its decoder and its own queue of buffers.
struct OpenAlBackend::StreamVoice {
    AudioStream stream;
    ALuint buffers[kStreamBuffers] = {};
    const AudioClip* clip = nullptr;  // while streaming; held alive by the caller until Stop
    int64_t chunkFrames = 0;
    bool loop = false;
    bool ended = false;  // the decoder has given its last frame (not looping)
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open() {
    ALCdevice* device = nullptr;
    {
        // Someone who set OpenAL's log level is looking into the sound setup: let them see it.
        QuietStderr quiet(std::getenv("ALSOFT_LOGLEVEL") == nullptr);
        device = alcOpenDevice(nullptr);
    }
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    auto state = std::make_shared<openal::DeviceState>();
    state->device = device;
    state->context = context;
    state->MakeCurrent();

    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend(std::move(state)));
    if (backend->mSources.empty()) return nullptr;
    return backend;
}

OpenAlBackend::OpenAlBackend(std::shared_ptr<openal::DeviceState> state)
    : mState(std::move(state)) {
    // As many sources as the device grants, up to the silent backend's count, so games hear
    // the same number of overlapping sounds with and without a device.
    alGetError();
    for (int i = 0; i < kAudioVoices; ++i) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) break;
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        mSources.push_back(source);
    }
}

OpenAlBackend::~OpenAlBackend() {
    mState->MakeCurrent();
    for (ALuint source : mSources) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!mSources.empty()) alDeleteSources(ALsizei(mSources.size()), mSources.data());
    for (const auto& stream : mStreams)
        if (stream) alDeleteBuffers(kStreamBuffers, stream->buffers);
    if (!mState->buffers.empty())
        alDeleteBuffers(ALsizei(mState->buffers.size()), mState->buffers.data());
    mState->buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mState->context);
    alcCloseDevice(mState->device);
}

unsigned OpenAlBackend::BufferFor(const AudioClip& clip) {
    if (auto* existing = dynamic_cast<ClipBuffer*>(clip.DeviceData());
        existing && existing->device.lock() == mState)
        return existing->buffer;

    mState->MakeCurrent();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("audio: no buffer for " + clip.Name());
        return 0;
    }
    const ALenum format = clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& samples = clip.Samples();
    alBufferData(buffer, format, samples.data(), ALsizei(samples.size() * sizeof(int16_t)),
                 clip.SampleRate());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Log::Error("audio: cannot upload " + clip.Name() + ": OpenAL error " + ErrorText(error));
        return 0;
    }
    mState->buffers.push_back(buffer);
    auto data = std::make_unique<ClipBuffer>();
    data->device = mState;
    data->buffer = buffer;
    // Replacing another device's copy deletes it there, which switches the current context.
    clip.SetDeviceData(std::move(data));
    mState->MakeCurrent();
    return buffer;
}

bool OpenAlBackend::Start(int voice, const AudioClip& clip, const VoiceParams& params) {
    StopStream(voice);
    if (clip.Streamed()) return StartStream(voice, clip, params);
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return false;
    mState->MakeCurrent();
    alGetError();
    const ALuint source = mSources[size_t(voice)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcef(source, AL_GAIN, params.volume);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(source);
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        alSourcei(source, AL_BUFFER, 0);
        Log::Error("audio: cannot play " + clip.Name() + ": OpenAL error " + ErrorText(error));
        return false;
    }
    return true;
}

bool OpenAlBackend::StartStream(int voice, const AudioClip& clip, const VoiceParams& params) {
    mState->MakeCurrent();
    if (mStreams.size() < mSources.size()) mStreams.resize(mSources.size());
    std::unique_ptr<StreamVoice>& slot = mStreams[size_t(voice)];
    if (!slot) {
        auto made = std::make_unique<StreamVoice>();
        alGetError();
        alGenBuffers(kStreamBuffers, made->buffers);
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("audio: no buffers to stream " + clip.Name());
            return false;
        }
        slot = std::move(made);
    }
    StreamVoice& s = *slot;
    std::string error;
    if (!s.stream.Open(clip.EncodedBytes(), clip.FileName(), error)) {
        Log::Error("audio: cannot play " + clip.Name() + ": " + error);
        return false;
    }
    s.clip = &clip;
    s.loop = params.loop;
    s.ended = false;
    s.chunkFrames = std::max<int64_t>(1, int64_t(s.stream.SampleRate() * kStreamBufferSeconds));
    const size_t samples = size_t(s.chunkFrames) * size_t(s.stream.Channels());
    if (mScratch.size() < samples) mScratch.resize(samples);

    const ALuint source = mSources[size_t(voice)];
    alGetError();
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcef(source, AL_GAIN, params.volume);
    alSourcef(source, AL_PITCH, params.pitch);
    int queued = 0;
    for (ALuint buffer : s.buffers) {
        if (!Fill(s, buffer)) break;
        alSourceQueueBuffers(source, 1, &buffer);
        ++queued;
    }
    if (queued > 0) alSourcePlay(source);
    const ALenum alError = alGetError();
    if (queued == 0 || alError != AL_NO_ERROR) {
        if (!s.stream.Error().empty())
            Log::Error("audio: cannot play " + clip.Name() + ": " + s.stream.Error());
        else if (alError != AL_NO_ERROR)
            Log::Error("audio: cannot play " + clip.Name() + ": OpenAL error " +
                       ErrorText(alError));
        else
            Log::Error("audio: cannot play " + clip.Name() + ": it holds no samples");
        StopStream(voice);
        return false;
    }
    return true;
}

bool OpenAlBackend::Fill(StreamVoice& s, unsigned buffer) {
    if (s.ended) return false;
    const int64_t got = s.stream.Read(mScratch.data(), s.chunkFrames, s.loop);
    if (got < s.chunkFrames) s.ended = true;
    if (got <= 0) return false;
    const ALenum format = s.stream.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(buffer, format, mScratch.data(),
                 ALsizei(got * s.stream.Channels() * int64_t(sizeof(int16_t))),
                 s.stream.SampleRate());
    return true;
}

bool OpenAlBackend::AdvanceStream(int voice) {
    StreamVoice& s = *mStreams[size_t(voice)];
    const ALuint source = mSources[size_t(voice)];
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (Fill(s, buffer)) alSourceQueueBuffers(source, 1, &buffer);
    }
    if (!s.stream.Error().empty()) {
        // What was queued before the damage is cut off too: silence, not a stutter.
        Log::Error("audio: " + s.clip->Name() + " stops: " + s.stream.Error());
        StopStream(voice);
        return false;
    }
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED && queued > 0) {
        // Ran dry before the refill came (a long frame): go on from what is queued.
        alSourcePlay(source);
        state = AL_PLAYING;
    }
    if (state == AL_PLAYING || state == AL_PAUSED) return true;
    StopStream(voice);
    return false;
}

void OpenAlBackend::StopStream(int voice) {
    if (size_t(voice) >= mStreams.size() || !mStreams[size_t(voice)]) return;
    StreamVoice& s = *mStreams[size_t(voice)];
    if (!s.clip) return;
    mState->MakeCurrent();
    const ALuint source = mSources[size_t(voice)];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);  // unqueues every buffer
    s.stream.Close();
    s.clip = nullptr;
}

void OpenAlBackend::Update(int voice, const VoiceParams& params) {
    mState->MakeCurrent();
    const ALuint source = mSources[size_t(voice)];
    alSourcef(source, AL_GAIN, params.volume);
    alSourcef(source, AL_PITCH, params.pitch);
    if (size_t(voice) < mStreams.size() && mStreams[size_t(voice)] &&
        mStreams[size_t(voice)]->clip) {
        StreamVoice& s = *mStreams[size_t(voice)];
        // Looping again after the decoder reached the end: it wraps from there on.
        if (params.loop && !s.loop) s.ended = false;
        s.loop = params.loop;
        return;
    }
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::Stop(int voice) {
    StopStream(voice);
    mState->MakeCurrent();
    const ALuint source = mSources[size_t(voice)];
    alSourceStop(source);
    // Detached, so that the clip's buffer may be deleted once the clip is freed.
    alSourcei(source, AL_BUFFER, 0);
}

bool OpenAlBackend::Advance(int voice, float) {
    mState->MakeCurrent();
    if (size_t(voice) < mStreams.size() && mStreams[size_t(voice)] && mStreams[size_t(voice)]->clip)
        return AdvanceStream(voice);
    ALint state = AL_STOPPED;
    alGetSourcei(mSources[size_t(voice)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::Pause(int voice) {
    mState->MakeCurrent();
    const ALuint source = mSources[size_t(voice)];
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) alSourcePause(source);
}

void OpenAlBackend::Resume(int voice) {
    mState->MakeCurrent();
    const ALuint source = mSources[size_t(voice)];
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(source);
}

void OpenAlBackend::SetMasterGain(float gain) {
    mState->MakeCurrent();
    alListenerf(AL_GAIN, gain);
}

size_t OpenAlBackend::BufferCount() const { return mState->buffers.size(); }

}  // namespace engine
