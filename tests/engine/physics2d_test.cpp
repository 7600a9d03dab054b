// 2D physics: bodies, colliders, events after the step, queries, layers and joints, driven
// through whole engine frames as games see them.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_dump.h"
#include "engine/core/template.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/layers2d.h"
#include "engine/physics2d/physics2d.h"
#include "tests/engine/physics_probe.h"

namespace enginetest {
namespace {

using engine::Body2D;
using engine::BodyKind;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

std::string FixtureRoot() {
    // Two steps up from this source file is the tests folder, so the path breaks if the file moves
    // to another depth.
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "physics")
        .string();
}

struct Physics2DTest : ::testing::Test {
    Physics2DTest() {
        // Registered before any template is loaded or probe added. The zero-length frame below is
        // what lets Steps(n) mean exactly n physics steps in every test.
        RegisterPhysicsTestTypes();
        engine.RunFrame(0);  // the first frame starts the clock and steps nothing
    }
    // Declared first because the two references below are taken from it, in declaration order.
    engine::Engine engine{engine::EngineConfig{.assetRoot = FixtureRoot()}};
    engine::Scene& scene = engine.GetScene();
    engine::Physics2D& physics = engine.GetSubsystem<engine::Physics2D>();

    // Frames of one physics step each.
    void Steps(int n) {
        // 0.02 s matches the fixed step, so 50 steps are one second of simulation.
        for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
    }
    SceneObject* Playground() {
        auto t = engine.GetResources().Load<engine::Template>("Physics/Playground");
        // Null when the template does not load, so callers assert on the result before looking up
        // children.
        return t ? engine::Instantiate(engine, *t, nullptr) : nullptr;
    }
    SceneObject* Ball(const std::string& name, Vec2 at, float radius, BodyKind kind) {
        SceneObject* o = scene.CreateObject(name);
        o->SetPosition({at.x, at.y, 0});
        // The object is placed before its components are added, so the body starts at `at` instead
        // of being moved there. The collider then supplies the body's mass.
        o->AddComponent<Body2D>()->SetKind(kind);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(radius);
        return o;
    }
    // Adds no Body2D, so the collider is fixed in the world. That makes it fit for floors and
    // gates, which nothing can push.
    SceneObject* Box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false) {
        SceneObject* o = scene.CreateObject(name);
        o->SetPosition({at.x, at.y, 0});
        auto* c = o->AddComponent<engine::BoxCollider2D>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return o;
    }
};

TEST_F(Physics2DTest, PlaygroundCrateDroppedOnTheFloorComesToRestAndDumpsItsState) {
    SceneObject* root = Playground();
    ASSERT_NE(root, nullptr);
    SceneObject* crate = root->FindChild("Crate");
    auto* body = crate->GetComponent<Body2D>();
    EXPECT_NEAR(body->Mass(), 2.0f, 1e-4f) << "density 2 on a 1x1 box";
    // Three seconds, long enough for the crate to fall and for its speed to die away.
    Steps(150);
    EXPECT_NEAR(crate->Position().y, 0.5f, 0.02f) << "resting on the floor's top at y = 0";
    EXPECT_NEAR(crate->Position().x, -6.0f, 0.01f);
    EXPECT_LT(body->Velocity().Length(), 0.01f);
    EXPECT_NEAR(std::fmod(std::fabs(body->Angle()), 90.0f), 0.0f, 0.5f);

    const engine::Json dump = engine::DumpScene(scene);
    // Points into `dump`, which must outlive it and stay unmodified.
    const engine::Json* crateDump = nullptr;
    for (const auto& c : dump[0]["children"])
        if (c["name"] == "Crate") crateDump = &c;
    ASSERT_NE(crateDump, nullptr);
    // Relies on the body being the crate's first component in the dump.
    const engine::Json& b = (*crateDump)["components"][0];
    EXPECT_EQ(b["type"], "Body2D");
    EXPECT_EQ(b["kind"], "Dynamic");
    ASSERT_TRUE(b["velocity"].is_array());
    EXPECT_EQ(b["velocity"].size(), 2u);
}

TEST_F(Physics2DTest, LayerMatrixLetsGhostsFallThroughTheGhostShelf) {
    SceneObject* root = Playground();
    ASSERT_NE(root, nullptr);
    Steps(150);
    EXPECT_NEAR(root->FindChild("Ghost")->Position().y, 0.5f, 0.05f) << "on the floor";
    EXPECT_NEAR(root->FindChild("Pebble")->Position().y, 2.1f, 0.05f) << "on the shelf";
    EXPECT_EQ(physics.Layers().LayerFromName("Ghosts"), 2);
    // Bit n stands for layer n: Pieces is layer 1 and Ghosts layer 2, so the mask is 0b010 |
    // 0b100.
    EXPECT_EQ(physics.Layers().Mask({"Pieces", "Ghosts"}), 0b110u);

    // The matrix can change at run time: pieces stop colliding with ghosts' shelf too.
    physics.Layers().SetCollide(1, 2, false);
    // Pebble has been lying still on the shelf, so the new rule has to act on a contact that
    // already exists, not just on later ones.
    Steps(100);
    EXPECT_NEAR(root->FindChild("Pebble")->Position().y, 0.5f, 0.05f);
}

