// The smiley toy's rules: the curve builders, the fan mesh, the back vertex, the pull states with
// their faces and stretch volume, the shot, the contact rule and the glide home, driven through
// whole engine frames on the real behaviours.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "games/mini/SmileyBoomBoom/ball.h"
#include "games/mini/SmileyBoomBoom/bezier_utils.h"
#include "games/mini/SmileyBoomBoom/game.h"
#include "games/mini/SmileyBoomBoom/register.h"

namespace {

using engine::Vec3;
using SmileyBoomBoom::Ball;
using SmileyBoomBoom::BezierUtils;
using Status = SmileyBoomBoom::Ball::Status;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Compares the builders with the textbook formulas. Despite its name, GetCubicBeizerList takes one
// control point and gives the quadratic curve; GetThreePowerBeizerList takes two and gives the
// cubic one.
TEST(SmileyBezier, ListsHoldThePointsAfterTheStartUpToTheEndAndNothingForNoSegments) {
    const Vec3 a{0, 0, 0}, b{1, 2, 0}, c{3, -1, 1}, d{4, 4, 2};
    const auto line = [&](float t) { return a * (1 - t) + d * t; };
    const auto quad = [&](float t) {
        return a * ((1 - t) * (1 - t)) + b * (2 * (1 - t) * t) + d * (t * t);
    };
    const auto cubic = [&](float t) {
        const float u = 1 - t;
        return a * (u * u * u) + b * (3 * t * u * u) + c * (3 * t * t * u) + d * (t * t * t);
    };
    for (int segments : {1, 4}) {
        SCOPED_TRACE(segments);
        const auto l = BezierUtils::GetLineBeizerList(a, d, segments);
        const auto q = BezierUtils::GetCubicBeizerList(a, b, d, segments);
        const auto k = BezierUtils::GetThreePowerBeizerList(a, b, c, d, segments);
        ASSERT_EQ(l.size(), size_t(segments));
        ASSERT_EQ(q.size(), size_t(segments));
        ASSERT_EQ(k.size(), size_t(segments));
        for (int i = 0; i < segments; ++i) {
            const float t = float(i + 1) / float(segments);  // 0.25, 0.5, 0.75, 1 for four
            ExpectNear(l[i], line(t));
            ExpectNear(q[i], quad(t));
            ExpectNear(k[i], cubic(t));
        }
        // Compared exactly, without tolerance: at t = 1 the weights of the other points are 0 and
        // that of the end point is 1.
        EXPECT_EQ(k.back(), d) << "the end point closes every list";
    }
    // A negative count must give an empty list; turned into an unsigned size it would ask for an
    // enormous one.
    for (int segments : {0, -1, -36}) {
        EXPECT_TRUE(BezierUtils::GetLineBeizerList(a, d, segments).empty());
        EXPECT_TRUE(BezierUtils::GetCubicBeizerList(a, b, d, segments).empty());
        EXPECT_TRUE(BezierUtils::GetThreePowerBeizerList(a, b, c, d, segments).empty());
    }
    // The buffer form writes the same points over whatever the buffer held.
    std::vector<Vec3> buffer(9, Vec3{7, 7, 7});
    // The buffer starts with nine points and must end with four, so old contents have to be
    // dropped, not just overwritten from the front.
    BezierUtils::GetThreePowerBeizerList(a, b, c, d, 4, buffer);
    EXPECT_EQ(buffer, BezierUtils::GetThreePowerBeizerList(a, b, c, d, 4));
    BezierUtils::GetThreePowerBeizerList(a, b, c, d, 0, buffer);
    EXPECT_TRUE(buffer.empty());
}

// Vertex 0 is the fan's middle, so rim numbers run from 1 to n and a plain modulo would not do: 72
// + 1 wraps to 1, and 1 - 1 wraps to 72. Half a turn from 55 ends on 19 either way, as 91 - 72 and
// as 55 - 36.
TEST(SmileyRim, IndicesWrapWithinOneToN) {
    const struct {
        int index, step, want;
    } kCases[] = {{72, 1, 1}, {1, -1, 72}, {55, 36, 19}, {55, -36, 19}, {10, 1, 11}, {1, 72, 1}};
    for (const auto& c : kCases)
        EXPECT_EQ(Ball::WrapRim(c.index, c.step, 72), c.want) << c.index << " " << c.step;
}

// One ball at the origin with its body, collider and audio source, the hand beside it, and
// optionally the toy's Game with a camera: 100 pixels a unit, the origin at pixel (500, 500).
class SmileyTest : public ::testing::Test {
protected:
    // Materials and hand are set after the component is added and before any frame runs. The mesh
    // is built on the first frame, so tests that look at it begin with Frames(1).
    SmileyTest() {
        engine::RegisterEngineTypes();
        SmileyBoomBoom::Register();
        eng.GetSubsystem<engine::Physics2D>().SetGravity({0, 0});
        hand = scene.CreateObject("Hand");
        engine::SceneObject* o = scene.CreateObject("Ball");
        body = o->AddComponent<engine::Body2D>();
        body->SetGravityScale(0);
        body->SetFixedRotation(true);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(1.1f);
        o->AddComponent<engine::AudioSource>();
        ball = o->AddComponent<Ball>();
        ball->mat0 = engine::Material::Create();
        ball->mat1 = engine::Material::Create();
        ball->mHand = engine::Ref<engine::SceneObject>(hand);
    }
    // Kept apart from the constructor because most tests place the hand themselves. With Game
    // present, the pointer moves the hand and the stretch sound gets its volume.
    void WithGame() {
        engine::SceneObject* cam = scene.CreateObject("Camera");
        cam->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        engine::SceneObject* g = scene.CreateObject("Game");
        stretch = g->AddComponent<engine::AudioSource>();
        game = g->AddComponent<SmileyBoomBoom::Game>();
        game->mCamera = engine::Ref<engine::Camera>(camera);
        game->mBall = engine::Ref<Ball>(ball);
        game->mHand = engine::Ref<engine::SceneObject>(hand);
        // Ten units across the 1000-pixel screen make 100 pixels a unit, so pixel x = 680 is world
        // x = 1.8.
        game->mViewSize = {10, 10};
    }
    void Frames(int n) {
        // Frames of 1/60 s are shorter than a physics step, so a single frame may pass without
        // one. Tests that watch the body move need several.
        for (int i = 0; i < n; ++i) eng.RunFrame(1.0f / 60.0f);
    }
    // Sets the hand directly, without pointer or Game, so the ball's reaction is tested on its
    // own. The ball rests at the origin, which makes `at` the pull itself.
    void Pull(Vec3 at) {
        hand->SetPosition(at);
        Frames(1);
    }
    const std::shared_ptr<engine::Material>& Face() const { return ball->render.Get()->material; }
    // An exact comparison with the undeformed points, so a rim that is merely close to round does
    // not pass.
    bool Circular() const { return ball->mesh->Vertices() == ball->points0; }

