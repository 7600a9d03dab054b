// The order of one frame, pinned end to end: every phase and callback of a few frames lands in
// one journal that must match in full.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/register_physics.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using Lines = std::vector<std::string>;

// Notes each hook it runs as "<label>.<Hook>".
class PhaseNotes : public engine::Behaviour {
public:
    std::string mLabel;
    std::function<void(PhaseNotes&)> onStart, onFrame;

    void OnStart() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void OnFrame() override {
        Note("Frame");
        if (onFrame) onFrame(*this);
    }
    void OnPhysicsStep() override { Note("PhysicsStep"); }
    void OnTriggerEnter(engine::Collider2D& other) override {
        Note("TriggerEnter:" + other.GetObject()->Name());
    }
    void OnDestroy() override { Note("Destroy"); }
    void Later() { Note("Later"); }
    void Note(const std::string& hook) { Journal().push_back(mLabel + "." + hook); }
};

engine::Routine NoteAcrossAFrame(PhaseNotes& n) {
    n.Note("Routine");
    co_await engine::WaitFrames(1);
    n.Note("RoutineResumed");
}

// Notes the subsystem phases; BeforeFrame also shows the frame's time and input.
class PhaseSystem : public engine::Subsystem {
public:
    explicit PhaseSystem(engine::Engine& engine) : mEngine(engine) {}
    void BeforeFrame() override {
        const engine::Time& t = mEngine.GetTime();
        std::string line = "sys.BeforeFrame " + std::to_string(t.frameCount) +
                           " t=" + std::to_string(std::lround(t.time * 1000)) + "ms";
        if (mEngine.GetInput().KeyPressed(engine::Key::Select)) line += " key";
        Journal().push_back(line);
    }
    void PhysicsStep(float) override { Journal().push_back("sys.PhysicsStep"); }
    void AfterFrame(float) override { Journal().push_back("sys.AfterFrame"); }
    void Draw() override { Journal().push_back("sys.Draw"); }

private:
    engine::Engine& mEngine;
};

TEST(FrameOrderTest, EveryPhaseOfAFewFramesRunsInTheWrittenOrder) {
    engine::RegisterPhysicsTypes();
    engine::TypeRegistry::Global()
        .Add<PhaseNotes>("Test.PhaseNotes")
        .Field("mLabel", &PhaseNotes::mLabel)
        .Method("Later", &PhaseNotes::Later);
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine.GetSubsystem<engine::Physics2D>().SetGravity({0, 0});
    engine.GetSubsystem<PhaseSystem>();

    // A: a ball resting inside a trigger, so the first physics step reports the overlap. It
    // schedules a call due at once and a routine that waits one frame.
    SceneObject* gate = scene.CreateObject("Gate");
    auto* gateShape = gate->AddComponent<engine::BoxCollider2D>();
    gateShape->SetSize({2, 2});
    gateShape->SetTrigger(true);
    SceneObject* ball = scene.CreateObject("Ball");
    ball->AddComponent<engine::Body2D>()->SetKind(engine::BodyKind::Dynamic);
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
    auto* a = ball->AddComponent<PhaseNotes>();
    a->mLabel = "A";
    a->onStart = [](PhaseNotes& self) {
        self.CallLater("Later", 0);
        self.StartRoutine(NoteAcrossAFrame(self));
    };
    Journal().clear();

    // Frame 1 runs at time 0: no physics step yet.
    engine.RunFrame(0.02f);
    // B appears between frames 1 and 2, so it starts after frame 2's physics step; a key comes
    // in for frame 2.
    auto* b = scene.CreateObject("B")->AddComponent<PhaseNotes>();
    b->mLabel = "B";
    engine.GetInput().PressKey(engine::Key::Select);
    engine.RunFrame(0.02f);
    // Frame 3 is two steps long; B destroys its own object, which goes at the end of the frame.
    b->onFrame = [](PhaseNotes& self) { self.GetScene().Destroy(self.GetObject()); };
    engine.RunFrame(0.04f);

    const Lines expected = {
        // frame 1
        "sys.BeforeFrame 1 t=0ms",
        "A.Start",
        "A.Routine",
        "A.Frame",
        "A.Later",
        "sys.AfterFrame",
        "sys.Draw",
        // frame 2
        "sys.BeforeFrame 2 t=20ms key",
        "A.PhysicsStep",
        "A.TriggerEnter:Gate",
        "sys.PhysicsStep",
        "B.Start",
        "A.Frame",
        "B.Frame",
        "A.RoutineResumed",
        "sys.AfterFrame",
        "sys.Draw",
        // frame 3
        "sys.BeforeFrame 3 t=60ms",
        "A.PhysicsStep",
        "B.PhysicsStep",
        "sys.PhysicsStep",
        "A.PhysicsStep",
        "B.PhysicsStep",
        "sys.PhysicsStep",
        "A.Frame",
        "B.Frame",
        "sys.AfterFrame",
        "B.Destroy",
        "sys.Draw",
    };
    EXPECT_EQ(Journal(), expected);
}

}  // namespace
}  // namespace enginetest
