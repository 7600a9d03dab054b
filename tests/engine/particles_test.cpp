// Particle emitters: bursts, rate, lifetime, the pool, gravity and direction, world and local
// simulation, repeatable randomness, the lifecycle and what they draw.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_types.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/render_types.h"

namespace {

using engine::Color;
using engine::ParticleEmitter;
using engine::SceneObject;
using engine::Vec3;

// A 200 x 200 screen showing world -1..1 (100 pixels a unit) over black; seeded randomness.
struct ParticleTest : ::testing::Test {
    // Both members are already built by their default initialisers when this body runs, so the
    // camera lands in the scene that the tests use.
    ParticleTest() { Setup(engine); }
    // Static and given its engine, so the seed test can prepare engines of its own beside the
    // fixture's. The registration calls therefore run several times in one process and must
    // tolerate repetition.
    static void Setup(engine::Engine& e) {
        engine::RegisterRenderTypes();
        engine::RegisterMeshTypes();
        SceneObject* cam = e.GetScene().CreateObject("Camera");
        cam->SetPosition({0, 0, -10});
        auto* c = cam->AddComponent<engine::Camera>();
        // A half-height of 1 over 200 pixels puts world (0, 0) at pixel (100, 100), so a square
        // 0.5 units wide at the origin covers pixels 75 to 125 on both axes.
        c->orthographicSize = 1;
        c->background = {0, 0, 0, 1};
    }
    static engine::EngineConfig Config(uint64_t seed) {
        return {.seeded = true, .seed = seed, .screenWidth = 200, .screenHeight = 200};
    }
    // Must stay above `scene`: members are initialised in declaration order, and `scene` calls
    // into this engine.
    engine::Engine engine{Config(1)};
    engine::Scene& scene = engine.GetScene();