    engine::Engine eng{engine::EngineConfig{.screenWidth = 1000, .screenHeight = 1000}};
    engine::Scene& scene = eng.GetScene();
    engine::SceneObject* hand = nullptr;
    engine::Body2D* body = nullptr;
    Ball* ball = nullptr;
    SmileyBoomBoom::Game* game = nullptr;
    engine::AudioSource* stretch = nullptr;
};

// The 72 rim vertices are 5 degrees apart, and vertex k lies at (k - 1) * 5 degrees: 19 at 90, 37
// at 180, 55 at 270. The UVs map the same circle into the unit square around (0.5, 0.5).
TEST_F(SmileyTest, TheFirstFrameBuildsAClosedFanOf73VerticesAnd72Triangles) {
    Frames(1);
    ASSERT_NE(ball->mesh, nullptr);
    ASSERT_NE(ball->render.Get(), nullptr);
    EXPECT_EQ(Face(), ball->mat0);
    const engine::Mesh& m = *ball->mesh;
    ASSERT_EQ(m.VertexCount(), 73u);
    ASSERT_EQ(m.TriangleCount(), 72u);
    ASSERT_EQ(m.UVs().size(), 73u);
    EXPECT_EQ(m.Vertices()[0], (Vec3{0, 0, 0}));
    EXPECT_EQ(m.UVs()[0], (engine::Vec2{0.5f, 0.5f}));
    const struct {
        int vertex;
        Vec3 at;
        engine::Vec2 uv;
    } kRim[] = {{1, {1.1f, 0, 0}, {1, 0.5f}},
                {19, {0, 1.1f, 0}, {0.5f, 1}},
                {37, {-1.1f, 0, 0}, {0, 0.5f}},
                {55, {0, -1.1f, 0}, {0.5f, 0}},
                {2,
                 {1.1f * std::cos(0.0872665f), 1.1f * std::sin(0.0872665f), 0},
                 {0.5f + 0.5f * std::cos(0.0872665f), 0.5f + 0.5f * std::sin(0.0872665f)}}};
    for (const auto& r : kRim) {
        SCOPED_TRACE(r.vertex);
        ExpectNear(m.Vertices()[r.vertex], r.at);
        EXPECT_NEAR(m.UVs()[r.vertex].x, r.uv.x, 1e-5f);
        EXPECT_NEAR(m.UVs()[r.vertex].y, r.uv.y, 1e-5f);
    }
    const std::vector<int>& t = m.Triangles();
    // Triangle j is (0, j + 2, j + 1), which runs clockwise as the rim numbers go anticlockwise.
    // For the last one, j = 71, the index 73 does not exist and wraps to 1.
    EXPECT_EQ((std::vector<int>{t[0], t[1], t[2]}), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ((std::vector<int>{t[213], t[214], t[215]}), (std::vector<int>{0, 1, 72}))
        << "the last triangle closes the fan on vertex 1";
    for (size_t j = 0; j < 72; ++j) EXPECT_EQ(t[j * 3], 0);
    EXPECT_EQ(ball->points, ball->points0);
    EXPECT_EQ(m.Normals().size(), 73u);
    EXPECT_EQ(m.Tangents().size(), 73u);
}

TEST_F(SmileyTest, TheBackVertexIsTheRimPointFarthestFromTheHand) {
    Frames(1);
    const struct {
        Vec3 hand;
        int back;
    } kCases[] = {{{0, 3, 0}, 55},  // straight up: the rim vertex at 270 degrees
                  {{3, 0, 0}, 37},  // right: 180 degrees
                  {{-3, 0, 0}, 1},  // left: 0 degrees
                  {{2, 2, 0}, 46},  // 45 degrees: 225
                  {{0, 0, 0}, 1}};  // no pull: nothing is more than 100 degrees away
    for (const auto& c : kCases) {
        // The pull is written straight into the ball and no frame runs, so just the search for the
        // vertex is tested. For (2, 2) the hand is at 45 degrees, its opposite at 225, and 225 / 5
        // + 1 = 46.
        ball->mForce = c.hand;
        EXPECT_EQ(ball->GetVertiveIndex0(), c.back) << c.hand.x << ", " << c.hand.y;
    }
    ball->mForce = {0, -2, 0};
    // The angle comes back between 0 and 360, so straight down is 270 and not the -90 that atan2
    // gives.
    EXPECT_NEAR(ball->GetHandAngle(), 270, 1e-4f);
    // The start point lies on the rim opposite the hand: for 270 degrees that is the top, (0,
    // 1.1).
    ExpectNear(ball->GetBeizerP0(270), {0, 1.1f, 0});
}

// The steps share one ball and their order matters, since the face depends on what came before:
// (0.3, 0.2) keeps the strained face just because a break preceded it. The break needs a pull
// longer than 2, and up to there the boom force is 0.
TEST_F(SmileyTest, ThePullDecidesStateFaceAndStretchVolume) {
    Frames(1);
    const struct {
        Vec3 hand;
        Status status;
        bool strained;
        float boom;  // GetBoomForce; the stretch plays at boom / 7
        bool circular;
    } kSteps[] = {
        {{0.5f, 0.5f, 0}, Status::Idle, false, 0, true},  // within the face
        {{1.1f, 0, 0}, Status::Idle, false, 0, true},     // on the rim
        {{2, 0, 0}, Status::Darg, false, 0, false},       // exactly 2: normal face, silent
        {{2.01f, 0, 0}, Status::DragBreak, true, 2.01f, false},
        {{0, -7, 0}, Status::DragBreak, true, 7, false},
        {{0.3f, 0.2f, 0}, Status::Idle, true, 0, true},  // back inside: round, still strained
        {{1.5f, 1, 0}, Status::Darg, false, 0, false},   // the next pull relaxes the face
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(testing::Message() << s.hand.x << ", " << s.hand.y);
        Pull(s.hand);
        EXPECT_EQ(ball->mStatus, s.status);
        EXPECT_EQ(Face(), s.strained ? ball->mat1 : ball->mat0);
        EXPECT_NEAR(ball->GetBoomForce(), s.boom, 1e-5f);
        // Dividing by 7 makes a pull of 7 play at full volume; 2.01 already starts at about 0.29,
        // so the sound sets in with a jump and not from silence.
        EXPECT_NEAR(SmileyBoomBoom::Game::StretchVolume(ball->GetBoomForce()), s.boom / 7, 1e-6f);
        EXPECT_EQ(Circular(), s.circular);
    }
}

TEST_F(SmileyTest, APullStretchesATeardropFromTheBackOfTheRimToTheFinger) {
    Frames(1);
    Pull({0, 3, 0});
    const std::vector<Vec3>& v = ball->mesh->Vertices();
    // 0.45 is 0.15 of the pull of 3.
    ExpectNear(v[0], {0, 0.45f, 0});   // the middle leans towards the finger
    ExpectNear(v[55], {0, -1.1f, 0});  // the back stays on the rim, opposite the finger
    ExpectNear(v[19], {0, 3, 0});      // the tip is at the finger
    // Stepping up from vertex 55 goes from 270 degrees towards 275 and so to the right; stepping
    // down goes left. At k = 36 both reach vertex 19, the tip.
    for (int k = 1; k <= 36; ++k) {
        // Mirror images on either side of the pull, the one stepping up bulging to the right.
        const Vec3 up = v[Ball::WrapRim(55, k, 72)], down = v[Ball::WrapRim(55, -k, 72)];
        EXPECT_NEAR(up.x, -down.x, 1e-4f) << k;
        EXPECT_NEAR(up.y, down.y, 1e-4f) << k;
        // The tip is left out because it lies on the pull's axis, where x is 0.
        if (k < 36) {
            EXPECT_GT(up.x, 0) << k;
        }
    }
    // Near the back the sides stay about as wide as the face; the bulge shrinks with the pull.
    const float wide3 = v[Ball::WrapRim(55, 18, 72)].x;
    // The width at the first pull was copied into a float beforehand, because this pull changes
    // the vertices that `v` refers to. Doubling the pull may widen the side by less than 0.5.
    Pull({0, 6, 0});
    EXPECT_LT(ball->mesh->Vertices()[Ball::WrapRim(55, 18, 72)].x, wide3 + 0.5f);
    ExpectNear(ball->mesh->Vertices()[19], {0, 6, 0});
}

// Goes the whole way from pointer through Game and hand to the ball. The short pull comes first
// and must leave ball and hand at rest at the origin, since the second pull starts from there.
TEST_F(SmileyTest, ReleasingPastTheBreakShootsAgainstThePullAndAShortPullShootsNothing) {
    WithGame();
    Frames(1);
    engine::Input& input = eng.GetInput();
    // A pull to 1.8 (Darg) and release: nothing flies.
    input.PointerDown({500, 500});
    Frames(1);
    input.PointerMove({680, 500});
    Frames(2);
    EXPECT_EQ(ball->mStatus, Status::Darg);
    EXPECT_FLOAT_EQ(stretch->Volume(), 0);
    input.PointerUp({680, 500});
    Frames(3);
    EXPECT_EQ(ball->mStatus, Status::Idle);
    EXPECT_EQ(hand->Position(), (Vec3{0, 0, 0}));
    EXPECT_NEAR(body->Velocity().Length(), 0, 1e-6f);

    // A pull to (3, 0) and release: off at (-90, 0).
    input.PointerDown({500, 500});
    Frames(1);
    input.PointerMove({800, 500});
    Frames(2);
    ASSERT_EQ(ball->mStatus, Status::DragBreak);
    // The boom force equals the pull of 3, so the volume is 3 / 7, about 0.43.
    EXPECT_NEAR(stretch->Volume(), 3.0f / 7, 1e-4f);
    EXPECT_TRUE(game->mIshold);
    input.PointerUp({800, 500});
    Frames(1);  // the touch ends
    Frames(1);  // no finger: the shot
    EXPECT_EQ(ball->mStatus, Status::TanTan);
    EXPECT_FALSE(game->mIshold);
    EXPECT_TRUE(Circular()) << "the flying ball is round";
    // Thirty times the pull of 3, with the sign turned round.
    EXPECT_NEAR(body->Velocity().x, -90, 1e-3f);
    EXPECT_NEAR(body->Velocity().y, 0, 1e-3f);
    EXPECT_FLOAT_EQ(stretch->Volume(), 0);
    // In flight the ball ignores the hand.
    input.PointerDown({500, 300});
    Frames(1);
    EXPECT_EQ(ball->mStatus, Status::TanTan);
}

// The contact passed in is empty, so the decision rests on the body's own velocity, with 60 itself
// still counting as fast. The fast case has to run first: the slow one leaves the body Kinematic,
// and the loop does not set it back.
TEST_F(SmileyTest, AContactLeavingTheBallBelow60SendsItGlidingHome) {
    Frames(1);
    for (const float speed : {60.0f, 59.9f}) {
        SCOPED_TRACE(speed);
        ball->mStatus = Status::TanTan;
        // Puts on the strained face, so that the change to the normal one on the way home can be
        // seen.
        ball->render.Get()->material = ball->mat1;
        body->SetVelocity({0, speed});
        ball->OnContactBegin(engine::Contact2D{});
        if (speed >= 60) {
            EXPECT_EQ(ball->mStatus, Status::TanTan) << "it keeps bouncing";
            EXPECT_EQ(body->Kind(), engine::BodyKind::Dynamic);
            EXPECT_EQ(Face(), ball->mat1);
        } else {
            EXPECT_EQ(ball->mStatus, Status::Return);
            EXPECT_EQ(body->Kind(), engine::BodyKind::Kinematic);
            EXPECT_NEAR(body->Velocity().Length(), 0, 1e-6f);
            EXPECT_EQ(Face(), ball->mat0);
        }
    }
}

TEST_F(SmileyTest, TheGlideHomeClosesInOnTheOriginAndTheBallRestsThereDynamicAgain) {
    Frames(1);
    ball->GetObject()->SetPosition({3, -2, 0});
    // The position was set on the object; these frames let the body take it over before its place
    // is relied on.
    Frames(3);
    ASSERT_NEAR(body->Position().x, 3, 1e-4f);
    ball->mStatus = Status::TanTan;
    // A speed of 10 is well below 60, so the contact that follows starts the glide.
    body->SetVelocity({10, 0});
    ball->OnContactBegin(engine::Contact2D{});  // empty clip list: silent, no failure
    ASSERT_EQ(ball->mStatus, Status::Return);
    float distance = body->Position().Length();
    int frames = 0;
    // The limit ends the loop if the ball fails to arrive; the Idle check below then reports it
    // instead of the test hanging.
    while (ball->mStatus == Status::Return && frames < 200) {
        // Six frames are 0.1 s. Checking after single frames could compare two positions with no
        // physics step between them, and the strict "closer" would fail.
        Frames(6);  // five physics steps at least
        frames += 6;
        const float now = body->Position().Length();
        EXPECT_LT(now, distance) << "closer every few frames";
        distance = now;
    }
    EXPECT_EQ(ball->mStatus, Status::Idle);
    EXPECT_LT(frames, 120) << "home within two seconds";
    // Kinematic was needed just for the glide; a body left so would not be driven by contacts on
    // its next flight.
    EXPECT_EQ(body->Kind(), engine::BodyKind::Dynamic);
    EXPECT_LE(std::fabs(body->Position().x), 0.02f);
    EXPECT_LE(std::fabs(body->Position().y), 0.02f);
}

TEST_F(SmileyTest, AShapeNoMeshCanBeBuiltFromFallsBackToTheDefaults) {
    // Both values are set before the first frame, which is when the mesh is built. One cut
    // encloses no area and a radius below zero is no circle, so the fields themselves are
    // overwritten with 72 and 1.1.
    ball->mCuts = 1;
    ball->mRadius = -3;
    Frames(1);
    EXPECT_EQ(ball->mCuts, 72);
    EXPECT_FLOAT_EQ(ball->mRadius, 1.1f);
    EXPECT_EQ(ball->mesh->VertexCount(), 73u);
    // A pull after the fallback shows that deforming the rim works with the replaced values too,
    // not just building it.
    Pull({0, 4, 0});
    EXPECT_EQ(ball->mStatus, Status::DragBreak);
}

}  // namespace
