// The bubble-wrap toy on its shipped templates: the sheet's layout, the looks and sounds drawn
// from the shared random source, what the finger's trigger pops (once per bubble), the refill
// after a whole sheet, and that the sheet stays in view in every screen shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniBubbleWrap/bubble.h"
#include "games/mini/MiniBubbleWrap/game.h"
#include "games/mini/MiniBubbleWrap/register.h"
#include "support/utils.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using MiniBubbleWrap::Bubble;
using MiniBubbleWrap::Game;

constexpr const char* kGame = "Games/Mini/BubbleWrap/Prefab/Game";

class BubbleWrapTest : public ::testing::Test {
protected:
    BubbleWrapTest() { Start(750, 1334); }

    void Start(int width, int height) {
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{
            .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = width, .screenHeight = height});
        engine::RegisterEngineTypes();
        App::Utils::Register();
        MiniBubbleWrap::Register();
        utils = engine->GetScene().CreateObject("Managers")->AddComponent<App::Utils>();
        engine->RunFrame(0);
    }

    // The toy as the shell opens it, its first frame run.
    SceneObject* OpenToy() {
        auto t = engine->GetResources().Load<engine::Template>(kGame);
        EXPECT_NE(t, nullptr);
        root = engine::Instantiate(*engine, *t, nullptr);
        EXPECT_NE(root, nullptr);
        game = root->GetComponent<Game>();
        camera = root->FindChild("Camera")->GetComponent<engine::Camera>();
        Frames(1);
        return root;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0f / 60);
    }
    std::vector<Bubble*> Bubbles() {
        std::vector<Bubble*> out;
        SceneObject* box = root->FindChild("Box");
        for (size_t i = 0; i < box->ChildCount(); ++i)
            out.push_back(box->Child(i)->GetComponent<Bubble>());
        return out;
    }
    int BrokenCount() {
        int n = 0;
        for (Bubble* b : Bubbles()) n += b->isBroken ? 1 : 0;
        return n;
    }
    Vec2 Screen(Vec3 world) const {
        const Vec3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    std::string Counter() const { return game->mBrokenNumber.Get()->text; }
    size_t Pops() const {
        size_t n = 0;
        const std::string& text = log.Text();
        for (size_t at = text.find("audio: play Sounds/Toys/Pop"); at != std::string::npos;
             at = text.find("audio: play Sounds/Toys/Pop", at + 1))
            ++n;
        return n;
    }
    Vec2 Finger() const {
        const Vec3 p = game->mTrigger.Get()->Position();
        return {p.x, p.y};
    }

    engine::LogCapture log;  // outlives the engine
    std::unique_ptr<engine::Engine> engine;
    App::Utils* utils = nullptr;
    SceneObject* root = nullptr;
    Game* game = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(BubbleWrapTest, TheSheetHoldsEightyThreeBubblesInInterleavedRows) {
    struct Case {
        int row, j;
        Vec3 at;
    };
    const Case cases[] = {{0, 0, {-4.375f, -5.5f, 0}}, {0, 7, {4.375f, -5.5f, 0}},
                          {1, 0, {-3.75f, -4.42f, 0}}, {1, 6, {3.75f, -4.42f, 0}},
                          {5, 3, {0, -0.1f, 0}},       {10, 0, {-4.375f, 5.3f, 0}},
                          {10, 7, {4.375f, 5.3f, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " bubble " << c.j);
        const Vec3 p = Game::BubblePosition(8, 11, c.row, c.j);
        EXPECT_NEAR(p.x, c.at.x, 1e-5f);
        EXPECT_NEAR(p.y, c.at.y, 1e-5f);
        EXPECT_EQ(p.z, 0);
    }

    OpenToy();
    EXPECT_EQ(game->mTotal, 83);
    EXPECT_EQ(Counter(), "0");
    const std::vector<Bubble*> bubbles = Bubbles();
    ASSERT_EQ(bubbles.size(), 83u);
    // Rows by height, bottom first, with their lengths and extents.
    std::map<int, std::vector<float>> rows;
    for (Bubble* b : bubbles) {
        const Vec3 p = b->Owner().LocalPosition();
        EXPECT_EQ(p.z, 0);
        rows[static_cast<int>(std::lround(p.y * 100))].push_back(p.x);
        EXPECT_FALSE(b->isBroken);
    }
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows.begin()->first, -550);
    EXPECT_EQ(rows.rbegin()->first, 530);
    int row = 0;
    for (auto& [y, xs] : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row << " at y " << y / 100.0);
        std::sort(xs.begin(), xs.end());
        const bool even = row % 2 == 0;
        EXPECT_EQ(xs.size(), even ? 8u : 7u);
        EXPECT_NEAR(xs.front(), even ? -4.375f : -3.75f, 1e-5f);
        EXPECT_NEAR(xs.back(), even ? 4.375f : 3.75f, 1e-5f);
        ++row;
    }
}

