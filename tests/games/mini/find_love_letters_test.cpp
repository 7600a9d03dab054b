// The love-letter toy in the shell scene: how a pile is dealt from the shared random source, what
// a touch grabs in the overlapping pile, the 10 gold of a find (once per pile), the new pile 3.5 s
// later, and walls that keep envelopes on the screen in every shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/app_manager.h"
#include "app/game_types.h"
#include "app/games_data.h"
#include "app/save_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "games/mini/FindLoveLetters/game.h"
#include "games/mini/FindLoveLetters/letter.h"
#include "support/utils.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using FindLoveLetters::Game;
using FindLoveLetters::Letter;

constexpr float kDt = 1.0f / 60;

class FindLoveLettersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        mSaved = {QuovaApp::GamesData::EntryDevice, QuovaApp::GamesData::EntryType,
                  QuovaApp::GamesData::EntryName};
    }
    void TearDown() override {
        mEngine.reset();
        QuovaApp::GamesData::EntryDevice = mSaved[0];
        QuovaApp::GamesData::EntryType = mSaved[1];
        QuovaApp::GamesData::EntryName = mSaved[2];
    }

    // The shell opened on the toy, its first frame run, with `gold` stored.
    void Open(const std::string& device = "PhonePortrait", int width = 750, int height = 1334,
              int gold = 0) {
        std::string error;
        ASSERT_TRUE(game::ApplyEntryOverride(device, "Mini/FindLoveLetters", error)) << error;
        mEngine = std::make_unique<engine::Engine>(
            engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                 .seeded = true,
                                 .seed = 21,
                                 .screenWidth = width,
                                 .screenHeight = height});
        mEngine->Settings().SetInt("TVFirst", 2);
        mEngine->Settings().SetInt(App::SaveManager::KeyGold, gold);
        ASSERT_TRUE(engine::LoadSceneFile(
            *mEngine, std::string(QUOVA_DEFAULT_ASSET_DIR) + "/scenes/Shell.json"));
        Frames(2);
        root = mEngine->GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(root, nullptr);
        toy = root->GetComponent<Game>();
        ASSERT_NE(toy, nullptr);
        camera = root->FindChild("Camera")->GetComponent<engine::Camera>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) mEngine->RunFrame(kDt);
    }
    std::vector<SceneObject*> Envelopes() const {
        std::vector<SceneObject*> out;
        SceneObject* container = root->FindChild("Letters");
        for (size_t i = 0; container && i < container->ChildCount(); ++i)
            out.push_back(container->Child(i));
        return out;
    }
    // The pile InitLetters has just dealt: the container's last 100 children.
    std::vector<SceneObject*> NewPile() const {
        std::vector<SceneObject*> all = Envelopes();
        if (all.size() > 100) all.erase(all.begin(), all.end() - 100);
        return all;
    }
    Vec2 Screen(Vec2 world) const {
        const Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    static Vec2 At(const SceneObject* o) { return {o->Position().x, o->Position().y}; }
    engine::DragJoint2D* HeldJoint() const { return toy->m_TargetJoint.Get(); }
    int Gold() const { return App::SaveManager::instance->GetGold(); }
    int StoredGold() const { return mEngine->Settings().GetInt(App::SaveManager::KeyGold); }
    // Whether `point` lies on the envelope's box (1.8 x 1.2, 0.05 above its centre).
    static bool Covers(const SceneObject* o, Vec2 point) {
        const float a = o->EulerAngles().z * 3.14159265f / 180;
        const Vec2 d = point - At(o);
        const float lx = d.x * std::cos(a) + d.y * std::sin(a);
        const float ly = -d.x * std::sin(a) + d.y * std::cos(a) - 0.05f;
        return std::fabs(lx) < 0.9f && std::fabs(ly) < 0.6f;
    }
    void Press(Vec2 world) {
        mEngine->GetInput().PointerDown(Screen(world));
        Frames(1);
    }
    void Lift(Vec2 world) {
        mEngine->GetInput().PointerUp(Screen(world));
        Frames(1);
    }

    std::unique_ptr<engine::Engine> mEngine;
    SceneObject* root = nullptr;
    Game* toy = nullptr;
    engine::Camera* camera = nullptr;

private:
    std::array<std::string, 3> mSaved;
};

