// The bamboo wind chimes as the shell loads them: the real template in an engine of its own,
// driven by whole frames with pointer events as a finger gives them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniBambooWindChimes/bamboo.h"
#include "games/mini/MiniBambooWindChimes/game.h"
#include "games/mini/MiniBambooWindChimes/hanging_string.h"
#include "games/mini/MiniBambooWindChimes/register.h"

namespace {

using engine::Body2D;
using engine::SceneObject;
using engine::Vec2;
using MiniBambooWindChimes::Bamboo;
using MiniBambooWindChimes::Game;

Vec2 XY(engine::Vec3 v) {
    return {v.x, v.y};
}

// Every test gets an engine and a copy of the toy of its own, so a swing in one test cannot
// disturb the next. The pointer helpers take world points, send the event in screen coordinates
// and then run at least one frame, so the game has reacted before the test looks.
class BambooWindChimes : public ::testing::Test {
protected:
    explicit BambooWindChimes(int width = 750, int height = 1334)
        : engine(engine::EngineConfig{
              .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = width, .screenHeight = height}) {
        // Both registrations stay ahead of the load, so that the component types are known by the
        // time the template is read and instantiated.
        engine::RegisterEngineTypes();
        MiniBambooWindChimes::Register();
        auto tmpl =
            engine.GetResources().Load<engine::Template>("Games/Mini/BambooWindChimes/Prefab/Game");
        root = tmpl ? engine::Instantiate(engine, *tmpl, nullptr) : nullptr;
        game = root ? root->GetComponent<Game>() : nullptr;
        // A frame of zero length lets the components do their first-frame work without moving
        // anything. The test of the notes reads `audio1` with no other frame run before it.
        engine.RunFrame(0);
    }
    // Fatal assertions return from the function, which a constructor does not allow, so the check
    // for a failed load sits here. When it fails, googletest skips the test body, and the bodies
    // can use `game` and `root` unchecked.
    void SetUp() override {
        ASSERT_NE(game, nullptr) << "the template did not load";
        ASSERT_NE(game->mCamera.Get(), nullptr);
    }

    // `i` runs from 1 to 5. The lookups are not checked for null, so renaming "Tubes" or a tube in
    // the template crashes the tests rather than failing them.
    SceneObject* Tube(int i) const {
        return root->FindChild("Tubes")->FindChild("Tube" + std::to_string(i));
    }
    Body2D* BodyOf(int i) const { return Tube(i)->GetComponent<Body2D>(); }
    engine::Vec3 Screen(Vec2 world) const {
        return game->mCamera->WorldToScreenPoint({world.x, world.y, 0});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
    }
    void Down(Vec2 world) {
        const engine::Vec3 s = Screen(world);
        engine.GetInput().PointerDown({s.x, s.y});
        Frames(1);
    }
    // A dragged tube needs simulated time to follow the finger, so the caller says how many frames
    // to wait at the new point.
    void Move(Vec2 world, int frames) {
        const engine::Vec3 s = Screen(world);
        engine.GetInput().PointerMove({s.x, s.y});
        Frames(frames);
    }
    void Up(Vec2 world) {
        const engine::Vec3 s = Screen(world);
        engine.GetInput().PointerUp({s.x, s.y});
        Frames(1);
    }
    // Live components on the toy's objects.
    int LiveComponents() const {
        int n = 0;
        // A lambda cannot call itself by name, so it gets itself as `self`. Components still
        // listed but no longer alive add 0, which lets a test see a removal at once.
        const auto count = [&](const SceneObject& o, const auto& self) -> void {
            for (size_t i = 0; i < o.ComponentCount(); ++i) n += o.ComponentAt(i)->IsAlive();
            for (size_t i = 0; i < o.ChildCount(); ++i) self(*o.Child(i), self);
        };
        count(*root, count);
        return n;
    }
    // Counts the tubes with a drag joint, so a test can tell that a touch holds one tube and no
    // second one.
    int DragJoints() const {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += Tube(i)->GetComponent<engine::DragJoint2D>() != nullptr;
        return n;
    }

