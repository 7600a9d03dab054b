/*
 * Runs a clock per voice: Start loads it from the clip and parameters, and Advance moves it and
 * tells whether the voice still plays.
 */
#include "engine/audio/silent_backend.h"

#include "engine/audio/audio_clip.h"

namespace engine {

bool SilentBackend::Start(int voice, const AudioClip& clip, const VoiceParams& params) {
    mVoices[size_t(voice)] = {clip.Length(), 0, params.pitch, params.loop};
    return true;
}

void SilentBackend::Update(int voice, const VoiceParams& params) {
    Voice& v = mVoices[size_t(voice)];
    v.pitch = params.pitch;
    v.loop = params.loop;
}

// Zero length makes the next Advance return false.
void SilentBackend::Stop(int voice) { mVoices[size_t(voice)] = {}; }

bool SilentBackend::Advance(int voice, float dt) {
    Voice& v = mVoices[size_t(voice)];
    if (v.loop) return true;
    // At pitch 2, a 3 s clip ends after 1.5 s of dt.
    v.position += double(dt) * v.pitch;
    return v.position < v.length;
}

}  // namespace engine
