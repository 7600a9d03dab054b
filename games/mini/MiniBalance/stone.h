#pragma once
// One stone of the balancing toy: a piece of the drag pattern. On the pointer release it lets go
// of the drag joint on its own object and, when it did hold one, frees its rotation, so a stone
// stays level while carried and can tip and roll from its first release on. It knocks softly
// when it meets another stone or the base (Mini::ContactSound::Knock with its own audio source:
// silent up to relative speed 5, then volume speed / 30); with mKnocks given, each knock that
// sounds takes a random one of those clips (App::Utils), so a stack does not click on one note.
//
// mIsTriggerNewStone: this stone has already asked for the next stone (NewTrigger).

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace MiniBalance {

class Stone : public engine::Behaviour {
public:
    bool mIsTriggerNewStone = false;
    // The stone's own source, fetched on the first frame.
    engine::Ref<engine::AudioSource> audio1;
    std::vector<std::shared_ptr<engine::AudioClip>> mKnocks;

    bool GetIsTriggerNewStone() const { return mIsTriggerNewStone; }
    void SetIsTriggerNewStone() { mIsTriggerNewStone = true; }

    void OnStart() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact2D& contact) override;

    static void Register();
};

}  // namespace MiniBalance