// A scene's settings last as long as the scene: a toy that turns gravity off and lets its pieces
// pass over each other must not leave the next toy floating, or its pieces passing too.
TEST_F(Physics2DTest, SettingsGiveBackTheGravityAndLayersTheyReplacedWhenTheyGo) {
    // Read before the component exists, since adding it may already change the world's settings.
    const Vec2 before = physics.Gravity();
    const bool piecesMetBefore = physics.Layers().Collide(5, 5);
    SceneObject* toy = scene.CreateObject("Toy");
    auto* settings = toy->AddComponent<engine::Physics2DSettings>();
    settings->gravity = {0, 0};
    // A name's place in the list is its layer number: "Paper" is sixth, hence layer 5.
    settings->layerNames = {"Default", "", "", "", "", "Paper"};
    // Naming the same layer twice stops its members from colliding with one another.
    settings->ignoredPairs = {{"Paper", "Paper"}};
    // The fields were filled in after AddComponent, so the component is switched off and on to
    // apply them. It also means the settings are given back and taken again once before the final
    // removal, and the originals must survive that.
    settings->SetEnabled(false);
    settings->SetEnabled(true);
    EXPECT_EQ(physics.Gravity().y, 0.0f);
    EXPECT_FALSE(physics.Layers().Collide(5, 5));
    EXPECT_EQ(physics.Layers().LayerFromName("Paper"), 5);

    // Taken while the toy's settings are in force. Giving the old layers back has to raise the
    // number again; returning to an earlier version would hide the change from anyone comparing
    // versions.
    const uint64_t version = physics.Layers().Version();
    scene.DestroyNow(toy);
    EXPECT_EQ(physics.Gravity().x, before.x);
    EXPECT_EQ(physics.Gravity().y, before.y);
    EXPECT_EQ(physics.Layers().Collide(5, 5), piecesMetBefore);
    // -1 is the answer for a name no layer has.
    EXPECT_EQ(physics.Layers().LayerFromName("Paper"), -1);
    EXPECT_GT(physics.Layers().Version(), version) << "the world refilters its fixtures";
}

