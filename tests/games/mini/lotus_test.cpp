// The lotus pond on its shipped template: each leaf's look drawn from the shared random source,
// the growth back after a reset with the shadow following it, what a touch on the water does,
// the pond's edge resetting a held leaf, the drifting water, and the pond fitted to every screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniLotus/game.h"
#include "games/mini/MiniLotus/lotus.h"
#include "games/mini/MiniLotus/realistic_water.h"
#include "games/mini/MiniLotus/register.h"
#include "support/utils.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using MiniLotus::Game;
using MiniLotus::Lotus;

constexpr const char* kGame = "Games/Mini/Lotus/Prefab/Game";
constexpr int kLeaves = 9;

// Opening the toy is left to OpenToy rather than done in the constructor, so a test can seed the
// shared random source first; the leaves take their looks from it while the toy opens.
class LotusTest : public ::testing::Test {
protected:
    // Types are registered before any template is loaded, and App::Utils is put in the scene and
    // given a zero-length frame before a toy exists, because the leaves draw from its mRandom.
    explicit LotusTest(int width = 750, int height = 1334)
        : engine(engine::EngineConfig{
              .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = width, .screenHeight = height}) {
        engine::RegisterEngineTypes();
        App::Utils::Register();
        MiniLotus::Register();
        utils = scene.CreateObject("Managers")->AddComponent<App::Utils>();
        engine.RunFrame(0);
    }

