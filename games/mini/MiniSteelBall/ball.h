#pragma once
// One steel ball of the tray. Fetches its own AudioSource as audio1 on its first frame; each
// frame lets go of the finger's drag joint on a pointer release; when a contact begins it
// clacks by the knock rule (Mini::ContactSound::Knock: silent up to relative speed 5, then
// volume speed / 30). With mClacks given, each clack that sounds takes the next of those clips
// in turn, so neighbouring knocks ring at different pitches.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace MiniSteelBall {

class Ball : public engine::Behaviour {
public:
    // The ball's own source, fetched on the first frame.
    engine::Ref<engine::AudioSource> audio1;
    // Clips the clacks take in turn; empty keeps audio1's own clip.
    std::vector<std::shared_ptr<engine::AudioClip>> mClacks;

    void OnStart() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact2D& contact) override;

    static void Register();

private:
    size_t mNextClack = 0;
};

}  // namespace MiniSteelBall
