// The stone-balancing toy's rules, through whole engine frames: the base that sinks and then
// asks for the first stone, the view's half height, the hovering stone that falls once grabbed,
// the new-stone zone that asks for one successor per stone, and the ground zone.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "games/mini/MiniBalance/game.h"
#include "games/mini/MiniBalance/land.h"
#include "games/mini/MiniBalance/new_trigger.h"
#include "games/mini/MiniBalance/stone.h"
#include "support/ortho_camera_adapter.h"
#include "support/utils.h"

namespace {

using engine::Body2D;
using engine::SceneObject;
using engine::Vec2;
using MiniBalance::Game;
using MiniBalance::Stone;

// A 1.6 x 0.6 stone as the toy's templates make them: kinematic, level, on the drag layer.
std::shared_ptr<engine::Template> StoneTemplate() {
    // Layer 8 has to match the single bit the fixture sets in m_DragLayers (1u << 8); the grab
    // test depends on the two agreeing.
    return engine::Template::FromJson(
        nlohmann::json::parse(R"({"name": "Stone", "layer": 8, "components": [
            {"type": "Body2D", "kind": "Kinematic", "fixedRotation": true},
            {"type": "BoxCollider2D", "size": [1.6, 0.6]},
            {"type": "MiniBalance.Stone"}]})"),
        "Stone.json");
}

// Builds a small scene by hand: camera, base, stone root and toy, with one stone kind. Tests then
// either run frames and let the toy act, or call ShowRandomStone() themselves to have a stone
// without waiting for the base.
class BalanceTest : public ::testing::Test {
protected:
    explicit BalanceTest(int width = 1080, int height = 1920)
        : engine(engine::EngineConfig{.screenWidth = width, .screenHeight = height}) {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        scene.CreateObject("Utils")->AddComponent<App::Utils>();
        SceneObject* cam = scene.CreateObject("Camera");
        cam->SetActive(false);
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        cam->AddComponent<App::OrthoCameraAdapter>();
        cam->SetActive(true);
        base = scene.CreateObject("StoneBase");
        base->SetPosition({0, -6, 1});
        base->AddComponent<Body2D>()->SetKind(engine::BodyKind::Kinematic);
        base->AddComponent<engine::BoxCollider2D>()->SetSize({4, 1});
        root = scene.CreateObject("Stones");
        SceneObject* toyObject = scene.CreateObject("Game");
        // Inactive until every reference below is filled, so the toy does not start with an empty
        // camera, base or stone list.
        toyObject->SetActive(false);
        toy = toyObject->AddComponent<Game>();
        toy->mCamera = engine::Ref<engine::Camera>(camera);
        toy->m_DragLayers = 1u << 8;
        toy->mStoneBase = engine::Ref<SceneObject>(base);
        toy->mStoneRoot = engine::Ref<SceneObject>(root);
        toy->mStonePrefab = {StoneTemplate()};
        toyObject->SetActive(true);
        // A frame of zero length lets the toy start without using up any of its 1.5 s wait. Tests
        // read mScreenHeightHalf straight afterwards.
        engine.RunFrame(0);
    }

    // Each frame lasts 0.02 s, so 50 frames make one second; the waits in the tests are counted on
    // that basis.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
    }
    uint64_t Steps() { return engine.GetSubsystem<engine::Physics2D>().StepCount(); }
    // A zone: a trigger box across the view with the behaviour T, centred at height y.
    template <class T>
    SceneObject* Zone(float y) {
        SceneObject* o = scene.CreateObject("Zone");
        o->SetPosition({0, y, 0});
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        // 7.5 is the full width of the default view: half height 6.667 * 1080 / 1920 = 3.75 to
        // each side. The zone reaches 0.3 above and below y.
        box->SetSize({7.5f, 0.6f});
        box->SetTrigger(true);
        o->AddComponent<T>();
        return o;
    }
    // Screen pixels of a world point (y down on screen).
    Vec2 Screen(Vec2 world) const {
        const engine::Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }

    // Must stay declared before scene, whose initialiser calls GetScene() on it; members are built
    // in declaration order.
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    engine::Camera* camera = nullptr;
    SceneObject* base = nullptr;
    SceneObject* root = nullptr;
    Game* toy = nullptr;
};

