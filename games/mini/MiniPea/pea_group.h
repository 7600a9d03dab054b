#pragma once
// One open pod of six peas (the Pea children). It sits in one of two places (mIndex 0 or 1):
// slid in from 20 above its place by OnBirth, and, when its last pea is out, slid 20 down while
// the controller (MiniPea::Game) sends a full pod in to the same place; it is destroyed 1 second
// after its last pea.
//
// Sliding, each frame while a flag is set: the world position moves towards the target by
// t = clamp(6 x frame seconds, 0, 1) of the way; flags are never cleared by arrival, so a pod at
// rest stays pulled onto its place. mBirthPos and mLeavePos are in the controller's space and
// pursued in world space: the toy's root is expected at the origin, unturned and unscaled.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace MiniPea {

class PeaGroup : public engine::Behaviour {
public:
    static constexpr float kSlide = 20;  // world units a pod comes from above and leaves below
    static constexpr float kLife = 1;    // seconds from the last pea to the destroy

    int mIndex = 0;
    int mPeaCount = 6;
    bool mBirthAni = false;
    engine::Vec3 mBirthPos;
    bool mLeaveAni = false;
    engine::Vec3 mLeavePos;
    // The two resting places and their rotations about the view axis (degrees).
    std::vector<engine::Vec3> mPosList{{-0.25f, 4.25f, 0}, {0.59f, 3.9f, 0}};
    std::vector<float> mRotationList{-105, -90};

    // The fraction of the way a slide covers in a frame of `dt` seconds.
    static float SlideFraction(float dt);
    // One frame of a slide from `from` to `to`.
    static engine::Vec3 Slide(engine::Vec3 from, engine::Vec3 to, float dt);
    // The uniform scale of a pod in place `index`: 0.9 for place 0, 1 for place 1.
    static float PlaceScale(int index);

    // A pea came out: counts it down and, after the last one, asks the controller for a new pod
    // and leaves (see above).
    void OnPeaDrop();
    // Takes place `index` (0 or 1): 20 above it, turned and scaled for it, sliding in. An index
    // outside mPosList or mRotationList is one error line and the pod is left as it was.
    void OnBirth(int index);
    void DestroySelf();

    void OnFrame() override;

    static void Register();
};

}  // namespace MiniPea
