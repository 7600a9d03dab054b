// The wood-cube toy: its cube's rules (the knock through real contacts, the two shadows) on
// hand-made cubes, and the shipped template through whole frames with a finger's events: a corner
// grab swings the cube, a touch on the mat grabs nothing, and in every screen shape the walls
// keep flung cubes in view until they settle.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniWoodcube/game.h"
#include "games/mini/MiniWoodcube/register.h"
#include "games/mini/MiniWoodcube/wood_cube.h"

namespace {

using engine::Body2D;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using MiniWoodcube::WoodCube;

// The z angle of a rotation, in degrees within -180..180.
float ZAngle(engine::Quat q) { return std::remainder(q.ToEuler().z, 360.0f); }

// Cubes made the way the template makes them, in a world without gravity or damping, so that a
// cube set moving meets another at exactly the speed it was given.
class CubeRules : public ::testing::Test {
protected:
    CubeRules() {
        engine::RegisterEngineTypes();
        MiniWoodcube::Register();
        engine.GetSubsystem<engine::Physics2D>().SetGravity({0, 0});
    }

    WoodCube* Cube(const char* name, Vec2 at, const char* clip) {
        SceneObject* o = engine.GetScene().CreateObject(name);
        o->SetPosition({at.x, at.y, 0});
        auto* body = o->AddComponent<Body2D>();
        body->SetAngularDamping(0);
        o->AddComponent<engine::BoxCollider2D>();
        auto* source = o->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(engine.GetResources().Load<engine::AudioClip>(clip));
        auto* cube = o->AddComponent<WoodCube>();
        for (const char* shadow : {"Shadow0", "Shadow1"}) {
            SceneObject* s = engine.GetScene().CreateObject(shadow);
            s->SetParent(o, false);
        }
        cube->shadow0 = engine::Ref<SceneObject>(o->FindChild("Shadow0"));
        cube->shadow1 = engine::Ref<SceneObject>(o->FindChild("Shadow1"));
        return cube;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(0.02f);
    }

    engine::LogCapture log;  // outlives the engine, whose quit stops what still plays
    engine::Engine engine{engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR}};
};

TEST_F(CubeRules, ACubeKnocksAtTheContactSpeedOverThirtyAboveFive) {
    struct Case {
        float speed;
        bool plays;
        float volume;
    };
    const Case cases[] = {{5, false, 0}, {15, true, 0.5f}, {45, true, 1}};
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        // A fresh pair for each case, well apart from the last one's.
        const float y = 10.0f * row++;
        WoodCube* mover = Cube("Mover", {-1.2f, y}, "Sounds/Toys/WoodKnock1");
        WoodCube* still = Cube("Still", {0, y}, "Sounds/Toys/WoodKnock2");
        Frames(1);
        ASSERT_NE(mover->audio1.Get(), nullptr) << "fetched on the first frame";
        mover->audio1->SetVolume(0.77f);
        still->audio1->SetVolume(0.77f);
        log.Clear();
        // 0.2 apart: the cubes meet within the second step, at the speed they were given.
        mover->Owner().GetComponent<Body2D>()->SetVelocity({c.speed, 0});
        Frames(5);
        EXPECT_GT(still->Owner().GetComponent<Body2D>()->Velocity().x, 0.5f) << "they met";
        EXPECT_EQ(log.Contains("audio: play Sounds/Toys/WoodKnock1"), c.plays) << log.Text();
        EXPECT_EQ(log.Contains("audio: play Sounds/Toys/WoodKnock2"), c.plays)
            << "both cubes of a contact knock" << log.Text();
        const float expected = c.plays ? c.volume : 0.77f;
        EXPECT_NEAR(mover->audio1->Volume(), expected, 1e-4f);
        EXPECT_NEAR(still->audio1->Volume(), expected, 1e-4f);
    }
}

