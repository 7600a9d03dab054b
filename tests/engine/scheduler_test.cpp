// Delayed calls and waiting routines land on the right frame.

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

using engine::Routine;
using Lines = std::vector<std::string>;

// Joins the shared engine fixture to gtest and reads results from the journal, a list of text
// lines such as `R.Ping@13`. Comparing whole lists checks the order, the frame and the number of
// runs at once.
struct SchedulerTest : ::testing::Test, EngineFixture {
    Recorder* MakeRecorder(const char* name) {
        auto* r = scene.CreateObject(name)->AddComponent<Recorder>();
        r->mLabel = name;
        return r;
    }
    // Keeps the journal lines that contain `Ping` or `step` and drops the rest, such as
    // `R.Disable`. A routine's note needs one of these words to show up here: `outer-step-end`
    // passes, `after-deactivate` does not.
    std::vector<std::string> Pings() {
        std::vector<std::string> out;
        for (const auto& line : Journal())
            if (line.find("Ping") != std::string::npos || line.find("step") != std::string::npos)
                out.push_back(line);
        return out;
    }
};

TEST_F(SchedulerTest, CallLaterRunsInTheFirstFrameAtOrAfterItsTime) {
    // At 60 frames a second, frame k runs at time (k-1)/60: 0.2 s is frame 13 exactly, and
    // 0.21 s must wait for frame 14 (0.2167 s).
    struct Case {
        float delay;
        long frame;
    };
    // A zero delay gives frame 2 because frame 1 is already over when the call is made; 1 s is
    // 60/60, so frame 61.
    const Case cases[] = {{0.2f, 13}, {0.21f, 14}, {0.0f, 2}, {1.0f, 61}};
    for (const Case& c : cases) {
        // Lines from the `fresh` engine are read through this same journal, so the previous case's
        // pings must go first.
        Journal().clear();
        EngineFixture fresh;
        Recorder* r = fresh.scene.CreateObject("R")->AddComponent<Recorder>();
        r->mLabel = "R";
        fresh.Frames(1);  // scheduled from frame 1, time 0
        r->CallLater("Ping", c.delay);
        // Runs on to frame 71, ten past the latest case, so a call that fired twice in that time
        // would show as an extra line.
        fresh.Frames(70);
        std::vector<std::string> pings;
        for (const auto& line : Journal())
            if (line.rfind("R.Ping", 0) == 0) pings.push_back(line);
        EXPECT_EQ(pings, (Lines{"R.Ping@" + std::to_string(c.frame)})) << "delay " << c.delay;
    }
}

TEST_F(SchedulerTest, CallLaterRunsWhileHiddenOrDisabledButNotAfterDestroy) {
    Recorder* hidden = MakeRecorder("H");
    Recorder* disabled = MakeRecorder("D");
    Recorder* destroyed = MakeRecorder("X");
    Frames(1);
    // 0.1 s from time 0 is 6/60, which is frame 7. The calls are queued while the three objects
    // are still active; hiding, disabling and destroying come after.
    for (Recorder* r : {hidden, disabled, destroyed}) r->CallLater("Ping", 0.1f);
    hidden->GetObject()->SetActive(false);
    disabled->SetEnabled(false);
    scene.DestroyNow(destroyed->GetObject());
    Frames(10);
    EXPECT_EQ(Pings(), (Lines{"H.Ping@7", "D.Ping@7"}));
}

TEST_F(SchedulerTest, CallLaterOfAnUnknownMethodIsOneErrorLine) {
    Recorder* r = MakeRecorder("R");
    engine::LogCapture log;
    // No frame runs in this test, so the name has to be looked up inside CallLater itself, and the
    // bad call must not be queued.
    r->CallLater("Pnig", 0.1f);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("Pnig"));
    EXPECT_EQ(engine.GetScheduler().PendingCalls(), 0u);
}

// Started in frame 1 it notes frame 1, then 7 (0.1 s is 6/60), then 8. The recorder is held by
// reference across the waits, so the routine must not be resumed once that object is gone.
Routine Steps(Recorder& r) {
    r.Note("step0@" + std::to_string(r.GetTime().frameCount));
    co_await engine::WaitSeconds(0.1f);
    r.Note("step1@" + std::to_string(r.GetTime().frameCount));
    co_await engine::WaitFrames(1);
    r.Note("step2@" + std::to_string(r.GetTime().frameCount));
}