    // The toy as the shell opens it, its first frame run.
    SceneObject* OpenToy() {
        // The checks here are EXPECTs with an early return because gtest's ASSERT macros work only
        // in functions returning void. A caller going on after a failed load would be using a null
        // root.
        auto t = engine.GetResources().Load<engine::Template>(kGame);
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        root = engine::Instantiate(engine, *t, nullptr);
        EXPECT_NE(root, nullptr);
        // root and camera are replaced at each opening, so pointers taken from an earlier toy are
        // stale once that toy has been destroyed.
        camera = root->FindChild("Camera")->GetComponent<engine::Camera>();
        Frames(1);
        return root;
    }
    // Steps of a fixed 1/60 s make frame counts stand for time: 60 frames are one second, whatever
    // the speed of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
    // Indices here count from 0 while the template's names count from 1, so Holder(0) finds
    // "Pond/Holder1". The failure messages print i + 1 to match the names.
    SceneObject* Holder(int i) const {
        return root->FindChild("Pond/Holder" + std::to_string(i + 1));
    }
    // The lookup goes by the name "Lotus", so a leaf that has been renamed can no longer be
    // reached through here; keep its pointer from before.
    SceneObject* Leaf(int i) const { return Holder(i)->FindChild("Lotus"); }
    Lotus* LeafBehaviour(int i) const { return Leaf(i)->GetComponent<Lotus>(); }
    Game* Toy() const { return root->GetComponent<Game>(); }
    Vec2 Screen(Vec2 world) const {
        const Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    bool AnyJoint() const {
        for (int i = 0; i < kLeaves; ++i)
            if (Leaf(i)->GetComponent<engine::DragJoint2D>()) return true;
        return false;
    }
    // A point on the water at least `clear` from every leaf's edge, searched on a grid.
    Vec2 OpenWater(float clear) const {
        // The grid starts one unit inside the view and goes row by row from the bottom left,
        // giving the first point that fits. A leaf's radius is taken as 1.1 times its holder's
        // scale, which holds for a fully grown leaf: at scale 0.9 that is 0.99, so with clear =
        // 0.3 the point must be more than 1.29 from the leaf's centre.
        const Vec2 h = Toy()->HalfView();
        for (float y = -h.y + 1; y < h.y - 1; y += 0.25f) {
            for (float x = -h.x + 1; x < h.x - 1; x += 0.25f) {
                bool free = true;
                for (int i = 0; i < kLeaves && free; ++i) {
                    const Vec3 p = Leaf(i)->Position();
                    const float r = 1.1f * Holder(i)->LocalScale().x;
                    free = (Vec2{p.x, p.y} - Vec2{x, y}).Length() > r + clear;
                }
                if (free) return {x, y};
            }
        }
        // ADD_FAILURE marks the test as failed without stopping it, so the caller carries on with
        // the point (0, 0).
        ADD_FAILURE() << "no open water";
        return {};
    }

    engine::LogCapture log;  // outlives the engine, whose quit stops what still plays
    engine::Engine engine;
    // Initialised from engine, so it has to stay declared after it: members are set up in
    // declaration order.
    engine::Scene& scene = engine.GetScene();
    App::Utils* utils = nullptr;
    SceneObject* root = nullptr;
    const engine::Camera* camera = nullptr;
};

// The draws of GetRandom for a source seeded with `seed`, as App::Utils makes them.
struct Draws {
    std::minstd_rand rng;
    explicit Draws(unsigned seed) : rng(seed) {}
    // The remainder is 0 to 99, so the results run from 0.01 to 1.00 in hundredths and 0 does not
    // occur. Each call uses up one number, so the test must call it exactly as often as the leaves
    // draw.
    float Next() { return static_cast<float>(rng() % 100 + 1) / 100.0f; }
};

TEST(LotusRules, TheFlowerGoesAboveEightyAndTheTintFollowsItsThresholds) {
    struct Case {
        float draw;
        bool keeps;
    };
    // 0.80 in single precision is a hair above 0.8, so it removes the flower.
    for (const Case& c : {Case{0.79f, true}, Case{0.80f, false}, Case{0.81f, false},
                          Case{0.01f, true}, Case{1.0f, false}})
        EXPECT_EQ(Lotus::KeepsFlower(c.draw), c.keeps) << c.draw;
    struct Tint {
        float draw;
        Color colour;
    };
    // The values sit on both sides of each threshold: 0.67 is pink but 0.66 still yellow, 0.34 is
    // yellow but 0.33 already white.
    for (const Tint& t :
         {Tint{0.67f, Lotus::kPink}, Tint{0.66f, Lotus::kYellow}, Tint{0.34f, Lotus::kYellow},
          Tint{0.33f, Lotus::kWhite}, Tint{1.0f, Lotus::kPink}, Tint{0.01f, Lotus::kWhite}})
        EXPECT_EQ(Lotus::TintFor(t.draw), t.colour) << t.draw;
    EXPECT_EQ(Lotus::kPink, (Color{0.96f, 0.73f, 1, 1}));
    EXPECT_EQ(Lotus::kYellow, (Color{0.95f, 0.94f, 0.66f, 1}));
    EXPECT_EQ(Lotus::kWhite, (Color{0.9f, 0.9f, 0.9f, 1}));
    // Over the 100 values the source gives: 21 remove the flower; the tints take 34, 33, 33.
    int removed = 0, pink = 0, yellow = 0, white = 0;
    for (int n = 0; n < 100; ++n) {
        // Written as in Draws::Next, so each value has the same single-precision rounding as a
        // real draw. That matters at 0.80, which counts among the 21 removals from 0.80 to 1.00.
        const float r = static_cast<float>(n + 1) / 100.0f;
        removed += !Lotus::KeepsFlower(r);
        const Color c = Lotus::TintFor(r);
        pink += c == Lotus::kPink;
        yellow += c == Lotus::kYellow;
        white += c == Lotus::kWhite;
    }
    EXPECT_EQ(removed, 21);
    EXPECT_EQ((std::vector<int>{pink, yellow, white}), (std::vector<int>{34, 33, 33}));
}

// Replays the random source beside the toy: each leaf draws its size, then its flower, then a tint
// if the flower stays. Drawing in another order, or once too often, shifts the values of the
// leaves that follow.
TEST_F(LotusTest, EachLeafTakesItsSizeFlowerAndTintFromTheSharedSourceInOrder) {
    int removed = 0, kept = 0;
    for (unsigned seed : {3u, 11u, 97u, 2024u, 31337u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Seeding has to come before OpenToy, since the leaves have already made their draws when
        // it returns.
        utils->mRandom.seed(seed);
        OpenToy();
        Frames(1);  // destroyed flowers go at the end of a frame
        Draws draws(seed);
        for (int i = 0; i < kLeaves; ++i) {
            SCOPED_TRACE(testing::Message() << "leaf " << i + 1);
            // The smallest draw, 0.01, gives 0.702 and the largest, 1.00, gives 0.9. The scale is
            // compared exactly, so this expression must round just as the leaf's own does.
            const float s = draws.Next() * 0.2f + 0.7f;
            EXPECT_EQ(Holder(i)->LocalScale(), (Vec3{s, s, s}));
            EXPECT_GE(s, 0.7019f);
            EXPECT_LE(s, 0.9f);
            SceneObject* leaf = Leaf(i);
            const float r1 = draws.Next();
            // Compared in double on purpose: 0.80f widens to slightly more than 0.8 and so removes
            // the flower, in line with KeepsFlower.
            if (static_cast<double>(r1) > 0.8) {
                EXPECT_EQ(leaf->ChildCount(), 0u) << "the flower is gone";
                ++removed;
                // A leaf without a flower makes no tint draw, so it uses two numbers instead of
                // three and the next leaf starts one number earlier.
                continue;
            }
            ++kept;
            ASSERT_EQ(leaf->ChildCount(), 1u);
            const Color tint = leaf->Child(0)->GetComponent<engine::SpriteRenderer>()->GetColor();
            EXPECT_EQ(tint, Lotus::TintFor(draws.Next()));
        }
        // The old toy is destroyed and a frame run so that it is gone before the next seed opens
        // another one.
        scene.Destroy(root);
        Frames(1);
    }
    EXPECT_GT(removed, 0);
    EXPECT_GT(kept, removed);
}

TEST_F(LotusTest, AResetLeafGrowsBackOverTwentyFiveFramesWithItsShadowFollowing) {
    OpenToy();
    Lotus* lotus = LeafBehaviour(4);
    SceneObject* leaf = Leaf(4);
    SceneObject* shadow = lotus->mShadow.Get();
    ASSERT_NE(shadow, nullptr);
    // Leaf and shadow share a parent, which is what makes their local scales directly comparable
    // in the loop below.
    ASSERT_EQ(shadow->Parent(), leaf->Parent());
    auto* body = leaf->GetComponent<engine::Body2D>();
    // Speed, spin and an offset from the holder give the reset something to clear; on a resting
    // leaf the checks after it would prove little.
    body->SetVelocity({2, -1});
    body->SetAngularVelocity(90);
    leaf->SetLocalPosition({0.8f, 0.3f, -1});
    Frames(3);

    lotus->ResetStatus();
    EXPECT_EQ(lotus->mScale, 0);
    EXPECT_EQ(leaf->LocalPosition(), (Vec3{0, 0, -1}));
    EXPECT_EQ(leaf->LocalRotation(), engine::Quat{});
    EXPECT_EQ(leaf->LocalScale(), (Vec3{0, 0, 0}));
    EXPECT_EQ(body->Velocity(), (Vec2{0, 0}));
    EXPECT_EQ(body->AngularVelocity(), 0);

    const float s = lotus->shadowSize;
    // Summed step by step like the leaf's own scale, so both gather the same rounding. The checks
    // at frames 24 and 25 only fit a step of about 0.04: 24 steps give 0.96, 25 reach 1.
    float expected = 0;
    // The 26th frame adds nothing to the expected value, which shows that growth stops once the
    // scale has reached 1.
    for (int frame = 1; frame <= 26; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        Frames(1);
        if (frame <= 25) expected += Lotus::kGrowthStep;
        EXPECT_FLOAT_EQ(lotus->mScale, expected);
        EXPECT_EQ(leaf->LocalScale(), (Vec3{expected, expected, expected}));
        EXPECT_EQ(shadow->LocalScale(), leaf->LocalScale()) << "the shadow keeps the leaf's size";
        const Vec3 p = leaf->Position(), q = shadow->Position();
        // The shadow's offset depends on shadowSize and not on the current scale, so it stays the
        // same from the first frame of growth to the last.
        EXPECT_NEAR(q.x, p.x - 0.5f * s, 1e-4f);
        EXPECT_NEAR(q.y, p.y - 1.5f * s, 1e-4f);
        EXPECT_NEAR(q.z, p.z + 1, 1e-4f);
        if (frame == 24) {
            EXPECT_LT(lotus->mScale, 1);
        }
    }
    EXPECT_GE(lotus->mScale, 1) << "grown back, and growth has stopped";
    EXPECT_LT(lotus->mScale, 1.001f);
    // Grown back, the leaf pushes at the size it is drawn.
    const float radius = 1.1f * Holder(4)->LocalScale().x;
    const Vec3 p = leaf->Position();
    auto& physics = engine.GetSubsystem<engine::Physics2D>();
    // Probes just inside and just outside the rim, at 97% and 103% of the radius, to show that the
    // collider has grown back along with the picture.
    EXPECT_NE(physics.OverlapPoint({p.x + radius * 0.97f, p.y}, Toy()->m_DragLayers), nullptr);
    EXPECT_EQ(physics.OverlapPoint({p.x + radius * 1.03f, p.y}, Toy()->m_DragLayers), nullptr);
}

TEST_F(LotusTest, EveryTouchStartSoundsButOnlyATouchOnALeafGrabsIt) {
    OpenToy();
    engine::Input& input = engine.GetInput();
    // Open water: a water sound, nothing held, and sliding over a leaf picks nothing up.
    const Vec2 water = OpenWater(0.3f);
    // Emptied before each touch, so that the sound found afterwards must come from that touch.
    log.Clear();
    input.PointerDown(Screen(water));
    Frames(1);
    EXPECT_TRUE(log.Contains("audio: play Sounds/Toys/Water")) << log.Text();
    EXPECT_FALSE(AnyJoint());
    EXPECT_EQ(Toy()->m_TargetJoint.Get(), nullptr);
    const Vec3 leaf0 = Leaf(0)->Position();
    // The finger is still down from open water. Grabbing is decided where a touch starts, so
    // passing over a leaf later must not create a joint.
    input.PointerMove(Screen({leaf0.x, leaf0.y}));
    Frames(3);
    EXPECT_FALSE(AnyJoint());
    input.PointerUp(Screen({leaf0.x, leaf0.y}));
    Frames(1);

    // On a leaf: a water sound too, and the leaf follows the finger until it lifts.
    SceneObject* leaf = Leaf(2);
    const Vec3 from = leaf->Position();
    log.Clear();
    input.PointerDown(Screen({from.x, from.y}));
    Frames(1);
    EXPECT_TRUE(log.Contains("audio: play Sounds/Toys/Water")) << log.Text();
    ASSERT_NE(leaf->GetComponent<engine::DragJoint2D>(), nullptr);
    const Vec2 to{from.x + 1.5f, from.y - 0.5f};
    input.PointerMove(Screen(to));
    Frames(60);
    EXPECT_LT((Vec2{leaf->Position().x, leaf->Position().y} - to).Length(), 0.5f);
    input.PointerUp(Screen(to));
    Frames(1);
    EXPECT_FALSE(AnyJoint());
    EXPECT_EQ(Toy()->m_TargetJoint.Get(), nullptr);
}

TEST_F(LotusTest, ALeafPushedIntoTheEdgeIsResetWhileHeldAndLetGoOnlyOnRelease) {
    OpenToy();
    engine::Input& input = engine.GetInput();
    const int held = 3;
    Lotus* lotus = LeafBehaviour(held);
    SceneObject* leaf = Leaf(held);
    const Vec3 from = leaf->Position();
    input.PointerDown(Screen({from.x, from.y}));
    Frames(1);
    ASSERT_NE(leaf->GetComponent<engine::DragJoint2D>(), nullptr);
    // The finger goes to the right edge of the screen and stays there.
    const Vec2 edge{Toy()->HalfView().x - 0.05f, from.y};
    input.PointerMove(Screen(edge));
    int frames = 0;
    // mScale drops below 1 only through a reset, so it tells when the leaf has met the edge. The
    // smallest leaf has a radius of about 0.77, so its rim reaches the wall well before its centre
    // could reach the finger, 0.05 inside the view. The limit of 120 frames keeps a failure from
    // looping forever.
    while (lotus->mScale >= 1 && frames < 120) {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(lotus->mScale, 1) << "the leaf met the edge and was reset";
    EXPECT_NE(leaf->GetComponent<engine::DragJoint2D>(), nullptr) << "still held";
    EXPECT_NE(Toy()->m_TargetJoint.Get(), nullptr);
    // Back at its holder, growing.
    const Vec3 home = Holder(held)->Position();
    // The tolerance leaves room for the joint, which is still pulling the leaf towards the finger
    // at the edge.
    EXPECT_NEAR(leaf->Position().x, home.x, 0.3f);
    EXPECT_NEAR(leaf->Position().y, home.y, 0.3f);
    Frames(5);
    EXPECT_NE(leaf->GetComponent<engine::DragJoint2D>(), nullptr);
    input.PointerUp(Screen(edge));
    Frames(1);
    EXPECT_EQ(leaf->GetComponent<engine::DragJoint2D>(), nullptr);
    EXPECT_EQ(Toy()->m_TargetJoint.Get(), nullptr);
    // Everything else meeting the edge is left alone: the same push on a leaf renamed.
    SceneObject* other = Leaf(5);
    // The edge goes by the object's name, so a renamed leaf is not reset although it still has its
    // Lotus component. From here on Leaf(5) would find nothing, hence the kept pointer.
    other->SetName("Driftwood");
    const Vec3 at = other->Position();
    input.PointerDown(Screen({at.x, at.y}));
    Frames(1);
    ASSERT_NE(other->GetComponent<engine::DragJoint2D>(), nullptr);
    input.PointerMove(Screen({Toy()->HalfView().x - 0.05f, at.y}));
    Frames(90);
    EXPECT_EQ(other->GetComponent<Lotus>()->mScale, 1);
    // The largest leaf rests with its centre 0.99 from the wall, so 1.3 covers every size with
    // some slack.
    EXPECT_GT(other->Position().x, Toy()->HalfView().x - 1.3f) << "it lies against the edge";
    input.PointerUp(Screen({0, 0}));
    Frames(1);
}

TEST_F(LotusTest, TheWaterOffsetIsTheTimeTimesTheScrollSpeeds) {
    OpenToy();
    SceneObject* water = root->FindChild("Water");
    auto* drift = water->GetComponent<MiniLotus::RealisticWater>();
    auto* renderer = water->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer->material, nullptr);
    ASSERT_NE(renderer->mesh, nullptr) << "the toy gave the water its surface";
    struct Case {
        float x, y;
        int frames;
    };
    // Time runs on from case to case, and the offset is worked out from the total, not added up
    // per frame. After the first 120 frames it is about 2 s x 0.005 = 0.01; after 300 more, about
    // 7 s x 0.02 = 0.14.
    for (const Case& c : {Case{0.005f, 0.005f, 120}, Case{0.02f, -0.01f, 300}, Case{0, 0.1f, 7}}) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        drift->scrollSpeedX = c.x;
        drift->scrollSpeedY = c.y;
        Frames(c.frames);
        const double t = engine.GetTime().fixedTime;
        ASSERT_GT(t, 0);
        const Vec2 offset = renderer->material->mainTextureOffset;
        EXPECT_NEAR(offset.x, t * c.x, 1e-5);
        EXPECT_NEAR(offset.y, t * c.y, 1e-5);
        EXPECT_EQ(drift->OffsetAt(200), (Vec2{200 * c.x, 200 * c.y}));
    }
    // The surface is rebuilt as the water scrolls, in whole tiles; a tile set far too small for
    // the view is made larger rather than cut into millions of cells.
    const size_t cells = renderer->mesh->TriangleCount() / 2;
    EXPECT_GE(cells, 6u);
    EXPECT_LE(cells, 20u);
    // At this size the 8 units of the view's shorter side would take 80,000 tiles. The vertex
    // limit checks that the cell count is capped, and the lower bound that the surface has not
    // collapsed.
    Toy()->mWaterTile = 1e-4f;
    Frames(2);
    EXPECT_LE(renderer->mesh->VertexCount(),
              size_t((Game::kMaxWaterCells + 3) * (Game::kMaxWaterCells + 3)));
    EXPECT_GT(renderer->mesh->VertexCount(), 100u);
}

// The pond in each shape the collection runs in: leaves and their holders in view, the edge
// just outside it, the water over all of it, and leaves flung hard stay in sight.
class LotusShapes : public LotusTest, public ::testing::WithParamInterface<Vec2> {
protected:
    // LotusTest is constructed before the parameter interface, which works because GetParam is a
    // static function.
    LotusShapes() : LotusTest(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y)) {}
};

