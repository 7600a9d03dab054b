// The steel-ball toy on its shipped templates: how the tray is filled from the shared random
// source, the knock of balls that really collide, what a touch grabs, and that the tray stays in
// view in every screen shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniSteelBall/ball.h"
#include "games/mini/MiniSteelBall/game.h"
#include "games/mini/MiniSteelBall/register.h"
#include "support/utils.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using MiniSteelBall::Game;

constexpr const char* kGame = "Games/Mini/SteelBall/Prefab/Game";
constexpr const char* kBall = "Games/Mini/SteelBall/Prefab/Ball";

class SteelBallTest : public ::testing::Test {
protected:
    // The default size is a portrait screen; the shape tests pass their own width and height. By
    // the time a test body runs, the types are registered, a "Managers" object carries the shared
    // random source, and one frame has passed.
    explicit SteelBallTest(int width = 750, int height = 1334)
        : engine(engine::EngineConfig{
              .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = width, .screenHeight = height}) {
        // Registration comes before the first component is added and before a template is loaded,
        // so the types a template uses are known when it is read.
        engine::RegisterEngineTypes();
        App::Utils::Register();
        MiniSteelBall::Register();
        utils = scene.CreateObject("Managers")->AddComponent<App::Utils>();
        // A frame of zero length lets the new component start without advancing the clock.
        engine.RunFrame(0);
    }

    // The check is an EXPECT because gtest's ASSERT macros only work in functions returning void.
    // A missing template is therefore reported with its path and null is still returned.
    std::shared_ptr<engine::Template> Load(const char* path) {
        auto t = engine.GetResources().Load<engine::Template>(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }
    // The toy as the shell opens it, its first frame run.
    SceneObject* OpenToy() {
        SceneObject* root = engine::Instantiate(engine, *Load(kGame), nullptr);
        EXPECT_NE(root, nullptr);
        Frames(1);
        return root;
    }
    // Each step is a sixtieth of a second, so the frame counts in the tests convert directly to
    // time: Frames(90) is 1.5 seconds.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
    // Returns the balls in child order, which the slot test relies on, or an empty list when the
    // tray has no such container. The pointers are borrowed from the scene and must not be used
    // once the root is destroyed.
    std::vector<SceneObject*> Balls(SceneObject* root) {
        std::vector<SceneObject*> out;
        SceneObject* container = root->FindChild("Tray/Balls");
        if (!container) return out;
        for (size_t i = 0; i < container->ChildCount(); ++i) out.push_back(container->Child(i));
        return out;
    }
    static engine::DragJoint2D* JointOn(SceneObject* o) {
        return o->GetComponent<engine::DragJoint2D>();
    }

    engine::LogCapture log;  // outlives the engine, whose quit stops what still plays
    engine::Engine engine;
    // Bound to the scene inside the engine, so it has to be declared after the engine: members are
    // initialised in declaration order.
    engine::Scene& scene = engine.GetScene();
    App::Utils* utils = nullptr;
};

// The slots FillBalls fills for a source seeded with `seed`, drawn the way App::Utils draws.
std::vector<bool> ExpectedSlots(unsigned seed, int* atNinety = nullptr) {
    // One number is drawn for every slot, filled or not, so the n-th draw belongs to the n-th
    // slot. Skipping a draw for an empty slot would shift every later one.
    std::minstd_rand rng(seed);
    std::vector<bool> filled;
    for (int slot = 0; slot < Game::kSlots; ++slot) {
        // The remainder plus one runs from 1 to 100, so r runs from 0.01 to 1.00. Ten of those
        // hundred values, 91 to 100, lie above 0.9.
        const float r = static_cast<float>(rng() % 100 + 1) / 100.0f;
        // The exact comparison works because 90 / 100.0f rounds to the same float as the literal
        // 0.9f. The counter is added to and not reset, so a caller can total it over several
        // seeds.
        if (atNinety && r == 0.9f) ++*atNinety;
        filled.push_back(!(r > 0.9f));
    }
    return filled;
}

TEST_F(SteelBallTest, TheTrayHoldsRowsOfSixAndFiveAtTheirSlots) {
    struct Case {
        int row, slot;
        Vec3 at;
    };
    // Neighbours in a row are 1.16 apart and rows 1.06 apart, centred on the origin. Rows of six
    // start at -2.5 * 1.16 = -2.9 and rows of five at -2 * 1.16 = -2.32; row 4 slot 3 is -2.9 + 3
    // * 1.16 = 0.58 across and 2 * 1.06 = 2.12 up.
    const Case cases[] = {
        {0, 0, {-2.9f, -2.12f, 0}}, {0, 5, {2.9f, -2.12f, 0}}, {1, 0, {-2.32f, -1.06f, 0}},
        {1, 4, {2.32f, -1.06f, 0}}, {2, 2, {-0.58f, 0, 0}},    {3, 2, {0, 1.06f, 0}},
        {4, 3, {0.58f, 2.12f, 0}},
    };
    int total = 0;
    for (int row = 0; row < Game::kRows; ++row) total += Game::RowLength(row);
    EXPECT_EQ(total, 28);
    EXPECT_EQ((std::vector<int>{Game::RowLength(0), Game::RowLength(1), Game::RowLength(2),
                                Game::RowLength(3), Game::RowLength(4)}),
              (std::vector<int>{6, 5, 6, 5, 6}));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " slot " << c.slot);
        const Vec3 p = Game::SlotPosition(c.row, c.slot);
        EXPECT_NEAR(p.x, c.at.x, 1e-5f);
        EXPECT_NEAR(p.y, c.at.y, 1e-5f);
        EXPECT_EQ(p.z, 0);
    }
}

