#pragma once
// One key of the xylophone: a 3D trigger with its note. Each time a collider enters the trigger
// the note plays from its start and an effect (mFx) is made under the key's parent, at the
// entering collider's x and z and at height kFxHeight, just above the keys. Staying inside plays
// nothing more; leaving and entering again plays again.

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace MiniXylophone {

class Xylophone : public engine::Behaviour {
public:
    // World y at which the effect of a strike appears.
    static constexpr float kFxHeight = 0.63f;

    // The effect shown when the key is struck; none: no effect.
    std::shared_ptr<engine::Template> mFx;
    // The key's note: its own audio source, fetched on the first frame. Without one (or without
    // a clip) the key is silent.
    engine::Ref<engine::AudioSource> mAudio;

    void OnStart() override;
    void OnTriggerEnter3D(engine::Collider3D& other) override;

    static void Register();
};

}  // namespace MiniXylophone
