// The switches toy's rules, driven through whole engine frames with a finger on the screen: the
// hand follows the finger and parks far away without one, a lever is on exactly while the hand
// touches it, a rocker flips its picture at each new press, and a button clicks when its release
// animation's event calls OnButtonUp.

#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniSwitchesAndButtons/game.h"
#include "games/mini/MiniSwitchesAndButtons/register.h"
#include "games/mini/MiniSwitchesAndButtons/switch1.h"
#include "games/mini/MiniSwitchesAndButtons/switch2.h"
#include "games/mini/MiniSwitchesAndButtons/switch3.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using namespace MiniSwitchesAndButtons;

size_t Plays(const std::string& log, const std::string& clip) {
    size_t n = 0;
    const std::string line = "audio: play " + clip;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
}

// A board in code on a 1000 x 1000 screen at 100 pixels a unit, the origin in the middle: the
// toy's Game with its hand (a dynamic fingertip circle without gravity, as in the template), a
// lever at (-3, 0), a rocker at (0, 0) and a button at (3, 0), each 1.6 units square, with the
// shipped sounds and the button's shipped animations.
class SwitchesTest : public ::testing::Test {
protected:
    SwitchesTest() {
        engine::RegisterEngineTypes();
        MiniSwitchesAndButtons::Register();
        SceneObject* cam = scene.CreateObject("Camera");
        cam->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;

        hand = scene.CreateObject("Hand");
        hand->SetPosition(Game::kParked);
        auto* body = hand->AddComponent<engine::Body2D>();
        body->SetGravityScale(0);
        body->SetFixedRotation(true);
        hand->AddComponent<engine::CircleCollider2D>()->SetRadius(0.14f);

        SceneObject* g = scene.CreateObject("Game");
        game = g->AddComponent<Game>();
        game->mCamera = engine::Ref<engine::Camera>(camera);
        game->mHand = engine::Ref<SceneObject>(hand);
        game->mViewSize = {};  // the test's camera stays as it is

        SceneObject* l = Mounted("Lever", {-3, 0}, "Sounds/Toys/SwitchClick");
        lever = l->AddComponent<engine::Animator>();
        // On and off poses of the stick, as the template's clips turn it.
        scene.CreateObject("Pivot", l);
        auto on = engine::AnimationClip::Make(0.1f, false);
        on->AddTrack("Pivot", engine::AnimatedProperty::Rotation).Key(0, 30.0f).Key(0.1f, -30.0f);
        auto off = engine::AnimationClip::Make(0.1f, false);
        off->AddTrack("Pivot", engine::AnimatedProperty::Rotation).Key(0, -30.0f).Key(0.1f, 30.0f);
        lever->SetStates({{"Off", off}, {"On", on}});
        lever->SetDefaultState("Off");
        lever->SetTransitions(
            {{"*", "On", Switch1::kTurnStatus, true}, {"On", "Off", Switch1::kTurnStatus, false}});
        l->AddComponent<Switch1>();
        lever->Play("Off");  // set up after it was enabled, so its default state is started here

        SceneObject* r = Mounted("Rocker", {0, 0}, "Sounds/Toys/SwitchClick2");
        spriteOn =
            eng.GetResources().Load<engine::Sprite>("Games/Mini/SwitchesAndButtons/RockerOn1");
        spriteOff =
            eng.GetResources().Load<engine::Sprite>("Games/Mini/SwitchesAndButtons/RockerOff1");
        EXPECT_TRUE(spriteOn && spriteOff && spriteOn != spriteOff);
        r->AddComponent<engine::SpriteRenderer>()->sprite = spriteOff;
        rocker = r->AddComponent<Switch2>();
        rocker->mSpriteOn = spriteOn;
        rocker->mSpriteOff = spriteOff;

        SceneObject* b = Mounted("Button", {3, 0}, "Sounds/Toys/ButtonPress");
        scene.CreateObject("Cap", b)->AddComponent<engine::SpriteRenderer>();
        button = b->AddComponent<engine::Animator>();
        const std::string clips = "Games/Mini/SwitchesAndButtons/";
        auto& resources = eng.GetResources();
        button->SetStates({{"Idle", resources.Load<engine::AnimationClip>(clips + "ButtonIdle")},
                           {"Down", resources.Load<engine::AnimationClip>(clips + "ButtonDown")},
                           {"Up", resources.Load<engine::AnimationClip>(clips + "ButtonUp")}});
        button->SetDefaultState("Idle");
        button->SetTransitions(
            {{"*", "Down", Switch3::kPressed, true}, {"Down", "Up", Switch3::kPressed, false}});
        b->AddComponent<Switch3>();
        button->Play("Idle");
        Frames(2);
    }

