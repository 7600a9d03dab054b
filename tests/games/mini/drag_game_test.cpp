// The shared drag pattern, driven through whole engine frames with pointer events as a player's
// finger gives them: what a touch grabs, where it holds, who lets go, and the toys' variants.

#include "games/mini/drag/drag_game.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "games/mini/drag/contact_sound.h"

namespace {

using engine::Body2D;
using engine::SceneObject;
using engine::Vec2;

// A toy that drags with the pattern, and can pin circles instead (as the spinner does).
class Toy : public Mini::DragGame {
public:
    bool pinCircles = false;
    int touchStarts = 0;
    // Set by OnPin and cleared by OnTouchEnded, so a non-null value means a touch is carrying
    // something. The toy does not own the collider.
    engine::Collider2D* pinned = nullptr;

protected:
    void OnTouchStart() override { ++touchStarts; }
    // A hit is pinned only when pinCircles is set and the collider is a circle; the pointer form
    // of dynamic_cast gives null for other shapes, so a box is still grabbed with a joint.
    Hit Accept(engine::Collider2D& hit, Body2D&) override {
        return pinCircles && dynamic_cast<engine::CircleCollider2D*>(&hit) ? Hit::Pin : Hit::Grab;
    }
    void OnPin(engine::Collider2D& hit) override { pinned = &hit; }
    void OnTouchEnded() override { pinned = nullptr; }
    // A pinned piece has no joint to pull it, so its body is sent to the touch here. AttachedBody
    // is used without a null check, which relies on Accept having been given a body for the same
    // hit.
    void AfterSteer(Vec2 touch) override {
        if (pinned) pinned->AttachedBody()->MoveTo(touch);
    }
};

// A grabbable piece: lets go of its joint on the pointer release.
class Piece : public engine::Behaviour {
public:
    // The check runs on the piece, not the toy, so an object without this behaviour would not let
    // go by this route.
    void OnFrame() override { Mini::DragGame::ReleaseOnPointerUp(*this); }
};

// Runs a real engine with one camera and one Toy, and adds pieces per test. Down, Move and Up
// queue a pointer event at a world point and then run frames, so a test can check the result
// straight after the call.
class DragGameTest : public ::testing::Test {
protected:
    DragGameTest() {
        engine::RegisterEngineTypes();
        auto toyType = engine::TypeRegistry::Global().Add<Toy>("DragTest.Toy");
        Mini::DragGame::DragFields(toyType);
        engine::TypeRegistry::Global().Add<Piece>("DragTest.Piece");
        SceneObject* cam = scene.CreateObject("Camera");
        cam->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;  // 10 units over 1000 pixels: 100 pixels a unit
        toy = scene.CreateObject("Toy")->AddComponent<Toy>();
        toy->mCamera = engine::Ref<engine::Camera>(camera);
        // Without gravity a piece moves only when a joint or a pin moves it, which lets a test
        // demand an exact resting position.
        engine.GetSubsystem<engine::Physics2D>().SetGravity({0, 0});
        engine.RunFrame(0);
    }

    // A 1 x 1 box piece with a body, centred at `at` (world).
    SceneObject* Cube(Vec2 at) {
        SceneObject* o = scene.CreateObject("Cube");
        o->SetPosition({at.x, at.y, 0});
        o->AddComponent<Body2D>();
        o->AddComponent<engine::BoxCollider2D>();
        o->AddComponent<Piece>();
        return o;
    }
    // Screen pixels of a world point (y down on screen).
    Vec2 Screen(Vec2 world) const { return {500 + world.x * 100, 500 - world.y * 100}; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
    }
    // With this camera, world (0.4, 0.4) becomes pixel (540, 460).
    void Down(Vec2 world) {
        engine.GetInput().PointerDown(Screen(world));
        Frames(1);
    }
    void Move(Vec2 world, int frames = 1) {
        engine.GetInput().PointerMove(Screen(world));
        Frames(frames);
    }
    void Up(Vec2 world) {
        engine.GetInput().PointerUp(Screen(world));
        Frames(1);
    }
    static engine::DragJoint2D* JointOn(SceneObject* o) {
        return o->GetComponent<engine::DragJoint2D>();
    }

