// Physics benchmark: the engine's 2D step next to a raw Box2D world holding the same bodies,
// stepped alternately at 50 Hz in one run so both see the same machine state.
//
//   pile    100 dynamic boxes on a walled table, pushed back and forth by a kinematic paddle
//   finger  a kinematic trigger finger sweeping over 83 static trigger circles; the raw side
//           steps its world and finds the finger's overlaps with an AABB query
//
// Prints the median and 99th percentile of one step in microseconds, and their ratio.

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/register_physics.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 0.02f;
constexpr int kWarmup = 200;
constexpr int kSteps = 3000;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

struct Figures {
    double median, p99;
};

Figures Summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))]};
}

// Runs both sides alternately; `prepare` runs before each timed step (game code, untimed).
void Compare(const char* name, const std::function<void(int)>& prepareOurs,
             const std::function<void()>& stepOurs, const std::function<void(int)>& prepareRaw,
             const std::function<void()>& stepRaw) {
    std::vector<double> ours, raw;
    ours.reserve(kSteps);
    raw.reserve(kSteps);
    for (int i = 0; i < kWarmup + kSteps; ++i) {
        prepareOurs(i);
        auto t0 = Clock::now();
        stepOurs();
        auto t1 = Clock::now();
        prepareRaw(i);
        auto t2 = Clock::now();
        stepRaw();
        auto t3 = Clock::now();
        if (i >= kWarmup) {
            ours.push_back(Micros(t1 - t0));
            raw.push_back(Micros(t3 - t2));
        }
    }
    const Figures o = Summarise(ours), r = Summarise(raw);
    std::printf("%-7s engine: median %8.1f us  p99 %8.1f us | raw Box2D: median %8.1f us  "
                "p99 %8.1f us | ratio median %.3f  p99 %.3f\n",
                name, o.median, o.p99, r.median, r.p99, o.median / r.median, o.p99 / r.p99);
}

// The paddle's x at step i: back and forth across the table, 2 units a second.
float PaddleX(int i) { return 4.0f * std::sin(float(i) * kDt * 0.5f); }
// The finger's position at step i: a zigzag over the 83-circle field.
b2Vec2 FingerAt(int i) {
    const float t = float(i) * kDt;
    return {5.0f * std::sin(t * 0.9f), 4.0f * std::sin(t * 0.37f)};
}

engine::SceneObject* Object(engine::Engine& e, const char* name, float x, float y) {
    engine::SceneObject* o = e.GetScene().CreateObject(name);
    o->SetPosition({x, y, 0});
    return o;
}

void BenchPile() {
    engine::Engine eng;
    auto& physics = eng.GetSubsystem<engine::Physics2D>();
    b2World world(b2Vec2(0, -9.81f));
    world.SetContinuousPhysics(false);  // as the engine does while no body is marked fast

    auto staticBox = [&](float x, float y, float w, float h) {
        Object(eng, "Wall", x, y)->AddComponent<engine::BoxCollider2D>()->SetSize({w, h});
        b2BodyDef def;
        def.position.Set(x, y);
        b2PolygonShape s;
        s.SetAsBox(w / 2, h / 2);
        world.CreateBody(&def)->CreateFixture(&s, 0);
    };
    staticBox(0, -0.5f, 12, 1);   // table
    staticBox(-6, 4, 0.5f, 10);   // walls
    staticBox(6, 4, 0.5f, 10);
    for (int i = 0; i < 100; ++i) {
        const float x = -4.5f + 0.55f * float(i % 16) + 0.1f * float((i / 16) % 2);
        const float y = 0.3f + 0.55f * float(i / 16);
        engine::SceneObject* o = Object(eng, "Box", x, y);
        o->AddComponent<engine::Body2D>();
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->SetSize({0.5f, 0.5f});
        c->SetFriction(0.6f);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, y);
        def.angularDamping = 0.05f;
        b2PolygonShape s;
        s.SetAsBox(0.25f, 0.25f);
        b2FixtureDef fd;
        fd.shape = &s;
        fd.density = 1;
        fd.friction = 0.6f;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    engine::SceneObject* paddle = Object(eng, "Paddle", PaddleX(0), 0.75f);
    auto* paddleBody = paddle->AddComponent<engine::Body2D>();
    paddleBody->SetKind(engine::BodyKind::Kinematic);
    paddle->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 1.5f});
    b2BodyDef pdef;
    pdef.type = b2_kinematicBody;
    pdef.position.Set(PaddleX(0), 0.75f);
    b2Body* rawPaddle = world.CreateBody(&pdef);
    b2PolygonShape ps;
    ps.SetAsBox(0.15f, 0.75f);
    rawPaddle->CreateFixture(&ps, 0);

    Compare(
        "pile", [&](int i) { paddleBody->MoveTo({PaddleX(i + 1), 0.75f}); },
        [&] { physics.PhysicsStep(kDt); },
        [&](int i) {
            rawPaddle->SetLinearVelocity(
                {(PaddleX(i + 1) - rawPaddle->GetPosition().x) / kDt, 0});
        },
        [&] { world.Step(kDt, 8, 3); });
}

