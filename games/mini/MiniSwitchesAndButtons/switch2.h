#pragma once
// A rocker switch with two pictures: every contact that begins flips mStatus, shows mSpriteOn
// when it is now on and mSpriteOff when off (the pictures carry the rocker's little light), and
// plays the switch's own AudioSource. A contact ending changes nothing, so the rocker stays as
// the last press left it. mSprite is the SpriteRenderer on the switch's own object, fetched on
// the first frame; without it the state still flips.

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace MiniSwitchesAndButtons {

class Switch2 : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> mSpriteOn;
    std::shared_ptr<engine::Sprite> mSpriteOff;
    bool mStatus = false;
    // Own, fetched on the first frame.
    engine::Ref<engine::SpriteRenderer> mSprite;

    void OnStart() override;
    void OnContactBegin(const engine::Contact2D& contact) override;

    static void Register();

private:
    engine::Ref<engine::AudioSource> mAudio;
};

}  // namespace MiniSwitchesAndButtons
