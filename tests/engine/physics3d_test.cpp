// 3D triggers: a kinematic body swept through box triggers on Bullet's collision world.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics3d/body3d.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/physics3d.h"
#include "tests/engine/physics_probe.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using engine::Vec3;

// Runs an engine frame by frame to check how a moving sphere meets a row of box triggers. Gates()
// lays out the row and Sphere() makes the mover, while a PhysicsProbe on either side logs the
// callbacks as strings. A test asks for a move with MoveTo, runs frames with Steps, and only then
// reads positions and events, since the frame carries the move out. The cases cover one long
// sweep, many short moves, objects destroyed within callbacks, and values that must be refused.
struct Physics3DTest : ::testing::Test {
    Physics3DTest() {
        RegisterPhysicsTestTypes();
        engine.RunFrame(0);
    }
    engine::Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this reference is
    // taken from it.
    engine::Scene& scene = engine.GetScene();

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
    }
    // Five unit box triggers along x at 2, 4, ... 10, each with a probe.
    std::vector<PhysicsProbe*> Gates() {
        std::vector<PhysicsProbe*> probes;
        for (int i = 0; i < 5; ++i) {
            SceneObject* g = scene.CreateObject("Gate" + std::to_string(i));
            // Centres are 2 apart and the boxes 0.5 long in x, so a sphere 0.4 across never
            // touches two gates at once.
            g->SetPosition({2.0f * float(i + 1), 0, 0});
            auto* box = g->AddComponent<engine::BoxCollider3D>();
            box->SetTrigger(true);
            box->SetSize({0.5f, 1, 1});
            probes.push_back(g->AddComponent<PhysicsProbe>());
        }
        return probes;
    }
    SceneObject* Sphere(Vec3 at) {
        SceneObject* s = scene.CreateObject("Sphere");
        s->SetPosition(at);
        s->AddComponent<engine::Body3D>();
        s->AddComponent<engine::SphereCollider3D>()->SetRadius(0.2f);
        return s;
    }
};

TEST_F(Physics3DTest, KinematicSphereSweptThroughFiveTriggersInOneStepEntersEachOnce) {
    std::vector<PhysicsProbe*> gates = Gates();
    SceneObject* sphere = Sphere({0, 0, 0});
    auto* probe = sphere->AddComponent<PhysicsProbe>();
    Steps(1);
    sphere->GetComponent<engine::Body3D>()->MoveTo({12, 0, 0});  // far past all five at once
    Steps(1);
    EXPECT_EQ(sphere->Position().x, 12.0f);
    int enters = 0, exits = 0;
    for (const auto& e : probe->events) {
        // rfind with start 0 can match only at the beginning, so this is a prefix test; the bool
        // adds 0 or 1.
        enters += e.rfind("enter3d:", 0) == 0;
        exits += e.rfind("exit3d:", 0) == 0;
    }
    EXPECT_EQ(enters, 5);
    EXPECT_EQ(exits, 5);
    EXPECT_EQ(probe->events[0], "enter3d:Gate0") << "in the order the path meets them";
    EXPECT_EQ(probe->events[9], "exit3d:Gate4");
    for (PhysicsProbe* g : gates)
        EXPECT_EQ(g->events, (std::vector<std::string>{"enter3d:Sphere", "exit3d:Sphere"}));
}

TEST_F(Physics3DTest, SlowPassStaysInsideAcrossStepsAndMissesTriggersOffThePath) {
    std::vector<PhysicsProbe*> gates = Gates();
    gates[2]->GetObject()->SetPosition({6, 5, 0});  // off the path
    SceneObject* sphere = Sphere({0, 0, 0});
    auto* probe = sphere->AddComponent<PhysicsProbe>();
    auto* body = sphere->GetComponent<engine::Body3D>();
    // Sixty moves of 0.2 end at x = 12, beyond Gate4 at 10, so its exit is seen too.
    for (int i = 1; i <= 60; ++i) {
        body->MoveTo({0.2f * float(i), 0, 0});
        Steps(1);
        if (i == 10) {  // x = 2: inside the first gate
            // The sphere reached the gate some steps ago; a single entry shows that staying inside
            // does not repeat the enter.
            EXPECT_EQ(probe->events, (std::vector<std::string>{"enter3d:Gate0"}));
            EXPECT_EQ(engine.GetSubsystem<engine::Physics3D>().OverlapCount(), 1u);
        }
    }
    EXPECT_EQ(probe->Count("enter3d:Gate0"), 1);
    EXPECT_EQ(probe->Count("enter3d:Gate2"), 0);
    EXPECT_EQ(probe->Count("enter3d:Gate4"), 1);
    EXPECT_EQ(probe->Count("exit3d:Gate4"), 1);
}

