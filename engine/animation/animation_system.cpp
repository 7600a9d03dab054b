#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine&) {}

void AnimationSystem::Add(Animator& animator) {
    if (animator.mListed) return;
    animator.mListed = true;
    mAnimators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    if (!animator.mListed) return;
    animator.mListed = false;
    std::erase(mAnimators, &animator);
}

void AnimationSystem::AfterFrame(float dt) {
    // Events and active tracks run game code that may enable, disable or destroy animators.
    mWalk.clear();
    for (Animator* a : mAnimators) mWalk.push_back(a->GetHandle());
    for (const Handle h : mWalk) {
        auto* a = static_cast<Animator*>(Object::Resolve(h));
        if (a && a->mListed) a->Advance(dt);
    }
}

}  // namespace engine
