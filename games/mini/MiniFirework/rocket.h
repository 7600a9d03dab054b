#pragma once
// One firework: a loop of rockets for as long as its object is shown. Each rocket rises from
// the object's position to a burst point high above it (mHead moves there, its trail emitter
// leaving sparks behind), then bursts: mSparks and mGlitter are moved to the point and emit
// their counts at once, and mAudio plays with a pitch drawn from mPitch. The next rocket
// leaves mInterval seconds later. Showing the object starts the loop afresh after mFirstDelay,
// with nothing left over from before; hiding it stops everything.
//
// Units: world units, seconds. Random draws come from the engine's Random.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class ParticleEmitter;
class SceneObject;
}  // namespace engine

namespace MiniFirework {

class Rocket : public engine::Behaviour {
public:
    // The rising rocket: shown only while rising; its trail emitter plays while it rises.
    engine::Ref<engine::SceneObject> mHead;
    engine::Ref<engine::ParticleEmitter> mTrail;
    engine::Ref<engine::ParticleEmitter> mSparks;   // the burst's main colour
    engine::Ref<engine::ParticleEmitter> mGlitter;  // a second colour in the burst (optional)
    engine::Ref<engine::AudioSource> mAudio;        // the burst's sound (optional)
    int mSparkCount = 90;
    int mGlitterCount = 36;

    float mRiseTime = 1.1f;
    // The burst's height above the launch point, and how far it may drift sideways.
    engine::Vec2 mBurstHeight{7.5f, 10.5f};
    float mDrift = 0.6f;
    float mFirstDelay = 0.1f;
    engine::Vec2 mInterval{1.4f, 2.4f};  // from a burst to the next launch
    engine::Vec2 mPitch{0.85f, 1.15f};

    bool IsRising() const { return mRising; }
    // Bursts since the object was last shown.
    int BurstCount() const { return mBursts; }
    // Where the rising rocket will burst (world).
    engine::Vec3 Target() const { return mTo; }

    // The rocket's height share after `t` of its rise (0 to 1): quick at first, slowing to a
    // stop at the top as a thrown rocket does.
    static float RiseShare(float t);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    // Adds "bursts" (BurstCount) and "rising".
    void Dump(nlohmann::json& out) const override;

    static void Register();

private:
    void Launch();
    void Burst();
    void ShowHead(bool on);

    bool mRising = false;
    float mTimer = 0;  // seconds left of the wait, or of the rise
    int mBursts = 0;
    engine::Vec3 mFrom, mTo;
};

}  // namespace MiniFirework