Routine Outer(Recorder& r) {
    r.Note("outer-step@" + std::to_string(r.GetTime().frameCount));
    co_await Steps(r);
    r.Note("outer-step-end@" + std::to_string(r.GetTime().frameCount));
}

TEST_F(SchedulerTest, RoutinesResumeOnTheFrameTheyWaitFor) {
    Recorder* r = MakeRecorder("R");
    Frames(1);
    r->StartRoutine(Steps(*r));
    EXPECT_EQ(Pings(), (Lines{"R.step0@1"})) << "runs at once up to its first wait";
    Frames(10);
    EXPECT_EQ(Pings(), (Lines{"R.step0@1", "R.step1@7", "R.step2@8"}));
    EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, AwaitingARoutineRunsItToTheEndFirst) {
    Recorder* r = MakeRecorder("R");
    Frames(1);
    r->StartRoutine(Outer(*r));
    Frames(10);
    // The inner step 2 and the outer end share frame 8: the awaiting routine goes on in the frame
    // where the inner one finishes.
    EXPECT_EQ(Pings(), (Lines{"R.outer-step@1", "R.step0@1", "R.step1@7", "R.step2@8",
                              "R.outer-step-end@8"}));
}

TEST_F(SchedulerTest, RoutineStopsWhenItsObjectIsDeactivatedOrDestroyed) {
    Recorder* a = MakeRecorder("A");
    Recorder* b = MakeRecorder("B");
    Frames(1);
    a->StartRoutine(Steps(*a));
    b->StartRoutine(Steps(*b));
    a->GetObject()->SetActive(false);
    scene.DestroyNow(b->GetObject());
    // Reactivating before the next frame must not revive the routine, which ended with the
    // deactivation.
    a->GetObject()->SetActive(true);
    Frames(10);
    EXPECT_EQ(Pings(), (Lines{"A.step0@1", "B.step0@1"}));
    EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
}

Routine DeactivateSelf(Recorder& r) {
    co_await engine::WaitFrames(1);
    // This arrives while the coroutine itself is running. Destroying a coroutine that is not
    // suspended is undefined behaviour, so its end has to wait for the next co_await.
    r.GetObject()->SetActive(false);
    r.Note("after-deactivate");  // the routine finishes its current step
    co_await engine::WaitFrames(1);
    r.Note("never");
}

TEST_F(SchedulerTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    Recorder* r = MakeRecorder("R");
    Frames(1);
    r->StartRoutine(DeactivateSelf(*r));
    Frames(5);
    // Had the routine been resumed, `never` would be the last line. `R.Disable` comes first
    // because SetActive notifies the component before it returns.
    const Lines tail(Journal().end() - 2, Journal().end());
    EXPECT_EQ(tail, (Lines{"R.Disable", "R.after-deactivate"}));
    EXPECT_EQ(engine.GetScheduler().RunningRoutines(), 0u);
}

TEST_F(SchedulerTest, TimeScaleSlowsGameTimeAndPhysicsButNotRealTime) {
    engine.GetTime().timeScale = 0.5f;
    // Frame 1 is at time 0, so 61 frames make 60 steps of 1/60 s: 1 s of real time, 0.5 s scaled.
    Frames(61);
    EXPECT_NEAR(engine.GetTime().time, 0.5, 1e-4);
    EXPECT_NEAR(engine.GetTime().unscaledTime, 1.0, 1e-4);
    EXPECT_NEAR(engine.GetTime().fixedTime, 0.5, 0.0201);
}

TEST_F(SchedulerTest, PhysicsCatchUpIsBounded) {
    engine.RunFrame(0.01f);
    // At the one step that 0.02 s gives below, two seconds would ask for about 100 steps; the
    // frame stops at 5.
    engine.RunFrame(2.0f);  // a long stall
    EXPECT_EQ(engine.LastFrame().physicsSteps, 5);
    engine.RunFrame(0.02f);
    EXPECT_EQ(engine.LastFrame().physicsSteps, 1) << "the stall's time was dropped";
}

}  // namespace
}  // namespace enginetest