TEST_F(Physics2DTest, BadKindInAFileIsALoadError) {
    engine::LogCapture log;
    auto t = engine::Template::FromJson(
        R"({"name": "B", "components": [{"type": "Body2D", "kind": "Floaty"}]})"_json, "b.json");
    // The file parses into a template; the bad kind is only found when an object is made from it.
    // The error line gives the file and the JSON path of the field.
    EXPECT_EQ(engine::Instantiate(engine, *t, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("b.json: /components/0/kind: a body kind is")) << log.Text();
    // The failure leaves no half-built object in the scene.
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(Physics2DTest, DragJointGrabbedNearACornerPullsThatCornerToTheFingerAndHangsFromIt) {
    ASSERT_NE(Playground(), nullptr);
    SceneObject* cube = scene.CreateObject("Cube");
    cube->SetPosition({0, 3, 0});
    auto* body = cube->AddComponent<Body2D>();
    body->SetAngularDamping(1);  // so the swing settles within the test
    body->SetLinearDamping(1);
    cube->AddComponent<engine::BoxCollider2D>();
    Steps(1);

    // The drag pattern: touch near the top-right corner, anchor there in local space.
    const Vec2 touch{0.4f, 3.4f};
    // The cube's centre is near (0, 3) and its half-width 0.5, so the touch lies 0.1 inside both
    // the right and the top edge.
    ASSERT_EQ(physics.OverlapPoint(touch)->GetObject(), cube);
    auto* joint = cube->AddComponent<engine::DragJoint2D>();
    joint->SetDampingRatio(1);
    joint->SetFrequency(5);
    joint->SetMaxForce(20000);
    // Stored in the body's own space, about (0.4, 0.4), so the anchor turns with the cube. The
    // target below is a world position.
    joint->SetAnchor(body->LocalPoint(touch));
    const Vec2 finger{1, 5};
    joint->SetTarget(finger);
    // Ten seconds, so that the damping set above can bring both the pull and the swing to rest.
    Steps(500);

    const Vec2 corner = body->WorldPoint(joint->Anchor());
    EXPECT_LT((corner - finger).Length(), 0.05f) << "the grabbed point is under the finger";
    EXPECT_LT(body->Velocity().Length(), 0.01f);
    const Vec2 centre = body->Position();
    EXPECT_NEAR(centre.x, finger.x, 0.05f) << "the centre hangs straight below the corner";
    // The anchor is sqrt(0.4^2 + 0.4^2) = sqrt(0.32) = 0.566 from the centre, so the centre should
    // hang at y = 4.434.
    EXPECT_NEAR(centre.y, finger.y - std::sqrt(0.32f), 0.05f);
    // The anchor lies on the cube's diagonal, so hanging turns the cube by 45 degrees. `remainder`
    // folds any angle into -45..45: 44 stays 44 and 46 becomes -44, so the absolute value treats
    // both sides of the target alike.
    EXPECT_NEAR(std::fabs(std::remainder(body->Angle(), 90.0f)), 45.0f, 2.0f)
        << "turned about the corner, not lifted by its centre";

    // Destroying the joint lets go: the cube falls.
    scene.DestroyNow(joint);
    // Half a second. At a gravity of 9.81 and with linear damping 1 the cube drops about 1.07
    // units, just over the 1 asked for below.
    Steps(25);
    EXPECT_LT(body->Position().y, centre.y - 1.0f);
}

TEST_F(Physics2DTest, DragJointMadeOnAKinematicBodyPullsOnceTheBodyTurnsDynamic) {
    physics.SetGravity({0, 0});
    SceneObject* stone = Ball("Stone", {0, 0}, 0.5f, BodyKind::Kinematic);
    auto* body = stone->GetComponent<Body2D>();
    // Box2D gives a kinematic body no mass, so a joint tuned from the mass at this moment would
    // have nothing to pull with. It has to work again once the kind changes below.
    auto* joint = stone->AddComponent<engine::DragJoint2D>();
    joint->SetMaxForce(20000);
    body->SetKind(BodyKind::Dynamic);
    joint->SetTarget({3, 0});
    Steps(100);
    EXPECT_NEAR(body->Position().x, 3.0f, 0.05f);
}

TEST_F(Physics2DTest, TriggerPassedTwiceFiresOncePerPass) {
    physics.SetGravity({0, 0});
    Box("Gate", {0, 0}, {0.5f, 2}, true);
    SceneObject* ball = Ball("Ball", {-3, 0}, 0.25f, BodyKind::Dynamic);
    auto* probe = ball->AddComponent<PhysicsProbe>();
    auto* body = ball->GetComponent<Body2D>();
    body->SetVelocity({6, 0});
    // Ball and gate overlap while the ball's x is between -0.5 and 0.5 (half the gate's width plus
    // the radius), about eight steps at 0.12 each. Comparing the whole list shows that these steps
    // add no repeated enters.
    Steps(50);  // 6 units: through the gate once
    EXPECT_EQ(probe->events, (std::vector<std::string>{"enter:Gate", "exit:Gate"}));
    body->SetVelocity({-6, 0});
    Steps(50);
    // The probe's list is never cleared, so these are totals over both passes.
    EXPECT_EQ(probe->Count("enter:Gate"), 2);
    EXPECT_EQ(probe->Count("exit:Gate"), 2);
    EXPECT_EQ(probe->Count("begin:Gate"), 0) << "a trigger gives no contact events";
}

TEST_F(Physics2DTest, HeadOnHitReportsImpactRelativeVelocityAndVelocityAfterResolution) {
    physics.SetGravity({0, 0});
    struct Case {
        float va, vb;
    };
    // The gap between the surfaces is 3 units. The slowest pair closes at 3 units a second and
    // meets after about 50 steps, within the 60 run below.
    for (const Case c : {Case{3, -4}, Case{10, 0}, Case{1.5f, -1.5f}}) {
        SceneObject* a = Ball("A", {-2, 0}, 0.5f, BodyKind::Dynamic);
        SceneObject* b = Ball("B", {2, 0}, 0.5f, BodyKind::Dynamic);
        a->GetComponent<engine::CircleCollider2D>()->SetBounciness(1);
        b->GetComponent<engine::CircleCollider2D>()->SetBounciness(1);
        a->GetComponent<Body2D>()->SetVelocity({c.va, 0});
        b->GetComponent<Body2D>()->SetVelocity({c.vb, 0});
        auto* probe = a->AddComponent<PhysicsProbe>();
        Steps(60);
        // An ASSERT, because the lines below index the first recorded impact. Exactly one is
        // expected: after the bounce the balls move apart or A stands still.
        ASSERT_EQ(probe->Count("begin:B"), 1) << c.va;
        const Vec2 rel = probe->impactVelocities[0];
        // The sign follows the receiver: for {3, -4} A records 3 - (-4) = +7. The tolerance scales
        // with the closing speed, 5 percent of it.
        EXPECT_NEAR(rel.x, c.va - c.vb, 0.05f * (c.va - c.vb)) << "A's velocity minus B's";
        EXPECT_NEAR(rel.y, 0.0f, 0.05f);
        // Equal elastic balls swap velocities; the callback already sees A's new one.
        EXPECT_NEAR(probe->velocitiesInCallback[0].x, c.vb, 0.05f * (c.va - c.vb));
        // Both balls go, and a step runs, so the next case starts in an empty world and can reuse
        // the names.
        scene.DestroyNow(a);
        scene.DestroyNow(b);
        Steps(1);
    }
}

TEST_F(Physics2DTest, ContactEventsReachTheBodysObjectAsWellAsTheCollidersChild) {
    SceneObject* floor = Box("Floor", {0, -0.5f}, {10, 1});
    SceneObject* cart = scene.CreateObject("Cart");
    cart->SetPosition({0, 1, 0});
    cart->AddComponent<Body2D>();
    // The wheel has a collider but no body of its own, so its shape belongs to the cart's body.
    SceneObject* wheel = scene.CreateObject("Wheel", cart);
    wheel->SetLocalPosition({0.3f, -0.25f, 0});
    wheel->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);
    auto* onCart = cart->AddComponent<PhysicsProbe>();
    auto* onWheel = wheel->AddComponent<PhysicsProbe>();
    auto* onFloor = floor->AddComponent<PhysicsProbe>();
    Steps(60);
    // The cart has no collider, yet hears of the contact because its body owns the shape that
    // touched.
    EXPECT_EQ(onCart->Count("begin:Floor"), 1);
    EXPECT_EQ(onWheel->Count("begin:Floor"), 1);
    // The other side is told of the collider's object, "Wheel", not of the body's object, "Cart".
    // It counts one event, although two probes on the cart's side heard it.
    EXPECT_EQ(onFloor->Count("begin:Wheel"), 1);
    // The wheel is the body's only shape, so the centre of mass sits at the wheel's centre and the
    // cart does not tip despite the 0.3 offset. The circle rests with its centre one radius above
    // the floor.
    EXPECT_NEAR(wheel->Position().y, 0.25f, 0.02f) << "the child's shape carries the body";
}

TEST_F(Physics2DTest, OverlapPointPicksTheLowestZOnTheMaskedLayers) {
    SceneObject* back = Box("Back", {0, 0}, {2, 2});
    SceneObject* front = Box("Front", {0.5f, 0}, {2, 2});
    SceneObject* middle = Ball("Middle", {0, 0.5f}, 1, BodyKind::Static);
    back->SetPosition({0, 0, 3});
    front->SetPosition({0.5f, 0, -2});
    middle->SetPosition({0, 0.5f, 0});
    front->SetLayer(5);
    // No step has run since the objects were made, moved in z and given a layer, so a query must
    // see such changes at once. All three shapes cover this point; z is -2 for Front, 0 for Middle
    // and 3 for Back.
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0.2f})->GetObject(), front);
    // The mask has one bit per layer. Clearing bit 5 hides Front and leaves Middle as the lowest
    // z.
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0.2f}, ~(1u << 5))->GetObject(), middle);
    // Only Back reaches here: Front starts at x = -0.5, and the point is about 1.66 from Middle's
    // centre, beyond its radius of 1.
    EXPECT_EQ(physics.OverlapPoint({-0.9f, -0.9f})->GetObject(), back);
    EXPECT_EQ(physics.OverlapPoint({5, 5}), nullptr);
    EXPECT_EQ(physics.OverlapPointAll({0.2f, 0.2f}).size(), 3u);
    // A disabled collider is not found; moving an object moves what is found.
    front->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0.2f})->GetObject(), middle);
    middle->SetPosition({10, 10, 0});
    Steps(1);
    EXPECT_EQ(physics.OverlapPoint({0.2f, 0.2f})->GetObject()->Name(), "Back");
    EXPECT_EQ(physics.OverlapPoint({10, 10})->GetObject()->Name(), "Middle");
}