TEST_F(BalanceTest, TheBaseSinksSixtyThreeStepsToRestBelowTheEdgeAndOnlyThenTheFirstStoneComes) {
    const float half = toy->mScreenHeightHalf;
    ASSERT_NEAR(half, 6.6666665f, 1e-5f);
    EXPECT_EQ(Game::instance, toy);
    Frames(2);
    EXPECT_NEAR(base->Position().y, -half, 1e-4f) << "at the bottom edge first";

    // Nothing moves for 1.5 s.
    Frames(70);
    // 2 + 70 frames are 1.44 s, just short of the 1.5 s wait.
    EXPECT_FALSE(toy->mStoneBaseFall);
    EXPECT_NEAR(base->Position().y, -half, 1e-4f);
    while (!toy->mStoneBaseFall) Frames(1);
    const uint64_t start = Steps();
    int framesSinking = 0;
    // The limit of 200 frames makes a base that never settles fail the checks below instead of
    // hanging the test.
    while (toy->mStoneBaseFall && framesSinking < 200) {
        // Checked before the frame, because the frame that ends the sinking also places the first
        // stone.
        EXPECT_EQ(root->ChildCount(), 0u) << "no stone while the base sinks";
        Frames(1);
        ++framesSinking;
    }
    EXPECT_EQ(Steps() - start, 63u) << "sinking steps";
    // 504 over 63 steps is 8 a step, and in hundredths of a unit it is the 5.04 checked below.
    EXPECT_FLOAT_EQ(toy->mStoneBaseFallCurr, 504);
    ASSERT_EQ(root->ChildCount(), 1u) << "the first stone, placed in the last step";
    const SceneObject* stone = root->Child(0);
    EXPECT_NEAR(stone->Position().x, 0, 1e-5f);
    EXPECT_NEAR(stone->Position().y, half - 1, 1e-4f);

    Frames(60);
    EXPECT_NEAR(base->Position().y, -half - 5.04f, 1e-3f) << "resting 5.04 below the edge";
    EXPECT_EQ(root->ChildCount(), 1u) << "exactly one stone, hovering";
    EXPECT_NEAR(stone->Position().y, half - 1, 1e-4f);
    EXPECT_EQ(stone->GetComponent<Body2D>()->Kind(), engine::BodyKind::Kinematic);
}

