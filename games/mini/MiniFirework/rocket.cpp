/*
 * Runs a two-state loop, waiting or rising, on the single countdown mTimer. OnEnable resets the
 * state and sets the first wait; OnFrame counts down and calls Launch when a wait ends, or moves
 * the head and calls Burst when a rise ends. Launch fixes both ends of the path in mFrom and mTo,
 * which stay unchanged until the next launch, and Burst sets the timer for the next wait.
 */
#include "games/mini/MiniFirework/rocket.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"

namespace MiniFirework {

namespace {

// Sorts the two ends first, so a range entered as {2.4, 1.4} draws the same as {1.4, 2.4}.
float Draw(engine::Random& rng, engine::Vec2 range) {
    return rng.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

// Moves the emitter in x and y only; its own z is kept, as it is for the head.
void MoveTo(engine::ParticleEmitter* e, engine::Vec3 at) {
    if (!e) return;
    engine::SceneObject& o = e->Owner();
    o.SetPosition({at.x, at.y, o.Position().z});
}

}  // namespace

float Rocket::RiseShare(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1 - t;
    // Half way through the time the share is 1 - 0.5 * 0.5 = 0.75, and the slope falls to zero at
    // t = 1.
    return 1 - u * u;
}

void Rocket::ShowHead(bool on) {
    if (engine::SceneObject* head = mHead.Get())
        if (auto* glow = head->GetComponent<engine::SpriteRenderer>()) glow->SetEnabled(on);
}

void Rocket::OnEnable() {
    // A firework shown again starts clean: its emitters kept their particles while hidden.
    for (engine::ParticleEmitter* e : {mTrail.Get(), mSparks.Get(), mGlitter.Get()})
        if (e) {
            e->Stop();
            e->Clear();
        }
    ShowHead(false);
    // The object may have been hidden in mid rise; without this reset the old flight would go on
    // towards the old mTo.
    mRising = false;
    mBursts = 0;
    mTimer = std::max(0.0f, mFirstDelay);
}

void Rocket::OnDisable() {
    // Only the sound is stopped here; the emitters are dealt with in OnEnable.
    if (engine::AudioSource* audio = mAudio.Get()) audio->Stop();
}

void Rocket::Launch() {
    engine::Random& rng = GetRandom();
    mFrom = Owner().Position();
    // Braces evaluate left to right, so the drift is drawn before the height; swapping them would
    // change the paths a given random sequence produces.
    mTo = mFrom + engine::Vec3{rng.Range(-mDrift, mDrift), Draw(rng, mBurstHeight), 0};
    mRising = true;
    // The floor keeps the rise above zero, since OnFrame divides by it. OnFrame applies the same
    // floor, so t starts from 0.
    mTimer = std::max(0.05f, mRiseTime);
    if (engine::SceneObject* head = mHead.Get())
        head->SetPosition({mFrom.x, mFrom.y, head->Position().z});
    ShowHead(true);
    // Played after the head is at the start, so the trail does not sweep from the last burst.
    if (engine::ParticleEmitter* trail = mTrail.Get()) trail->Play();
}

void Rocket::Burst() {
    mRising = false;
    ++mBursts;
    ShowHead(false);
    if (engine::ParticleEmitter* trail = mTrail.Get()) trail->Stop();
    // Both emitters must be at the burst point before Emit is called, or the particles would start
    // at the previous burst.
    MoveTo(mSparks.Get(), mTo);
    MoveTo(mGlitter.Get(), mTo);
    if (engine::ParticleEmitter* sparks = mSparks.Get()) sparks->Emit(mSparkCount);
    if (engine::ParticleEmitter* glitter = mGlitter.Get()) glitter->Emit(mGlitterCount);
    engine::Random& rng = GetRandom();
    if (engine::AudioSource* audio = mAudio.Get()) {
        // The pitch is drawn only when there is an audio source, so a silent rocket uses one
        // random draw fewer per burst.
        audio->SetPitch(Draw(rng, mPitch));
        audio->Play();
    }
    mTimer = Draw(rng, mInterval);
}

void Rocket::OnFrame() {
    const float dt = std::max(0.0f, GetTime().deltaTime);
    mTimer -= dt;
    if (!mRising) {
        // Launch sets a full rise time, so any overshoot of the wait is dropped and the head first
        // moves on the next frame.
        if (mTimer <= 0) Launch();
        return;
    }
    const float rise = std::max(0.05f, mRiseTime);
    // Clamping the timer at 0 caps t at 1, so a long frame leaves the head exactly at mTo. With a
    // rise of 1.1 and 0.55 left, t is 0.5: the head is half way across and three quarters of the
    // way up.
    const float t = 1 - std::max(0.0f, mTimer) / rise;
    const float h = RiseShare(t);
    if (engine::SceneObject* head = mHead.Get()) {
        // Sideways at an even pace while the climb slows: the path bends over at the top.
        const float x = mFrom.x + (mTo.x - mFrom.x) * t;
        head->SetPosition({x, mFrom.y + (mTo.y - mFrom.y) * h, head->Position().z});
    }
    // Checked after the head has moved, so the last step of the climb reaches the burst point
    // before the head is hidden.
    if (mTimer <= 0) Burst();
}

void Rocket::Dump(nlohmann::json& out) const {
    engine::Behaviour::Dump(out);
    out["bursts"] = mBursts;
    out["rising"] = mRising;
}

void Rocket::Register() {
    engine::TypeRegistry::Global()
        .Add<Rocket>("MiniFirework.Rocket")
        .Field("mHead", &Rocket::mHead)
        .Field("mTrail", &Rocket::mTrail)
        .Field("mSparks", &Rocket::mSparks)
        .Field("mGlitter", &Rocket::mGlitter)
        .Field("mAudio", &Rocket::mAudio)
        .Field("mSparkCount", &Rocket::mSparkCount)
        .Field("mGlitterCount", &Rocket::mGlitterCount)
        .Field("mRiseTime", &Rocket::mRiseTime)
        .Field("mBurstHeight", &Rocket::mBurstHeight)
        .Field("mDrift", &Rocket::mDrift)
        .Field("mFirstDelay", &Rocket::mFirstDelay)
        .Field("mInterval", &Rocket::mInterval)
        .Field("mPitch", &Rocket::mPitch);
}

}  // namespace MiniFirework
