/*
 * Drives an audio source from two clocks, one for the start delay and one for the spacing of
 * repeats. The first frame may play at once; after that the per-frame step plays when both clocks
 * allow it. RemoveSelf destroys the component, so it has to be the last thing either path does.
 */
#include "support/sound_play_time.h"

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace App {

void SoundPlayTime::OnStart() {
    loopTime = loopWaitTime;
    audioSource = Owner().GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = audioSource.Get())
        source->SetPlayOnAwake(playOnAwake);
    else
        engine::Log::Error("SoundPlayTime on " + engine::Quoted(Owner().Path()) +
                           " has no AudioSource on its object: it plays nothing");
    if (!playOnAwake) {
        // Zero leaves waitTime as the only condition for the first play.
        loopTime = 0;
        return;
    }
    PlaySound();
    if (!loopCheck) RemoveSelf();
}

void SoundPlayTime::OnFrame() {
    const float dt = GetTime().deltaTime;
    loopTime -= dt;
    timer += dt;
    if (timer < waitTime || loopTime > 0) return;
    PlaySound();
    // Set anew rather than added to, so the part of a frame by which the play came late is not
    // made up.
    loopTime = loopWaitTime;
    if (!loopCheck) RemoveSelf();
}

void SoundPlayTime::PlaySound() {
    engine::AudioSource* source = audioSource.Get();
    if (!source) return;
    source->SetClip(sound01);
    source->Play();
}

void SoundPlayTime::RemoveSelf() {
    // At once rather than at the end of the frame, so that no further step of this frame runs.
    GetScene().DestroyNow(this);
}

void SoundPlayTime::Register() {
    engine::TypeRegistry::Global()
        .Add<SoundPlayTime>("App.SoundPlayTime")
        .Field("playOnAwake", &SoundPlayTime::playOnAwake)
        .Field("loopCheck", &SoundPlayTime::loopCheck)
        .Field("timer", &SoundPlayTime::timer)
        .Field("waitTime", &SoundPlayTime::waitTime)
        .Field("loopTime", &SoundPlayTime::loopTime)
        .Field("loopWaitTime", &SoundPlayTime::loopWaitTime)
        .Field("sound01", &SoundPlayTime::sound01)
        .Field("audioSource", &SoundPlayTime::audioSource);
}

}  // namespace App