TEST_F(CubeRules, TwoShadowsSitOffsetByShadowSizeBehindTheCubeAtItsRotation) {
    WoodCube* cube = Cube("Cube", {0, 0}, "Sounds/Toys/WoodKnock1");
    Frames(1);
    struct Case {
        Vec3 at;
        float degrees;
        float size;
    };
    const Case cases[] = {{{1.2f, -0.7f, 0}, 30, 0.06f}, {{-2, 3, 0.5f}, -75, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size);
        cube->shadowSize = c.size;
        cube->Owner().SetPosition(c.at);
        cube->Owner().SetEulerAngles({0, 0, c.degrees});
        Frames(1);
        // Where the physics left the cube this frame: its body is dynamic and at rest.
        const Vec3 p = cube->Owner().Position();
        const Vec3 s0 = cube->shadow0->Position(), s1 = cube->shadow1->Position();
        const float s = c.size;
        EXPECT_NEAR(s0.x, p.x - 0.5f * s, 1e-5f);
        EXPECT_NEAR(s0.y, p.y - 1.5f * s, 1e-5f);
        EXPECT_NEAR(s0.z, p.z + 0.8f, 1e-5f);
        EXPECT_NEAR(s1.x, p.x + 0.5f * s, 1e-5f);
        EXPECT_NEAR(s1.y, p.y + 1.5f * s, 1e-5f);
        EXPECT_NEAR(s1.z, p.z + 0.9f, 1e-5f);
        EXPECT_NEAR(ZAngle(cube->shadow0->Rotation()), c.degrees, 1e-2f);
        EXPECT_NEAR(ZAngle(cube->shadow1->Rotation()), c.degrees, 1e-2f);
    }
    // A moving cube takes its shadows along in the same frame.
    cube->Owner().GetComponent<Body2D>()->SetVelocity({3, 0});
    Frames(5);
    EXPECT_NEAR(cube->shadow0->Position().x, cube->Owner().Position().x - 0.5f * 0.25f, 1e-5f);
    EXPECT_NEAR(cube->shadow1->Position().y, cube->Owner().Position().y + 1.5f * 0.25f, 1e-5f);
}

// The shipped template at a screen size, opened the way the shell opens it.
class WoodCubeToy : public ::testing::Test {
protected:
    void Open(int width, int height) {
        engine::RegisterEngineTypes();
        MiniWoodcube::Register();
        eng = std::make_unique<engine::Engine>(engine::EngineConfig{
            .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = width, .screenHeight = height});
        std::string error;
        auto tmpl = eng->GetResources().TryLoad<engine::Template>(
            "Games/Mini/WoodCube/Prefab/Game", error);
        ASSERT_NE(tmpl, nullptr) << error;
        root = engine::Instantiate(*eng, *tmpl, nullptr);
        ASSERT_NE(root, nullptr) << log.Text();
        game = root->GetComponent<MiniWoodcube::Game>();
        ASSERT_NE(game, nullptr);
        camera = game->mCamera.Get();
        ASSERT_NE(camera, nullptr);
        Frames(2);
        EXPECT_FALSE(log.Contains("error")) << log.Text();
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) eng->RunFrame(dt);
    }
    Vec2 Screen(Vec2 world) const {
        const Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    SceneObject* CubeObject(int i) const {
        return root->FindChild("Cubes/Cube" + std::to_string(i));
    }

    engine::LogCapture log;
    std::unique_ptr<engine::Engine> eng;
    SceneObject* root = nullptr;
    MiniWoodcube::Game* game = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(WoodCubeToy, ACubeGrabbedByItsCornerSwingsAboutThatCornerAndIsLetGoOnRelease) {
    Open(750, 1334);
    SceneObject* cube = CubeObject(1);
    ASSERT_NE(cube, nullptr);
    auto* body = cube->GetComponent<Body2D>();
    const Vec2 corner = body->WorldPoint({0.6f, 0.6f});  // near the top-right corner
    const float angle0 = body->Angle();
    engine::Input& in = eng->GetInput();
    in.PointerDown(Screen(corner));
    Frames(1);
    auto* joint = cube->GetComponent<engine::DragJoint2D>();
    ASSERT_NE(joint, nullptr);
    EXPECT_NEAR(joint->Anchor().x, 0.6f, 0.01f);
    EXPECT_NEAR(joint->Anchor().y, 0.6f, 0.01f);
    // Lift it straight up: hanging from its corner, it turns until the centre trails below.
    const Vec2 to = corner + Vec2{0, 2.5f};
    for (int i = 1; i <= 25; ++i) {
        in.PointerMove(Screen(corner + Vec2{0, 0.1f * float(i)}));
        Frames(1);
    }
    Frames(90);
    EXPECT_LT((body->WorldPoint(joint->Anchor()) - to).Length(), 0.1f) << "the corner follows";
    EXPECT_GT(std::fabs(body->Angle() - angle0), 15.0f) << "it swings about the corner";
    EXPECT_LT(body->Position().y, to.y - 0.3f) << "the centre hangs below the held corner";
    in.PointerUp(Screen(to));
    Frames(1);
    EXPECT_EQ(cube->GetComponent<engine::DragJoint2D>(), nullptr);
    EXPECT_EQ(game->m_TargetJoint.Get(), nullptr);
}

TEST_F(WoodCubeToy, ATouchOnTheMatGrabsNothingEvenWhenItSlidesOverACube) {
    Open(750, 1334);
    SceneObject* cube = CubeObject(3);
    const Vec2 at = cube->GetComponent<Body2D>()->Position();
    engine::Input& in = eng->GetInput();
    const Vec2 empty{at.x + 1.9f, at.y};  // between cube 3 and the right wall
    ASSERT_EQ(eng->GetSubsystem<engine::Physics2D>().OverlapPoint(empty), nullptr);
    in.PointerDown(Screen(empty));
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
        in.PointerMove(Screen(empty + (at - empty) * (float(i) / 20)));
        Frames(1);
    }
    EXPECT_EQ(game->m_TargetJoint.Get(), nullptr);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(CubeObject(i)->GetComponent<engine::DragJoint2D>(), nullptr) << i;
    in.PointerUp(Screen(at));
    Frames(1);
    EXPECT_LT((cube->GetComponent<Body2D>()->Position() - at).Length(), 1e-4f);
}

