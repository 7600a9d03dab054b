// The behaviour lifecycle: which hooks run, in which frame and in which order.

#include <gtest/gtest.h>

#include "engine/core/template.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using Lines = std::vector<std::string>;

struct LifecycleTest : ::testing::Test, EngineFixture {};

// On an active object Create and Enable run inside AddComponent, before the label is set here. The
// callers all pass the object's own name as the label.
Recorder* Add(SceneObject* o, const std::string& label = "") {
    auto* r = o->AddComponent<Recorder>();
    r->mLabel = label;
    return r;
}

// The journal keeps growing until it is cleared, so the second check lists the first two lines
// again. Start appears once although two frames ran.
TEST_F(LifecycleTest, ActiveObjectCreatesAtOnceAndStartsBeforeItsFirstFrame) {
    SceneObject* a = scene.CreateObject("A");
    Add(a, "A");
    EXPECT_EQ(Journal(), (Lines{"A.Create", "A.Enable"}));
    Frames(2);
    EXPECT_EQ(Journal(), (Lines{"A.Create", "A.Enable", "A.Start", "A.Frame", "A.Frame"}));
}

// An inactive parent holds back even Create on its child. Showing the parent runs Create and
// Enable at once, while Start waits for the next frame. Hiding and showing again repeats Disable
// and Enable but not Create or Start.
TEST_F(LifecycleTest, InactiveObjectCreatesAndStartsOnlyOnceFirstShown) {
    SceneObject* parent = scene.CreateObject("P");
    parent->SetActive(false);
    SceneObject* child = scene.CreateObject("C", parent);
    Add(child, "C");
    Frames(2);
    EXPECT_TRUE(Journal().empty());

    parent->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"C.Create", "C.Enable"}));
    Frames(1);
    parent->SetActive(false);
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"C.Create", "C.Enable", "C.Start", "C.Frame", "C.Disable",
                                "C.Enable", "C.Frame"}));
}

TEST_F(LifecycleTest, DisabledBehaviourCreatesButWaitsForEnableToStart) {
    SceneObject* a = scene.CreateObject("A");
    Recorder* r = Add(a, "A");
    // Disabled before any frame has run, so the first frame adds nothing to the journal and Start
    // comes only after the behaviour is enabled again.
    r->SetEnabled(false);
    Frames(1);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"A.Create", "A.Enable", "A.Disable", "A.Enable", "A.Start",
                                "A.Frame"}));
}

// The victim is created first, so its Frame runs before the killer asks for its end. Disable and
// Destroy follow once the killer's Frame is over, and the second frame reaches only K.
TEST_F(LifecycleTest, DestroyDuringFrameTakesEffectAtTheEndOfThatFrame) {
    SceneObject* victim = scene.CreateObject("V");
    Add(victim, "V");
    SceneObject* killer = scene.CreateObject("K");
    Recorder* k = Add(killer, "K");
    Frames(1);
    Journal().clear();
    k->onFrame = [&](Recorder& self) {
        self.GetScene().Destroy(victim);
        // Still there, and still found, until the frame ends.
        EXPECT_EQ(self.GetScene().Find("/V"), victim);
        self.onFrame = nullptr;
    };
    Frames(2);
    EXPECT_EQ(Journal(), (Lines{"V.Frame", "K.Frame", "V.Disable", "V.Destroy", "K.Frame"}));
    EXPECT_EQ(scene.Find("/V"), nullptr);
}

// Here the killer is created first, so the victim's Frame was still to come. The journal shows no
// V.Frame after K.Frame, and the handle is empty afterwards.
TEST_F(LifecycleTest, DestroyNowStopsCallsAtOnceEvenMidFrame) {
    SceneObject* killer = scene.CreateObject("K");
    Recorder* k = Add(killer, "K");
    SceneObject* victim = scene.CreateObject("V");
    Add(victim, "V");
    Frames(1);
    Journal().clear();
    engine::Ref<SceneObject> ref = victim;
    k->onFrame = [&](Recorder& self) {
        self.GetScene().DestroyNow(victim);
        self.onFrame = nullptr;
    };
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"K.Frame", "V.Disable", "V.Destroy"}));
    EXPECT_FALSE(ref);
}

// Starts that are added while others run are handled before any Frame call, so N starts after S
// and both get their Frame in this same frame.
TEST_F(LifecycleTest, InstantiatedDuringStartStartsInTheSameFrame) {
    auto tmpl = engine::Template::FromJson(
        R"({"name": "N", "components": [{"type": "Test.Recorder", "mLabel": "N"}]})"_json, "n");
    SceneObject* spawner = scene.CreateObject("S");
    Recorder* s = Add(spawner, "S");
    s->onStart = [&](Recorder& self) {
        SceneObject* made = engine::Instantiate(engine, *tmpl, nullptr);
        ASSERT_NE(made, nullptr);
        self.Note("after-instantiate");
        EXPECT_EQ(made->Name(), "N(Clone)");
    };
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"S.Create", "S.Enable", "S.Start", "N.Create", "N.Enable",
                                "S.after-instantiate", "N.Start", "S.Frame", "N.Frame"}));
}

// Create and Enable run inside the spawner's Frame. N.Start comes before the spawner's second
// Frame, and N gets no Frame call in the frame that made it.
TEST_F(LifecycleTest, InstantiatedDuringFrameStartsBeforeItsOwnFirstFrameNextFrame) {
    SceneObject* spawner = scene.CreateObject("S");
    Recorder* s = Add(spawner, "S");
    Frames(1);
    Journal().clear();
    s->onFrame = [&](Recorder& self) {
        Add(self.GetScene().CreateObject("N"), "N");
        self.onFrame = nullptr;
    };
    Frames(2);
    EXPECT_EQ(Journal(), (Lines{"S.Frame", "N.Create", "N.Enable", "N.Start", "S.Frame",
                                "N.Frame"}));
}

// E is created between B1 and B2, yet both its Start and its Frame come first. B1 and B2 keep the
// order they were created in.
TEST_F(LifecycleTest, RunOrderPutsManagersFirstThenCreationOrder) {
    Add(scene.CreateObject("B1"), "B1");
    auto* early = scene.CreateObject("E")->AddComponent<EarlyRecorder>();
    early->mLabel = "E";
    Add(scene.CreateObject("B2"), "B2");
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (Lines{"E.Start", "B1.Start", "B2.Start", "E.Frame", "B1.Frame",
                                "B2.Frame"}));
}

// The two passes run in opposite directions: Disable goes from parent to child, Destroy from child
// to parent, so a child is destroyed while its parent still exists.
TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenFirstAndFreesHandles) {
    SceneObject* p = scene.CreateObject("P");
    Add(p, "P");
    SceneObject* c = scene.CreateObject("C", p);
    Add(c, "C");
    Journal().clear();
    engine::Ref<SceneObject> childRef = c;
    scene.DestroyNow(p);
    EXPECT_EQ(Journal(), (Lines{"P.Disable", "C.Disable", "C.Destroy", "P.Destroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(LifecycleTest, ShutdownDestroysEverythingOnce) {
    Add(scene.CreateObject("A"), "A");
    Frames(1);
    Journal().clear();
    engine.Shutdown();
    // The second call must add nothing to the journal.
    engine.Shutdown();
    EXPECT_EQ(Journal(), (Lines{"A.Disable", "A.Destroy"}));
}

}  // namespace
}  // namespace enginetest
