/*
 * Holds a clip and its play settings for one object and turns them into calls on the engine's
 * AudioSystem, which owns the voices. Play keeps the id of its voice in mVoice, so a restart or a
 * change of clip touches that voice alone, while Stop and parameter changes go by this source's
 * handle and so reach its one-shots too. Nothing can be sounding before mSystem is found, so the
 * setters and Stop skip the system until then.
 */
#include "engine/audio/audio_source.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"

namespace engine {

AudioSystem& AudioSource::System() {
    if (!mSystem) mSystem = &GetEngine().GetSubsystem<AudioSystem>();
    return *mSystem;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == mClip) return;
    if (mSystem) mSystem->Stop(mVoice);
    mClip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN fails the first comparison and becomes 0; 1.5 becomes 1.
    mVolume = volume >= 0 ? (volume <= 1 ? volume : 1) : 0;
    ApplyParams();
}

void AudioSource::SetPitch(float pitch) {
    mPitch = ClampPitch(pitch);
    ApplyParams();
}

void AudioSource::SetLoop(bool loop) {
    mLoop = loop;
    ApplyParams();
}

void AudioSource::ApplyParams() {
    if (mSystem) mSystem->UpdateOwner(GetHandle(), Params());
}

void AudioSource::Play() {
    if (!mClip || !IsActiveAndEnabled()) return;
    // A restart: one play line, no stop line.
    mVoice = System().Play(mClip, Params(), GetHandle(), false, 1, mVoice);
}

void AudioSource::Stop() {
    if (mSystem) mSystem->StopOwner(GetHandle());
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    if (!(volumeScale >= 0)) volumeScale = 0;
    VoiceParams params = Params();
    // The scale also goes to the system by itself, so that UpdateOwner can apply it again: volume
    // 0.5 with scale 0.5 starts at 0.25, and a later volume of 1 makes it 0.5.
    params.volume *= volumeScale;
    System().Play(std::move(clip), params, GetHandle(), true, volumeScale);
}

void AudioSource::PlayOneShot(const std::string& clipPath) {
    if (!IsActiveAndEnabled()) return;
    // A sound that cannot be loaded is said once, not once a play; its stand-in stays silent.
    PlayOneShot(GetResources().LoadOrStandIn<AudioClip>(clipPath), 1);
}

bool AudioSource::IsPlaying() const { return mSystem && mSystem->IsPlaying(mVoice); }

void AudioSource::OnCreate() {
    // Opens the device while the scene loads rather than at the first sound.
    System();
}

void AudioSource::OnEnable() {
    if (mPlayOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Dump(nlohmann::json& out) const {
    Behaviour::Dump(out);
    out["clip"] = mClip ? nlohmann::json(mClip->Name()) : nlohmann::json(nullptr);
    out["volume"] = mVolume;
    out["pitch"] = mPitch;
    out["loop"] = mLoop;
    out["playing"] = IsPlaying();
}

}  // namespace engine