// Each bubble draws its intact look at its first frame, in the order the sheet was built; a pop
// draws the popped look, then the clip, all through GetRandomInt with the list's length.
TEST_F(BubbleWrapTest, LooksAndSoundsComeFromTheSharedSourceByListLength) {
    utils->mRandom.seed(2024);
    std::minstd_rand expected(2024);
    OpenToy();
    const std::vector<Bubble*> bubbles = Bubbles();
    ASSERT_EQ(bubbles.size(), 83u);
    std::vector<int> seen(3, 0);
    for (Bubble* b : bubbles) {
        const int index = static_cast<int>(expected() % 3);
        ++seen[index];
        EXPECT_EQ(b->Owner().GetComponent<engine::MeshRenderer>()->material, b->mIdleList[index]);
    }
    EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n > 0; }))
        << "every intact look shows up";
    for (int k = 0; k < 12; ++k) {
        Bubble* b = bubbles[k * 7];
        log.Clear();
        b->Pop();
        const int look = static_cast<int>(expected() % 3);
        const int clip = static_cast<int>(expected() % 4);
        EXPECT_EQ(b->Owner().GetComponent<engine::MeshRenderer>()->material, b->mBrokenList[look]);
        EXPECT_TRUE(log.Contains("audio: play Sounds/Toys/Pop" + std::to_string(clip + 1)))
            << log.Text();
    }
    // Every bubble shares its looks with the others: one mesh, shared materials.
    EXPECT_EQ(bubbles[0]->Owner().GetComponent<engine::MeshRenderer>()->mesh,
              bubbles[82]->Owner().GetComponent<engine::MeshRenderer>()->mesh);
}

TEST_F(BubbleWrapTest, SlidingBackAndForthPopsEachBubbleOnce) {
    OpenToy();
    const std::vector<Bubble*> bubbles = Bubbles();
    // Two neighbours in the middle row, and the gap between them.
    Bubble* a = bubbles[38 + 2];  // rows 0 to 4 hold 38
    Bubble* b = bubbles[38 + 3];
    ASSERT_NEAR(a->Owner().Position().y, b->Owner().Position().y, 1e-5f);
    engine::Input& input = engine->GetInput();
    input.PointerDown(Screen(a->Owner().Position()));
    Frames(2);
    EXPECT_TRUE(a->isBroken);
    EXPECT_EQ(Counter(), "1");
    EXPECT_EQ(Pops(), 1u);
    EXPECT_EQ(BrokenCount(), 1);
    const Vec3 pa = a->Owner().Position(), pb = b->Owner().Position();
    for (int pass = 0; pass < 4; ++pass) {
        for (int i = 0; i <= 10; ++i) {
            const float t = (pass % 2 == 0 ? i : 10 - i) / 10.0f;
            input.PointerMove(Screen(pa + (pb - pa) * t));
            Frames(2);
        }
    }
    input.PointerUp(Screen(pa));
    Frames(2);
    EXPECT_TRUE(b->isBroken);
    EXPECT_EQ(BrokenCount(), 2);
    EXPECT_EQ(Counter(), "2");
    EXPECT_EQ(game->mBrokenScreen, 2);
    EXPECT_EQ(Pops(), 2u) << log.Text();
}