// Box2D's ordinary contacts need at least one dynamic body, and here there is none: a kinematic
// finger and bubbles without a body. Enters and exits must still be reported for such pairs.
TEST_F(Physics2DTest, KinematicFingerOverStaticTriggerCirclesReportsEntersAndExits) {
    auto finger = engine::Instantiate(
        engine, *engine.GetResources().Load<engine::Template>("Physics/Finger"), nullptr);
    ASSERT_NE(finger, nullptr);
    auto* probe = finger->AddComponent<PhysicsProbe>();
    std::vector<PhysicsProbe*> bubbles;
    for (int i = 0; i < 3; ++i) {
        SceneObject* b = scene.CreateObject("Bubble" + std::to_string(i));
        // Centres at x = 0, 2 and 4 with radius 0.5 leave gaps one unit wide.
        b->SetPosition({float(i * 2), 0, 0});
        auto* c = b->AddComponent<engine::CircleCollider2D>();
        c->SetRadius(0.5f);
        c->SetTrigger(true);
        bubbles.push_back(b->AddComponent<PhysicsProbe>());
    }
    auto* body = finger->GetComponent<Body2D>();
    finger->SetPosition({-1, 0, 0});  // game code teleports the finger
    Steps(2);
    // Neither the place the finger jumped from nor the path of the jump may leave an event behind.
    EXPECT_TRUE(probe->events.empty());
    for (int i = 0; i < 30; ++i) {  // then slides it to x = 5, 0.2 a step
        // The targets run from -0.8 to 5. MoveTo is good for one step, so it is called anew before
        // each.
        body->MoveTo({-1 + 0.2f * float(i + 1), 0});
        Steps(1);
    }
    EXPECT_NEAR(finger->Position().x, 5.0f, 1e-3f);
    // The strict order also shows that each bubble is left before the next is entered.
    EXPECT_EQ(probe->events,
              (std::vector<std::string>{"enter:Bubble0", "exit:Bubble0", "enter:Bubble1",
                                        "exit:Bubble1", "enter:Bubble2", "exit:Bubble2"}));
    // Triggers without a body get their side of the event too. Instantiate appends "(Clone)" to
    // the template's name.
    EXPECT_EQ(bubbles[1]->events, (std::vector<std::string>{"enter:Finger(Clone)",
                                                            "exit:Finger(Clone)"}));
    // Teleporting back onto a bubble enters it; destroying that bubble ends the overlap quietly.
    finger->SetPosition({2, 0, 0});
    Steps(1);
    EXPECT_EQ(probe->Count("enter:Bubble1"), 2);
    // Deletes the probe as well, so bubbles[1] must not be used after this line.
    scene.DestroyNow(bubbles[1]->GetObject());
    finger->SetPosition({20, 0, 0});
    Steps(2);
    // Still the one exit from the slide: destroying the bubble under the finger adds none.
    EXPECT_EQ(probe->Count("exit:Bubble1"), 1);
}