// One envelope as InitLetters deals it from a source in the state `rng` is in: the picture, then
// a, x and y, drawn the way App::Utils draws.
struct Dealt {
    int picture;
    float angle, x, y;
};
Dealt Deal(std::minstd_rand& rng, int pictures) {
    auto draw = [&] { return static_cast<float>(rng() % 100 + 1) / 100.0f; };
    Dealt d{};
    d.picture = static_cast<int>(rng() % static_cast<unsigned>(pictures));
    d.angle = draw() * 360;
    d.x = draw() - 0.5f;
    d.y = draw() - 0.5f;
    return d;
}

TEST_F(FindLoveLettersTest, APileIsAHundredEnvelopesDealtInOrderWithTheLoveLetterAtTheBottom) {
    Open();
    // Deal a second pile from a known state of the shared source and replay it.
    App::Utils::instance->mRandom.seed(4242);
    std::minstd_rand replay(4242);
    toy->InitLetters();
    // Read before a physics step: walls may nudge an envelope that was dealt across one. The old
    // pile, destroyed, stays in the container until the end of the frame.
    const std::vector<SceneObject*> envelopes = NewPile();
    ASSERT_EQ(envelopes.size(), 100u);
    const float h = camera->orthographicSize;
    EXPECT_FLOAT_EQ(h, 6.67f);
    const auto& pictures = envelopes[0]->GetComponent<Letter>()->mLetterSpriteList;
    ASSERT_GE(pictures.size(), 5u);
    int loveLetters = 0;
    for (size_t i = 0; i < envelopes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "envelope " << i);
        SceneObject* e = envelopes[i];
        const Letter* letter = e->GetComponent<Letter>();
        ASSERT_NE(letter, nullptr);
        const Dealt d = Deal(replay, static_cast<int>(pictures.size()));
        EXPECT_EQ(letter->IsLoveLetter(), i == 0);
        EXPECT_EQ(e->FindChild("Heart")->ActiveSelf(), i == 0);
        EXPECT_EQ(e->Name() == "LoveLetter", i == 0);
        loveLetters += letter->IsLoveLetter();
        EXPECT_EQ(letter->GetLetterSprite(), pictures[static_cast<size_t>(d.picture)]);
        EXPECT_EQ(e->GetComponent<engine::SpriteRenderer>()->GetSprite(),
                  letter->GetLetterSprite());
        const Vec3 p = e->Position();
        EXPECT_NEAR(p.x, d.x * h, 1e-4f);
        EXPECT_NEAR(p.y, d.y * 8.1f - 0.3f, 1e-4f);
        EXPECT_NEAR(p.z, -0.2f * static_cast<float>(i), 1e-4f);
        const float turned = std::fmod(e->EulerAngles().z - d.angle + 720.0f, 360.0f);
        EXPECT_NEAR(std::min(turned, 360 - turned), 0, 0.01f);
    }
    EXPECT_EQ(loveLetters, 1);
    const auto* tip = root->FindChild("Canvas/Tip/Picture")->GetComponent<engine::Image>();
    EXPECT_EQ(tip->GetSprite(), envelopes[0]->GetComponent<Letter>()->GetLetterSprite());
    EXPECT_FALSE(toy->mIsFound);
}

TEST_F(FindLoveLettersTest, RightAfterOpeningTheContainerHoldsTheNewPileOnly) {
    Open();
    const std::vector<SceneObject*> envelopes = Envelopes();
    ASSERT_EQ(envelopes.size(), 100u);
    ASSERT_EQ(std::count_if(envelopes.begin(), envelopes.end(),
                            [](SceneObject* e) { return e->Name() == "LoveLetter"; }),
              1);
    EXPECT_EQ(envelopes[0]->Name(), "LoveLetter");
    EXPECT_TRUE(envelopes[0]->FindChild("Heart")->ActiveSelf());
    const auto* tip = root->FindChild("Canvas/Tip/Picture")->GetComponent<engine::Image>();
    ASSERT_NE(tip->GetSprite(), nullptr);
    EXPECT_EQ(tip->GetSprite(), envelopes[0]->GetComponent<Letter>()->GetLetterSprite());
}