    // An emitter that does not play by itself, configured by `setup`.
    using Configure = std::function<void(ParticleEmitter&)>;
    static ParticleEmitter* Add(engine::Engine& e, const Configure& setup) {
        auto* p = e.GetScene().CreateObject("Fx")->AddComponent<ParticleEmitter>();
        p->playOnAwake = false;
        p->rate = 0;
        // The check matters because calling an empty std::function throws. `setup` runs last, so
        // it can override the silent defaults set above.
        if (setup) setup(*p);
        return p;
    }
    ParticleEmitter* Add(const Configure& setup = {}) {
        return Add(engine, setup);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
    }
    // Reads back what the device last drew, so run at least one frame after a change before
    // looking.
    Color Pixel(int x, int y) {
        return engine.GetSubsystem<engine::RenderSystem>().Device()->PixelAt(x, y);
    }
};

// The default tolerance is about 10 of 255 levels per channel; alpha is not compared.
void ExpectColor(Color c, float r, float g, float b, const char* where, float tolerance = 0.04f) {
    EXPECT_NEAR(c.r, r, tolerance) << where;
    EXPECT_NEAR(c.g, g, tolerance) << where;
    EXPECT_NEAR(c.b, b, tolerance) << where;
}

TEST_F(ParticleTest, BurstMakesThatManyAndTheyDieWithinTheirLifetime) {
    ParticleEmitter* fx = Add([](ParticleEmitter& p) {
        p.burst = 25;
        p.lifetimeMin = 0.5f;
        p.lifetimeMax = 1.0f;
    });
    fx->Play();
    // The burst comes out inside Play() itself, before any frame has run.
    EXPECT_EQ(fx->ParticleCount(), 25);
    Frames(27);  // 0.45 s
    EXPECT_EQ(fx->ParticleCount(), 25);
    // Lifetimes are spread over 0.5 to 1 s, so at 0.75 s some of the 25 are dead and some alive.
    // The engine's fixed seed keeps that outcome the same on every run.
    Frames(18);  // 0.75 s
    EXPECT_GT(fx->ParticleCount(), 0);
    EXPECT_LT(fx->ParticleCount(), 25);
    Frames(18);  // 1.05 s
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_TRUE(fx->IsPlaying()) << "a burst-only emitter keeps playing with nothing to emit";
}

TEST_F(ParticleTest, RateEmitsThatManyPerSecondUpToThePool) {
    ParticleEmitter* fx = Add([](ParticleEmitter& p) {
        p.rate = 30;
        // Ten seconds outlasts the whole test, so the count equals the number emitted.
        p.lifetimeMin = p.lifetimeMax = 10;
    });
    fx->Play();
    Frames(60);
    // At 30 per second a frame is owed half a particle. The fraction has to carry over between
    // frames, or nothing would ever come out; the tolerance of 1 covers rounding at the end.
    EXPECT_NEAR(fx->ParticleCount(), 30, 1);

    fx->Stop();
    Frames(30);
    EXPECT_NEAR(fx->ParticleCount(), 30, 1) << "stopping lets living particles live";

    ParticleEmitter* full = Add([](ParticleEmitter& p) {
        p.maxParticles = 10;
        // One frame at this rate asks for about 16.7 million particles, so the pool limit has to
        // cap the work as well as the count.
        p.rate = 1e9f;
        p.lifetimeMin = p.lifetimeMax = 10;
    });
    // Emit returns how many were made, not how many were asked for.
    EXPECT_EQ(full->Emit(50), 10);
    full->Clear();
    full->Play();
    Frames(3);
    EXPECT_EQ(full->ParticleCount(), 10);
}

TEST_F(ParticleTest, GravityPullsDownAndDirectionFollowsTheEmitter) {
    ParticleEmitter* falling = Add([](ParticleEmitter& p) {
        p.speedMin = p.speedMax = 0;
        p.gravity = 10;
        p.lifetimeMin = p.lifetimeMax = 5;
    });
    // Emit works on an emitter that was never played, and its particles still move and age.
    falling->Emit(1);
    ParticleEmitter* sideways = Add([](ParticleEmitter& p) {
        p.speedMin = p.speedMax = 2;
        p.lifetimeMin = p.lifetimeMax = 5;
    });
    sideways->Owner().SetLocalEulerAngles({0, 0, 90});  // up turns to -x
    sideways->Emit(1);
    ParticleEmitter* fan = Add([](ParticleEmitter& p) {
        p.speedMin = p.speedMax = 1;
        p.spread = 90;
        // The pool is sized to match the Emit(200) below, so none of the fan is cut off.
        p.maxParticles = 200;
        p.lifetimeMin = p.lifetimeMax = 5;
    });
    fan->Emit(200);
    // One second in 60 steps. If velocity is advanced before position, the fall is 10 x (1/60)^2 x
    // (1 + ... + 60) = 5.08, inside the 0.15 allowed below.
    Frames(60);
    // g t^2 / 2 = 5 after one second (a little more with one step a frame).
    EXPECT_NEAR(falling->ParticlePosition(0).y, -5.0f, 0.15f);
    EXPECT_NEAR(falling->ParticlePosition(0).x, 0.0f, 1e-5f);
    EXPECT_NEAR(sideways->ParticlePosition(0).x, -2.0f, 1e-3f);
    EXPECT_NEAR(sideways->ParticlePosition(0).y, 0.0f, 1e-3f);
    float widest = 0;
    for (int i = 0; i < fan->ParticleCount(); ++i) {
        const Vec3 p = fan->ParticlePosition(i);
        EXPECT_NEAR(p.Length(), 1.0f, 1e-3f);
        // Passing x before y measures the angle from straight up instead of from the x axis, so
        // (0.7, 0.7) gives 45 degrees. `spread` is the full width of the fan: 90 means up to 45 to
        // either side.
        widest = std::max(widest, std::abs(std::atan2(p.x, p.y)) * engine::kRadToDeg);
    }
    EXPECT_LE(widest, 45.01f);
    EXPECT_GT(widest, 40.0f) << "200 particles fill the fan";
}

TEST_F(ParticleTest, WorldParticlesStayBehindAndLocalOnesMoveWithTheEmitter) {
    auto still = [](ParticleEmitter& p) {
        p.speedMin = p.speedMax = 0;
        p.lifetimeMin = p.lifetimeMax = 5;
    };
    ParticleEmitter* world = Add(still);
    ParticleEmitter* local = Add([&](ParticleEmitter& p) {
        still(p);
        p.worldSpace = false;
    });
    world->Emit(1);
    local->Emit(1);
    // Lets the particles live a frame at the origin before the emitters move, so the two spaces
    // can differ.
    Frames(1);
    world->Owner().SetPosition({3, 1, 0});
    local->Owner().SetPosition({3, 1, 0});
    Frames(1);
    EXPECT_EQ(world->ParticlePosition(0), (Vec3{0, 0, 0}));
    // ParticlePosition answers in world space for both kinds, which is why the local particle
    // reports the emitter's new place.
    EXPECT_EQ(local->ParticlePosition(0), (Vec3{3, 1, 0}));
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    // Each run builds and destroys its own engine, so no random state leaks between runs or from
    // the fixture. Positions are copied out because the emitter dies with the engine.
    auto run = [](uint64_t seed) {
        engine::Engine e(Config(seed));
        Setup(e);
        ParticleEmitter* fx = Add(e, [](ParticleEmitter& p) {
            p.rate = 40;
            p.spread = 360;
            p.speedMin = 0.5f;
            p.speedMax = 3;
            p.lifetimeMin = 0.5f;
            p.lifetimeMax = 2;
            p.gravity = 4;
        });
        fx->Play();
        for (int i = 0; i < 45; ++i) e.RunFrame(1.0f / 60.0f);
        std::vector<Vec3> out;
        for (int i = 0; i < fx->ParticleCount(); ++i) out.push_back(fx->ParticlePosition(i));
        return out;
    };
    const std::vector<Vec3> a = run(7);
    // 45 frames at 40 per second emit about 30. Only the 10 or so older than 0.5 s can have died,
    // each with at most a one in six chance.
    EXPECT_GT(a.size(), 20u);
    EXPECT_EQ(a, run(7));
    EXPECT_NE(a, run(8));
}

TEST_F(ParticleTest, PlaysOnAwakeFromASceneFileAndLeavesWhenDestroyed) {
    auto tmpl = engine::Template::FromJson(engine::Json::parse(R"({"name": "Sparkle",
        "components": [{"type": "ParticleEmitter", "burst": 5, "rate": 0, "lifetimeMin": 2,
                        "lifetimeMax": 2, "startColor": "#FFD700", "spread": 360}]})"),
                                           "sparkle.json");
    SceneObject* o = engine::Instantiate(engine, *tmpl, nullptr);
    ASSERT_TRUE(o);
    auto* fx = o->GetComponent<ParticleEmitter>();
    // No Play() here: the first frame starts the emitter by itself, and the 2 s lifetime keeps the
    // whole burst alive for the checks.
    Frames(1);
    EXPECT_EQ(fx->ParticleCount(), 5);
    engine::Json dump;
    fx->Dump(dump);
    EXPECT_EQ(dump["particles"], 5);
    EXPECT_EQ(dump["burst"], 5);

