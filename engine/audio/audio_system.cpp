/*
 * Shares a fixed pool of voices among the sounds, while a backend does the actual output. Play
 * gets a slot from FreeVoice, starts it on the backend and returns an id made of slot and
 * generation; End gives the slot back, whether the sound was stopped, replaced or found finished
 * by AfterFrame. mPlaying lists exactly the slots whose playing flag is set, and Play and End must
 * change both together, since updates, pausing and the per-frame walk visit only that list.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/audio_clip.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// 0..1, with NaN as 0 (std::clamp would pass it through to the device).
float Unit(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : mEngine(engine) {
    if (engine.Config().headless) {
        mOutput = Output::Logged;
    } else if (auto device = OpenAlBackend::Open()) {
        mOutput = Output::Device;
        mBackend = std::move(device);
    } else {
        mOutput = Output::Silent;
        Log::Info("audio: no sound device; playing silently");
    }
    if (!mBackend) mBackend = std::make_unique<SilentBackend>();
    // Slot indices are the backend's voice numbers, so the pool has to be the size the backend
    // reports.
    mVoices.resize(size_t(mBackend->VoiceCount()));
    mPlaying.reserve(mVoices.size());
}

AudioSystem::~AudioSystem() {
    // Voices let go of their clips before the device closes.
    for (int v : mPlaying) {
        mBackend->Stop(v);
        mVoices[size_t(v)] = {};
    }
    mPlaying.clear();
}

void AudioSystem::SetMasterVolume(float volume) {
    volume = Unit(volume);
    // Compared after clamping, so asking for 3 when the volume is already 1 neither reaches the
    // backend nor logs a line.
    if (volume == mMasterVolume) return;
    mMasterVolume = volume;
    mBackend->SetMasterGain(volume);
    if (mOutput == Output::Logged) {
        char line[64];
        std::snprintf(line, sizeof line, "audio: master volume=%.2f", volume);
        Log::Info(line);
    }
}

// Returns an idle slot, else the one-shot with the lowest start number, ended first so that its
// slot is idle too. Gives -1 when all voices play sounds that are not one-shots.
int AudioSystem::FreeVoice() {
    if (mPlaying.size() < mVoices.size()) {
        for (size_t i = 0; i < mVoices.size(); ++i)
            if (!mVoices[i].playing) return int(i);
    }
    int oldest = -1;
    for (int v : mPlaying) {
        const Voice& voice = mVoices[size_t(v)];
        if (voice.oneShot && (oldest < 0 || voice.started < mVoices[size_t(oldest)].started))
            oldest = v;
    }
    if (oldest >= 0) End(oldest, false);
    return oldest;
}

VoiceId AudioSystem::Play(std::shared_ptr<AudioClip> clip, VoiceParams params, Handle owner,
                          bool oneShot, float volumeScale, VoiceId replacing) {
    // Ended before a voice is looked for, so a restart can use its own slot again even when the
    // pool was full.
    if (IsPlaying(replacing)) End(replacing.voice, false);
    // A stand-in for a sound that could not be loaded was said once; its silence needs no voice.
    if (!clip || clip->IsStandIn()) return {};
    params.volume = Unit(params.volume);
    params.pitch = ClampPitch(params.pitch);
    if (oneShot) params.loop = false;
    const int v = FreeVoice();
    if (v < 0) {
        Log::Error("audio: all " + std::to_string(mVoices.size()) + " voices are busy; " +
                   clip->Name() + " is not played");
        return {};
    }
    if (mOutput == Output::Logged) {
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, " volume=%.2f pitch=%.2f", double(params.volume),
                      double(params.pitch));
        Log::Info("audio: play " + clip->Name() + numbers);
    }
    // The slot is filled in only once the backend has started, so a failed start leaves it idle
    // and unlisted.
    if (!mBackend->Start(v, *clip, params)) return {};
    Voice& voice = mVoices[size_t(v)];
    voice.clip = std::move(clip);
    voice.owner = owner;
    // Makes earlier ids of this slot stale: once slot 3 starts generation 2, the id {3, 1} reads
    // as not playing and cannot stop the new sound.
    voice.generation += 1;
    voice.started = ++mStarts;
    voice.volumeScale = volumeScale;
    voice.oneShot = oneShot;
    voice.playing = true;
    mPlaying.push_back(v);
    if (mPaused) mBackend->Pause(v);
    return {v, voice.generation};
}

bool AudioSystem::IsPlaying(VoiceId id) const {
    if (id.voice < 0 || size_t(id.voice) >= mVoices.size()) return false;
    const Voice& voice = mVoices[size_t(id.voice)];
    return voice.playing && voice.generation == id.generation;
}

void AudioSystem::Stop(VoiceId id) {
    if (IsPlaying(id)) End(id.voice, true);
}

void AudioSystem::StopOwner(Handle owner) {
    // End() reorders mPlaying, so walk it from the back.
    for (size_t i = mPlaying.size(); i-- > 0;) {
        const int v = mPlaying[i];
        if (mVoices[size_t(v)].owner == owner) End(v, true);
    }
}

void AudioSystem::UpdateOwner(Handle owner, const VoiceParams& params) {
    for (int v : mPlaying) {
        const Voice& voice = mVoices[size_t(v)];
        if (voice.owner != owner) continue;
        VoiceParams p = params;
        // Scaled first, then clamped: a one-shot with scale 2 plays at 1 when the volume is 0.8,
        // and at 0.6 when it drops to 0.3.
        p.volume = Unit(params.volume * voice.volumeScale);
        p.pitch = ClampPitch(params.pitch);
        if (voice.oneShot) p.loop = false;
        mBackend->Update(v, p);
    }
}

void AudioSystem::End(int v, bool stopped) {
    Voice& voice = mVoices[size_t(v)];
    if (!voice.playing) return;
    if (stopped && mOutput == Output::Logged) Log::Info("audio: stop " + voice.clip->Name());
    mBackend->Stop(v);
    voice.playing = false;
    voice.clip.reset();
    voice.owner = {};
    // The last entry fills the gap, which saves shifting the rest: taking 5 out of [5, 2, 7]
    // leaves [7, 2]. The search succeeds because a playing voice is always listed.
    auto it = std::find(mPlaying.begin(), mPlaying.end(), v);
    *it = mPlaying.back();
    mPlaying.pop_back();
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == mPaused) return;
    mPaused = paused;
    for (int v : mPlaying) paused ? mBackend->Pause(v) : mBackend->Resume(v);
    if (mOutput == Output::Logged) Log::Info(paused ? "audio: paused" : "audio: resumed");
}

void AudioSystem::AfterFrame(float) {
    if (mPaused) return;  // held voices neither advance nor end
    // Real time: sounds go on while the game is paused.
    const float dt = mEngine.GetTime().unscaledDeltaTime;
    // From the back, the entry that End moves into place i has already been advanced this frame,
    // so no voice is skipped or advanced twice.
    for (size_t i = mPlaying.size(); i-- > 0;) {
        const int v = mPlaying[i];
        if (!mBackend->Advance(v, dt)) End(v, false);
    }
}

}  // namespace engine