TEST_F(SteelBallTest, EachSlotStaysEmptyExactlyWhenItsDrawIsAboveNinety) {
    // Seeds whose draws leave slots empty in different places; the balls present must be the
    // filled slots, in slot order, at their slots' positions.
    int atNinety = 0, emptied = 0;
    for (unsigned seed : {1u, 7u, 42u, 1234u, 99991u, 31337u, 2024u, 5u, 77u, 808u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The source must be seeded before the toy opens, since opening it draws the numbers that
        // fill the tray.
        utils->mRandom.seed(seed);
        SceneObject* root = OpenToy();
        const std::vector<bool> filled = ExpectedSlots(seed, &atNinety);
        std::vector<Vec3> expected;
        // The slot number runs on across rows while j restarts in each: row 1, j = 2 is slot 6 + 2
        // = 8.
        for (int row = 0, slot = 0; row < Game::kRows; ++row)
            for (int j = 0; j < Game::RowLength(row); ++j, ++slot)
                if (filled[slot]) expected.push_back(Game::SlotPosition(row, j));
        emptied += Game::kSlots - static_cast<int>(expected.size());
        const std::vector<SceneObject*> balls = Balls(root);
        // Fatal on a mismatch, because the loop below indexes both lists with the same i.
        ASSERT_EQ(balls.size(), expected.size());
        for (size_t i = 0; i < balls.size(); ++i) {
            // Local positions are compared because SlotPosition is relative to the container,
            // which itself sits a little below the world origin.
            EXPECT_NEAR(balls[i]->LocalPosition().x, expected[i].x, 1e-5f) << "ball " << i;
            EXPECT_NEAR(balls[i]->LocalPosition().y, expected[i].y, 1e-5f) << "ball " << i;
        }
        // The frame after Destroy clears this tray away before the next seed opens another.
        scene.Destroy(root);
        Frames(1);
    }
    // These last two checks keep the test from passing emptily: without an emptied slot or a draw
    // of exactly 0.9, neither side of the limit would have been tried.
    EXPECT_GT(emptied, 0) << "the seeds left some slots empty";
    EXPECT_GT(atNinety, 0) << "a draw of exactly 0.9 came up (and filled its slot)";
}

TEST_F(SteelBallTest, AboutOneSlotInTenStaysEmptyOverManySeeds) {
    // One toy serves all 300 rounds. Each round points its container reference at a fresh object
    // and calls FillBalls directly, which is far cheaper than opening the toy each time.
    Game* game = OpenToy()->GetComponent<Game>();
    int slots = 0, balls = 0;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // The seeds are fixed, so the measured share is the same on every run and the tolerance
        // below cannot fail by chance.
        utils->mRandom.seed(seed * 7919u);
        SceneObject* container = scene.CreateObject("Container");
        container->SetActive(false);  // counted, never simulated
        game->mBallContainer = engine::Ref<SceneObject>(container);
        game->FillBalls();
        ASSERT_LE(container->ChildCount(), 28u);
        balls += static_cast<int>(container->ChildCount());
        slots += Game::kSlots;
        scene.Destroy(container);
        if (seed % 50 == 0) Frames(1);  // the destroyed trays go at the end of a frame
    }
    // The cast makes this a floating-point division; in integers the quotient would be 0 or 1.
    const double emptyShare = 1.0 - static_cast<double>(balls) / slots;
    // 300 trays of 28 slots make 8400 draws, of which about 840 should leave a slot empty. The
    // tolerance accepts 714 to 966.
    EXPECT_NEAR(emptyShare, 0.10, 0.015);
}

