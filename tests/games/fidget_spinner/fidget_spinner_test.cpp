// The fidget spinner as it ships: its template loaded into an engine and played with a finger
// through whole frames. The whirr's pitch rule, the pinned hub, a flick on an arm and a touch on
// the table.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniFidgetSpinner/game.h"
#include "games/mini/MiniFidgetSpinner/register.h"
#include "games/mini/MiniFidgetSpinner/snipper.h"

namespace {

using engine::Body2D;
using engine::SceneObject;
using engine::Vec2;
using MiniFidgetSpinner::Snipper;

// A failed load leaves null pointers instead of stopping, so each test must begin with
// ASSERT_TRUE(Loaded()) before it uses the helpers. The pointer helpers run at least one frame
// after each event, so the game has handled it when they return.
class FidgetSpinnerTest : public ::testing::Test {
protected:
    FidgetSpinnerTest() {
        engine::RegisterEngineTypes();
        MiniFidgetSpinner::Register();
        auto tmpl =
            engine.GetResources().Load<engine::Template>("Games/Mini/FidgetSpinner/Prefab/Game");
        if (tmpl) root = engine::Instantiate(engine, *tmpl, nullptr);
        if (root) {
            game = root->GetComponent<MiniFidgetSpinner::Game>();
            spinner = root->FindChild("Spinner");
            hub = root->FindChild("Hub");
        }
        if (spinner) snipper = spinner->GetComponent<Snipper>();
        engine.RunFrame(0);
    }
    // The debug switch is static and would carry over to later tests. Resetting it here also
    // covers a test that an assertion ended early.
    ~FidgetSpinnerTest() override { engine::Log::SetDebug(false); }

    bool Loaded() const { return game && spinner && hub && snipper; }
    Body2D* SpinnerBody() const { return spinner->GetComponent<Body2D>(); }
    Body2D* HubBody() const { return hub->GetComponent<Body2D>(); }
    engine::AudioSource* Whirr() const { return spinner->GetComponent<engine::AudioSource>(); }
    // Null while nothing drags the spinner, which is how the tests tell a drag from a carried hub.
    engine::DragJoint2D* Joint() const { return spinner->GetComponent<engine::DragJoint2D>(); }

    Vec2 Screen(Vec2 world) const {
        const engine::Vec3 s = game->mCamera.Get()->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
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

    engine::LogCapture log;  // outlives the engine, whose quit stops what still plays
    engine::Engine engine{engine::EngineConfig{
        .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = 750, .screenHeight = 1334}};
    SceneObject* root = nullptr;
    MiniFidgetSpinner::Game* game = nullptr;
    SceneObject* spinner = nullptr;
    SceneObject* hub = nullptr;
    Snipper* snipper = nullptr;
};

TEST_F(FidgetSpinnerTest, TheWhirrPitchFollowsTheSpeedInEitherSenseAndARestingSpinnerIsSilent) {
    ASSERT_TRUE(Loaded()) << log.Text();
    struct Case {
        float degreesPerSecond, pitch;
        bool sounds;
        float blur;  // the motion blur's alpha: 0 up to 300 degrees a second, 0.9 from 1500
    };
    // The pitch is the size of the speed divided by 1200, so -600 gives 0.5. The blur rises in a
    // line between its two limits: 600 gives 0.9 * (600 - 300) / 1200 = 0.225, and 2400 stays at
    // 0.9.
    const Case cases[] = {{-600, 0.5f, true, 0.225f},
                          {1200, 1, true, 0.675f},
                          {2400, 2, true, 0.9f},
                          {0, 0, false, 0}};
    const engine::SpriteRenderer* blur =
        hub->FindChild("Blur")->GetComponent<engine::SpriteRenderer>();
    engine::Log::SetDebug(true);
    SpinnerBody()->SetAngularDamping(0);  // holds each speed through the frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degreesPerSecond);
        EXPECT_FLOAT_EQ(Snipper::Pitch(c.degreesPerSecond), c.pitch);
        log.Clear();
        SpinnerBody()->SetAngularVelocity(c.degreesPerSecond);
        Frames(1);
        // At rest the rule gives 0, but the audio source reports 0.01, so the expected value is
        // raised to that floor. The log line checked below carries the rule's own 0.000.
        EXPECT_NEAR(Whirr()->Pitch(), std::max(c.pitch, 0.01f), 1e-3f) << "the source's floor";
        EXPECT_EQ(Whirr()->IsPlaying(), c.sounds);
        EXPECT_EQ(Whirr()->Volume() > 0, c.sounds);
        EXPECT_NEAR(blur->GetColor().a, c.blur, 1e-3f);
        char line[64];
        std::snprintf(line, sizeof line, "debug: FidgetSpinner pitch=%.3f", double(c.pitch));
        EXPECT_TRUE(log.Contains(line)) << log.Text();
    }
    // The volume is the size of the speed over the second argument, capped at 1: 450 / 900 is 0.5.
    // A speed of 3 would give 0.003 but must be exactly 0, so there is a cut-off near rest.
    EXPECT_EQ(Snipper::Volume(3, 900), 0) << "a creeping spinner is silent too";
    EXPECT_FLOAT_EQ(Snipper::Volume(-450, 900), 0.5f);
    EXPECT_EQ(Snipper::Volume(5000, 900), 1);