TEST_F(BalanceTest, TheHalfHeightFollowsTheScreensShape) {
    struct Case {
        int width, height;
        float half;
    };
    // The expected values fit 3.75 * height / width with a floor of 6.57. 1080x2340 gives 8.125,
    // while 1536x2048 would give only 5 and so gets 6.57, as both landscape shapes do.
    const Case cases[] = {
        {1080, 1920, 6.6666665f}, {1536, 2048, 6.57f}, {1080, 2160, 7.5f},
        {1080, 2340, 8.125f},     {1334, 750, 6.57f},  {1920, 1080, 6.57f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        engine.SetScreenSize(c.width, c.height);
        toy->ComputeScreenHeight();
        EXPECT_NEAR(toy->mScreenHeightHalf, c.half, 1e-5f);
    }
}

TEST_F(BalanceTest, AGrabbedHoveringStoneFallsLevelUntilReleasedThenCanTip) {
    toy->ShowRandomStone();
    SceneObject* held = root->Child(0);
    toy->ShowRandomStone();
    SceneObject* other = root->Child(1);
    // Moved before any frame runs, since both stones are placed at the same spot.
    other->SetPosition({1.5f, -1, 0});  // hovering where the held one will fall on it
    Frames(1);
    // 0.6 right of the centre is still inside the stone's half width of 0.8, and a pull there
    // would turn a body that was free to rotate.
    const Vec2 at{held->Position().x + 0.6f, held->Position().y};
    engine.GetInput().PointerDown(Screen(at));
    Frames(1);
    Body2D* body = held->GetComponent<Body2D>();
    ASSERT_NE(held->GetComponent<engine::DragJoint2D>(), nullptr);
    EXPECT_EQ(body->Kind(), engine::BodyKind::Dynamic) << "a kinematic stone becomes dynamic";
    EXPECT_TRUE(body->FixedRotation()) << "carried level";
    // Thirty moves of 0.05 and -0.12 add up to the release point below, 1.5 right and 3.6 down,
    // which brings the held stone over the other one.
    for (int i = 1; i <= 30; ++i) {
        engine.GetInput().PointerMove(Screen({at.x + 0.05f * i, at.y - 0.12f * i}));
        Frames(1);
    }
    EXPECT_NEAR(body->Angle(), 0, 1e-3f) << "held off-centre, it still stays level";
    engine.GetInput().PointerUp(Screen({at.x + 1.5f, at.y - 3.6f}));
    Frames(1);
    EXPECT_EQ(held->GetComponent<engine::DragJoint2D>(), nullptr);
    EXPECT_FALSE(body->FixedRotation()) << "free to tip from its first release on";
    Frames(60);
    // at.y is about 5.67, so the limit is 1.67. The stone is let go near 2.07, and the other's top
    // face, at -0.7, is low enough not to stop it early.
    EXPECT_LT(held->Position().y, at.y - 4) << "and it falls, onto the hovering one";
    EXPECT_EQ(other->GetComponent<Body2D>()->Kind(), engine::BodyKind::Kinematic);
    EXPECT_NEAR(other->Position().y, -1, 1e-4f) << "a stone never grabbed keeps hovering";
}

TEST_F(BalanceTest, AStoneAsksForOneSuccessorHoweverOftenItPassesTheNewStoneZone) {
    Zone<MiniBalance::NewTrigger>(0);
    toy->ShowRandomStone();
    SceneObject* stone = root->Child(0);
    // Stone and zone each reach 0.3 from their centres, so they overlap only within 0.6 of y = 0;
    // 2 above or below is clear.
    stone->SetPosition({0, 2, 0});
    Frames(2);
    ASSERT_EQ(root->ChildCount(), 1u);
    const float ys[] = {0, -2, 0, 2, 0};  // in, out below, in again, out above, in again
    for (float y : ys) {
        stone->SetPosition({0, y, 0});
        Frames(3);
    }
    EXPECT_TRUE(stone->GetComponent<Stone>()->GetIsTriggerNewStone());
    ASSERT_EQ(root->ChildCount(), 2u) << "one successor";
    // The successor appears near 5.67, far above the zone, so it cannot ask for a third stone
    // itself.
    EXPECT_NEAR(root->Child(1)->Position().y, toy->mScreenHeightHalf - 1, 1e-4f);

    // A collider without a Stone passing the zone asks for nothing.
    SceneObject* plain = scene.CreateObject("Plain");
    plain->SetPosition({-2, 2, 0});
    // Without gravity it stays at the heights set here, so only SetPosition brings it into the
    // zone.
    plain->AddComponent<Body2D>()->SetGravityScale(0);
    plain->AddComponent<engine::BoxCollider2D>();
    Frames(2);
    plain->SetPosition({-2, 0, 0});
    Frames(3);
    EXPECT_EQ(root->ChildCount(), 2u);
}

TEST_F(BalanceTest, TheGroundZoneRemovesAFallenStoneWithoutAskingForAnother) {
    Zone<MiniBalance::NewTrigger>(3);
    Zone<MiniBalance::Land>(-5);
    toy->ShowRandomStone();
    SceneObject* stone = root->Child(0);
    // Its left edge is at 2.4 and the base ends at 2, so it drops past. It is moved before the
    // first frame, so it never crosses the upper zone from its starting height.
    stone->SetPosition({3.2f, 1, 0});  // below the new-stone zone, clear of the base
    stone->GetComponent<Body2D>()->SetKind(engine::BodyKind::Dynamic);
    Frames(2);
    ASSERT_EQ(root->ChildCount(), 1u);
    // The stone is destroyed during these frames, so the stone pointer must not be used after
    // them. Running far longer would let the base finish sinking and the toy place its own first
    // stone, upsetting the zero counts.
    Frames(80);  // it falls past the base into the ground zone
    EXPECT_EQ(root->ChildCount(), 0u) << "removed";
    Frames(5);
    EXPECT_EQ(root->ChildCount(), 0u) << "and no stone placed for it";
    EXPECT_NE(scene.Find("/StoneBase"), nullptr);
}

TEST_F(BalanceTest, WithoutStoneKindsOneErrorLineAndNoStone) {
    engine::LogCapture log;
    toy->mStonePrefab.clear();
    toy->ShowRandomStone();
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    // A list that is not empty but holds a null template must also yield no stone; the error count
    // is checked only for the empty list.
    toy->mStonePrefab = {nullptr};
    toy->ShowRandomStone();
    EXPECT_EQ(root->ChildCount(), 0u);
}

}  // namespace
