// The scene tree: look-ups, transforms and component search.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using engine::Vec3;

// A new instance is built for each test, with EngineFixture set up before the test body runs, so
// objects made by one test are not carried into the next.
struct SceneTest : ::testing::Test, EngineFixture {};

// Runs an action as its object is disabled.
class OnDisableHook : public engine::Behaviour {
public:
    std::function<void()> action;
    void OnDisable() override {
        // An empty std::function throws when called, and the action is set only after the
        // component has been added, so it is tested first.
        if (action) action();
    }
};

// The tolerance is absolute and leaves room for the rounding that float rotations bring in.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneTest, FindByPathSeesOnlyActiveObjects) {
    SceneObject* canvas = scene.CreateObject("Canvas");
    SceneObject* group = scene.CreateObject("RTBtnGroup", canvas);
    SceneObject* setting = scene.CreateObject("Setting", group);
    scene.CreateObject("GameContainer");

    struct Case {
        const char* path;
        SceneObject* expected;
    };
    // The leading slash is optional and a path starts at a root. Leaving out a level or going on
    // past the last object finds nothing.
    const Case cases[] = {
        {"/Canvas/RTBtnGroup/Setting", setting},
        {"Canvas/RTBtnGroup/Setting", setting},
        {"/Canvas", canvas},
        {"/Canvas/Setting", nullptr},
        {"/Canvas/RTBtnGroup/Setting/Extra", nullptr},
        {"/Nothing", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(scene.Find(c.path), c.expected) << c.path;

    // Only the middle object is switched off. Setting keeps its own active flag, yet is hidden
    // from the scene's look-ups through its parent.
    group->SetActive(false);
    EXPECT_EQ(scene.Find("/Canvas/RTBtnGroup/Setting"), nullptr);
    EXPECT_EQ(scene.FindByName("Setting"), nullptr);
    EXPECT_EQ(canvas->FindChild("RTBtnGroup/Setting"), setting) << "FindChild sees inactive ones";
    EXPECT_NE(scene.FindByName("GameContainer"), nullptr);
    // Path is built from the parents' names, so it does not depend on anything being active.
    EXPECT_EQ(setting->Path(), "/Canvas/RTBtnGroup/Setting");
}

TEST_F(SceneTest, FindPicksAnActiveObjectAmongSameNamedSiblings) {
    SceneObject* root = scene.CreateObject("R");
    SceneObject* first = scene.CreateObject("X", root);
    SceneObject* second = scene.CreateObject("X", root);
    // A search that settled on the first match by name and then found it inactive would return
    // null; it has to go on to the next sibling.
    first->SetActive(false);
    EXPECT_EQ(scene.Find("/R/X"), second);
}

TEST_F(SceneTest, WorldTransformFollowsParents) {
    SceneObject* parent = scene.CreateObject("P");
    SceneObject* child = scene.CreateObject("C", parent);
    child->SetLocalPosition({1, 0, 0});
    parent->SetLocalPosition({10, 5, 0});
    parent->SetLocalEulerAngles({0, 0, 90});
    parent->SetLocalScale({2, 2, 1});
    // Scale comes first, then rotation, then position: (1, 0, 0) doubles to (2, 0, 0), turns 90
    // degrees to (0, 2, 0) and moves by (10, 5, 0) to (10, 7, 0).
    ExpectNear(child->Position(), {10, 7, 0});
    EXPECT_NEAR(child->EulerAngles().z, 90, 1e-3f);
    ExpectNear(child->LossyScale(), {2, 2, 1});

    parent->SetLocalPosition({0, 0, 0});
    // The child itself was not touched, so a world position kept from the check above would be
    // stale here.
    ExpectNear(child->Position(), {0, 2, 0});

    child->SetPosition({4, 4, 0});
    ExpectNear(child->Position(), {4, 4, 0});
    // Setting a world position runs the steps backwards: (4, 4, 0) turned by -90 degrees is (4,
    // -4, 0), and halved it is (2, -2, 0).
    ExpectNear(child->LocalPosition(), {2, -2, 0});
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({3, -1, 2})), {3, -1, 2});
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
    SceneObject* a = scene.CreateObject("A");
    a->SetLocalPosition({5, 0, 0});
    a->SetLocalEulerAngles({0, 0, 30});
    SceneObject* b = scene.CreateObject("B");
    b->SetLocalPosition({1, 1, 0});
    b->SetParent(a);
    // The world pose stays, so the local one must change: the offset (-4, 1, 0) from the parent,
    // turned by -30 degrees, is about (-2.96, 2.87, 0).
    ExpectNear(b->Position(), {1, 1, 0});
    EXPECT_NEAR(b->EulerAngles().z, 0, 1e-3f);
    // The child has to leave the list of roots when it gains a parent.
    EXPECT_EQ(scene.RootCount(), 1u);
}