    engine::Log::SetDebug(false);
    log.Clear();
    // The speed of an earlier case that did log its pitch, so the missing line is due to the debug
    // switch alone.
    SpinnerBody()->SetAngularVelocity(600);
    Frames(2);
    EXPECT_FALSE(log.Contains("FidgetSpinner pitch")) << "diagnostics are off unless asked for";
}

TEST_F(FidgetSpinnerTest, ATouchOnTheHubCarriesItExactlyUnderTheFingerWithoutAJointUntilItEnds) {
    ASSERT_TRUE(Loaded()) << log.Text();
    Down({0, 0});
    EXPECT_EQ(game->mDing.Get(), hub->GetComponent<engine::Collider2D>());
    // The points change direction between moves, so a hub that lagged or overshot would miss the
    // tight tolerance at one of them.
    const Vec2 path[] = {{0.4f, -0.3f}, {1.1f, -1.2f}, {0.6f, -2.0f}, {-0.9f, -1.6f}};
    for (Vec2 p : path) {
        // The move lands at the end of the next physics step (0.02 s, so within two frames).
        Move(p, 3);
        EXPECT_NEAR(HubBody()->Position().x, p.x, 1e-3f);
        EXPECT_NEAR(HubBody()->Position().y, p.y, 1e-3f);
        EXPECT_EQ(Joint(), nullptr) << "carried, not dragged";
        EXPECT_EQ(hub->GetComponent<engine::DragJoint2D>(), nullptr);
        EXPECT_EQ(game->m_TargetJoint.Get(), nullptr);
    }
    // The spinner gets a wider tolerance than the hub, because it is pulled along by its hinge and
    // not placed directly.
    EXPECT_LT((SpinnerBody()->Position() - Vec2{-0.9f, -1.6f}).Length(), 0.05f)
        << "the hinged spinner comes along";
    Up({-0.9f, -1.6f});
    EXPECT_EQ(game->mDing.Get(), nullptr);
    // Moves the pointer after the release, so a hub that was still held would leave its place
    // during the ten frames.
    engine.GetInput().PointerMove(Screen({1, 1}));
    Frames(10);
    EXPECT_NEAR(HubBody()->Position().x, -0.9f, 1e-3f) << "no longer carried";
    EXPECT_NEAR(HubBody()->Position().y, -1.6f, 1e-3f);
}

TEST_F(FidgetSpinnerTest, AFlickOnAnArmSpinsItAboutItsHubAndItKeepsSpinning) {
    ASSERT_TRUE(Loaded()) << log.Text();
    Down({0, 1.45f});  // the upper lobe
    engine::DragJoint2D* joint = Joint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(game->m_TargetJoint.Get(), joint);
    EXPECT_EQ(game->mDing.Get(), nullptr);
    // A quick sweep to the right and down, round the hub.
    for (int i = 1; i <= 6; ++i) {
        // Starts at 90 degrees and goes back 0.22 radians a frame on a circle of radius 1.6. At 60
        // frames a second that is 13.2 radians, about 756 degrees, a second, well above the 500
        // asked for below. Six steps make 1.32 radians.
        const float a = float(M_PI) / 2 - i * 0.22f;
        Move({1.6f * std::cos(a), 1.6f * std::sin(a)});
    }
    // The same point as the last move, so the release itself adds no motion.
    Up({1.6f * std::cos(float(M_PI) / 2 - 1.32f), 1.6f * std::sin(float(M_PI) / 2 - 1.32f)});
    EXPECT_EQ(Joint(), nullptr) << "the spinner lets go on the release";
    EXPECT_EQ(game->m_TargetJoint.Get(), nullptr);
    const float spin = SpinnerBody()->AngularVelocity();
    EXPECT_LT(spin, -500) << "clockwise, as the finger went";
    EXPECT_NEAR(HubBody()->Position().x, 0, 1e-4f) << "the hub stays put";
    EXPECT_NEAR(HubBody()->Position().y, 0, 1e-4f);
    EXPECT_LT(SpinnerBody()->Position().Length(), 0.01f) << "it turns about the hub";

    Frames(120);  // two seconds later
    const float later = SpinnerBody()->AngularVelocity();
    // Both speeds are negative, so less-than means faster: after a spin of -700 the later speed
    // must lie below -420, more than 60 percent kept.
    EXPECT_LT(later, spin * 0.6f) << "still spinning fast: low damping";
    EXPECT_TRUE(Whirr()->IsPlaying());
    EXPECT_NEAR(Whirr()->Pitch(), std::fabs(later) / 1200, 0.02f);
}

TEST_F(FidgetSpinnerTest, ATouchThatStartsOnTheTableGrabsNothingAsItSlidesOverTheSpinner) {
    ASSERT_TRUE(Loaded()) << log.Text();
    Down({2.6f, -3.5f});
    // The path crosses the upper lobe and the hub, the two places where a touch that starts there
    // does take hold.
    for (Vec2 p : {Vec2{1.2f, -1}, Vec2{0, 1.45f}, Vec2{0, 0}, Vec2{-1.5f, 0.5f}}) Move(p, 2);
    EXPECT_EQ(Joint(), nullptr);
    EXPECT_EQ(game->m_TargetJoint.Get(), nullptr);
    EXPECT_EQ(game->mDing.Get(), nullptr);
    Up({-1.5f, 0.5f});
    // Compared exactly: an untouched spinner has no reason to turn even slightly.
    EXPECT_EQ(SpinnerBody()->AngularVelocity(), 0);
    EXPECT_EQ(HubBody()->Position(), (Vec2{0, 0}));
    EXPECT_FALSE(Whirr()->IsPlaying());
}

TEST(FidgetSpinnerCamera, TheShorterSideOfEveryScreenShapeShowsTheWholeSpinner) {
    // `size` is half the height the camera shows, and `size * aspect` half the width. For a
    // spinner view of 6.2 the shorter of the two must be 3.1; in portrait that is the width, so
    // the size grows to 3.1 * 1334 / 750, about 5.51.
    struct Case {
        float aspect, size;
    };
    // Portrait 750 x 1334, landscape 1334 x 750, TV 1920 x 1080, a square window.
    const Case cases[] = {{750.0f / 1334, 3.1f * 1334 / 750},
                          {1334.0f / 750, 3.1f},
                          {1920.0f / 1080, 3.1f},
                          {1, 3.1f}};
    for (const Case& c : cases) {
        const float size = MiniFidgetSpinner::Game::FittedSize(6.2f, c.aspect);
        EXPECT_NEAR(size, c.size, 1e-3f) << c.aspect;
        EXPECT_GE(std::min(size, size * c.aspect), 3.1f - 1e-3f) << "half the shorter side";
    }
    // An aspect of 0 must give half the view, not a division by zero.
    EXPECT_EQ(MiniFidgetSpinner::Game::FittedSize(6.2f, 0), 3.1f) << "no screen yet";
}

}  // namespace