// A tap far from where the trigger rests pops exactly the bubble under it (a swept move would
// stop 2 units short); a pointer that moves with no touch, or a finger held still, moves nothing.
TEST_F(BubbleWrapTest, ATapPopsTheBubbleUnderItAndAMouseAloneNeverMovesTheTrigger) {
    OpenToy();
    const std::vector<Bubble*> bubbles = Bubbles();
    engine::Input& input = engine->GetInput();
    const Vec2 rest = Finger();

    // Hovering over the whole sheet.
    for (Bubble* b : bubbles) {
        input.PointerMove(Screen(b->Owner().Position()));
        Frames(1);
    }
    Frames(3);
    EXPECT_EQ(Finger().x, rest.x);
    EXPECT_EQ(Finger().y, rest.y);
    EXPECT_EQ(BrokenCount(), 0);

    // Taps on bubbles far apart, each from where the last one left the trigger.
    int popped = 0;
    for (int index : {0, 82, 41, 7, 75}) {
        SCOPED_TRACE(testing::Message() << "bubble " << index);
        const Vec3 at = bubbles[index]->Owner().Position();
        input.PointerDown(Screen(at));
        Frames(1);
        input.PointerUp(Screen(at));
        Frames(2);
        ++popped;
        EXPECT_TRUE(bubbles[index]->isBroken);
        EXPECT_EQ(BrokenCount(), popped) << "only the tapped bubble";
        EXPECT_EQ(Counter(), std::to_string(popped));
        EXPECT_NEAR(Finger().x, at.x, 0.02f);
        EXPECT_NEAR(Finger().y, at.y, 0.02f);
    }

    // A finger that rests stays put; lifted, the trigger stays where it was.
    const Vec3 held = bubbles[20]->Owner().Position();
    input.PointerDown(Screen(held));
    Frames(10);
    const Vec2 still = Finger();
    input.PointerUp(Screen(held + Vec3{3, 3, 0}));
    Frames(5);
    EXPECT_EQ(Finger().x, still.x);
    EXPECT_EQ(Finger().y, still.y);
    EXPECT_EQ(BrokenCount(), popped + 1);
}

TEST_F(BubbleWrapTest, TheLastPopRefillsTheSheetAfterOnePointTwoSecondsAndTheCountGoesOn) {
    OpenToy();
    const std::vector<Bubble*> bubbles = Bubbles();
    for (size_t i = 0; i + 1 < bubbles.size(); ++i) bubbles[i]->Pop();
    Frames(80);
    EXPECT_EQ(BrokenCount(), 82) << "no refill before the sheet is complete";
    log.Clear();
    bubbles.back()->Pop();  // the 83rd
    EXPECT_EQ(Counter(), "83");
    EXPECT_EQ(game->mBrokenScreen, 83);
    // For 1.2 s nothing can pop: neither a call nor the finger running over the sheet.
    engine::Input& input = engine->GetInput();
    input.PointerDown(Screen(bubbles[0]->Owner().Position()));
    for (int f = 0; f < 70; ++f) {
        input.PointerMove(Screen(bubbles[f % 83]->Owner().Position()));
        Frames(1);
        bubbles[(f * 13) % 83]->Pop();
    }
    input.PointerUp(Screen(bubbles[0]->Owner().Position()));
    EXPECT_EQ(BrokenCount(), 83);
    EXPECT_EQ(Counter(), "83");
    EXPECT_EQ(Pops(), 1u) << log.Text();
    Frames(4);  // past 1.2 s
    EXPECT_EQ(BrokenCount(), 0);
    EXPECT_EQ(game->mBrokenScreen, 0);
    EXPECT_EQ(Counter(), "83") << "the refill keeps the count";
    for (Bubble* b : bubbles) {
        const auto& material = b->Owner().GetComponent<engine::MeshRenderer>()->material;
        EXPECT_NE(std::find(b->mIdleList.begin(), b->mIdleList.end(), material),
                  b->mIdleList.end());
    }
    for (int i = 0; i < 3; ++i) bubbles[i]->Pop();
    EXPECT_EQ(Counter(), "86");
    EXPECT_EQ(game->mBrokenScreen, 3);
    EXPECT_EQ(game->mBrokenTotal, 86);
}