TEST_F(Physics2DTest, MoveToArrivesInOneStepAndPushesWhatIsInTheWay) {
    physics.SetGravity({0, 0});
    SceneObject* pusher = scene.CreateObject("Pusher");
    pusher->SetPosition({-3, 0, 0});
    auto* kin = pusher->AddComponent<Body2D>();
    kin->SetKind(BodyKind::Kinematic);
    pusher->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 3});
    SceneObject* ball = Ball("Ball", {0, 0}, 0.4f, BodyKind::Dynamic);
    for (int i = 0; i < 25; ++i) {
        kin->MoveTo({-3 + 0.2f * float(i + 1), 0});
        Steps(1);
        // Checked at every step, not just at the end, so a pusher that lags and catches up fails.
        // ASSERT stops at the first miss.
        ASSERT_NEAR(pusher->Position().x, -3 + 0.2f * float(i + 1), 1e-4f);
    }
    // Covering 0.2 in a 0.02 s step takes 10 units a second. That speed lasts only for the step,
    // and the body's own velocity, here 0, comes back.
    EXPECT_NEAR(kin->Velocity().x, 0.0f, 1e-5f) << "the velocity before MoveTo is given back";
    // The pusher ends at x = 2; adding its half-width 0.25 and the ball's radius 0.4 gives the
    // nearest place the ball can be, with 0.05 of slack for overlap.
    EXPECT_GT(ball->Position().x, 2.0f + 0.25f + 0.4f - 0.05f) << "pushed ahead of the pusher";

    // A dynamic body lands on its target too, gravity notwithstanding.
    physics.SetGravity({0, -9.81f});
    auto* db = ball->GetComponent<Body2D>();
    db->SetVelocity({0, 0});
    const Vec2 goal = ball->Position().XY() + Vec2{1, 1.5f};
    db->MoveTo(goal);
    // One step of gravity moves a body down by 9.81 x 0.02^2 = 0.004, more than the 0.001 allowed
    // below, so MoveTo has to make up for it.
    Steps(1);
    EXPECT_NEAR(ball->Position().x, goal.x, 1e-3f);
    EXPECT_NEAR(ball->Position().y, goal.y, 1e-3f);
}

TEST_F(Physics2DTest, KindsFixedRotationAndAngularVelocityInDegrees) {
    physics.SetGravity({0, 0});
    SceneObject* o = Ball("Spinner", {0, 0}, 0.5f, BodyKind::Dynamic);
    auto* b = o->GetComponent<Body2D>();
    // Any damping would slow the spin, and the angle after one second would fall short of 90.
    b->SetAngularDamping(0);
    b->SetAngularVelocity(90);
    Steps(50);  // one second
    EXPECT_NEAR(b->Angle(), 90.0f, 0.5f);
    EXPECT_NEAR(o->EulerAngles().z, 90.0f, 0.5f) << "the object follows the body";
    b->SetFixedRotation(true);
    // The same torque is given twice: while the rotation is fixed it must do nothing, and after
    // release it must turn the ball.
    b->AddTorque(100);
    Steps(10);
    EXPECT_NEAR(b->AngularVelocity(), 0.0f, 1e-3f);
    b->SetFixedRotation(false);
    b->AddTorque(100);
    Steps(1);
    EXPECT_GT(b->AngularVelocity(), 1.0f);

    // A static body ignores its velocity; made dynamic again, gravity takes it.
    physics.SetGravity({0, -10});
    b->SetKind(BodyKind::Static);
    Steps(10);
    EXPECT_NEAR(o->Position().y, 0.0f, 1e-5f);
    b->SetKind(BodyKind::Dynamic);
    b->SetGravityScale(2);
    // Ten steps at scale 2 drop the ball 20 x 0.02^2 x 55 = 0.44. Scale 1 would give 0.22 and miss
    // the -0.3 limit, so this checks the scale as well as the change of kind.
    Steps(10);
    EXPECT_LT(o->Position().y, -0.3f);
}

TEST_F(Physics2DTest, DestroyingAnythingInsideCallbacksIsSafe) {
    Box("Floor", {0, -0.5f}, {20, 1});
    // A Ref turns false once its object is destroyed, so the test can ask about it afterwards.
    // Plain pointers are kept only for objects that outlive the run. The gate spans x from -2 to
    // 2, across the path of all four balls.
    engine::Ref<SceneObject> gate = Box("Gate", {0, 3}, {4, 0.2f}, true);
    // One ball destroys its own collider, one the whole other object, one its body; a fourth
    // adds a joint and destroys it in the same callback.
    SceneObject* a = Ball("A", {-1.5f, 5}, 0.3f, BodyKind::Dynamic);
    SceneObject* b = Ball("B", {-0.5f, 5}, 0.3f, BodyKind::Dynamic);
    SceneObject* c = Ball("C", {0.5f, 5}, 0.3f, BodyKind::Dynamic);
    engine::Ref<SceneObject> d = Ball("D", {1.5f, 5}, 0.3f, BodyKind::Dynamic);
    a->AddComponent<PhysicsProbe>()->onEnter = [](PhysicsProbe& p, engine::Collider2D&) {
        p.GetScene().DestroyNow(p.GetObject()->GetComponent<engine::CircleCollider2D>());
    };
    b->AddComponent<PhysicsProbe>()->onEnter = [](PhysicsProbe& p, engine::Collider2D& other) {
        // `other` belongs to the gate, so it is gone when this call returns.
        p.GetScene().DestroyNow(other.GetObject());
    };
    c->AddComponent<PhysicsProbe>()->onBegin = [](PhysicsProbe& p, const engine::Contact2D&) {
        // Takes away the body but leaves the collider and the object, in the middle of the contact
        // that reported it.
        p.GetScene().DestroyNow(p.GetObject()->GetComponent<Body2D>());
    };
    d->AddComponent<PhysicsProbe>()->onBegin = [](PhysicsProbe& p, const engine::Contact2D& ct) {
        auto* j = ct.otherCollider->GetObject()->AddComponent<engine::HingeJoint2D>();
        p.GetScene().DestroyNow(j);
        // Has to come last: it destroys the object that owns the probe whose callback is running,
        // so `p` must not be touched after it.
        p.GetScene().DestroyNow(p.GetObject());
    };
    auto* floorProbe = scene.Find("Floor")->AddComponent<PhysicsProbe>();
    Steps(100);
    EXPECT_FALSE(gate) << "B destroyed the gate";
    EXPECT_EQ(a->GetComponent<engine::CircleCollider2D>(), nullptr);
    EXPECT_LT(a->Position().y, -1.0f) << "without its collider A falls through the floor";
    EXPECT_EQ(c->GetComponent<Body2D>(), nullptr);
    EXPECT_FALSE(d) << "D destroyed itself";
    // A lost its collider at the gate, well above the floor, so the floor never meets it.
    EXPECT_EQ(floorProbe->Count("begin:A"), 0);
    EXPECT_EQ(floorProbe->Count("begin:B"), 1);
    // Runs on after all the removals, so anything in the world still holding a destroyed object
    // would be used here.
    Steps(10);
}