    SceneObject* Mounted(const char* name, Vec2 at, const char* sound) {
        SceneObject* o = scene.CreateObject(name);
        o->SetPosition({at.x, at.y, 1});
        o->AddComponent<engine::BoxCollider2D>()->SetSize({1.6f, 1.6f});
        auto* audio = o->AddComponent<engine::AudioSource>();
        audio->SetPlayOnAwake(false);
        audio->SetClip(eng.GetResources().Load<engine::AudioClip>(sound));
        EXPECT_NE(audio->Clip(), nullptr) << sound;
        return o;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.RunFrame(1.0f / 60.0f);
    }
    static Vec2 Screen(Vec2 w) { return {500 + w.x * 100, 500 - w.y * 100}; }
    void Down(Vec2 w, int frames = 4) {
        eng.GetInput().PointerDown(Screen(w));
        Frames(frames);
    }
    void Move(Vec2 w, int frames = 4) {
        eng.GetInput().PointerMove(Screen(w));
        Frames(frames);
    }
    void Up(Vec2 w, int frames = 4) {
        eng.GetInput().PointerUp(Screen(w));
        Frames(frames);
    }

    engine::LogCapture log;  // outlives the engine, whose quit stops what still plays
    engine::Engine eng{engine::EngineConfig{
        .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = 1000, .screenHeight = 1000}};
    engine::Scene& scene = eng.GetScene();
    SceneObject* hand = nullptr;
    Game* game = nullptr;
    engine::Animator* lever = nullptr;
    Switch2* rocker = nullptr;
    engine::Animator* button = nullptr;
    std::shared_ptr<engine::Sprite> spriteOn, spriteOff;
};

TEST_F(SwitchesTest, TheHandIsAtTheFingerWhileOneIsDownAndFarAwayWithoutOne) {
    EXPECT_EQ(hand->Position(), (Vec3{999, 999, 0})) << "no finger yet";
    const struct {
        const char* step;
        Vec2 at;
        Vec3 want;
    } kSteps[] = {
        {"down", {1.5f, -2.5f}, {1.5f, -2.5f, 0}},
        {"move", {-0.5f, 3}, {-0.5f, 3, 0}},
        // The lifting frame still counts its finger (its phase is Ended); the next one has none.
        {"up", {-0.5f, 3}, {-0.5f, 3, 0}},
        {"none", {}, {999, 999, 0}},
        {"down", {-4, -4}, {-4, -4, 0}},
        {"up", {-4, -4}, {-4, -4, 0}},
        {"none", {}, {999, 999, 0}},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(std::string(s.step) + " " + std::to_string(s.at.x) + "," +
                     std::to_string(s.at.y));
        const std::string step = s.step;
        if (step == "down")
            Down(s.at, 1);
        else if (step == "move")
            Move(s.at, 1);
        else if (step == "up")
            Up(s.at, 1);
        else
            Frames(1);
        const Vec3 p = hand->Position();
        EXPECT_NEAR(p.x, s.want.x, 1e-4f);
        EXPECT_NEAR(p.y, s.want.y, 1e-4f);
        EXPECT_EQ(p.z, 0);
    }
    // A finger resting on empty board leaves the hand there frame after frame.
    Down({1, 1}, 30);
    EXPECT_NEAR(hand->Position().x, 1, 1e-4f);
    EXPECT_NEAR(hand->Position().y, 1, 1e-4f);
}

TEST_F(SwitchesTest, TouchingTheLeverTurnsItOnWithAClickAndMovingOffTurnsItOff) {
    EXPECT_FALSE(lever->GetBool(Switch1::kTurnStatus));
    EXPECT_EQ(lever->CurrentName(), "Off");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        log.Clear();
        Down({-2.5f, 2.5f});  // beside the lever
        EXPECT_FALSE(lever->GetBool(Switch1::kTurnStatus));
        Move({-3, 0.2f});
        EXPECT_TRUE(lever->GetBool(Switch1::kTurnStatus));
        EXPECT_EQ(lever->CurrentName(), "On");
        EXPECT_EQ(Plays(log.Text(), "Sounds/Toys/SwitchClick"), 1u) << log.Text();
        Move({-3.3f, -0.4f}, 20);  // a finger moving about on the lever keeps it on, silently
        EXPECT_TRUE(lever->GetBool(Switch1::kTurnStatus));
        EXPECT_EQ(Plays(log.Text(), "Sounds/Toys/SwitchClick"), 1u) << log.Text();
        Move({-3, 2.5f});  // off it, the finger still down
        EXPECT_FALSE(lever->GetBool(Switch1::kTurnStatus));
        EXPECT_EQ(lever->CurrentName(), "Off");
        Up({-3, 2.5f});
    }
    // Lifting the finger while on the lever ends the contact too: the hand goes far away.
    Down({-3, 0});
    EXPECT_TRUE(lever->GetBool(Switch1::kTurnStatus));
    Up({-3, 0});
    EXPECT_FALSE(lever->GetBool(Switch1::kTurnStatus));
    EXPECT_EQ(log.Text().find("error"), std::string::npos) << log.Text();
}