TEST_F(SteelBallTest, WithoutTheSharedSourceEverySlotIsFilled) {
    scene.Destroy(utils->GetObject());
    Frames(1);
    // Confirms the source is really gone before the toy opens; otherwise the count below would say
    // nothing about the case without it.
    ASSERT_EQ(App::Utils::instance, nullptr);
    EXPECT_EQ(Balls(OpenToy()).size(), 28u);
}

// Ball A is sent at `speed` straight at ball B, which rests; both knock by the rule.
TEST_F(SteelBallTest, BallsThatCollideClackByTheKnockRule) {
    struct Case {
        float speed;
        bool plays;
        float volume;
    };
    // The volumes follow speed / 30 held at 1: 12 gives 0.4, 21 gives 0.7, and 45 would give 1.5
    // but stays at 1. A knock at speed 4 must be silent.
    const Case cases[] = {{4, false, 0}, {12, true, 0.4f}, {21, true, 0.7f}, {45, true, 1}};
    auto ballTemplate = Load(kBall);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        // Both balls are new in each case, so the first clack takes the first clip every time.
        SceneObject* a = engine::Instantiate(engine, *ballTemplate, nullptr);
        SceneObject* b = engine::Instantiate(engine, *ballTemplate, nullptr);
        // The centres are 1.2 apart and a ball's radius is 0.5, which leaves a gap of 0.2. Even
        // the slowest ball, covering 4 / 60 of a unit per frame, closes it well within the 20
        // frames.
        a->SetPosition({-1.2f, 0, 0});
        b->SetPosition({0, 0, 0});
        // Without damping the ball still has its starting speed when it hits, so the expected
        // volume can be worked out from that speed.
        for (SceneObject* o : {a, b}) o->GetComponent<engine::Body2D>()->SetLinearDamping(0);
        Frames(1);  // first frames: the balls fetch their sources
        // Cleared after the settling frame, so the search below sees only what the knock logged.
        log.Clear();
        a->GetComponent<engine::Body2D>()->SetVelocity({c.speed, 0});
        Frames(20);
        const std::string text = log.Text();
        EXPECT_EQ(text.find("audio: play Sounds/Toys/SteelClack1") != std::string::npos, c.plays)
            << text;
        if (c.plays) {
            // The resting ball must sound as loud as the moving one, so both are checked against
            // the same volume.
            for (SceneObject* o : {a, b}) {
                auto* source = o->GetComponent<MiniSteelBall::Ball>()->audio1.Get();
                ASSERT_NE(source, nullptr);
                EXPECT_EQ(source, o->GetComponent<engine::AudioSource>());
                EXPECT_NEAR(source->Volume(), c.volume, 0.01f);
            }
        }
        scene.Destroy(a);
        scene.Destroy(b);
        Frames(1);
    }
}

TEST_F(SteelBallTest, SuccessiveClacksOfOneBallTakeTheClipsInTurn) {
    auto ballTemplate = Load(kBall);
    SceneObject* ball = engine::Instantiate(engine, *ballTemplate, nullptr);
    SceneObject* wall = scene.CreateObject("Wall");
    // The ball starts 2 units from the wall's centre and can travel 15 * 10 / 60 = 2.5 units in
    // the ten frames, enough to reach its near side.
    wall->SetPosition({2, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>()->SetSize({1, 6});
    auto* body = ball->GetComponent<engine::Body2D>();
    body->SetLinearDamping(0);
    Frames(1);
    std::vector<std::string> clips;
    for (int knock = 0; knock < 3; ++knock) {
        // Position and velocity are both set anew each round, because the previous knock threw the
        // ball back.
        ball->SetPosition({0, 0, 0});
        body->SetVelocity({15, 0});
        Frames(10);
        // The source still holds the clip it played last, so reading it after each knock records
        // the order. The third entry shows the turn going back to the first clip.
        clips.push_back(ball->GetComponent<engine::AudioSource>()->Clip()->ResourcePath());
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"Sounds/Toys/SteelClack1", "Sounds/Toys/SteelClack2",
                                               "Sounds/Toys/SteelClack1"}));
}