TEST_F(SceneTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {0, 0, 45}, {30, 0, 0}, {0, 60, 0}, {10, 20, 30},
                          {0, 0, 270}};
    for (Vec3 e : cases) {
        const engine::Quat q = engine::Quat::FromEuler(e);
        const engine::Quat back = engine::Quat::FromEuler(q.ToEuler());
        const Vec3 p{0.3f, -1.2f, 2.0f};
        // Rotated points are compared instead of angles, because different angles can describe one
        // rotation, such as 270 and -90 degrees.
        ExpectNear(q.Rotate(p), back.Rotate(p));
    }
}

TEST_F(SceneTest, ComponentLookUpInChildrenHonoursInactive) {
    SceneObject* root = scene.CreateObject("R");
    SceneObject* hidden = scene.CreateObject("H", root);
    hidden->SetActive(false);
    Recorder* r = hidden->AddComponent<Recorder>();
    // Without the argument the search passes over inactive objects; true includes them.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
    std::vector<Recorder*> all;
    root->GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(SceneTest, DestroyedComponentIsGoneFromLookUps) {
    SceneObject* o = scene.CreateObject("O");
    Recorder* r = o->AddComponent<Recorder>();
    // Destroy marks the component for removal at the end of the frame, so pointers to it still
    // work until then.
    scene.Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), r) << "until the frame ends";
    Frames(1);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(o->ComponentCount(), 0u);
}

TEST_F(SceneTest, ClearDestroysLastRootFirstAndRootsMadeOnTheWay) {
    engine::TypeRegistry::Global().Add<OnDisableHook>("Test.OnDisableHook");
    for (const char* name : {"A", "B", "C"}) scene.CreateObject(name)->AddComponent<Recorder>();
    SceneObject* b = scene.Find("/B");
    // The action runs in the middle of Clear: it adds a root and destroys one that Clear has not
    // reached yet, so Clear must not rely on a list of roots taken at the start.
    b->AddComponent<OnDisableHook>()->action = [&] {
        scene.CreateObject("D")->AddComponent<Recorder>();
        scene.DestroyNow(scene.Find("/A"));
    };
    // Drops the entries from the set-up, so the journal holds just what Clear causes.
    Journal().clear();
    scene.Clear();
    EXPECT_EQ(scene.RootCount(), 0u);
    // C goes first. Disabling B then runs the action, which creates D and destroys A before B
    // itself is destroyed; D, made on the way, is cleared last.
    const std::vector<std::string> expected = {"C.Disable", "C.Destroy", "B.Disable", "D.Create",
                                               "D.Enable",  "A.Disable", "A.Destroy", "B.Destroy",
                                               "D.Disable", "D.Destroy"};
    EXPECT_EQ(Journal(), expected);
}

// Clearing 8n roots takes about 8 times as long as n, where a quadratic clear takes 64 times: the
// bound is loose (16 times, and a margin for a loaded machine), and the sizes keep even a
// quadratic clear within a few seconds.
TEST_F(SceneTest, ClearIsLinearInTheNumberOfRoots) {
    auto clearSeconds = [&](int roots) {
        double best = 1e9;
        // The better of two runs is kept, so a single run slowed by other work on the machine does
        // not count.
        for (int run = 0; run < 2; ++run) {
            for (int i = 0; i < roots; ++i) scene.CreateObject("R");
            // The clock starts after the roots are made, so creating them is not part of the time.
            const auto start = std::chrono::steady_clock::now();
            scene.Clear();
            best = std::min(
                best,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            EXPECT_EQ(scene.RootCount(), 0u);
        }
        return best;
    };
    const double small = clearSeconds(10000);
    const double large = clearSeconds(80000);
    // If the small clear takes 10 ms, the bound is 0.21 s: linear growth needs about 0.08 s and
    // quadratic growth about 0.64 s.
    EXPECT_LT(large, 16 * small + 0.05)
        << small << " s for 10000 roots, " << large << " s for 80000";
}

}  // namespace
}  // namespace enginetest