TEST_F(FindLoveLettersTest, WithSize667EnvelopeCentresLieBetweenTheDrawsExtremes) {
    Open();
    // Over many piles the draws reach both ends of -0.49 .. 0.5, and never pass them.
    float low = 1e9f, high = -1e9f;
    for (int pile = 0; pile < 30; ++pile) {
        toy->InitLetters();
        for (SceneObject* e : NewPile()) {
            low = std::min(low, e->Position().x);
            high = std::max(high, e->Position().x);
            EXPECT_GE(e->Position().y, -4.269f - 1e-4f);
            EXPECT_LE(e->Position().y, 3.75f + 1e-4f);
        }
        Frames(1);
    }
    EXPECT_NEAR(low, -3.2683f, 1e-4f);
    EXPECT_NEAR(high, 3.335f, 1e-4f);
    for (int i = 0; i < 500; ++i) {
        const float r = toy->GetRandomFloat();
        ASSERT_GE(r, -0.49f - 1e-6f);
        ASSERT_LE(r, 0.5f + 1e-6f);
        ASSERT_NEAR(std::round(r * 100), r * 100, 1e-3f);
    }
}

TEST_F(FindLoveLettersTest, ATouchOnTheCoveredLoveLetterGrabsTheTopEnvelope) {
    Open();
    for (int pile = 0; pile < 5; ++pile) {
        SCOPED_TRACE(testing::Message() << "pile " << pile);
        std::vector<SceneObject*> envelopes = Envelopes();
        ASSERT_EQ(envelopes.size(), 100u);
        // The love letter's centre, and the topmost envelope over it (the last dealt).
        const Vec2 point = At(envelopes[0]);
        SceneObject* top = nullptr;
        for (SceneObject* e : envelopes)
            if (Covers(e, point)) top = e;
        ASSERT_NE(top, nullptr);
        ASSERT_NE(top, envelopes[0]) << "the seeded piles cover the love letter";
        const int gold = Gold();
        Press(point);
        ASSERT_NE(HeldJoint(), nullptr);
        EXPECT_EQ(&HeldJoint()->Owner(), top);
        EXPECT_EQ(envelopes[0]->GetComponent<engine::DragJoint2D>(), nullptr);
        EXPECT_FALSE(toy->mIsFound);
        EXPECT_EQ(Gold(), gold);
        Lift(point);
        EXPECT_EQ(top->GetComponent<engine::DragJoint2D>(), nullptr) << "let go on the release";
        toy->InitLetters();
        Frames(1);
    }
}

TEST_F(FindLoveLettersTest,
       TheLoveLetterPaysTenGoldOnceAndANewPileFollowsAfterThreeAndAHalfSeconds) {
    Open("PhonePortrait", 750, 1334, 40);
    ASSERT_EQ(Gold(), 40);
    std::vector<SceneObject*> envelopes = Envelopes();
    ASSERT_EQ(envelopes.size(), 100u);
    SceneObject* love = envelopes[0];
    // Slid out below the pile, where nothing covers it.
    const Vec2 free{0, -5.9f};
    love->SetPosition({free.x, free.y, love->Position().z});
    Frames(1);
    std::vector<Vec3> before;
    for (SceneObject* e : envelopes) before.push_back(e->Position());

    Press(At(love));
    ASSERT_NE(HeldJoint(), nullptr);
    EXPECT_EQ(&HeldJoint()->Owner(), love);
    EXPECT_TRUE(toy->mIsFound);
    EXPECT_EQ(Gold(), 50);
    EXPECT_EQ(StoredGold(), 50) << "stored at once";
    Lift(At(love));

    // Grabbed again within the 3.5 s: nothing more.
    Frames(60);
    Press(At(love));
    ASSERT_NE(HeldJoint(), nullptr);
    EXPECT_EQ(&HeldJoint()->Owner(), love);
    EXPECT_EQ(Gold(), 50);
    // Held until after the re-deal: the joint goes with the envelope.
    const engine::Ref<SceneObject> oldLove(love);
    Frames(145);  // 208 frames after the find
    EXPECT_NE(oldLove.Get(), nullptr) << "still the old pile just before 3.5 s";
    Frames(6);
    EXPECT_EQ(oldLove.Get(), nullptr);
    EXPECT_EQ(HeldJoint(), nullptr);
    EXPECT_FALSE(toy->mIsFound);
    const std::vector<SceneObject*> fresh = Envelopes();
    ASSERT_EQ(fresh.size(), 100u);
    EXPECT_EQ(fresh[0]->Name(), "LoveLetter");
    size_t moved = 0;
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(std::find(envelopes.begin(), envelopes.end(), fresh[i]), envelopes.end());
        const Vec3 p = fresh[i]->Position();
        if (std::fabs(p.x - before[i].x) > 1e-3f || std::fabs(p.y - before[i].y) > 1e-3f) ++moved;
    }
    EXPECT_GT(moved, 90u) << "new places";
    Lift(At(fresh[0]));

    // The new pile's love letter pays again.
    fresh[0]->SetPosition({free.x, free.y, fresh[0]->Position().z});
    Frames(1);
    Press(free);
    EXPECT_TRUE(toy->mIsFound);
    EXPECT_EQ(Gold(), 60);
    Lift(free);
}