TEST_F(SteelBallTest, ATouchGrabsABallAndATouchOnTheFeltOrTheRimGrabsNothing) {
    // A fixed seed gives the same tray on each run, and with it the same first and last ball.
    utils->mRandom.seed(3);
    SceneObject* root = OpenToy();
    const engine::Camera* camera = root->FindChild("Camera")->GetComponent<engine::Camera>();
    // Input takes screen coordinates while the balls live in world units, so every touch goes
    // through the toy's own camera.
    auto screen = [&](Vec2 world) {
        const Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return Vec2{s.x, s.y};
    };
    std::vector<SceneObject*> balls = Balls(root);
    ASSERT_FALSE(balls.empty());
    auto noJoints = [&] {
        for (SceneObject* b : balls)
            if (JointOn(b)) return false;
        return true;
    };
    engine::Input& input = engine.GetInput();
    const Vec2 tray = {0, -0.3f};  // the container's world position
    // Between the balls of the bottom row, and on the left rim (a collider without a body).
    for (Vec2 empty : {Vec2{-2.32f, -2.12f} + tray, Vec2{-4.2f, 0}}) {
        SCOPED_TRACE(testing::Message() << "at " << empty.x << ", " << empty.y);
        // The first point is midway between the bottom row's slots 0 and 1: (-2.9 - 1.74) / 2 =
        // -2.32.
        input.PointerDown(screen(empty));
        Frames(1);
        EXPECT_TRUE(noJoints());
        // Sliding over a ball does not pick it up.
        input.PointerMove(screen({balls[0]->Position().x, balls[0]->Position().y}));
        // Several frames pass with the finger over the ball, showing that only the press decides
        // what is grabbed, not a later move.
        Frames(3);
        EXPECT_TRUE(noJoints());
        // Ends this touch before the next point is tried, so each press starts a touch of its own.
        input.PointerUp(screen(empty));
        Frames(1);
    }
    // A ball follows the finger and is let go on the release.
    SceneObject* ball = balls.back();
    const Vec2 from{ball->Position().x, ball->Position().y};
    input.PointerDown(screen(from));
    Frames(1);
    ASSERT_NE(JointOn(ball), nullptr);
    // The target lies above the top row, whose world height is 2.12 - 0.3 = 1.82. A ball's centre
    // can rise to 4.4 - 0.5 = 3.9 under the top wall, so 3.8 is just within reach.
    const Vec2 to{0, 3.8f};
    input.PointerMove(screen(to));
    Frames(90);
    EXPECT_LT((Vec2{ball->Position().x, ball->Position().y} - to).Length(), 0.6f);
    input.PointerUp(screen(to));
    Frames(1);
    EXPECT_EQ(JointOn(ball), nullptr);
    // The game's own reference must be empty too, not only the ball free of its joint.
    EXPECT_EQ(root->GetComponent<Game>()->m_TargetJoint.Get(), nullptr);
}