TEST_P(LotusShapes, ThePondFillsTheViewAndKeepsEveryLeafInSight) {
    utils->mRandom.seed(5);
    OpenToy();
    const Vec2 h = Toy()->HalfView();
    // A 750 x 1334 screen gives half extents of 4 by about 7.11; turned on its side, the two swap.
    EXPECT_NEAR(std::min(h.x, h.y), 4, 1e-4f) << "8 units across the shorter side";
    EXPECT_NEAR(h.x / h.y, GetParam().x / GetParam().y, 1e-3f);
    auto inView = [&](Vec3 p, float margin) {
        return std::fabs(p.x) <= h.x - margin && std::fabs(p.y) <= h.y - margin;
    };
    for (int i = 0; i < kLeaves; ++i) {
        const float r = 1.1f * Holder(i)->LocalScale().x;
        // The leaf's radius as margin asks for the whole leaf in view, not just its centre.
        EXPECT_TRUE(inView(Leaf(i)->Position(), r)) << "leaf " << i + 1;
        for (int j = 0; j < i; ++j) {
            const Vec3 a = Holder(i)->Position(), b = Holder(j)->Position();
            EXPECT_GT((Vec2{a.x, a.y} - Vec2{b.x, b.y}).Length(), 1.2f)
                << "holders " << i + 1 << " and " << j + 1 << " are apart";
        }
    }
    // The walls' inner faces lie on the view's edges.
    struct Wall {
        const char* name;
        float inner;
        bool vertical;
    };
    for (const Wall& w : {Wall{"WallLeft", -h.x, true}, Wall{"WallRight", h.x, true},
                          Wall{"WallBottom", -h.y, false}, Wall{"WallTop", h.y, false}}) {
        SceneObject* o = root->FindChild(std::string("Walls/") + w.name);
        const Vec2 size = o->GetComponent<engine::BoxCollider2D>()->Size();
        const float centre = w.vertical ? o->Position().x : o->Position().y;
        const float half = (w.vertical ? size.x : size.y) / 2;
        // The distance of the wall's centre from the middle, less half its thickness, is where its
        // inner face lies. The next check asks that the wall is at least as long as the view's
        // edge.
        EXPECT_NEAR(std::fabs(centre) - half, std::fabs(w.inner), 1e-4f) << w.name;
        EXPECT_GE((w.vertical ? size.y : size.x) / 2, (w.vertical ? h.y : h.x)) << w.name;
    }
    // The water's surface covers the view.
    const auto& mesh = *root->FindChild("Water")->GetComponent<engine::MeshRenderer>()->mesh;
    // The limits start beyond any real vertex, on the wrong side, so the first vertex replaces
    // them all.
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    for (const Vec3& v : mesh.Vertices()) {
        const Vec3 w = root->FindChild("Water")->TransformPoint(v);
        lowX = std::min(lowX, w.x), highX = std::max(highX, w.x);
        lowY = std::min(lowY, w.y), highY = std::max(highY, w.y);
    }
    EXPECT_LE(lowX, -h.x);
    EXPECT_GE(highX, h.x);
    EXPECT_LE(lowY, -h.y);
    EXPECT_GE(highY, h.y);

    // Leaves pulled towards points far past the corners and let go in full flight.
    engine::Input& input = engine.GetInput();
    const Vec2 throws[] = {{60, 40}, {-60, -40}, {-60, 40}, {60, -40}};
    for (int k = 0; k < 4; ++k) {
        SceneObject* leaf = Leaf(k * 2);
        // The position is read just before each touch, because an earlier throw may have pushed
        // this leaf away from its holder.
        input.PointerDown(Screen({leaf->Position().x, leaf->Position().y}));
        Frames(1);
        ASSERT_NE(leaf->GetComponent<engine::DragJoint2D>(), nullptr);
        input.PointerMove(Screen(throws[k]));
        for (int f = 0; f < 60; ++f) {
            // The finger lifts after two frames of pulling, so the leaf flies freely for the other
            // 58 and the walls alone have to hold it in.
            if (f == 2) input.PointerUp(Screen(throws[k]));
            Frames(1);
        }
    }
    Frames(30);
    for (int i = 0; i < kLeaves; ++i)
        EXPECT_TRUE(inView(Leaf(i)->Position(), 0)) << "leaf " << i + 1;
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Screens, LotusShapes,
                         ::testing::Values(Vec2{750, 1334}, Vec2{1334, 750}, Vec2{1920, 1080},
                                           Vec2{1536, 2048}));

}  // namespace
