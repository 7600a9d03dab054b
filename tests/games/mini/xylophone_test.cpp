// The xylophone on its shipped templates: the ball follows only a touch that begins or moves, each
// key sounds once per entry however the ball crosses it, each strike's sparkle is gone one second
// after it was placed, and the keys fit the view in every screen shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider3d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniXylophone/fx.h"
#include "games/mini/MiniXylophone/game.h"
#include "games/mini/MiniXylophone/register.h"
#include "games/mini/MiniXylophone/xylophone.h"

namespace {

using engine::SceneObject;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;
using MiniXylophone::Fx;
using MiniXylophone::Game;
using MiniXylophone::Xylophone;

constexpr const char* kGame = "Games/Mini/Xylophone/Prefab/Game";
constexpr float kFrame = 1.0f / 60;

class XylophoneTest : public ::testing::Test {
protected:
    explicit XylophoneTest(int width = 750, int height = 1334)
        : engine(engine::EngineConfig{
              .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = width, .screenHeight = height}) {
        engine::RegisterEngineTypes();
        MiniXylophone::Register();
        engine.RunFrame(0);
        auto t = engine.GetResources().Load<engine::Template>(kGame);
        EXPECT_NE(t, nullptr);
        if (t) root = engine::Instantiate(engine, *t, nullptr);
        EXPECT_NE(root, nullptr);
        if (root) Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    engine::Camera* Camera() const {
        return root->FindChild("Camera")->GetComponent<engine::Camera>();
    }
    SceneObject* Ball() const { return root->FindChild("Ball"); }
    SceneObject* Keys() const { return root->FindChild("Keys"); }
    SceneObject* Key(int n) const { return Keys()->FindChild("Key" + std::to_string(n)); }
    // The screen pixel of a world point (x, y) on the keys' plane.
    Vec2 Screen(float x, float y) const {
        const Vec3 s = Camera()->WorldToScreenPoint({x, y, 0});
        return {s.x, s.y};
    }
    // The notes played since the log was last cleared, in order (1 for Note1).
    std::vector<int> Notes() const {
        std::vector<int> notes;
        const std::string& text = log.Text();
        const std::string mark = "audio: play Sounds/Toys/Xylophone/Note";
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
            notes.push_back(text[at + mark.size()] - '0');
        return notes;
    }
    std::vector<SceneObject*> Effects() const {
        std::vector<SceneObject*> out;
        for (size_t i = 0; i < Keys()->ChildCount(); ++i)
            if (Keys()->Child(i)->GetComponent<Fx>()) out.push_back(Keys()->Child(i));
        return out;
    }
    // A drag from world (x0, y) to (x1, y) in `steps` moves, one frame each; the finger stays
    // down.
    void Sweep(float x0, float x1, float y, int steps) {
        for (int i = 1; i <= steps; ++i) {
            engine.GetInput().PointerMove(Screen(x0 + (x1 - x0) * float(i) / float(steps), y));
            Frames(1);
        }
    }

    engine::LogCapture log;  // outlives the engine, whose quit stops what still plays
    engine::Engine engine;
    SceneObject* root = nullptr;
};

// Began and Moved bring the ball to the finger at its own depth; Stationary, Ended and a pointer
// with no touch leave it where it is, even where something else put it.
TEST_F(XylophoneTest, OnlyABeganOrMovedTouchMovesTheBall) {
    ASSERT_NE(root, nullptr);
    engine::Input& input = engine.GetInput();
    const float depth = Ball()->Position().z;
    const struct {
        const char* step;
        std::function<void()> act;
        TouchPhase phase;  // what the toy sees in the step's first frame
        bool touching;
        Vec2 expected;  // world x, y of the ball afterwards
    } steps[] = {
        {"Began: the ball comes to the finger",
         [&] { input.PointerDown(Screen(-2.5f, -2.6f)); },
         TouchPhase::Began,
         true,
         {-2.5f, -2.6f}},
        {"Moved: it follows",
         [&] { input.PointerMove(Screen(1.2f, -2.4f)); },
         TouchPhase::Moved,
         true,
         {1.2f, -2.4f}},
        {"Stationary: a resting finger leaves it where it was put",
         [&] {
             Ball()->SetPosition({3.1f, -2.9f, depth});
         },
         TouchPhase::Stationary,
         true,
         {3.1f, -2.9f}},
        {"Ended: lifting the finger elsewhere moves nothing",
         [&] { input.PointerUp(Screen(-1.0f, -2.5f)); },
         TouchPhase::Ended,
         true,
         {3.1f, -2.9f}},
        {"no touch: a hovering pointer moves nothing",
         [&] { input.PointerMove(Screen(0.5f, -2.8f)); },
         TouchPhase::Ended,
         false,
         {3.1f, -2.9f}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        Frames(1);
        ASSERT_EQ(input.TouchCount() > 0, s.touching);
        if (s.touching) {
            EXPECT_EQ(input.GetTouch().phase, s.phase);
        }
        Frames(4);
        const Vec3 at = Ball()->Position();
        EXPECT_NEAR(at.x, s.expected.x, 1e-3f);
        EXPECT_NEAR(at.y, s.expected.y, 1e-3f);
        EXPECT_NEAR(at.z, depth, 1e-5f) << "the ball keeps its depth";
    }
}

// Each entry into a key plays its note once: a slow drag, a drag back, a one-frame swipe over all
// eight, a wiggle inside one key (nothing more) and leaving and re-entering it (once more).
// Every strike leaves one effect at the ball's x and z, just above the keys.
TEST_F(XylophoneTest, EachKeyEnteredPlaysOncePerEntry) {
    ASSERT_NE(root, nullptr);
    engine::Input& input = engine.GetInput();
    const float y = 0.63f, left = -3.8f, right = 3.8f;
    input.PointerDown(Screen(left, y));  // the way there from the ball's rest crosses keys too
    Frames(3);
    log.Clear();
    const std::vector<SceneObject*> before = Effects();

    const std::vector<int> up{1, 2, 3, 4, 5, 6, 7, 8}, down{8, 7, 6, 5, 4, 3, 2, 1};
    // About 0.15 units a frame, several frames inside each key, and done within a second, while
    // every effect is still there.
    Sweep(left, right, y, 50);
    Frames(3);
    EXPECT_EQ(Notes(), up) << log.Text();
    std::vector<SceneObject*> effects;
    for (SceneObject* fx : Effects())
        if (std::find(before.begin(), before.end(), fx) == before.end()) effects.push_back(fx);
    ASSERT_EQ(effects.size(), 8u);
    for (size_t i = 0; i < effects.size(); ++i) {
        const Vec3 at = effects[i]->Position();
        EXPECT_EQ(at.y, Xylophone::kFxHeight);
        EXPECT_FLOAT_EQ(at.z, Ball()->Position().z);
        // The ball (radius 0.3) touches a key (0.7 wide) 0.65 before its middle.
        EXPECT_NEAR(at.x, Key(int(i) + 1)->Position().x - 0.5f, 0.16f)
            << "where the ball was as it entered key " << i + 1;
    }

    log.Clear();
    Sweep(right, left, y, 20);
    Frames(3);
    EXPECT_EQ(Notes(), down) << log.Text();

    log.Clear();
    Sweep(left, right, y, 1);  // past all eight keys within one step
    Frames(3);
    EXPECT_EQ(Notes(), up) << log.Text();

    const float x4 = Key(4)->Position().x;
    Sweep(right, x4, -0.5f, 30);
    Frames(3);
    log.Clear();
    for (int i = 0; i < 20; ++i) {  // to and fro inside key 4, never touching key 3 or 5
        input.PointerMove(Screen(x4 + (i % 2 ? 0.12f : -0.12f), -0.5f + 0.05f * float(i)));
        Frames(1);
    }
    Frames(3);
    EXPECT_TRUE(Notes().empty()) << "moving inside key 4 plays nothing more\n" << log.Text();
    Sweep(x4, x4, 4.5f, 10);  // off the top of the key
    Sweep(x4, x4, 0.0f, 10);  // and back onto it
    Frames(3);
    EXPECT_EQ(Notes(), std::vector<int>{4}) << log.Text();
}

// An effect removes itself 1 second after it was placed: five strikes at different moments go
// each at its own time, their sparkles faded out before they go.
TEST_F(XylophoneTest, EachEffectIsGoneOneSecondAfterItWasPlaced) {
    ASSERT_NE(root, nullptr);
    engine::Input& input = engine.GetInput();
    const float x2 = Key(2)->Position().x, x6 = Key(6)->Position().x;
    input.PointerDown(Screen(x2, -3.0f));
    Frames(3);
    ASSERT_TRUE(Effects().empty());
    struct Seen {
        engine::Ref<SceneObject> fx;
        int placed, gone = -1, particlesEarly = -1, particlesLate = -1;
    };
    std::vector<Seen> seen;
    const auto particles = [](const SceneObject& fx) {
        return fx.GetComponent<engine::ParticleEmitter>()->ParticleCount() +
               fx.FindChild("Stars")->GetComponent<engine::ParticleEmitter>()->ParticleCount();
    };
    // Up onto key 2, then across to key 6 over the keys between, then at rest.
    for (int f = 0; f < 160; ++f) {
        if (f < 30)
            input.PointerMove(Screen(x2, -3.0f + 0.1f * float(f + 1)));
        else if (f < 60)
            input.PointerMove(Screen(x2 + (x6 - x2) * float(f - 29) / 30, 0.0f));
        Frames(1);
        for (SceneObject* fx : Effects()) {
            bool known = false;
            for (const Seen& s : seen) known = known || s.fx.Get() == fx;
            if (!known) seen.push_back({engine::Ref<SceneObject>(fx), f});
        }
        for (Seen& s : seen) {
            if (s.gone < 0 && !s.fx) s.gone = f;
            // The engine's particle stepping starts with the first emitter, a frame late.
            if (f == s.placed + 1 && s.fx) s.particlesEarly = particles(*s.fx);
            if (f == s.placed + 57 && s.fx) s.particlesLate = particles(*s.fx);
        }
    }
    ASSERT_EQ(seen.size(), 5u) << "keys 2 to 6";
    for (const Seen& s : seen) {
        SCOPED_TRACE(testing::Message() << "placed in frame " << s.placed);
        EXPECT_GE(s.gone - s.placed, 59) << "there for a second";
        EXPECT_LE(s.gone - s.placed, 61) << "and gone after it";
        EXPECT_GT(s.particlesEarly, 0) << "it sparkles at once";
        EXPECT_EQ(s.particlesLate, 0) << "faded out before it goes";
    }
    EXPECT_GT(seen.back().placed - seen.front().placed, 20) << "placed at different moments";
}

struct Shape {
    int w, h;
};

class XylophoneShapes : public XylophoneTest, public ::testing::WithParamInterface<Shape> {
protected:
    XylophoneShapes() : XylophoneTest(GetParam().w, GetParam().h) {}
};

// The whole frame, its keys and the resting ball are in view, on the background, in portrait,
// landscape and TV shapes.
TEST_P(XylophoneShapes, KeysFitTheView) {
    ASSERT_NE(root, nullptr);
    const engine::Camera* camera = Camera();
    const float half = camera->orthographicSize;
    const float aspect = float(GetParam().w) / float(GetParam().h);
    EXPECT_FLOAT_EQ(half, Game::FitSize({8.0f, 7.6f}, aspect));
    const Vec3 c = camera->Owner().Position();
    const float left = c.x - half * aspect, right = c.x + half * aspect;
    const float bottom = c.y - half, top = c.y + half;
    std::vector<const SceneObject*> pieces{root->FindChild("Frame"), Ball()};
    for (size_t i = 0; i < Keys()->ChildCount(); ++i) pieces.push_back(Keys()->Child(i));
    ASSERT_EQ(pieces.size(), 10u);
    for (const SceneObject* p : pieces) {
        const engine::Bounds b = p->GetComponent<engine::SpriteRenderer>()->WorldBounds();
        EXPECT_GE(b.center.x - b.extents.x, left) << p->Name();
        EXPECT_LE(b.center.x + b.extents.x, right) << p->Name();
        EXPECT_GE(b.center.y - b.extents.y, bottom) << p->Name();
        EXPECT_LE(b.center.y + b.extents.y, top) << p->Name();
    }
    // Nothing of the clear colour shows.
    const engine::Bounds back =
        root->FindChild("Background")->GetComponent<engine::SpriteRenderer>()->WorldBounds();
    EXPECT_LE(back.center.x - back.extents.x, left);
    EXPECT_GE(back.center.x + back.extents.x, right);
    EXPECT_LE(back.center.y - back.extents.y, bottom);
    EXPECT_GE(back.center.y + back.extents.y, top);
}

INSTANTIATE_TEST_SUITE_P(Shapes, XylophoneShapes,
                         ::testing::Values(Shape{750, 1334}, Shape{1334, 750}, Shape{1920, 1080}));

TEST(XylophoneFit, AScreenWithoutAShapeCountsAsSquare) {
    EXPECT_FLOAT_EQ(Game::FitSize({7.8f, 7.6f}, 0.5f), 7.8f);
    EXPECT_FLOAT_EQ(Game::FitSize({7.8f, 7.6f}, 2.0f), 3.8f);
    EXPECT_FLOAT_EQ(Game::FitSize({7.8f, 7.6f}, NAN), 3.9f);
    EXPECT_FLOAT_EQ(Game::FitSize({7.8f, 7.6f}, -1), 3.9f);
}

}  // namespace