    auto& system = engine.GetSubsystem<engine::ParticleSystem>();
    EXPECT_EQ(system.EmitterCount(), 1u);
    // Deactivating takes the emitter off the system's list but keeps its particles, and activating
    // puts it back.
    o->SetActive(false);
    EXPECT_EQ(system.EmitterCount(), 0u);
    o->SetActive(true);
    EXPECT_EQ(fx->ParticleCount(), 5) << "hidden particles wait, they do not vanish";
    // `o` and `fx` dangle from here on, so only the systems are asked afterwards.
    scene.DestroyNow(o);
    EXPECT_EQ(system.EmitterCount(), 0u);
    Frames(2);
    EXPECT_EQ(engine.GetSubsystem<engine::RenderSystem>().DrawableCount(), 0u);
}

TEST_F(ParticleTest, PausedTimeFreezesParticles) {
    ParticleEmitter* fx = Add([](ParticleEmitter& p) {
        p.rate = 60;
        p.lifetimeMin = p.lifetimeMax = 0.1f;
    });
    fx->Play();
    Frames(30);
    const int count = fx->ParticleCount();
    EXPECT_GT(count, 0);
    // RunFrame still receives 1/60, but scaled time stands still: the 30 frames below would
    // otherwise span five lifetimes.
    engine.GetTime().timeScale = 0;
    Frames(30);
    EXPECT_EQ(fx->ParticleCount(), count);
}

TEST_F(ParticleTest, DrawnParticlesColourPixelsWithSoftDotsOrSprites) {
    // Half a unit (50 pixels) wide at the centre, red turning blue over one second.
    ParticleEmitter* fx = Add([](ParticleEmitter& p) {
        p.speedMin = p.speedMax = 0;
        p.lifetimeMin = p.lifetimeMax = 1;
        p.startSize = p.endSize = 0.5f;
        p.startColor = {1, 0, 0, 1};
        p.endColor = {0, 0, 1, 1};
    });
    fx->Emit(1);
    Frames(1);
    ExpectColor(Pixel(100, 100), 1, 0, 0, "the dot's middle", 0.05f);
    // Pixel (78, 78) is 22 pixels from the centre on each axis, so about 31 along the diagonal:
    // inside the square but beyond the dot's radius of 25.
    ExpectColor(Pixel(78, 78), 0, 0, 0, "a dot is round: its square's corner stays clear");
    ExpectColor(Pixel(100, 140), 0, 0, 0, "outside");
    Frames(29);
    ExpectColor(Pixel(100, 100), 0.5f, 0, 0.5f, "half-way through its life", 0.05f);

    fx->sprite = engine::Sprite::FromImage(engine::ImageData::Solid(8, 8, {0, 1, 0, 1}));
    // The living particle takes on the new sprite and colours, so these are read from the emitter
    // while drawing. White leaves the sprite's green untinted.
    fx->startColor = fx->endColor = {1, 1, 1, 1};
    Frames(1);
    ExpectColor(Pixel(78, 78), 0, 1, 0, "a sprite fills the square");
    ExpectColor(Pixel(121, 121), 0, 1, 0, "the square's far corner");
    ExpectColor(Pixel(130, 100), 0, 0, 0, "beside the square");
}

}  // namespace