struct RawOverlaps : b2QueryCallback {
    b2Fixture* finger = nullptr;
    int count = 0;
    bool ReportFixture(b2Fixture* f) override {
        if (f != finger && b2TestOverlap(f->GetShape(), 0, finger->GetShape(), 0,
                                         f->GetBody()->GetTransform(),
                                         finger->GetBody()->GetTransform()))
            ++count;
        return true;
    }
};

void BenchFinger() {
    engine::Engine eng;
    auto& physics = eng.GetSubsystem<engine::Physics2D>();
    b2World world(b2Vec2(0, -9.81f));
    world.SetContinuousPhysics(false);
    for (int i = 0; i < 83; ++i) {
        const float x = -5.5f + 1.0f * float(i % 12) + 0.5f * float((i / 12) % 2);
        const float y = -3.5f + 1.0f * float(i / 12);
        auto* c = Object(eng, "Bubble", x, y)->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.45f);
        c->SetTrigger(true);
        b2BodyDef def;
        def.position.Set(x, y);
        b2CircleShape s;
        s.m_radius = 0.45f;
        b2FixtureDef fd;
        fd.shape = &s;
        fd.isSensor = true;
        world.CreateBody(&def)->CreateFixture(&fd);
    }
    engine::SceneObject* finger = Object(eng, "Finger", FingerAt(0).x, FingerAt(0).y);
    auto* fingerBody = finger->AddComponent<engine::Body2D>();
    fingerBody->SetKind(engine::BodyKind::Kinematic);
    auto* fc = finger->AddComponent<engine::CircleCollider2D>();
    fc->SetRadius(0.2f);
    fc->SetTrigger(true);
    b2BodyDef fdef;
    fdef.type = b2_kinematicBody;
    fdef.position = FingerAt(0);
    b2Body* rawFinger = world.CreateBody(&fdef);
    b2CircleShape fs;
    fs.m_radius = 0.2f;
    b2FixtureDef ffd;
    ffd.shape = &fs;
    ffd.isSensor = true;
    RawOverlaps query;
    query.finger = rawFinger->CreateFixture(&ffd);

    Compare(
        "finger",
        [&](int i) { fingerBody->MoveTo({FingerAt(i + 1).x, FingerAt(i + 1).y}); },
        [&] { physics.PhysicsStep(kDt); },
        [&](int i) {
            rawFinger->SetLinearVelocity((1.0f / kDt) * (FingerAt(i + 1) - rawFinger->GetPosition()));
        },
        [&] {
            world.Step(kDt, 8, 3);
            query.count = 0;
            world.QueryAABB(&query, query.finger->GetAABB(0));
        });
}

}  // namespace

int main() {
    engine::RegisterPhysicsTypes();
    std::printf("physics_bench: %d steps of %.0f ms after %d warm-up steps\n", kSteps,
                kDt * 1000, kWarmup);
    BenchPile();
    BenchFinger();
    return 0;
}
