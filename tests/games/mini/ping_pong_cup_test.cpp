// The ping-pong cup's rules, driven through whole engine frames: the cup's round of five places,
// the release line, the counting at the cup's bottom with its two time locks, what can be
// grabbed, and the ball's knock.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/contact2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/ui/text.h"
#include "games/mini/MiniPingPongCup/ball.h"
#include "games/mini/MiniPingPongCup/game.h"
#include "games/mini/MiniPingPongCup/line.h"
#include "games/mini/MiniPingPongCup/pre_trigger.h"
#include "games/mini/MiniPingPongCup/register.h"
#include "games/mini/MiniPingPongCup/trigger.h"

namespace {

using engine::Body2D;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using MiniPingPongCup::Game;

// The checks are non-fatal and go axis by axis, so a misplaced object reports each wrong
// coordinate under the label in `what`.
void ExpectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// A small toy in code: 100 pixels a unit on a 1000 x 1000 screen, no gravity; the ball (radius
// 0.3, on the drag layer) at its start, a release line at y = -2, and a cup whose mouth and
// bottom zones are triggers (the bottom 0.5 x 0.5 around the cup's place).
class PingPongCupTest : public ::testing::Test {
protected:
    // The game's references are filled in after AddComponent, and the closing frame runs after
    // that. Tests therefore start with the cup already put at (0, 3.64, 0) by the game itself, not
    // by this set-up.
    PingPongCupTest() {
        engine::RegisterEngineTypes();
        MiniPingPongCup::Register();
        SceneObject* cam = scene.CreateObject("Camera");
        cam->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        // Half the view's height: ten units over 1000 pixels give the 100 pixels a unit that
        // Screen() relies on. Change one and the other must follow.
        camera->orthographicSize = 5;
        engine.GetSubsystem<engine::Physics2D>().SetGravity({0, 0});

        SceneObject* root = scene.CreateObject("Game");
        cup = scene.CreateObject("Cup", root);
        cup->AddComponent<Body2D>()->SetKind(engine::BodyKind::Kinematic);
        SceneObject* mouth = scene.CreateObject("Mouth", cup);
        mouth->SetLocalPosition({0, 0.6f, 0});
        mouth->AddComponent<engine::BoxCollider2D>()->SetTrigger(true);
        mouth->AddComponent<MiniPingPongCup::PreTrigger>();
        SceneObject* bottom = scene.CreateObject("Bottom", cup);
        bottomZone = bottom->AddComponent<engine::BoxCollider2D>();
        bottomZone->SetSize({0.5f, 0.5f});
        bottomZone->SetTrigger(true);
        trigger = bottom->AddComponent<MiniPingPongCup::Trigger>();

        SceneObject* line = scene.CreateObject("Line", root);
        line->SetPosition({0, -2, 0});
        auto* lineBox = line->AddComponent<engine::BoxCollider2D>();
        // The line covers y from -2.05 to -1.95 and is 40 units wide, far beyond the ten-unit
        // view, so a ball dragged upwards cannot pass beside it.
        lineBox->SetSize({40, 0.1f});
        lineBox->SetTrigger(true);
        line->AddComponent<MiniPingPongCup::Line>();

        ball = scene.CreateObject("Ball", root);
        // Must match the bit set in m_DragLayers below (1u << 8), or touches on the ball would
        // find nothing to grab.
        ball->SetLayer(8);
        ball->SetLocalPosition(Game::kBallStart);
        ballBody = ball->AddComponent<Body2D>();
        ballBody->SetFast(true);
        ballCollider = ball->AddComponent<engine::CircleCollider2D>();
        ballCollider->SetRadius(0.3f);
        ball->AddComponent<MiniPingPongCup::Ball>();
        // The squeeze is a change of this child's scale. The collider sits on the parent, so its
        // radius does not change with the picture.
        picture = scene.CreateObject("Picture", ball);
        picture->SetLocalScale(Game::kBallScale);

        score = scene.CreateObject("Score", root)->AddComponent<engine::Text>();
        score->SetText("0");

        game = root->AddComponent<Game>();
        game->mCamera = engine::Ref<engine::Camera>(camera);
        game->m_DragLayers = 1u << 8;
        game->mViewSize = {};  // the test's camera stays as it is
        game->mCup = engine::Ref<SceneObject>(cup);
        game->mBall = engine::Ref<SceneObject>(ball);
        game->mScore = engine::Ref<engine::Text>(score);
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
    }
    // The added 0.5 rounds to the nearest frame, so a quotient that float division leaves just
    // under a whole number does not lose one: 0.52 s gives 26 frames, 0.8 s gives 40.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    // Screen y runs downwards, hence the minus: world (0, -3.5) becomes pixel (500, 850). This
    // holds while the camera stays at x = 0, y = 0 with its size of 5.
    Vec2 Screen(Vec2 world) const { return {500 + world.x * 100, 500 - world.y * 100}; }
    void Down(Vec2 w) {
        engine.GetInput().PointerDown(Screen(w));
        Frames(1);
    }
    // More frames with the finger at rest give the joint time to draw the ball after it.
    void Move(Vec2 w, int frames = 1) {
        engine.GetInput().PointerMove(Screen(w));
        Frames(frames);
    }
    void Up(Vec2 w) {
        engine.GetInput().PointerUp(Screen(w));
        Frames(1);
    }
    // The joint is a component of the ball that exists while the ball is held, so null means it is
    // free.
    engine::DragJoint2D* Held() const { return ball->GetComponent<engine::DragJoint2D>(); }
    // Teleports the ball to `at` (world), at rest.
    void PutBall(Vec2 at) {
        // With gravity off, a ball without velocity stays where it is put until something acts on
        // it. Any speed left from before would carry it out of the zone under test.
        ballBody->SetVelocity({0, 0});
        ball->SetPosition({at.x, at.y, 0});
    }
    // Read afresh on each call, because a counted score moves the cup to its next place.
    Vec2 BottomOfCup() const {
        const Vec3 p = cup->Position();
        return {p.x, p.y};
    }

