/*
 * Simulates particles in a fixed pool and draws them as camera-facing squares. Enabled emitters
 * are listed in ParticleSystem, whose AfterFrame steps them: living particles age and move first,
 * then the rate adds new ones that have already lived part of the step. Living particles fill
 * slots 0 to mAlive - 1, and simulation, emission and drawing all rely on that packing. The vertex
 * and index buffers are sized together with the pool, so drawing needs no allocation of its own.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/color_byte.h"
#include "engine/render/draw_clip.h"
#include "engine/render/render_device.h"

namespace engine {
namespace {

// The picture of particles without a sprite: white, opaque in the middle and fading smoothly to
// nothing at the rim. Made once per process; colour comes from the vertices.
std::shared_ptr<ImageData> MakeSoftDot() {
    constexpr int kSize = 32;
    auto dot = ImageData::Solid(kSize, kSize, {1, 1, 1, 0});
    SDL_Surface* s = dot->Surface();
    for (int y = 0; y < kSize; ++y) {
        // Rows are found through pitch, which is in bytes and may exceed the width times four.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSize; ++x) {
            const float dx = (x + 0.5f) / (kSize * 0.5f) - 1.0f;
            const float dy = (y + 0.5f) / (kSize * 0.5f) - 1.0f;
            const float t = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            // Smoothstep: flat at both ends, so neither centre nor rim shows an edge; t = 0.5
            // gives 0.25 * 2 = 0.5.
            const float a = t * t * (3.0f - 2.0f * t);
            row[x] = SDL_MapRGBA(s->format, 255, 255, 255, ColorByte(a));
        }
    }
    return dot;
}

const std::shared_ptr<ImageData>& SoftDot() {
    static const std::shared_ptr<ImageData> dot = MakeSoftDot();
    return dot;
}

Color LerpColor(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

// --- ParticleSystem

void ParticleSystem::AfterFrame(float dt) {
    for (size_t i = 0; i < mEmitters.size(); ++i) mEmitters[i]->Step(dt);
}

void ParticleSystem::Add(ParticleEmitter* e) {
    // Adding twice must not list an emitter twice, or it would be stepped twice per frame.
    if (std::find(mEmitters.begin(), mEmitters.end(), e) == mEmitters.end())
        mEmitters.push_back(e);
}

void ParticleSystem::Remove(ParticleEmitter* e) { std::erase(mEmitters, e); }

// --- ParticleEmitter: lifecycle

void ParticleEmitter::OnCreate() { mAwakePending = true; }

void ParticleEmitter::OnEnable() {
    WorldDrawable::OnEnable();
    GetEngine().GetSubsystem<ParticleSystem>().Add(this);
}

void ParticleEmitter::OnDisable() {
    WorldDrawable::OnDisable();
    GetEngine().GetSubsystem<ParticleSystem>().Remove(this);
}

// Sizes the pool and its draw buffers to maxParticles, clamped to 0..kMaxParticles. mPoolSize
// starts at -1, so the first call does the work even for a size of 0. Shrinking drops the living
// particles beyond the new size.
void ParticleEmitter::EnsurePool() {
    const int size = std::clamp(maxParticles, 0, kMaxParticles);
    if (size == mPoolSize) return;
    mPoolSize = size;
    mParticles.resize(size_t(size));
    mAlive = std::min(mAlive, size);
    mVertices.resize(size_t(size) * 4);
    mIndices.resize(size_t(size) * 6);
    for (int q = 0; q < size; ++q) {
        const int v = q * 4;
        int* i = &mIndices[size_t(q) * 6];
        // Four corners per quad, split along the diagonal from corner 0 to corner 2; quad 1 gets
        // 4, 5, 6, 4, 6, 7.
        i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
    }
}

// --- Emission and simulation

void ParticleEmitter::Play() {
    // An explicit Play before the first step replaces the automatic one, so the burst is not
    // emitted twice.
    mAwakePending = false;
    if (!mPlaying) {
        // Rate emission interpolates from the last origin; do not sweep from where it stopped.
        mLastOrigin = Owner().Position();
        mHaveLastOrigin = true;
        mEmitCarry = 0;
    }
    mPlaying = true;
    Emit(burst);
}

void ParticleEmitter::Stop() {
    // Also cancels a playOnAwake start that has not happened yet.
    mAwakePending = false;
    mPlaying = false;
}

int ParticleEmitter::Emit(int count) {
    EnsurePool();
    // EnsurePool keeps mAlive within mPoolSize, so the upper bound is never negative; a negative
    // count emits nothing.
    const int n = std::clamp(count, 0, mPoolSize - mAlive);
    const Vec3 origin = Owner().Position();
    for (int k = 0; k < n; ++k) Spawn(0.0f, origin);
    return n;
}

void ParticleEmitter::Spawn(float age, Vec3 origin) {
    if (mAlive >= mPoolSize) return;
    Random& rng = GetRandom();
    Particle& p = mParticles[size_t(mAlive)];
    p.lifetime = rng.Range(lifetimeMin, lifetimeMax);
    const float speed = rng.Range(speedMin, speedMax);
    const float half = std::clamp(spread, 0.0f, 360.0f) * 0.5f;
    const float angle = rng.Range(-half, half) * kDegToRad;
    // Angle 0 points along +y; a spread of 90 gives angles from -45 to 45 degrees.
    Vec3 dir{-std::sin(angle), std::cos(angle), 0};
    if (worldSpace) {
        dir = Owner().Rotation().Rotate(dir);
        p.position = origin;
    } else {
        p.position = {};
    }
    p.velocity = dir * speed;
    p.age = age;
    // Already dead on arrival: mAlive is not raised, so the slot stays free and the next spawn
    // overwrites it.
    if (age >= p.lifetime) return;
    // Emitted part-way through a step: catch up with the time it has already lived.
    const Vec3 g{0, -gravity, 0};
    p.position = p.position + p.velocity * age + g * (0.5f * age * age);
    p.velocity = p.velocity + g * age;
    ++mAlive;
}

void ParticleEmitter::Step(float dt) {
    if (mAwakePending) {
        mAwakePending = false;
        if (playOnAwake) Play();
    }
    EnsurePool();
    dt = std::max(dt, 0.0f);
    const Vec3 g{0, -gravity, 0};
    // No increment on removal: the particle moved into slot i has not been aged yet and must be
    // handled next.
    for (int i = 0; i < mAlive;) {
        Particle& p = mParticles[size_t(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Keep the living ones packed at the front; order among particles does not matter.
            p = mParticles[size_t(--mAlive)];
            continue;
        }
        p.velocity = p.velocity + g * dt;
        p.position = p.position + p.velocity * dt;
        ++i;
    }

    const Vec3 origin = Owner().Position();
    if (!mHaveLastOrigin) mLastOrigin = origin;
    mHaveLastOrigin = true;
    // Emission follows the loop above because these particles arrive already aged; moving them
    // there as well would count the time twice.
    if (mPlaying && rate > 0 && dt > 0) {
        const int room = mPoolSize - mAlive;
        // Bounded so that an absurd rate cannot overflow the count.
        mEmitCarry = std::min(mEmitCarry + rate * dt, float(room) + 1.0f);
        const int n = std::min(int(mEmitCarry), room);
        // Drops the whole part even when the pool had no room, so a full pool builds up no
        // backlog. Rate 10 and dt 0.25 add 2.5: two particles now, 0.5 carried over.
        mEmitCarry -= float(int(mEmitCarry));
        for (int k = 0; k < n; ++k) {
            // Spread evenly over the step, from where the emitter was to where it is now, so a
            // moving emitter leaves a trail rather than clumps.
            const float f = (float(k) + 0.5f) / float(n);
            // With two particles f is 0.25 and 0.75: the first left nearer the old origin and has
            // lived three quarters of dt, the second one quarter.
            Spawn(dt * (1.0f - f), mLastOrigin + (origin - mLastOrigin) * f);
        }
    }
    mLastOrigin = origin;
}

// An index out of range gives the zero vector. Indices are not lasting names, since Step moves the
// last particle into a freed slot.
Vec3 ParticleEmitter::ParticlePosition(int i) const {
    if (i < 0 || i >= mAlive) return {};
    const Vec3 p = mParticles[size_t(i)].position;
    return worldSpace ? p : Owner().TransformPoint(p);
}

// --- Drawing

void ParticleEmitter::DrawWorld(DrawContext& ctx) {
    if (mAlive == 0) return;
    SDL_Texture* tex = ctx.device.TextureFor(sprite ? sprite->ImagePtr() : SoftDot());
    if (!tex) return;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sprite) {
        const SDL_Rect r = sprite->Rect();
        const float w = float(std::max(1, sprite->Image().Width()));
        const float h = float(std::max(1, sprite->Image().Height()));
        // Pixels to fractions of the image: x 32 and width 16 in a 128 wide image give u from 0.25
        // to 0.375.
        u0 = r.x / w, v0 = r.y / h, u1 = (r.x + r.w) / w, v1 = (r.y + r.h) / h;
    }
    const Camera& cam = ctx.camera;
    const bool ortho = cam.orthographic;
    const float orthoUnits = ortho ? cam.UnitsPerPixel() : 0.0f;
    const SceneObject& o = Owner();
    SDL_Renderer* renderer = ctx.device.Renderer();
    const SDL_Rect bounds = DrawBounds(renderer);
    const SDL_FRect band = GuardBand(renderer);
    int quads = 0;
    for (int i = 0; i < mAlive; ++i) {
        const Particle& p = mParticles[size_t(i)];
        const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const Color c = LerpColor(startColor, endColor, t);
        const float size = Lerp(startSize, endSize, t);
        if (c.a <= 0 || size <= 0) continue;
        const Vec3 world = worldSpace ? p.position : o.TransformPoint(p.position);
        const Vec3 s = cam.WorldToScreenPoint(world);
        // Perspective only: skips particles in front of the near plane, before s.z is used for the
        // size.
        if (!ortho && s.z < cam.nearClip) continue;
        const float half = 0.5f * size / (ortho ? orthoUnits : cam.UnitsPerPixel(s.z));
        float x0 = s.x - half, x1 = s.x + half, y0 = s.y - half, y1 = s.y + half;
        // Not a number, or wholly outside the target: nothing to draw.
        if (!(x1 > float(bounds.x) && x0 < float(bounds.x + bounds.w) && y1 > float(bounds.y) &&
              y0 < float(bounds.y + bounds.h)) ||
            !std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
            continue;
        // A quad far larger than the target is cut to a band around it (SDL copies upright quads
        // through a buffer of their size), its texture coordinates cut in proportion.
        float qu0 = u0, qu1 = u1, qv0 = v0, qv1 = v1;
        // Copies the old ends first, because both new texture coordinates must be measured against
        // the uncut span. An edge from -100 to 300 cut at 0, with texture 0 to 1, starts at 0.25.
        auto cut = [](float& lo, float& hi, float& tlo, float& thi, float min, float max) {
            const double a = lo, b = hi, ta = tlo, tb = thi;
            auto at = [&](double x) { return float(ta + (tb - ta) * ((x - a) / (b - a))); };
            if (a < min) lo = min, tlo = at(min);
            if (b > max) hi = max, thi = at(max);
        };
        cut(x0, x1, qu0, qu1, band.x, band.x + band.w);
        cut(y0, y1, qv0, qv1, band.y, band.y + band.h);
        const SDL_Color col = ToSDLColor(c);
        // Indexed by quads, not i, so skipped particles leave no gaps and the first quads * 6
        // indices match the vertices written.
        SDL_Vertex* v = &mVertices[size_t(quads) * 4];
        v[0] = {{x0, y0}, col, {qu0, qv0}};
        v[1] = {{x1, y0}, col, {qu1, qv0}};
        v[2] = {{x1, y1}, col, {qu1, qv1}};
        v[3] = {{x0, y1}, col, {qu0, qv1}};
        ++quads;
    }
    if (quads == 0) return;
    ctx.device.Settle();
    SDL_RenderGeometry(renderer, tex, mVertices.data(), quads * 4, mIndices.data(), quads * 6);
}

void ParticleEmitter::Dump(nlohmann::json& out) const {
    Component::Dump(out);
    out["particles"] = mAlive;
    out["playing"] = mPlaying;
}

}  // namespace engine
