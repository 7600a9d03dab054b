#pragma once
// The psychedelic swing: a toy to watch. The clock swings on its own (its Pendulum animation),
// and each frame:
//   1. a = the z angle of mClock's world rotation in degrees, read in 0..360 and taken as a - 360
//      above 200 (so a swing to the right reads negative);
//   2. mHand's world rotation = a * 0.1 + 15 degrees about z: the arm follows the swing at a
//      tenth of its amplitude around 15 degrees;
//   3. mRing's world rotation = mAngle degrees about z;
//   4. mAngle += frame time * 800 (degrees; the ring turns counter-clockwise at 800 a second),
//      kept in 0..360 so that it never loses precision however long the toy runs.
// When the swing turns back at either end, mTick (optional) plays, at pitch 1 and mTockPitch in
// turn: the clock's tick and tock.
// mHand, mClock, mRing and mTick are set on the scene object; any of them may be empty.

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace PsychedelicSwing {

class Game : public engine::Behaviour {
public:
    // Degrees a second the ring turns.
    static constexpr float kRingSpeed = 800;

    engine::Ref<engine::SceneObject> mHand;
    engine::Ref<engine::SceneObject> mClock;
    engine::Ref<engine::SceneObject> mRing;
    float mAngle = 0;
    engine::Ref<engine::AudioSource> mTick;
    float mTockPitch = 0.82f;

    static void Register();

    // The clock's swing in degrees from a z angle read in 0..360: above 200 it is angle - 360.
    static float SwingAngle(float clockZ);
    // The arm's z angle in degrees for a clock at `clockZ` (0..360).
    static float ArmAngle(float clockZ) { return SwingAngle(clockZ) * 0.1f + 15; }

    void OnFrame() override;

private:
    // Plays the tick when the swing's direction of travel flips.
    void TickAtTurn(float swing);

    bool mHaveSwing = false;
    float mLastSwing = 0;
    int mDirection = 0;  // +1 rising, -1 falling, 0 not known yet
    bool mTock = false;
};

}  // namespace PsychedelicSwing
