#pragma once
// Runs the animators: in the frame's AfterFrame phase (after OnFrame, routines and delayed
// calls, before end-of-frame destroys and drawing) every active and enabled Animator advances by
// the frame's scaled delta. One per engine, made on first use (an Animator does so when it is
// first enabled). Animators enabled during the walk start advancing the next frame; those
// disabled or destroyed during it are skipped. Nothing is allocated per frame once the list has
// reached its size.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/subsystem.h"

namespace engine {

class Animator;
class Engine;

class AnimationSystem : public Subsystem {
public:
    explicit AnimationSystem(Engine& engine);

    void AfterFrame(float dt) override;

    // Animators advancing each frame.
    size_t AnimatorCount() const { return mAnimators.size(); }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);

    std::vector<Animator*> mAnimators;  // in the order they were enabled
    std::vector<Handle> mWalk;          // this frame's copy, by handle
};

}  // namespace engine
