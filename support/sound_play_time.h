#pragma once
// Plays one clip on its object's AudioSource, once or again and again, after a start delay:
// timed and looping sounds of a scene. Set on the scene object: playOnAwake, loopCheck,
// waitTime, loopWaitTime and sound01.
//
// First frame: loopTime := loopWaitTime; the object's AudioSource is taken and its own
// play-on-awake set to playOnAwake. With playOnAwake the clip plays at once (and without
// loopCheck the behaviour removes itself); otherwise loopTime := 0 and the first play comes
// from the per-frame step.
// Each frame (scaled time, so a paused game pauses it): loopTime falls and timer rises by the
// frame time; once timer >= waitTime and loopTime <= 0 the clip plays from its start (cutting a
// play still sounding) and loopTime := loopWaitTime; without loopCheck the behaviour then removes
// itself. timer is never reset, so waitTime delays only the first play of the per-frame step,
// and repeats start loopWaitTime apart, counted from start to start.
//
//   playOnAwake loopCheck  plays
//   true        false      once at once, then removed
//   true        true       at once, again once waitTime and loopWaitTime have both passed, then
//                          every loopWaitTime
//   false       false      once after waitTime, then removed
//   false       true       after waitTime, then every loopWaitTime
//
// "Removed" is the component taken off its object at once (the sound keeps playing). Without an
// AudioSource on its object it writes one error line on its first frame and plays nothing; the
// schedule (and the removal) runs all the same.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace App {

class SoundPlayTime : public engine::Behaviour {
public:
    bool playOnAwake = false;
    bool loopCheck = false;
    float timer = 0;         // seconds since the first frame
    float waitTime = 1;      // seconds before the per-frame step's first play
    float loopTime = 0;      // seconds until the next repeat may start
    float loopWaitTime = 0;  // seconds from the start of one repeat to the next
    std::shared_ptr<engine::AudioClip> sound01;
    engine::Ref<engine::AudioSource> audioSource;  // taken on the first frame

    void OnStart() override;
    void OnFrame() override;

    static void Register();

private:
    void PlaySound();
    void RemoveSelf();
};

}  // namespace App