TEST_F(Physics2DTest, SpringAndHingeJointsHoldTheirBodies) {
    SceneObject* bob = Ball("Bob", {2, 0}, 0.2f, BodyKind::Dynamic);
    auto* hinge = bob->AddComponent<engine::HingeJoint2D>();
    // The anchor is in the body's space: (2, 0) + (-2, 0) is the world origin. With no connected
    // body the hinge holds to the world itself.
    hinge->SetAnchor({-2, 0});  // pinned to the world at the origin
    Steps(100);
    EXPECT_NEAR(bob->Position().XY().Length(), 2.0f, 0.02f) << "swings on a radius of 2";
    EXPECT_LT(bob->Position().y, -0.5f);

    SceneObject* flap = Ball("Flap", {10, 0}, 0.2f, BodyKind::Dynamic);
    auto* limited = flap->AddComponent<engine::HingeJoint2D>();
    limited->SetAnchor({-1, 0});
    limited->SetUseLimits(true);
    // The pin is at x = 9, to the flap's left, so the flap falls clockwise and its angle goes
    // negative. That is why the lower limit is the one that stops it.
    limited->SetLimits(-30, 30);
    Steps(100);
    EXPECT_NEAR(limited->JointAngle(), -30.0f, 1.5f) << "stopped by the lower limit";

    SceneObject* weight = Ball("Weight", {-10, -1}, 0.2f, BodyKind::Dynamic);
    auto* spring = weight->AddComponent<engine::SpringJoint2D>();
    // With no connected body this anchor is a world position, one unit above the weight. No
    // distance is set, so the spring takes that starting gap as its rest length and keeps it while
    // the weight sags.
    spring->SetConnectedAnchor({-10, 0});
    spring->SetFrequency(2);
    spring->SetDampingRatio(1);
    Steps(200);
    EXPECT_NEAR(spring->Distance(), 1.0f, 1e-4f) << "automatic distance";
    const float mass = weight->GetComponent<Body2D>()->Mass();
    // A spring of frequency f has k = m (2 pi f)^2. For f = 2 the sag is 9.81 / 157.9 = 0.062
    // whatever the mass, so the weight hangs near y = -1.062.
    const float k = mass * std::pow(2 * engine::kPi * 2, 2.0f);
    EXPECT_NEAR(weight->Position().y, -1 - mass * 9.81f / k, 0.01f) << "hangs where k x = m g";

    // A joint whose connected body is destroyed goes inert instead of holding the world.
    SceneObject* anchorBody = Ball("Post", {20, 0}, 0.2f, BodyKind::Static);
    SceneObject* swing = Ball("Swing", {21, 0}, 0.2f, BodyKind::Dynamic);
    auto* tied = swing->AddComponent<engine::HingeJoint2D>();
    tied->SetConnectedBody(anchorBody->GetComponent<Body2D>());
    // Places the hinge at (20, 0), the post's centre, so the swing starts without strain.
    tied->SetAnchor({-1, 0});
    Steps(1);
    EXPECT_TRUE(tied->IsActiveInWorld());
    // Only the post is destroyed; `tied` remains a live component and has to notice that its other
    // body is gone.
    scene.DestroyNow(anchorBody);
    Steps(20);
    EXPECT_FALSE(tied->IsActiveInWorld());
    EXPECT_LT(swing->Position().y, -0.5f);
}

