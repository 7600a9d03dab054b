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

void OpenAlBackend::Update(int voice, const VoiceParams& params) {
    mState->MakeCurrent();
    const ALuint source = mSources[size_t(voice)];
    alSourcef(source, AL_GAIN, params.volume);
    alSourcef(source, AL_PITCH, params.pitch);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::Stop(int voice) {
    mState->MakeCurrent();
    const ALuint source = mSources[size_t(voice)];
    alSourceStop(source);
    // Detached, so that the clip's buffer may be deleted once the clip is freed.
    alSourcei(source, AL_BUFFER, 0);
}

bool OpenAlBackend::Advance(int voice, float) {
    mState->MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(mSources[size_t(voice)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenAlBackend::SetMasterGain(float gain) {
    mState->MakeCurrent();
    alListenerf(AL_GAIN, gain);
}

size_t OpenAlBackend::BufferCount() const { return mState->buffers.size(); }

}  // namespace engine
