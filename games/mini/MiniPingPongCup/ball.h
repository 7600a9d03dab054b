#pragma once
// The ping-pong ball. Fetches its own AudioSource as audio1 on its first frame; each frame lets
// go of the finger's drag joint on a pointer release; when a contact begins it knocks by the
// knock rule (Mini::ContactSound::Knock: silent up to relative speed 5, then volume speed / 30,
// full from 30 on). Its first child is its picture, which PreTrigger squeezes and Game restores.

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace MiniPingPongCup {

class Ball : public engine::Behaviour {
public:
    // The ball's own source, fetched on the first frame.
    engine::Ref<engine::AudioSource> audio1;

    void OnStart() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact2D& contact) override;

    // Destroys the drag joint on the ball's own object, if it holds one, at once: the finger
    // lets go (the pointer release, or the ball crossing the release line).
    void ReleaseMouseForce();

    static void Register();
};

}  // namespace MiniPingPongCup