TEST_F(Physics2DTest, InterpolatedPoseLiesBetweenTheLastTwoSteps) {
    physics.SetGravity({0, 0});
    SceneObject* o = Ball("Ball", {0, 0}, 0.2f, BodyKind::Dynamic);
    auto* b = o->GetComponent<Body2D>();
    b->SetVelocity({1, 0});
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    // Too short for another step: 0.01 of a 0.02 step is left over, so alpha is 0.5. The body
    // stands at 0.04 and stood at 0.02 a step before, so the drawn pose is 0.03, which is 0.01
    // behind.
    engine.RunFrame(0.01f);  // half-way to the next step
    EXPECT_NEAR(physics.InterpolationAlpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(b->InterpolatedPose().position.x, b->Position().x - 0.01f, 1e-4f);
}

// Values Box2D cannot take, from scene files: each is one error line naming the object, the rest
// of the scene is built, and the world steps on (Box2D's own checks would abort the program).
TEST_F(Physics2DTest, UnusableValuesInFilesAreRefusedWithOneLine) {
    // The object's path shows when a value was refused. Setters complain while the fields are
    // read, when the object is still '/B'; shapes and bodies are refused when they are made, under
    // the name '/B(Clone)'.
    const struct {
        const char* name;
        const char* json;
        // A part of the line to find, with the computed value in it: radius 0.5 x scale 1e-30
        // prints as 5e-31, and the corner -0.5 x 1e30 as -5e+29.
        const char* error;
    } cases[] = {
        {"body far out of the world",
         R"({"name": "B", "position": [1e20, 0, 0],
             "components": [{"type": "Body2D"}, {"type": "CircleCollider2D"}]})",
         "Body2D on '/B(Clone)': not made: its position (1e+20, 0)"},
        {"box scaled to nothing",
         R"({"name": "B", "scale": [0, 0, 1],
             "components": [{"type": "Body2D"}, {"type": "BoxCollider2D"}]})",
         "BoxCollider2D on '/B(Clone)': not made: the polygon (with its scale) has no area"},
        {"box scaled below Box2D's welding distance",
         R"({"name": "B", "scale": [1e-30, 1e-30, 1],
             "components": [{"type": "Body2D"}, {"type": "BoxCollider2D"}]})",
         "BoxCollider2D on '/B(Clone)': not made: the polygon"},
        {"circle scaled to nearly nothing",
         R"({"name": "B", "scale": [1e-30, 1e-30, 1],
             "components": [{"type": "Body2D"}, {"type": "CircleCollider2D"}]})",
         "CircleCollider2D on '/B(Clone)': not made: radius x scale 5e-31"},
        {"circle of radius 0",
         R"({"name": "B", "components": [{"type": "Body2D"},
                                         {"type": "CircleCollider2D", "radius": 0}]})",
         "CircleCollider2D on '/B(Clone)': not made: radius x scale 0"},
        {"points on a line",
         R"({"name": "B", "components": [{"type": "Body2D"}, {"type": "PolygonCollider2D",
             "points": [[0, 0], [1, 1], [2, 2], [3, 3]]}]})",
         "PolygonCollider2D on '/B(Clone)': not made: the polygon (with its scale) has no area"},
        {"box too large",
         R"({"name": "B", "scale": [1e30, 1, 1],
             "components": [{"type": "Body2D"}, {"type": "BoxCollider2D"}]})",
         "BoxCollider2D on '/B(Clone)': not made: a point at (-5e+29, -0.5)"},
        {"negative density",
         R"({"name": "B", "components": [{"type": "Body2D"},
                                         {"type": "CircleCollider2D", "density": -1}]})",
         "CircleCollider2D on '/B': density -1 ignored"},
        {"huge velocity",
         R"({"name": "B", "components": [{"type": "Body2D", "velocity": [1e30, 0]},
                                         {"type": "CircleCollider2D"}]})",
         "Body2D on '/B': velocity (1e+30, 0) ignored"},
        {"negative damping",
         R"({"name": "B", "components": [{"type": "Body2D", "linearDamping": -2},
                                         {"type": "CircleCollider2D"}]})",
         "Body2D on '/B': linear damping -2 ignored"},
        {"joint anchor far away",
         R"({"name": "B", "components": [{"type": "Body2D"}, {"type": "CircleCollider2D"},
                                         {"type": "HingeJoint2D", "anchor": [0, 1e30]}]})",
         "HingeJoint2D on '/B': anchor (0, 1e+30) ignored"},
        {"joint frequency negative",
         R"({"name": "B", "components": [{"type": "Body2D"}, {"type": "CircleCollider2D"},
                                         {"type": "DragJoint2D", "frequency": -5}]})",
         "DragJoint2D on '/B': frequency -5 ignored"},
        {"hinge limit huge",
         R"({"name": "B", "components": [{"type": "Body2D"}, {"type": "CircleCollider2D"},
             {"type": "HingeJoint2D", "useLimits": true, "lowerAngle": -1e30}]})",
         "HingeJoint2D on '/B': lower angle -1e+30 ignored"},
        {"fixed collider far out of the world",
         R"({"name": "B", "position": [0, -1e20, 0], "components": [{"type": "BoxCollider2D"}]})",
         "BoxCollider2D on '/B(Clone)': not made: its position (0, -1e+20)"},
        {"a tiny shape far from its body cannot turn it",
         R"({"name": "B", "components": [{"type": "Body2D"}], "children": [
             {"name": "Far", "position": [10, 0, 0],
              "components": [{"type": "CircleCollider2D", "radius": 0.002}]}]})",
         "Body2D on '/B(Clone)': its shapes are too small for their distance from it to turn it"},
    };
    // In the last case a circle of radius 0.002 sits 10 units out. Its own share of the inertia,
    // r^2 / 2 = 2e-6, is lost beside the distance squared, 100, in single precision, so nothing
    // dependable is left to turn the body by.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the error count below belongs to that case alone.
        engine::LogCapture log;
        auto t = engine::Template::FromJson(engine::Json::parse(c.json), "b.json");
        ASSERT_NE(t, nullptr);
        SceneObject* o = engine::Instantiate(engine, *t, nullptr);
        // Unlike an unknown kind, an unusable number still gives an object; only the offending
        // part is left out or keeps its old value.
        ASSERT_NE(o, nullptr) << log.Text();
        // Several steps, so that a refusal repeated on each step would push the error count above
        // 1.
        Steps(3);
        EXPECT_TRUE(log.Contains(c.error)) << log.Text();
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        // The first line break is also the last character, so the log holds a single line.
        EXPECT_EQ(log.Text().find('\n'), log.Text().size() - 1) << "one line";
        scene.DestroyNow(o);
        Steps(1);
    }
}

