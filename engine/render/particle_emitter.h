#pragma once
// A small particle emitter for sparkles and fireworks. Particles leave the emitter's position
// within a fan around its up direction (+y of its object, turned by the object's rotation about
// z), fall under gravity, and fade and grow linearly from their start to their end colour and
// size over their life. All of an emitter's particles are drawn in one SDL_RenderGeometry batch
// (two triangles per particle) as camera-facing squares showing the sprite, or a soft round dot
// when there is none.
//
// Simulation runs in ParticleSystem::AfterFrame (after OnFrame, routines and delayed calls, in
// scaled time, so a time scale of 0 freezes them). A particle's age is exactly the time since it
// was emitted: those emitted by code during a frame are advanced by that frame's step, those of
// the rate are spread over the step. Random values come from the engine's Random, so runs with a
// fixed seed repeat.
//
// Units: world units, seconds, degrees. The pool of maxParticles (at most kMaxParticles) is made
// once, when the emitter is first used or maxParticles changes; emission beyond it is dropped.

#include <SDL_render.h>

#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/subsystem.h"
#include "engine/render/sprite.h"
#include "engine/render/world_drawable.h"

namespace engine {

class ParticleEmitter : public WorldDrawable {
public:
    static constexpr int kMaxParticles = 10000;

    // --- Emission
    float rate = 10.0f;     // particles per second while playing; 0 for bursts only
    int burst = 0;          // particles emitted at once by each Play()
    int maxParticles = 100;
    // Play when the emitter first steps (so fields set right after AddComponent still count).
    bool playOnAwake = true;
    // World: particles stay where they were emitted when the emitter moves. Local: they live in
    // the emitter's space and move, turn and scale with it; speeds and gravity are then in its
    // local units and gravity pulls along its local -y.
    bool worldSpace = true;

    // --- Each particle, chosen at emission
    float lifetimeMin = 1.0f, lifetimeMax = 1.0f;  // seconds
    float speedMin = 1.0f, speedMax = 1.0f;        // world units per second
    float spread = 0.0f;   // the fan's full angle around up, degrees; 360 for every direction
    float gravity = 0.0f;  // world units per second squared, pulling towards -y

    // --- Over life, linear from start to end
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float startSize = 0.1f, endSize = 0.1f;  // the square's side, world units
    std::shared_ptr<Sprite> sprite;          // nullptr: a soft round dot

    // Starts emitting at `rate` and emits `burst` particles now.
    void Play();
    // Stops emitting; living particles play out their lives.
    void Stop();
    bool IsPlaying() const { return mPlaying; }
    // Emits `count` particles now (whether playing or not), as many as the pool has room for.
    // Returns how many were emitted.
    int Emit(int count);
    // Removes every living particle.
    void Clear() { mAlive = 0; }

    int ParticleCount() const { return mAlive; }
    // Position of living particle `i` (0 .. ParticleCount()-1) in world space.
    Vec3 ParticlePosition(int i) const;

    // Advances the simulation by `dt` seconds (ParticleSystem calls it each frame).
    void Step(float dt);

    void DrawWorld(DrawContext& ctx) override;
    void Dump(nlohmann::json& out) const override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        Vec3 position;  // world, or the emitter's local space
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
    };
    void EnsurePool();
    // Emits one particle that has already lived `age` seconds, from `origin` (world space).
    void Spawn(float age, Vec3 origin);
    Vec3 GravityVector() const;

    std::vector<Particle> mParticles;  // the pool; living ones first
    int mAlive = 0;
    int mPoolSize = -1;
    bool mPlaying = false;
    bool mAwakePending = false;
    float mEmitCarry = 0;  // fraction of a particle owed by the rate
    bool mHaveLastOrigin = false;
    Vec3 mLastOrigin;      // where the emitter was at the previous step
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;  // constant: two triangles per pool slot
};

// Steps every enabled emitter after the frame's logic.
class ParticleSystem : public Subsystem {
public:
    explicit ParticleSystem(Engine&) {}
    void AfterFrame(float dt) override;
    // After animation, so emitters follow animated objects within the same frame.
    int Order() const override { return 50; }

    void Add(ParticleEmitter* e);
    void Remove(ParticleEmitter* e);
    size_t EmitterCount() const { return mEmitters.size(); }

private:
    std::vector<ParticleEmitter*> mEmitters;
};

}  // namespace engine