// The finger lifted on the sheet's last bubble; once the sheet is refilled, a tap on that same
// bubble pops it, although the trigger never left it.
TEST_F(BubbleWrapTest, AfterTheRefillTheBubbleTheFingerLastTouchedPopsAgain) {
    OpenToy();
    const std::vector<Bubble*> bubbles = Bubbles();
    for (size_t i = 1; i < bubbles.size(); ++i) bubbles[i]->Pop();
    engine::Input& input = engine->GetInput();
    const Vec2 at = Screen(bubbles[0]->Owner().Position());
    input.PointerDown(at);
    Frames(1);
    input.PointerUp(at);
    Frames(2);
    ASSERT_EQ(game->mBrokenScreen, 83) << "the tap popped the last one";
    Frames(80);  // the refill
    ASSERT_EQ(BrokenCount(), 0);
    input.PointerDown(at);
    Frames(1);
    input.PointerUp(at);
    Frames(2);
    EXPECT_TRUE(bubbles[0]->isBroken);
    EXPECT_EQ(BrokenCount(), 1);
    EXPECT_EQ(Counter(), "84");
}

TEST_F(BubbleWrapTest, WithoutTheSharedSourceEveryChoiceIsTheFirstEntry) {
    engine->GetScene().Destroy(utils->GetObject());
    Frames(1);
    ASSERT_EQ(App::Utils::instance, nullptr);
    OpenToy();
    for (Bubble* b : Bubbles()) {
        ASSERT_EQ(b->Owner().GetComponent<engine::MeshRenderer>()->material, b->mIdleList[0]);
    }
    Bubbles()[3]->Pop();
    EXPECT_EQ(Bubbles()[3]->Owner().GetComponent<engine::MeshRenderer>()->material,
              Bubbles()[3]->mBrokenList[0]);
    EXPECT_TRUE(log.Contains("audio: play Sounds/Toys/Pop1"));
}

// In every shape the camera shows the whole sheet, the film runs from the top of the view to its
// bottom (and across it in portrait) and the backdrop covers the rest, where any is left.
TEST_F(BubbleWrapTest, TheSheetStaysInViewInEveryShape) {
    const struct {
        int w, h;
        bool filmAcross;
    } shapes[] = {{750, 1334, true}, {1334, 750, false}, {1920, 1080, false}, {1080, 2400, true}};
    for (const auto& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        log.Clear();
        engine.reset();
        Start(s.w, s.h);
        OpenToy();
        const float halfH = camera->orthographicSize, halfW = halfH * s.w / s.h;
        const Vec3 eye = camera->Owner().Position();
        for (Bubble* b : Bubbles()) {
            const Vec3 p = b->Owner().Position();
            const float r = b->mSize / 2;
            EXPECT_LE(std::fabs(p.x - eye.x) + r, halfW);
            EXPECT_LE(std::fabs(p.y - eye.y) + r, halfH);
        }
        auto covers = [&](const char* name, bool across) {
            const auto* sprite = root->FindChild(name)->GetComponent<engine::SpriteRenderer>();
            const Vec2 size = sprite->GetSprite()->SizeInUnits();
            const Vec3 at = sprite->Owner().Position();
            EXPECT_GE(size.y / 2 - std::fabs(at.y - eye.y), halfH) << name;
            if (across) {
                EXPECT_GE(size.x / 2 - std::fabs(at.x - eye.x), halfW) << name;
            }
        };
        covers("Film", s.filmAcross);
        covers("Backdrop", true);
        // Under a film that covers the view the backdrop is not drawn.
        EXPECT_EQ(root->FindChild("Backdrop")->GetComponent<engine::SpriteRenderer>()->IsEnabled(),
                  !s.filmAcross);
        EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
    }
}

}  // namespace