// The same from game code, on bodies that exist: the call is ignored with one line, the body
// keeps going (an object moved out of range is put back with its body).
TEST_F(Physics2DTest, UnusableValuesFromCodeAreIgnoredWithOneLine) {
    const float inf = INFINITY, nan = NAN;
    SceneObject* o = Ball("Ball", {0, 5}, 0.5f, BodyKind::Dynamic);
    auto* body = o->GetComponent<Body2D>();
    auto* circle = o->GetComponent<engine::CircleCollider2D>();
    auto* drag = o->AddComponent<engine::DragJoint2D>();
    // Puts the body and its shapes into the world first, so the calls below act on live ones.
    Steps(1);
    const struct {
        const char* name;
        // The calls capture the locals by reference and run later, in the loop, all on the same
        // ball. Each case therefore starts from whatever the earlier ones left.
        std::function<void()> call;
        const char* error;
    } cases[] = {
        {"velocity",
         [&] {
             body->SetVelocity({inf, 0});
         },
         "Body2D on '/Ball': velocity (inf, 0)"},
        {"angular velocity", [&] { body->SetAngularVelocity(nan); }, "angular velocity nan"},
        {"force",
         [&] {
             body->AddForce({0, nan});
         },
         "Body2D on '/Ball': force (0, nan) ignored"},
        {"force point",
         [&] {
             body->AddForceAtPosition({1, 0}, {inf, 0});
         },
         "force point (inf"},
        {"torque", [&] { body->AddTorque(-inf); }, "torque -inf ignored"},
        {"impulse",
         [&] {
             // Finite but far out of range: the checks have to refuse more than inf and nan.
             body->AddImpulse({1e30f, 0});
         },
         "impulse (1e+30, 0) ignored"},
        {"mass", [&] { body->SetMass(nan); }, "mass nan ignored"},
        {"gravity scale", [&] { body->SetGravityScale(inf); }, "gravity scale inf ignored"},
        {"move to",
         [&] {
             body->MoveTo({nan, 0});
         },
         "Body2D on '/Ball': move to (nan, 0)"},
        {"object moved out of the world",
         [&] {
             // The scene object accepts this itself. Physics finds it when it takes over the
             // object's pose, refuses it and puts the object back.
             o->SetPosition({inf, 0, 0});
         },
         "Body2D on '/Ball': not moved: the new position (inf, 0)"},
        {"object turned by nan",
         [&] {
             o->SetRotation({0, 0, nan, 1});
         },
         "angle nan"},
        {"density", [&] { circle->SetDensity(nan); }, "density nan ignored"},
        {"friction", [&] { circle->SetFriction(-1); }, "friction -1 ignored"},
        {"radius", [&] { circle->SetRadius(inf); }, "radius inf ignored"},
        {"drag target",
         [&] {
             drag->SetTarget({0, -inf});
         },
         "DragJoint2D on '/Ball': target"},
        {"drag force", [&] { drag->SetMaxForce(nan); }, "max force nan ignored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        c.call();
        // A bad pose is only noticed during a step, so the log is read after stepping. The second
        // step shows that the complaint is not repeated.
        Steps(2);
        EXPECT_TRUE(log.Contains(c.error)) << log.Text();
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(std::isfinite(o->Position().x) && std::isfinite(o->Position().y));
        EXPECT_TRUE(std::isfinite(body->Velocity().x) && std::isfinite(body->Angle()));
        // Covers the nan rotation, which would otherwise stay on the object even if the body had
        // refused it.
        EXPECT_TRUE(std::isfinite(o->Rotation().z));
    }
    EXPECT_NE(circle->Native(), nullptr);
    // A refused value is not stored either: the radius is still the one given to Ball.
    EXPECT_EQ(circle->Radius(), 0.5f);

    // A scale that leaves nothing of the shape refuses it at the rebuild, and a usable one makes
    // it again.
    engine::LogCapture log;
    o->SetLocalScale({0, 0, 1});
    // Setting the scale alone is not relied on to rebuild the shape; switching the collider off
    // and on is what makes it anew with the current scale.
    circle->SetEnabled(false);
    circle->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(log.Contains("CircleCollider2D on '/Ball': not made")) << log.Text();
    // A null native shape is how a refused collider looks; the component itself stays and can try
    // again.
    EXPECT_EQ(circle->Native(), nullptr);
    o->SetLocalScale({1, 1, 1});
    circle->SetEnabled(false);
    circle->SetEnabled(true);
    Steps(1);
    EXPECT_NE(circle->Native(), nullptr);
    // One line in total: the first rebuild complained once, and the second, with a usable scale,
    // added nothing.
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
}

}  // namespace
}  // namespace enginetest
