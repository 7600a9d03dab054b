// The psychedelic swing's rules, driven through whole engine frames: the arm follows the clock's
// swing at a tenth around 15 degrees, the ring turns 800 degrees a second, and a link is topped
// up at "F2" only after "F1" and only while slow.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/engine_types.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "games/mini/PsychedelicSwing/game.h"
#include "games/mini/PsychedelicSwing/link.h"
#include "games/mini/PsychedelicSwing/register.h"

namespace {

using engine::Body2D;
using engine::SceneObject;
using engine::Vec2;
using PsychedelicSwing::Game;
using PsychedelicSwing::Link;

class PsychedelicSwingTest : public ::testing::Test {
protected:
    PsychedelicSwingTest() {
        engine::RegisterEngineTypes();
        PsychedelicSwing::Register();
        engine.GetSubsystem<engine::Physics2D>().SetGravity({0, 0});
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
    }

    // A link of 0.1 kg at `x` on the line y = 0, without damping.
    Link* MakeLink(float x) {
        SceneObject* o = scene.CreateObject("Link");
        o->SetPosition({x, 0, 0});
        body = o->AddComponent<Body2D>();
        body->SetGravityScale(0);
        body->SetLinearDamping(0);
        body->SetMass(0.1f);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
        return o->AddComponent<Link>();
    }
    // A static trigger zone named `name`, 0.3 wide, at `x`.
    engine::Collider2D* MakeZone(const char* name, float x) {
        SceneObject* o = scene.CreateObject(name);
        o->SetPosition({x, 0, 0});
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.3f, 1});
        box->SetTrigger(true);
        return box;
    }

    engine::Engine engine{engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR}};
    engine::Scene& scene = engine.GetScene();
    Body2D* body = nullptr;
};

TEST_F(PsychedelicSwingTest, TheArmTurnsATenthOfTheClocksSwingAroundFifteenDegrees) {
    SceneObject* root = scene.CreateObject("Game");
    SceneObject* clock = scene.CreateObject("Clock", root);
    SceneObject* hand = scene.CreateObject("Hand", root);
    auto* game = root->AddComponent<Game>();
    game->mClock = engine::Ref<SceneObject>(clock);
    game->mHand = engine::Ref<SceneObject>(hand);
    const struct {
        float clock, arm;
    } kCases[] = {{30, 18}, {350, 14}, {200, 35}, {0, 15}, {199.5f, 34.95f}, {200.5f, -0.95f},
                  {330, 12}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.clock);
        EXPECT_NEAR(Game::ArmAngle(c.clock), c.arm, 1e-4f);
        // Through a frame, away from the border itself: a rotation read back from the object
        // is 200 only to within float rounding.
        if (std::fabs(c.clock - 200) < 0.01f) continue;
        clock->SetEulerAngles({0, 0, c.clock});
        Frames(1);
        const float got = hand->EulerAngles().z;
        EXPECT_NEAR(std::remainder(got - c.arm, 360.0f), 0, 2e-3f)
            << "the arm's world rotation after a frame";
    }
}

TEST_F(PsychedelicSwingTest, TheRingTurnsEightHundredDegreesASecondAndStaysInOneTurn) {
    SceneObject* root = scene.CreateObject("Game");
    SceneObject* ring = scene.CreateObject("Ring", root);
    auto* game = root->AddComponent<Game>();
    game->mRing = engine::Ref<SceneObject>(ring);
    Frames(1);
    EXPECT_NEAR(ring->EulerAngles().z, 0, 1e-3f) << "the ring shows the angle before the step";
    EXPECT_NEAR(game->mAngle, 16, 1e-3f) << "0.02 s at 800 degrees a second";
    Frames(1);
    EXPECT_NEAR(ring->EulerAngles().z, 16, 1e-3f);
    EXPECT_NEAR(game->mAngle, 32, 1e-3f);
    Frames(50);  // one more second: 800 degrees, two turns and 80 degrees
    EXPECT_NEAR(game->mAngle, 112, 1e-2f);
    EXPECT_GE(game->mAngle, 0);
    EXPECT_LT(game->mAngle, 360);
}

// Zones visited in order, the link's speed along x when it reaches F2, and what follows.
TEST_F(PsychedelicSwingTest, ALinkIsToppedUpAtF2OnlyAfterF1AndOnlyWhileSlow) {
    const struct {
        const char* what;
        bool passF1;
        float speed;
        bool pushed;
    } kCases[] = {
        {"F2 without F1", false, 5, false},
        {"F1 then F2, slow", true, 5, true},
        {"F1 then F2 at exactly 6.4", true, 6.4f, false},
        {"F1 then F2, fast", true, 7.5f, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        scene.Clear();
        Link* link = MakeLink(-50);
        engine::Collider2D* f1 = MakeZone("F1", 50);
        engine::Collider2D* f2 = MakeZone("F2", 60);
        Frames(1);
        EXPECT_EQ(body->Velocity(), (Vec2{8, 0})) << "set going on its first frame";
        body->SetVelocity({c.speed, 0});
        if (c.passF1) {
            link->OnTriggerEnter(*f1);
            EXPECT_TRUE(link->mWillForce);
        }
        link->OnTriggerEnter(*f2);
        EXPECT_FALSE(link->mWillForce) << "F2 always uses the arming up";
        Frames(1);  // one physics step of 0.02 s
        const float want = c.pushed ? c.speed + 8 * 0.02f / 0.1f : c.speed;
        EXPECT_NEAR(body->Velocity().x, want, 1e-3f);
        // A second F2 without a new F1 gives nothing.
        body->SetVelocity({5, 0});
        link->OnTriggerEnter(*f2);
        Frames(1);
        EXPECT_NEAR(body->Velocity().x, 5, 1e-3f);
    }
}

// The same through the physics world: a slow link sliding through real F2, F1 and F2 zones.
TEST_F(PsychedelicSwingTest, ALinkSlidingThroughTheZonesIsPushedOncePerPass) {
    Link* link = MakeLink(0);
    MakeZone("F2", 1);
    MakeZone("F1", 2);
    MakeZone("F2", 3);
    MakeZone("Other", 4);
    Frames(1);
    body->SetVelocity({5, 0});
    float before = 5;
    int pushes = 0;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float v = body->Velocity().x;
        if (v > before + 1) ++pushes;
        before = v;
    }
    EXPECT_EQ(pushes, 1) << "the first F2 comes before F1; only the second one pushes";
    EXPECT_NEAR(body->Velocity().x, 6.6f, 1e-3f);
    EXPECT_FALSE(link->mWillForce);
    EXPECT_GT(body->Owner().Position().x, 4.5f);
}

}  // namespace