TEST_F(Physics3DTest, DestroyingTriggersAndTheBodyInsideCallbacksIsSafe) {
    std::vector<PhysicsProbe*> gates = Gates();
    // Each gate destroys itself when the sphere has passed it; the sphere destroys itself on
    // reaching the fourth gate, all inside one sweep.
    for (PhysicsProbe* g : gates)
        g->onExit3D = [](PhysicsProbe& p, engine::Collider3D&) {
            p.GetScene().DestroyNow(p.GetObject());
        };
    // A Ref, not a raw pointer: the sphere is destroyed during the sweep, and the Ref must then
    // test false.
    engine::Ref<SceneObject> sphere = Sphere({0, 0, 0});
    sphere->AddComponent<PhysicsProbe>()->onEnter3D = [](PhysicsProbe& p,
                                                         engine::Collider3D& other) {
        if (other.GetObject()->Name() == "Gate3") p.GetScene().DestroyNow(p.GetObject());
    };
    Steps(1);
    sphere->GetComponent<engine::Body3D>()->MoveTo({12, 0, 0});
    Steps(3);
    EXPECT_FALSE(sphere);
    // Six roots at the start, less the sphere and three gates, leaves two. Gate3 survives because
    // the sphere is gone before it can leave that gate, so the gate's exit callback never runs.
    EXPECT_EQ(scene.RootCount(), 2u) << "gates 0 to 2 were passed; 3 and 4 remain";
}

// Values Bullet cannot take are refused with one line naming the object: a shape is not made,
// a setter or move is ignored, and a collider moved out of range stays where it was.
TEST_F(Physics3DTest, UnusableValuesAreRefusedWithOneLine) {
    const float inf = INFINITY, nan = NAN;
    std::vector<PhysicsProbe*> gates = Gates();
    SceneObject* sphere = Sphere({0, 0, 0});
    auto* body = sphere->GetComponent<engine::Body3D>();
    auto* collider = sphere->GetComponent<engine::SphereCollider3D>();
    Steps(1);
    // Each call makes one bad change, and error is a substring the log must hold. The lambdas work
    // on the same scene, so the effects of one case last into the next.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* error;
    } cases[] = {
        {"move to",
         [&] {
             body->MoveTo({nan, 0, 0});
         },
         "Body3D on '/Sphere': move to (nan, 0, 0)"},
        {"object moved out of range",
         [&] {
             sphere->SetPosition({0, inf, 0});
         },
         "SphereCollider3D on '/Sphere': not moved: the new position (0, inf, 0)"},
        {"radius", [&] { collider->SetRadius(-1); }, "radius (-1, -1, -1) ignored"},
        {"center",
         [&] {
             collider->SetCenter({0, 1e30f, 0});
         },
         "center (0, 1e+30, 0) ignored"},
        {"box size",
         [&] {
             gates[0]->GetObject()->GetComponent<engine::BoxCollider3D>()->SetSize({nan, 1, 1});
         },
         "BoxCollider3D on '/Gate0': size (nan, 1, 1) ignored"},
        {"trigger scaled to nothing",
         [&] {
             SceneObject* g = gates[1]->GetObject();
             g->SetLocalScale({1, 0, 1});
             g->SetActive(false);
             // Switching the object off and on makes its collider anew with the flat scale: (0.5,
             // 1, 1) times (1, 0, 1) gives the (0.5, 0, 1) in the message.
             g->SetActive(true);
         },
         "BoxCollider3D on '/Gate1': not made: size x scale (0.5, 0, 1)"},
        {"trigger made out of range",
         [&] {
             SceneObject* g = scene.CreateObject("Far");
             g->SetPosition({1e30f, 0, 0});
             g->AddComponent<engine::SphereCollider3D>()->SetTrigger(true);
         },
         "SphereCollider3D on '/Far': not made: its position (1e+30, 0, 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        c.call();
        // The second frame would show up an error that is logged again every frame. The sphere
        // also keeps its infinite position through the later cases, so a position already reported
        // must not be reported again there.
        Steps(2);
        EXPECT_TRUE(log.Contains(c.error)) << log.Text();
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    }
    // Still sweeping: back in range, the sphere passes through the gates that are left.
    auto* probe = sphere->AddComponent<PhysicsProbe>();
    sphere->SetPosition({0, 0, 0});
    Steps(1);
    body->MoveTo({12, 0, 0});
    Steps(1);
    EXPECT_EQ(sphere->Position().x, 12.0f);
    // Gates 2 to 4 were left alone, and an enter and an exit from each give 6. Gate0 kept its old
    // size and may add two more, hence a lower bound.
    EXPECT_GE(probe->events.size(), 6u);
}

}  // namespace
}  // namespace enginetest