TEST_F(SteelBallTest, BallsFlungAsHardAsTheFingerCanStayInsideTheWalls) {
    utils->mRandom.seed(8);
    SceneObject* root = OpenToy();
    const engine::Camera* camera = root->FindChild("Camera")->GetComponent<engine::Camera>();
    auto screen = [&](Vec2 world) {
        const Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return Vec2{s.x, s.y};
    };
    engine::Input& input = engine.GetInput();
    const std::vector<SceneObject*> balls = Balls(root);
    ASSERT_GE(balls.size(), 3u);
    // Pulled towards a point far past a corner of the screen for two frames, then let go in full
    // flight (Box2D's top speed, 2 units a step).
    float fastest = 0;
    // The four targets are the four diagonals, so balls are driven towards each corner of the
    // tray.
    const Vec2 throws[] = {{60, 40}, {-60, -40}, {-60, 40}, {60, -40}};
    for (size_t k = 0; k < 4; ++k) {
        // With 16 balls or more this picks balls 0, 5, 10 and 15; the remainder keeps the index in
        // range for a thinner tray.
        SceneObject* ball = balls[k * 5 % balls.size()];
        input.PointerDown(screen({ball->Position().x, ball->Position().y}));
        Frames(1);
        ASSERT_NE(JointOn(ball), nullptr);
        input.PointerMove(screen(throws[k]));
        // Frames 0 and 1 run with the finger down, the release comes just before frame 2, and the
        // remaining 60 frames give one second of free flight.
        for (int f = 0; f < 62; ++f) {
            if (f == 2) input.PointerUp(screen(throws[k]));
            Frames(1);
            for (SceneObject* b : balls)
                fastest = std::max(fastest, b->GetComponent<engine::Body2D>()->Velocity().Length());
        }
    }
    // At 60 steps a second the top speed is 2 * 60 = 120 units a second, so 40 proves a hard throw
    // without demanding the limit.
    EXPECT_GT(fastest, 40) << "the balls really flew";
    // The floor inside the walls, less a ball's radius (and Box2D's contact slop).
    for (SceneObject* b : balls) {
        const Vec3 p = b->Position();
        // The inner wall faces are at x = -3.9 and 3.9, so a centre may reach 3.42. The tray is
        // centred across but shifted down by 0.3, which is why height needs two separate limits,
        // -4.52 and 3.92.
        EXPECT_LE(std::fabs(p.x), 3.9f - 0.5f + 0.02f);
        EXPECT_GE(p.y, -0.3f - 4.7f + 0.5f - 0.02f);
        EXPECT_LE(p.y, -0.3f + 4.7f - 0.5f + 0.02f);
    }
}

// The tray and everything inside its walls stay on screen in each shape the toy ships in.
class SteelBallShapes : public SteelBallTest, public ::testing::WithParamInterface<Vec2> {
protected:
    // gtest sets the parameter before it constructs the fixture, so GetParam can already be used
    // to size the engine's screen.
    SteelBallShapes()
        : SteelBallTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}
};

TEST_P(SteelBallShapes, TheWholeTrayIsInView) {
    SceneObject* root = OpenToy();
    const engine::Camera* camera = root->FindChild("Camera")->GetComponent<engine::Camera>();
    // The floor inside the four walls (1 unit thick), and the frame's rim around it.
    auto wall = [&](const char* name) { return root->FindChild(name)->Position(); };
    const float rim = 0.45f;
    // Half a wall's thickness leads from its centre to its inner face, and the rim then reaches
    // back outwards. With the left inner face at -3.9, low.x is -4.35.
    const Vec3 low{wall("Tray/WallLeft").x + 0.5f - rim, wall("Tray/WallBottom").y + 0.5f - rim, 0};
    const Vec3 high{wall("Tray/WallRight").x - 0.5f + rim, wall("Tray/WallTop").y - 0.5f + rim, 0};
    // Guards against walls read from wrong places: a collapsed box would be in view in any shape.
    ASSERT_GT(high.x - low.x, 8);
    for (Vec3 corner : {low, high}) {
        const Vec3 s = camera->WorldToScreenPoint(corner);
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, GetParam().x);
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, GetParam().y);
    }
    // The table under it covers the screen.
    const engine::Bounds table =
        root->FindChild("Table")->GetComponent<engine::SpriteRenderer>()->WorldBounds();
    // Screen y grows downwards and world y upwards, so the screen's origin is held against the
    // table's least x and greatest y, and the far corner against the opposite pair.
    const Vec3 topLeft = camera->ScreenToWorldPoint({0, 0, 10});
    const Vec3 bottomRight = camera->ScreenToWorldPoint({GetParam().x, GetParam().y, 10});
    EXPECT_LE(table.Min().x, topLeft.x);
    EXPECT_GE(table.Max().x, bottomRight.x);
    EXPECT_LE(table.Min().y, bottomRight.y);
    EXPECT_GE(table.Max().y, topLeft.y);
}

// Portrait and landscape of the same size, a wide screen and a squarer portrait one; each builds
// its own engine at that size.
INSTANTIATE_TEST_SUITE_P(Screens, SteelBallShapes,
                         ::testing::Values(Vec2{750, 1334}, Vec2{1334, 750}, Vec2{1920, 1080},
                                           Vec2{1536, 2048}));

}  // namespace