TEST_F(WoodCubeToy, InEveryShapeTheWallsHoldFlungCubesInViewUntilTheySettle) {
    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{750, 1334}, Shape{1334, 750}, Shape{1920, 1080}}) {
        SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h);
        Open(shape.w, shape.h);
        if (HasFatalFailure()) return;
        // The shorter side spans 7.5 units, the view's edges are the walls' inner faces.
        const float aspect = float(shape.w) / float(shape.h);
        const Vec2 half = game->HalfView();
        EXPECT_NEAR(std::min(half.x, half.y) * 2, 7.5f, 1e-4f);
        EXPECT_NEAR(camera->orthographicSize, half.y, 1e-5f);
        EXPECT_NEAR(half.x / half.y, aspect, 1e-4f);
        ASSERT_EQ(game->mWalls.size(), 4u);
        const float inner[4] = {-half.x, half.x, -half.y, half.y};
        for (int i = 0; i < 4; ++i) {
            const SceneObject* wall = game->mWalls[i].Get();
            ASSERT_NE(wall, nullptr);
            const Vec2 size = wall->GetComponent<engine::BoxCollider2D>()->Size();
            const float face = i < 2 ? wall->Position().x + (i == 0 ? 1 : -1) * size.x / 2
                                     : wall->Position().y + (i == 2 ? 1 : -1) * size.y / 2;
            EXPECT_NEAR(face, inner[i], 1e-4f) << "wall " << i;
        }
        const engine::Bounds mat = game->mBackground->WorldBounds();
        EXPECT_LE(mat.Min().x, -half.x + 1e-3f);
        EXPECT_GE(mat.Max().x, half.x - 1e-3f);
        EXPECT_LE(mat.Min().y, -half.y + 1e-3f);
        EXPECT_GE(mat.Max().y, half.y - 1e-3f);

        // Every cube flung hard in its own direction, spinning.
        for (int i = 1; i <= 6; ++i) {
            auto* body = CubeObject(i)->GetComponent<Body2D>();
            const float a = float(i) * 1.1f;
            body->SetVelocity({60 * std::cos(a), 60 * std::sin(a)});
            body->SetAngularVelocity(720);
        }
        log.Clear();
        // Six seconds in frames of 0.05 s: two or three physics steps each.
        for (int f = 0; f < 120; ++f) {
            Frames(1, 0.05f);
            for (int i = 1; i <= 6; ++i) {
                const Vec2 p = CubeObject(i)->GetComponent<Body2D>()->Position();
                ASSERT_LT(std::fabs(p.x), half.x) << "cube " << i << " frame " << f;
                ASSERT_LT(std::fabs(p.y), half.y) << "cube " << i << " frame " << f;
            }
        }
        EXPECT_TRUE(log.Contains("audio: play Sounds/Toys/WoodKnock")) << "they clacked";
        for (int i = 1; i <= 6; ++i) {
            const auto* body = CubeObject(i)->GetComponent<Body2D>();
            EXPECT_LT(body->Velocity().Length(), 0.01f) << "cube " << i << " settles";
            EXPECT_LT(std::fabs(body->AngularVelocity()), 0.5f) << "cube " << i;
        }
        root = nullptr;
        eng.reset();
    }
}

}  // namespace
