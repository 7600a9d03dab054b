#pragma once
// One bubble of the sheet. Intact, it shows a random look of mIdleList; the first trigger that
// enters it pops it: a random look of mBrokenList, a random clip of mSoundList played once on
// the toy's audio source, and the toy's AddBroken. A popped bubble ignores every later trigger
// until the refill (InitRandomState). Random choices come from the shared source (App::Utils,
// GetRandomInt with the list's length; the first entry without it).
//
// The toy (mGame) and its audio source (mAudio) are found on the first frame on the bubble's
// grandparent: bubble, then the box, then the toy's root.
//
// The bubble's MeshRenderer draws a square of mSize world units centred on the bubble; every
// bubble of one size shares one mesh, and the looks are shared materials, so the sheet costs
// no memory per bubble beyond its renderer.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace MiniBubbleWrap {

class Game;

class Bubble : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::Material>> mIdleList;
    std::vector<std::shared_ptr<engine::Material>> mBrokenList;
    std::vector<std::shared_ptr<engine::AudioClip>> mSoundList;
    bool isBroken = false;
    engine::Ref<Game> mGame;
    engine::Ref<engine::AudioSource> mAudio;
    // Side of the drawn square, world units.
    float mSize = 1.2f;

    // Intact again, with a random look of mIdleList.
    void InitRandomState();
    // What a trigger entering the bubble does (see above).
    void Pop();

    void OnCreate() override;
    void OnStart() override;
    void OnTriggerEnter(engine::Collider2D& other) override;

    static void Register();

private:
    void ShowLook(const std::vector<std::shared_ptr<engine::Material>>& looks);
};

}  // namespace MiniBubbleWrap