    engine::Engine engine;
    SceneObject* root = nullptr;
    Game* game = nullptr;
};

class BambooWindChimesLandscape : public BambooWindChimes {
protected:
    BambooWindChimesLandscape() : BambooWindChimes(1334, 750) {}
};

// The view is 7.5 by 11.5, so its halves are 3.75 and 5.75. A screen narrower than the view keeps
// the half width and grows in height: 3.75 / (750 / 1334) = 6.67. A wider one keeps the half
// height: 5.75 * 1334 / 750 = 10.227. An aspect of zero or NaN gives the view itself.
TEST(BambooWindChimesView, TheVisibleAreaHoldsTheViewInEveryScreenShape) {
    const Vec2 view{7.5f, 11.5f};
    const struct {
        const char* shape;
        float aspect;
        Vec2 half;
    } cases[] = {
        {"portrait 750x1334", 750.0f / 1334, {3.75f, 6.67f}},
        {"tall phone 1080x2340", 1080.0f / 2340, {3.75f, 8.125f}},
        {"landscape 1334x750", 1334.0f / 750, {10.228f, 5.75f}},
        {"TV 1920x1080", 1920.0f / 1080, {10.222f, 5.75f}},
        {"exactly the view", 7.5f / 11.5f, {3.75f, 5.75f}},
        {"no aspect", 0, {3.75f, 5.75f}},
        {"aspect not a number", std::nanf(""), {3.75f, 5.75f}},
    };
    for (const auto& c : cases) {
        const Vec2 half = Game::VisibleHalfSize(view, c.aspect);
        EXPECT_NEAR(half.x, c.half.x, 2e-3f) << c.shape;
        EXPECT_NEAR(half.y, c.half.y, 2e-3f) << c.shape;
    }
    EXPECT_EQ(Game::VisibleHalfSize({0, 11.5f}, 1), (Vec2{0, 0})) << "an empty view shows nothing";
}

TEST_F(BambooWindChimes, ATubeHitAtRelativeSpeedThreeChimesAtVolumeOneTenth) {
    engine::LogCapture log;
    // A ball without gravity rolls into the foot of the resting middle tube (the longest, the
    // lowest note), below the others.
    SceneObject* ball = engine.GetScene().CreateObject("Ball");
    // The collider's lower edge. The ball's centre goes 0.25 above it with a radius of 0.2, so it
    // meets the tube just above its end.
    const float foot =
        BodyOf(3)->Position().y - Tube(3)->GetComponent<engine::BoxCollider2D>()->Size().y / 2;
    ball->SetPosition({1.5f, foot + 0.25f, 0});
    auto* body = ball->AddComponent<Body2D>();
    // Without gravity the ball neither drops below the foot nor gains speed, so it arrives at the
    // 3 units a second the volume is checked for.
    body->SetGravityScale(0);
    body->SetVelocity({-3, 0});
    ball->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
    auto* chime = Tube(3)->GetComponent<engine::AudioSource>();
    // Up to 60 frames, one second, in which the ball could cover 3 units; it starts 1.5 from the
    // middle. The loop ends at the first chime, so the volume read below belongs to that hit.
    for (int f = 0; f < 60 && !log.Contains("audio: play"); ++f) Frames(1);
    EXPECT_TRUE(log.Contains("audio: play Sounds/Toys/BambooChime1 volume=0.10")) << log.Text();
    EXPECT_NEAR(chime->Volume(), 0.1f, 2e-3f);

    // The rule itself, without a threshold and capped at full volume.
    Bamboo* bamboo = Tube(5)->GetComponent<Bamboo>();
    // The volume is speed / 30: 3 gives 0.1, 15 gives 0.5, and 45 would give 1.5 but is capped at
    // 1. A speed of 0 still logs a play, at volume 0.
    for (const float speed : {0.0f, 3.0f, 15.0f, 45.0f}) {
        // Without this the play logged for the previous speed would satisfy the check.
        log.Clear();
        engine::Contact2D contact;
        // The negative component shows that the size of the velocity counts, not its sign.
        contact.relativeVelocity = {0, -speed};
        bamboo->OnContactBegin(contact);
        EXPECT_TRUE(log.Contains("audio: play Sounds/Toys/BambooChime5")) << speed;
        EXPECT_NEAR(Tube(5)->GetComponent<engine::AudioSource>()->Volume(),
                    std::min(speed / 30, 1.0f), 1e-5f)
            << speed;
    }
}

TEST_F(BambooWindChimes, EachTubeChimesItsOwnNoteLongestLowest) {
    // Larger than any tube, so the first comparison passes. The strict less-than below also fails
    // when two tubes are equally long.
    float previous = 1e9f;
    for (const int chime : {1, 2, 3, 4, 5}) {
        // Find the tube that plays this note; it is shorter than the one before.
        SceneObject* found = nullptr;
        // Tube numbers and note numbers differ, for instance tube 3 plays chime 1, so the tube is
        // looked up by its clip.
        for (int i = 1; i <= 5; ++i) {
            const auto clip = Tube(i)->GetComponent<engine::AudioSource>()->Clip();
            if (clip && clip->ResourcePath() == "Sounds/Toys/BambooChime" + std::to_string(chime))
                found = Tube(i);
        }
        ASSERT_NE(found, nullptr) << chime;
        const float length = found->GetComponent<engine::BoxCollider2D>()->Size().y;
        EXPECT_LT(length, previous) << chime;
        previous = length;
        EXPECT_EQ(found->GetComponent<Bamboo>()->audio1.Get(),
                  found->GetComponent<engine::AudioSource>())
            << "fetched on the first frame";
    }
}

TEST_F(BambooWindChimes, ReleaseMouseForceRemovesTheDragJointAndNothingElse) {
    const Vec2 grab = BodyOf(2)->Position();
    Down(grab);
    ASSERT_NE(Tube(2)->GetComponent<engine::DragJoint2D>(), nullptr);
    // Counted while the drag joint exists, so its removal must lower the number by exactly one.
    const int before = LiveComponents();
    Bamboo* bamboo = Tube(2)->GetComponent<Bamboo>();
    bamboo->ReleaseMouseForce();
    EXPECT_EQ(Tube(2)->GetComponent<engine::DragJoint2D>(), nullptr);
    EXPECT_EQ(LiveComponents(), before - 1) << "only the drag joint went";
    EXPECT_NE(Tube(2)->GetComponent<engine::SpringJoint2D>(), nullptr) << "the string holds";
    bamboo->ReleaseMouseForce();  // nothing left to release: nothing happens
    Frames(1);
    EXPECT_EQ(LiveComponents(), before - 1);
    // Ends the touch although the joint is already gone, so the release must cope with having
    // nothing to let go.
    Up(grab);
}

TEST_F(BambooWindChimes, ADraggedTubeSwingsAboutItsStringAndComesBack) {
    Body2D* tube = BodyOf(1);
    const auto* string = tube->Owner().GetComponent<engine::SpringJoint2D>();
    const Vec2 rest = tube->Position();
    // Compared directly with world points, so the connected anchor is taken as a fixed point in
    // the world.
    const Vec2 tie = string->ConnectedAnchor();
    // A lambda, because the tube's top moves: each call reads the current pose.
    const auto top = [&] { return tube->WorldPoint(string->Anchor()); };
    const float stringLength = (top() - tie).Length();

    Down(rest);
    Move({rest.x + 1.2f, rest.y + 0.3f}, 60);
    EXPECT_GT(tube->Position().x, rest.x + 0.8f) << "the tube follows the finger sideways";
    EXPECT_NEAR((top() - tie).Length(), stringLength, 0.03f) << "on its string, which holds";
    EXPECT_EQ(DragJoints(), 1);
    Up({rest.x + 1.2f, rest.y + 0.3f});
    EXPECT_EQ(DragJoints(), 0) << "the tube lets go when the finger lifts";
    EXPECT_EQ(game->m_TargetJoint.Get(), nullptr);

    // Half a second after the release the tube must still be off its rest place, so the settling
    // checked below is a real swing and not a snap back. The 15 seconds after that give the
    // damping time to work.
    Frames(30);
    EXPECT_GT((tube->Position() - rest).Length(), 0.05f) << "it is still swinging";
    Frames(60 * 15);
    EXPECT_NEAR(tube->Position().x, rest.x, 0.03f) << "it settles back under its tie";
    EXPECT_NEAR(tube->Position().y, rest.y, 0.03f);
    // std::remainder folds the angle into -180 to 180, so 359 degrees counts as -1 and a full turn
    // still passes as upright.
    EXPECT_NEAR(std::remainder(tube->Angle(), 360.0f), 0, 2.0f) << "hanging upright";

    // The drawn string runs from the tie to the tube's top.
    const SceneObject* drawn = root->FindChild("Strings")->FindChild("String1");
    // The string hangs almost straight down by now, so the top and bottom of its bounds are its
    // two ends.
    const engine::Bounds b = drawn->GetComponent<engine::SpriteRenderer>()->WorldBounds();
    EXPECT_NEAR(b.Max().y, tie.y, 0.02f);
    EXPECT_NEAR(b.Min().y, top().y, 0.02f);
    EXPECT_NEAR(XY(drawn->Position()).x, tie.x, 0.05f);
}

TEST_F(BambooWindChimes, TheStringFollowsATubeSwungAside) {
    Down(BodyOf(4)->Position());
    Move({BodyOf(4)->Position().x + 2, BodyOf(4)->Position().y + 1}, 40);
    auto* string = root->FindChild("Strings")
                       ->FindChild("String4")
                       ->GetComponent<MiniBambooWindChimes::HangingString>();
    Vec2 tie, end;
    // Fatal on failure, because every check below uses the two points it fills in.
    ASSERT_TRUE(string->Ends(tie, end));
    const SceneObject& o = string->Owner();
    EXPECT_NEAR(o.Position().x, (tie.x + end.x) / 2, 1e-3f);
    EXPECT_NEAR(o.Position().y, (tie.y + end.y) / 2, 1e-3f);
    // The sprite's long axis is along tie -> end, and as long as their distance.
    const Vec2 along = end - tie;
    const engine::Vec3 axis = o.Rotation().Rotate({0, 1, 0});
    // The cross product of the unit axis and the string, divided by the string's length, is the
    // sine of the angle between them. It is 0 when they are parallel, whichever way the sprite
    // points.
    EXPECT_NEAR(std::fabs(axis.x * along.y - axis.y * along.x) / along.Length(), 0, 1e-3f);
    const float spriteLength =
        o.GetComponent<engine::SpriteRenderer>()->sprite->SizeInUnits().y * o.LocalScale().y;
    EXPECT_NEAR(spriteLength, along.Length(), 1e-3f);
    // Guards the test itself: on a string hanging straight down the checks above would pass
    // without any rotation.
    EXPECT_GT(std::fabs(along.x), 0.2f) << "the tube was swung aside";
    Up(BodyOf(4)->Position());
}

TEST_F(BambooWindChimes, ATouchOnEmptySpaceOrTheBarGrabsNothing) {
    const Vec2 bar = XY(root->FindChild("Bar")->Position());
    const Vec2 tube = BodyOf(3)->Position();
    // A point low on the left, the bar, and a point at the right edge. Each touch then slides to
    // the middle tube and ends there, so the loop starts anew with no finger down.
    for (const Vec2 start : {Vec2{-3.3f, -5.5f}, bar, Vec2{3.6f, 0}}) {
        Down(start);
        Move(tube, 10);  // sliding over a tube does not pick it up
        EXPECT_EQ(DragJoints(), 0) << start.x << ", " << start.y;
        EXPECT_EQ(game->m_TargetJoint.Get(), nullptr);
        Up(tube);
    }
    EXPECT_NEAR(BodyOf(3)->Position().x, tube.x, 1e-3f) << "nothing moved it";
}

TEST_F(BambooWindChimesLandscape, TheWallsAndTheBackgroundFitTheScreen) {
    const engine::Camera* camera = game->mCamera.Get();
    EXPECT_NEAR(camera->orthographicSize, 5.75f, 1e-3f);
    // 5.75 * 1334 / 750 is about 10.227, half the width the camera shows.
    const float halfW = 5.75f * 1334 / 750;
    // Each wall's centre lies half its thickness outside the view, which puts its inner face
    // exactly on the screen's edge.
    EXPECT_NEAR(game->mWallLeft->Position().x, -halfW - Game::kWallHalfThickness, 1e-3f);
    EXPECT_NEAR(game->mWallRight->Position().x, halfW + Game::kWallHalfThickness, 1e-3f);
    EXPECT_NEAR(game->mWallTop->Position().y, 5.75f + Game::kWallHalfThickness, 1e-3f);
    EXPECT_NEAR(game->mWallBottom->Position().y, -5.75f - Game::kWallHalfThickness, 1e-3f);
    const engine::Bounds b = game->mBackground->WorldBounds();
    EXPECT_LE(b.Min().x, -halfW);
    EXPECT_GE(b.Max().x, halfW);
    EXPECT_LE(b.Min().y, -5.75f);
    EXPECT_GE(b.Max().y, 5.75f);

    // A tube flung hard to the side and up stays inside the view.
    Body2D* tube = BodyOf(5);
    Down(tube->Position());
    // The target lies beyond both the right wall and the top, so the tube is pulled towards the
    // corner for half a second and then let go.
    Move({halfW + 3, 8}, 30);
    Up({halfW + 3, 8});
    // Four seconds, checked frame by frame, because a tube that slipped out and came back would
    // pass a single check at the end. The check follows the tube's centre, not its ends.
    for (int f = 0; f < 240; ++f) {
        Frames(1);
        const Vec2 p = tube->Position();
        ASSERT_LT(std::fabs(p.x), halfW) << "frame " << f;
        ASSERT_LT(std::fabs(p.y), 5.75f) << "frame " << f;
    }
}

}  // namespace