TEST_F(SwitchesTest, EachNewPressOfTheRockerFlipsItsPictureAndClicks) {
    engine::SpriteRenderer* picture = rocker->mSprite.Get();
    ASSERT_NE(picture, nullptr) << "fetched on the first frame";
    EXPECT_FALSE(rocker->mStatus);
    log.Clear();
    const struct {
        const char* how;
        bool on;
    } kPresses[] = {
        {"tap", true}, {"tap", false}, {"slide in", true}, {"tap", false}, {"tap", true}};
    size_t clicks = 0;
    for (const auto& p : kPresses) {
        SCOPED_TRACE(p.how + std::string(p.on ? " to on" : " to off"));
        if (std::string(p.how) == "tap") {
            Down({0.2f, -0.3f});
        } else {
            Down({0, 2.5f});
            Move({0, 0});
        }
        EXPECT_EQ(rocker->mStatus, p.on);
        EXPECT_EQ(picture->sprite, p.on ? spriteOn : spriteOff);
        EXPECT_EQ(Plays(log.Text(), "Sounds/Toys/SwitchClick2"), ++clicks) << log.Text();
        Move({-0.4f, 0.4f}, 20);  // held and moved about on it: no new press
        EXPECT_EQ(rocker->mStatus, p.on);
        Up({-0.4f, 0.4f});  // lifting changes nothing either
        EXPECT_EQ(rocker->mStatus, p.on);
        EXPECT_EQ(picture->sprite, p.on ? spriteOn : spriteOff);
    }
    EXPECT_EQ(Plays(log.Text(), "Sounds/Toys/SwitchClick2"), 5u);
}

TEST_F(SwitchesTest, TheButtonSinksSilentlyAndClicksWhenItsReleaseAnimationCallsOnButtonUp) {
    ASSERT_EQ(button->CurrentName(), "Idle");
    log.Clear();
    Down({3, 0});
    EXPECT_TRUE(button->GetBool(Switch3::kPressed));
    EXPECT_EQ(button->CurrentName(), "Down");
    Frames(30);  // held down: sunk and silent
    EXPECT_EQ(Plays(log.Text(), "Sounds/Toys/ButtonPress"), 0u) << log.Text();
    Up({3, 0}, 1);
    // The contact ends at the next physics step and the release starts; its event fires 0.05 s
    // into it, so no frame of the first few plays the click.
    for (int f = 0; f < 40 && button->CurrentName() != "Up"; ++f) Frames(1);
    ASSERT_EQ(button->CurrentName(), "Up");
    EXPECT_FALSE(button->GetBool(Switch3::kPressed));
    EXPECT_LT(button->CurrentTime(), 0.05f);
    EXPECT_EQ(Plays(log.Text(), "Sounds/Toys/ButtonPress"), 0u) << "not before the event";
    Frames(12);
    EXPECT_EQ(Plays(log.Text(), "Sounds/Toys/ButtonPress"), 1u) << log.Text();
    // A second press and release clicks once more; a press alone does not.
    Down({2.6f, 0.4f});
    Frames(10);
    EXPECT_EQ(Plays(log.Text(), "Sounds/Toys/ButtonPress"), 1u);
    Up({2.6f, 0.4f}, 20);
    EXPECT_EQ(Plays(log.Text(), "Sounds/Toys/ButtonPress"), 2u) << log.Text();
    EXPECT_EQ(log.Text().find("error"), std::string::npos) << log.Text();
}

TEST(SwitchesCamera, TheViewKeepsTheWholeBoardInEveryShape) {
    const engine::Vec2 view{7.6f, 11.6f};
    const struct {
        float aspect, halfHeight;
    } kShapes[] = {{750.0f / 1334, 7.6f / 2 / (750.0f / 1334)},
                   {1334.0f / 750, 5.8f},
                   {1920.0f / 1080, 5.8f},
                   {1, 5.8f},
                   {0, 5.8f}};
    for (const auto& s : kShapes) {
        SCOPED_TRACE(s.aspect);
        EXPECT_NEAR(Game::FitSize(view, s.aspect), s.halfHeight, 1e-4f);
        const float aspect = s.aspect > 0 ? s.aspect : 1;
        EXPECT_GE(Game::FitSize(view, s.aspect) * aspect * 2, view.x - 1e-4f);
    }
}

}  // namespace
