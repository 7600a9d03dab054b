#pragma once
// One bamboo tube: it chimes at every contact that begins, however soft (volume v / 30 with v the
// contact's relative speed, full from 30 on), and lets go of the finger's drag joint when the
// pointer is released.

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/physics2d/contact2d.h"

namespace MiniBambooWindChimes {

class Bamboo : public engine::Behaviour {
public:
    // The tube's chime: its own audio source, fetched on the first frame. Without one (or without
    // a clip) the tube is silent.
    engine::Ref<engine::AudioSource> audio1;

    void OnStart() override;
    void OnFrame() override;
    void OnContactBegin(const engine::Contact2D& contact) override;

    // Destroys the drag joint on the tube's own object, if there is one; nothing else.
    void ReleaseMouseForce();

    static void Register();
};

}  // namespace MiniBambooWindChimes