TEST_F(FindLoveLettersTest, EnvelopesSlideOverEachOtherAndTheLayerPairIsRestoredWhenTheToyGoes) {
    Open();
    auto& layers = mEngine->GetSubsystem<engine::Physics2D>().Layers();
    EXPECT_FALSE(layers.Collide(toy->mLetterLayer, toy->mLetterLayer));
    // A settled pile barely moves by itself: the envelopes do not push each other apart.
    std::vector<SceneObject*> envelopes = Envelopes();
    std::vector<Vec2> start;
    for (SceneObject* e : envelopes) start.push_back(At(e));
    Frames(60);
    float drift = 0;
    for (size_t i = 0; i < envelopes.size(); ++i)
        drift = std::max(drift, (At(envelopes[i]) - start[i]).Length());
    EXPECT_LT(drift, 0.7f);
    App::AppManager::instance->JumpToDashboard();
    Frames(2);
    EXPECT_TRUE(layers.Collide(9, 9));
}

// The walls stand on the view's edges (the top one below the shell's top bar) in every shape, and
// envelopes flung as hard as the finger can stay between them.
class FindLoveLettersShapes : public FindLoveLettersTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(FindLoveLettersShapes, FlungEnvelopesStayOnTheScreen) {
    const std::string device = GetParam();
    const int w = device == "TV" ? 1920 : device == "PhoneLandscape" ? 1334 : 750;
    const int h = device == "TV" ? 1080 : device == "PhoneLandscape" ? 750 : 1334;
    Open(device, w, h);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.67f);
    const Vec3 corner = camera->ScreenToWorldPoint({static_cast<float>(w), 0, 0});
    const float halfW = corner.x, halfH = corner.y;
    const float top = root->FindChild("Walls/Top")->Position().y - 5;
    EXPECT_NEAR(root->FindChild("Walls/Left")->Position().x + 5, -halfW, 1e-3f);
    EXPECT_NEAR(root->FindChild("Walls/Right")->Position().x - 5, halfW, 1e-3f);
    EXPECT_NEAR(root->FindChild("Walls/Bottom")->Position().y + 5, -halfH, 1e-3f);
    // Below the shell's buttons (124 canvas units from the top), above the pile.
    const float perUnit = static_cast<float>(h) / (2 * halfH);
    const float scale = std::sqrt(static_cast<float>(w) * h / (750.0f * 1334.0f));
    EXPECT_LT(top, halfH - 124 * scale / perUnit);
    EXPECT_GT(top, 3.75f);
    // The desk covers the screen.
    const engine::Bounds desk =
        root->FindChild("Desk")->GetComponent<engine::SpriteRenderer>()->WorldBounds();
    EXPECT_LE(desk.Min().x, -halfW);
    EXPECT_GE(desk.Max().x, halfW);
    EXPECT_LE(desk.Min().y, -halfH);
    EXPECT_GE(desk.Max().y, halfH);

    // Pulled towards points far past each corner for two frames, then let go in full flight.
    const Vec2 throws[] = {{60, 40}, {-60, -40}, {-60, 40}, {60, -40}};
    float fastest = 0;
    for (const Vec2 target : throws) {
        std::vector<SceneObject*> envelopes = Envelopes();
        SceneObject* last = envelopes.back();
        Press(At(last));
        ASSERT_NE(HeldJoint(), nullptr);
        mEngine->GetInput().PointerMove(Screen(target));
        for (int f = 0; f < 60; ++f) {
            if (f == 2) mEngine->GetInput().PointerUp(Screen(target));
            Frames(1);
            fastest = std::max(fastest, last->GetComponent<engine::Body2D>()->Velocity().Length());
        }
        for (SceneObject* e : envelopes) {
            const Vec2 p = At(e);
            ASSERT_LT(std::fabs(p.x), halfW) << e->Name();
            ASSERT_GT(p.y, -halfH) << e->Name();
            ASSERT_LT(p.y, top) << e->Name();
        }
    }
    EXPECT_GT(fastest, 20) << "the envelopes really flew";
}

INSTANTIATE_TEST_SUITE_P(Screens, FindLoveLettersShapes,
                         ::testing::Values("PhonePortrait", "PhoneLandscape", "TV"));

}  // namespace