    engine::Engine engine{engine::EngineConfig{
        .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = 1000, .screenHeight = 1000}};
    // Members are initialised in the order they are declared, so this reference must stay below
    // `engine`, whose scene it binds to.
    engine::Scene& scene = engine.GetScene();
    Game* game = nullptr;
    SceneObject* cup = nullptr;
    SceneObject* ball = nullptr;
    SceneObject* picture = nullptr;
    Body2D* ballBody = nullptr;
    engine::CircleCollider2D* ballCollider = nullptr;
    engine::BoxCollider2D* bottomZone = nullptr;
    MiniPingPongCup::Trigger* trigger = nullptr;
    engine::Text* score = nullptr;
};

// Calls NextCup directly, without a throw, and checks what one score changes: the text, the cup's
// place and tilt, and the ball. The fifth row equals the starting place, which closes the round.
TEST_F(PingPongCupTest, FiveScoresTakeTheCupRoundItsPlacesAndBackToTheTopCentre) {
    EXPECT_EQ(Game::instance, game);
    ExpectNear(cup->LocalPosition(), {0, 3.64f, 0}, "first frame: the top centre");
    const struct {
        Vec3 position, angles;
    } kAfter[] = {
        {{2.12f, 3.64f, 0}, {0, 0, 15}}, {{-2.12f, 3.64f, 0}, {0, 0, -15}},
        {{2.27f, 0.15f, 0}, {0, 0, 0}},  {{-2.27f, 0.15f, 0}, {0, 0, 0}},
        {{0, 3.64f, 0}, {0, 0, 0}},
    };
    int n = 0;
    for (const auto& want : kAfter) {
        ++n;
        SCOPED_TRACE(testing::Message() << "score " << n);
        // The ball lands spinning and flying; only its flight is stopped when it goes back.
        ballBody->SetAngularVelocity(400);
        ballBody->SetVelocity({1, -2});
        picture->SetLocalScale(MiniPingPongCup::PreTrigger::kSqueezed);
        game->NextCup();
        EXPECT_EQ(score->GetText(), std::to_string(n));
        ExpectNear(cup->LocalPosition(), want.position, "cup place");
        const Vec3 a = cup->EulerAngles();
        // An angle may be read back a full turn away: 345 for a wanted -15 differs by 360, and the
        // remainder turns that into 0.
        EXPECT_NEAR(std::remainder(a.z - want.angles.z, 360.0f), 0, 1e-2f);
        ExpectNear(ball->LocalPosition(), Game::kBallStart, "the ball is back at its start");
        EXPECT_EQ(ballBody->Velocity(), (Vec2{0, 0}));
        EXPECT_NEAR(ballBody->AngularVelocity(), 400, 1e-3f) << "its spin is kept";
        ExpectNear(picture->LocalScale(), Game::kBallScale, "the picture at its normal size");
        // 26 frames outlast the half-second lock that NextCup starts. Without the wait the next
        // round of the loop would begin inside it.
        Seconds(0.52f);  // past the lock
        EXPECT_TRUE(game->mResetEnable);
    }
    // The index counts on to 5 although the cup is back at its first place, so it must not be read
    // as a place number from 0 to 4.
    EXPECT_EQ(game->mCupIndex, 5);
}

TEST_F(PingPongCupTest, TheReleaseLineLetsGoWhileTheFingerIsDownAndTheNextTouchGrabsAgain) {
    Down({0, -3.5f});
    ASSERT_NE(Held(), nullptr) << "a touch on the ball holds it";
    // Up across the line with the finger kept down.
    for (float y = -3.3f; y <= -0.5f; y += 0.2f) Move({0, y}, 2);
    EXPECT_EQ(Held(), nullptr) << "let go on crossing the line";
    // The game's own reference has to go together with the component, or it would still point at a
    // joint that no longer exists.
    EXPECT_EQ(game->m_TargetJoint.Get(), nullptr);
    const Vec2 flown = ballBody->Position();
    Move({1.5f, -0.5f}, 10);
    EXPECT_EQ(Held(), nullptr) << "the finger no longer steers it";
    EXPECT_GT(ballBody->Velocity().y, 0) << "the ball flies on by itself";
    Up({1.5f, -0.5f});

    // The ball has flown on since the release, so the new touch has to aim at its present
    // position; its radius is just 0.3.
    const Vec2 at = ballBody->Position();
    EXPECT_GT(at.y, flown.y);
    Down(at);
    EXPECT_NE(Held(), nullptr) << "the next touch can grab it again";
    Up(at);
    EXPECT_EQ(Held(), nullptr);
}

// Dynamic comes last on purpose: the same touch point then succeeds, which shows that the two
// refusals came from the body's kind and not from a missed ball.
TEST_F(PingPongCupTest, OnlyADynamicBodyIsGrabbed) {
    for (engine::BodyKind kind :
         {engine::BodyKind::Kinematic, engine::BodyKind::Static, engine::BodyKind::Dynamic}) {
        SCOPED_TRACE(static_cast<int>(kind));
        ballBody->SetKind(kind);
        Frames(1);
        Down({0, -3.5f});
        EXPECT_EQ(Held() != nullptr, kind == engine::BodyKind::Dynamic);
        EXPECT_EQ(game->m_TargetJoint.Get() != nullptr, kind == engine::BodyKind::Dynamic);
        Up({0, -3.5f});
        EXPECT_EQ(Held(), nullptr);
    }
}

TEST_F(PingPongCupTest, TwoEntriesAtTheBottomWithinTheCountDelayCountOnce) {
    // Into the mouth on the way down: the picture is squeezed.
    PutBall({0, 3.64f + 0.6f});
    // The ball's centre is at y = 4.24, so it reaches down to 3.94, while the bottom zone ends at
    // 3.64 + 0.25 = 3.89. The mouth is tested here without starting a count.
    Frames(2);
    ExpectNear(picture->LocalScale(), MiniPingPongCup::PreTrigger::kSqueezed, "squeezed");

    PutBall(BottomOfCup());
    Frames(2);
    // Switching the zone off is what keeps the bounce from starting a second count.
    EXPECT_FALSE(bottomZone->IsEnabled()) << "the bottom is off once the ball is in";
    PutBall({0, 1});  // bounced out ...
    Frames(10);
    PutBall(BottomOfCup());  // ... and in again, 0.24 s after the first entry
    // The clock now stands at 0.24 + 0.8 = 1.04 s after the first entry; the next wait takes it to
    // 1.44 s, past the 1.2 s delay.
    Seconds(0.8f);
    EXPECT_EQ(score->GetText(), "0") << "nothing counts before 1.2 s";
    Seconds(0.4f);
    EXPECT_EQ(score->GetText(), "1");
    EXPECT_TRUE(bottomZone->IsEnabled()) << "re-armed";
    ExpectNear(ball->LocalPosition(), Game::kBallStart, "the ball went back");
    // Longer than the count delay and the half-second lock together, so a late second count would
    // have shown by now.
    Seconds(2);
    EXPECT_EQ(score->GetText(), "1") << "the second entry was never counted";

    // Something that is not the ball neither squeezes nor counts.
    SceneObject* other = scene.CreateObject("Other");
    other->AddComponent<Body2D>();
    other->AddComponent<engine::CircleCollider2D>()->SetRadius(0.2f);
    // The cup has moved on after the score, so its position is read again. The 1.5 s that follow
    // exceed the 1.2 s delay.
    other->SetPosition({cup->Position().x, cup->Position().y, 0});
    Seconds(1.5f);
    EXPECT_TRUE(bottomZone->IsEnabled());
    EXPECT_EQ(score->GetText(), "1");
}

TEST_F(PingPongCupTest, ACountWithinHalfASecondOfTheLastIsDroppedAndTheBottomReArms) {
    game->NextCup();
    ASSERT_EQ(score->GetText(), "1");
    const Vec3 place = cup->LocalPosition();
    Seconds(0.2f);
    // A throw whose count falls inside the lock: the bottom was off and comes back on.
    bottomZone->SetEnabled(false);
    // Called directly, this stands for the end of the count delay, 0.2 s after the last score.
    trigger->FireNewLevel();
    EXPECT_EQ(score->GetText(), "1");
    EXPECT_EQ(game->mCupIndex, 1);
    ExpectNear(cup->LocalPosition(), place, "the cup stays");
    // The zone must come back on even when the count is dropped, or no later ball could enter it
    // and the cup would stop counting.
    EXPECT_TRUE(bottomZone->IsEnabled());
    // 0.2 + 0.32 = 0.52 s since the score, just past the lock.
    Seconds(0.32f);
    trigger->FireNewLevel();
    EXPECT_EQ(score->GetText(), "2") << "after the lock the next throw counts";
}

// The volume is the contact's relative speed over 30, capped at 1: 15 gives 0.5, (18, 24) has
// length 30 and gives 1, and 60 still gives 1. A speed of exactly 5, from (3, 4), plays nothing.
TEST_F(PingPongCupTest, TheKnockIsSilentAtFiveAndFullAtThirty) {
    engine::LogCapture log;
    auto* audio = ball->AddComponent<engine::AudioSource>();
    audio->SetClip(engine.GetResources().Load<engine::AudioClip>("Sounds/Toys/PingPongBounce"));
    ASSERT_NE(audio->Clip(), nullptr);
    auto* piece = ball->GetComponent<MiniPingPongCup::Ball>();
    piece->audio1 = engine::Ref<engine::AudioSource>(audio);
    const struct {
        Vec2 relative;
        bool plays;
        float volume;
    } kCases[] = {
        {{3, 4}, false, 0}, {{0, 15}, true, 0.5f}, {{18, 24}, true, 1}, {{0, 60}, true, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.relative.Length());
        // Without this, the play line logged by an earlier case would satisfy a later one.
        log.Clear();
        // A marker value that none of the cases produces: if it is still there after the contact,
        // the silent case left the volume alone.
        audio->SetVolume(0.33f);
        engine::Contact2D contact;
        contact.relativeVelocity = c.relative;
        piece->OnContactBegin(contact);
        EXPECT_EQ(log.Contains("audio: play Sounds/Toys/PingPongBounce"), c.plays) << log.Text();
        EXPECT_NEAR(audio->Volume(), c.plays ? c.volume : 0.33f, 1e-5f);
    }
}

}  // namespace
