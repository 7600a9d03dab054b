#pragma once
// One pea in a pod. Its object has a SpriteRenderer and a circle trigger collider whose offset
// marks the pea's centre. The first time a trigger enters it, it pops: its sprite becomes
// mPeaBroken (the empty place), a loose pea (mPeaDropPrefab, a PeaDrop) is made under the pod at
// the pea's centre and flies off, the pod counts it (PeaGroup::OnPeaDrop) and the controller's
// counter goes up by one (Game::OnScoreAdd). Later entries do nothing.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/render/sprite.h"

namespace MiniPea {

class PeaGroup;

class Pea : public engine::Behaviour {
public:
    engine::Ref<PeaGroup> mPeaGroup;
    std::shared_ptr<engine::Sprite> mPeaBroken;
    std::shared_ptr<engine::Template> mPeaDropPrefab;
    bool isBroken = false;

    // Pops the pea (see above); nothing once it is out. Missing pieces (no template, no pod, no
    // controller) leave out only their own step.
    void Pop();

    void OnTriggerEnter(engine::Collider2D& other) override;

    static void Register();
};

}  // namespace MiniPea