    // Declared before scene, which binds to it: members are initialised in declaration order. The
    // 1000 x 1000 size must match the constants in Screen.
    engine::Engine engine{engine::EngineConfig{.screenWidth = 1000, .screenHeight = 1000}};
    engine::Scene& scene = engine.GetScene();
    engine::Camera* camera = nullptr;
    Toy* toy = nullptr;
};

TEST_F(DragGameTest, ATouchOnAPieceHoldsItAtTheTouchedPointUntilThePointerLifts) {
    SceneObject* cube = Cube({0, 0});
    Frames(1);
    // Near the top-right corner: the anchor is that corner in the cube's space, not its centre.
    Down({0.4f, 0.4f});
    engine::DragJoint2D* joint = JointOn(cube);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(toy->m_TargetJoint.Get(), joint);
    // The cube is unrotated at the origin when touched, so the world point and the local anchor
    // have the same numbers.
    EXPECT_NEAR(joint->Anchor().x, 0.4f, 1e-4f);
    EXPECT_NEAR(joint->Anchor().y, 0.4f, 1e-4f);
    EXPECT_EQ(joint->DampingRatio(), 1);
    EXPECT_EQ(joint->Frequency(), 5);
    EXPECT_EQ(joint->MaxForce(), 20000);

    // 120 frames of 0.02 s are 2.4 s, time for the springy joint to bring the piece to the finger.
    Move({2.4f, 1.4f}, 120);
    const Body2D* body = cube->GetComponent<Body2D>();
    // The anchor is stored in the body's space, so it is mapped back through the body's present
    // position and turn before it is compared with the finger.
    const Vec2 held = body->WorldPoint(joint->Anchor());
    EXPECT_LT((held - Vec2{2.4f, 1.4f}).Length(), 0.05f) << "the touched point follows the finger";
    EXPECT_GT(std::fabs(body->Angle()), 1.0f) << "held by a corner, it swings about it";

    Up({2.4f, 1.4f});
    EXPECT_EQ(JointOn(cube), nullptr) << "the piece lets go on the release";
    EXPECT_EQ(toy->m_TargetJoint.Get(), nullptr);
}

TEST_F(DragGameTest, ATouchThatStartsOnEmptySpaceGrabsNothingAsItSlidesOverAPiece) {
    SceneObject* cube = Cube({0, 0});
    SceneObject* wall = scene.CreateObject("Wall");  // a collider without a body
    wall->SetPosition({3, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>();
    Frames(1);
    // The first start hits no collider at all; the second hits the wall, whose collider has no
    // body. Both then slide onto the cube with the pointer still down.
    for (Vec2 start : {Vec2{-3, 0}, Vec2{3, 0}}) {
        Down(start);
        Move({0, 0}, 5);
        EXPECT_EQ(JointOn(cube), nullptr);
        EXPECT_EQ(toy->m_TargetJoint.Get(), nullptr);
        Up({0, 0});
    }
    EXPECT_EQ(toy->touchStarts, 2) << "the touch-start hook runs hit or not";
    EXPECT_EQ(cube->GetComponent<Body2D>()->Position(), (Vec2{0, 0}));
}

TEST_F(DragGameTest, OnlyTheDragLayersCanBeGrabbedAndTheNearestPieceWins) {
    SceneObject* back = Cube({0, 0});
    SceneObject* front = Cube({0, 0});
    front->SetPosition({0, 0, -1});  // nearer the camera
    SceneObject* other = Cube({3, 0});
    other->SetLayer(5);
    // Clears bit 5 and leaves every other layer grabbable.
    toy->m_DragLayers = engine::kAllLayers & ~(1u << 5);
    Frames(1);
    Down({0.1f, 0.1f});
    EXPECT_NE(JointOn(front), nullptr);
    EXPECT_EQ(JointOn(back), nullptr);
    Up({0.1f, 0.1f});
    // This is the centre of the third cube, so only the mask can keep it from being grabbed.
    Down({3, 0});
    EXPECT_EQ(JointOn(other), nullptr) << "layer 5 is not in the mask";
    Up({3, 0});
}

TEST_F(DragGameTest, APinnedPieceIsCarriedUnderTheFingerWithoutAJointUntilTheTouchEnds) {
    toy->pinCircles = true;
    SceneObject* knob = scene.CreateObject("Knob");
    knob->AddComponent<Body2D>();
    knob->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    Frames(1);
    Down({0, 0});
    EXPECT_EQ(JointOn(knob), nullptr);
    ASSERT_NE(toy->pinned, nullptr);
    Move({1.5f, -1}, 3);
    const Vec2 at = knob->GetComponent<Body2D>()->Position();
    EXPECT_NEAR(at.x, 1.5f, 0.01f);
    EXPECT_NEAR(at.y, -1, 0.01f);
    Up({1.5f, -1});
    EXPECT_EQ(toy->pinned, nullptr);
    // The pointer goes on moving after the release. A toy that still held the pin would take the
    // knob towards x = -2.
    Move({-2, 2}, 5);
    EXPECT_NEAR(knob->GetComponent<Body2D>()->Position().x, 1.5f, 0.05f) << "no longer carried";
}

TEST_F(DragGameTest, AJointWhosePieceIsDestroyedCountsAsEmpty) {
    SceneObject* cube = Cube({0, 0});
    Frames(1);
    Down({0, 0});
    ASSERT_NE(toy->m_TargetJoint.Get(), nullptr);
    // Destroyed while the touch is still down, so the toy's reference must read as null without
    // any release.
    scene.Destroy(cube);
    Move({1, 1}, 2);  // the toy steers nothing and does not crash
    EXPECT_EQ(toy->m_TargetJoint.Get(), nullptr);
    Up({1, 1});
}

TEST(ContactSound, KnocksStaySilentUpToFiveAndChimesSoundAtAnySpeed) {
    engine::RegisterEngineTypes();
    engine::LogCapture log;  // outlives the engine, whose quit stops what still plays
    engine::Engine engine{engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR}};
    SceneObject* o = engine.GetScene().CreateObject("Piece");
    auto* source = o->AddComponent<engine::AudioSource>();
    source->SetClip(engine.GetResources().Load<engine::AudioClip>("Sounds/Toys/WoodKnock1"));
    ASSERT_NE(source->Clip(), nullptr);
    engine.RunFrame(0);
    struct Case {
        bool knock;
        float speed;
        bool plays;
        float volume;
    };
    // A knock at exactly 5 is still silent. A chime at speed 0 does start, at volume 0, so playing
    // and being audible are checked separately.
    const Case cases[] = {
        {true, 5, false, 0},     {true, 15, true, 0.5f}, {true, 45, true, 1},
        {false, 3, true, 0.1f},  {false, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.knock ? "knock " : "chime ") << c.speed);
        // Otherwise a play line from an earlier case would satisfy this one.
        log.Clear();
        // No case expects 0.77, so a volume left unset cannot pass.
        source->SetVolume(0.77f);
        if (c.knock) Mini::ContactSound::Knock(source, c.speed);
        else Mini::ContactSound::Chime(source, c.speed);
        EXPECT_EQ(log.Contains("audio: play Sounds/Toys/WoodKnock1"), c.plays) << log.Text();
        if (c.plays) {
            EXPECT_NEAR(source->Volume(), c.volume, 1e-5f);
        }
    }
    Mini::ContactSound::Knock(nullptr, 20);  // a piece without a source plays nothing
}

}  // namespace
