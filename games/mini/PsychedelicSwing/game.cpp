#include "games/mini/PsychedelicSwing/game.h"

#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/time.h"

namespace PsychedelicSwing {

namespace {

// Swings smaller than this (degrees) are taken as at rest: no tick from jitter.
constexpr float kTurnFloor = 0.5f;

void SetZ(engine::SceneObject* object, float degrees) {
    if (object) object->SetEulerAngles({0, 0, degrees});
}

}  // namespace

void Game::Register() {
    engine::TypeRegistry::Global()
        .Add<Game>("PsychedelicSwing.Game")
        .Field("mHand", &Game::mHand)
        .Field("mClock", &Game::mClock)
        .Field("mRing", &Game::mRing)
        .Field("mAngle", &Game::mAngle)
        .Field("mTick", &Game::mTick)
        .Field("mTockPitch", &Game::mTockPitch);
}

float Game::SwingAngle(float clockZ) {
    return clockZ > 200 ? clockZ - 360 : clockZ;
}

void Game::OnFrame() {
    if (engine::SceneObject* clock = mClock.Get()) {
        const float swing = SwingAngle(clock->EulerAngles().z);
        SetZ(mHand.Get(), swing * 0.1f + 15);
        TickAtTurn(swing);
    }
    SetZ(mRing.Get(), mAngle);
    mAngle += GetTime().deltaTime * kRingSpeed;
    // The same turn, without a float that grows until a frame's step is lost in its rounding.
    mAngle = std::fmod(mAngle, 360.0f);
    if (!std::isfinite(mAngle)) mAngle = 0;
}

void Game::TickAtTurn(float swing) {
    if (!mHaveSwing) {
        mHaveSwing = true;
        mLastSwing = swing;
        return;
    }
    const float step = swing - mLastSwing;
    // Frames without a physics step leave the clock where it was: no news of its direction.
    if (step == 0) return;
    mLastSwing = swing;
    const int direction = step > 0 ? 1 : -1;
    const bool turned = mDirection != 0 && direction != mDirection;
    mDirection = direction;
    if (!turned || std::fabs(swing) < kTurnFloor) return;
    if (engine::AudioSource* tick = mTick.Get()) {
        tick->SetPitch(mTock ? mTockPitch : 1.0f);
        tick->Play();
    }
    mTock = !mTock;
}

}  // namespace PsychedelicSwing
