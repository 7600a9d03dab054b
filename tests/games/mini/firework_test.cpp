// The firework toy on its shipped template: taps toggle a letter's firework and colour, several
// letters are on at once, the letter buttons carry their own index, a shown firework rises and
// bursts (sparks, sound) and starts clean when shown again, and everything fits in every shape.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "games/mini/MiniFirework/game.h"
#include "games/mini/MiniFirework/rocket.h"

namespace {

using engine::Color;
using engine::SceneObject;
using MiniFirework::Game;
using MiniFirework::Rocket;

constexpr const char* kGame = "Games/Mini/Firework/Prefab/Game";
constexpr int kLetters = 5;

class FireworkTest : public ::testing::Test {
protected:
    explicit FireworkTest(int width = 750, int height = 1334)
        : engine(engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                      .seeded = true,
                                      .seed = 3,
                                      .screenWidth = width,
                                      .screenHeight = height}) {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();  // the shell's types too: the letters' remote focus table
        engine.RunFrame(0);
        auto t = engine.GetResources().Load<engine::Template>(kGame);
        EXPECT_NE(t, nullptr);
        if (t) root = engine::Instantiate(engine, *t, nullptr);
        EXPECT_NE(root, nullptr);
        Frames(1);
        game = root ? root->GetComponent<Game>() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
    SceneObject* Firework(int i) const {
        return root->FindChild("Fireworks/Firework" + std::to_string(i));
    }
    SceneObject* Letter(int i) const {
        return root->FindChild("Canvas/LetterBox/Letter" + std::to_string(i));
    }
    Color TextColor(int i) const { return Letter(i)->GetComponent<engine::Text>()->color; }

    engine::Engine engine;
    SceneObject* root = nullptr;
    Game* game = nullptr;
};

bool Same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST_F(FireworkTest, TapsToggleEachLetterAndSeveralAreOnAtOnce) {
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->mFireworks.size(), size_t(kLetters));
    const struct {
        std::vector<int> taps;
        std::set<int> on;
    } kCases[] = {
        {{}, {}},
        {{2}, {2}},
        {{2, 2}, {}},      // twice: hidden and white again
        {{0, 3}, {0, 3}},  // two at once
        {{0, 3, 0}, {3}},  // one of them off, the other stays
        {{1, 2, 3, 4, 0}, {0, 1, 2, 3, 4}},
        {{4, 4, 4}, {4}},
        {{-1, 5, 99}, {}},  // no such firework: nothing changes
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::PrintToString(c.taps));
        for (int i : c.taps) game->OnClickSelect(i);
        Frames(1);
        for (int i = 0; i < kLetters; ++i) {
            const bool on = c.on.count(i) > 0;
            EXPECT_EQ(game->IsOn(i), on) << i;
            EXPECT_EQ(Firework(i)->ActiveSelf(), on) << i;
            EXPECT_TRUE(Same(TextColor(i), on ? Color{0.98f, 0.62f, 0, 1} : Color{1, 1, 1, 1}))
                << i;
        }
        EXPECT_EQ(game->mHt.size(), c.on.size());
        // Back to all off for the next case.
        for (int i : c.on) game->OnClickSelect(i);
    }
}

TEST_F(FireworkTest, EachLettersButtonSwitchesItsOwnFirework) {
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < kLetters; ++i) {
        SCOPED_TRACE(i);
        auto* button = Letter(i)->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        button->Click();
        for (int j = 0; j < kLetters; ++j) EXPECT_EQ(game->IsOn(j), j == i) << j;
        button->Click();
        EXPECT_TRUE(game->mHt.empty());
        EXPECT_FALSE(Firework(i)->ActiveSelf());
    }
}

TEST_F(FireworkTest, AShownFireworkRisesBurstsWithItsSoundAndStartsCleanWhenShownAgain) {
    ASSERT_NE(game, nullptr);
    game->OnClickSelect(1);
    Frames(1);
    auto* rocket = Firework(1)->GetComponent<Rocket>();
    ASSERT_NE(rocket, nullptr);
    auto* sparks = rocket->mSparks.Get();
    auto* glitter = rocket->mGlitter.Get();
    auto* trail = rocket->mTrail.Get();
    ASSERT_TRUE(sparks && glitter && trail && rocket->mAudio.Get());
    const float launchY = Firework(1)->Position().y;

    // Rising: the head climbs with its trail behind it, nothing has burst yet.
    int f = 0;
    for (; f < 120 && !rocket->IsRising(); ++f) Frames(1);
    ASSERT_TRUE(rocket->IsRising());
    Frames(20);
    EXPECT_GT(rocket->mHead->Position().y, launchY + 2);
    EXPECT_GT(trail->ParticleCount(), 10);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_EQ(rocket->BurstCount(), 0);

    // The burst: sparks of both colours round the burst point, high up, and the sound.
    for (f = 0; f < 120 && rocket->BurstCount() == 0; ++f) Frames(1);
    ASSERT_EQ(rocket->BurstCount(), 1);
    EXPECT_EQ(sparks->ParticleCount(), rocket->mSparkCount);
    EXPECT_EQ(glitter->ParticleCount(), rocket->mGlitterCount);
    EXPECT_GE(sparks->Owner().Position().y, launchY + rocket->mBurstHeight.x - 0.01f);
    EXPECT_TRUE(rocket->mAudio->IsPlaying());
    EXPECT_FALSE(rocket->mHead->GetComponent<engine::SpriteRenderer>()->IsEnabled());
    // The sparks fall and fade out; the loop goes on with the next rocket.
    Frames(60 * 6);
    EXPECT_GE(rocket->BurstCount(), 3);

    // Hidden mid-flight and shown again: nothing is left over, the loop starts from the top.
    game->OnClickSelect(1);
    Frames(1);
    EXPECT_FALSE(rocket->mAudio->IsPlaying());
    game->OnClickSelect(1);
    EXPECT_EQ(rocket->BurstCount(), 0);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_EQ(trail->ParticleCount(), 0);
    EXPECT_FALSE(rocket->IsRising());
}

// The view in each shape: the launch points spread inside the view, bursts stay in view, the sky
// covers it, the skyline stands on its bottom edge and the letters are on the screen.
class FireworkShapeTest : public FireworkTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    FireworkShapeTest() : FireworkTest(GetParam().first, GetParam().second) {}
};

TEST_P(FireworkShapeTest, EverythingFitsTheView) {
    ASSERT_NE(game, nullptr);
    const auto [w, h] = GetParam();
    const auto* camera = root->FindChild("Camera")->GetComponent<engine::Camera>();
    const float halfH = camera->orthographicSize, halfW = halfH * float(w) / float(h);
    EXPECT_GE(2 * halfW, 7.5f - 1e-3f);
    EXPECT_GE(2 * halfH, 13.0f - 1e-3f);

    float lastX = -1e9f;
    for (int i = 0; i < kLetters; ++i) {
        SCOPED_TRACE(i);
        const engine::Vec3 p = Firework(i)->Position();
        EXPECT_GT(p.x, lastX) << "left to right, as the letters";
        lastX = p.x;
        EXPECT_LE(std::abs(p.x), halfW - 0.5f);
        EXPECT_NEAR(p.y, -halfH, 1e-3f);
        const auto* rocket = Firework(i)->GetComponent<Rocket>();
        // The highest burst with its widest sparks, under the shell's top bar (1.3 units).
        const auto* sparks = rocket->mSparks.Get();
        const float reach = sparks->speedMax * sparks->lifetimeMax;
        EXPECT_LT(p.y + rocket->mBurstHeight.y, halfH - 1.3f) << "the burst point";
        EXPECT_LT(p.y + rocket->mBurstHeight.x - reach, halfH) << "some of it shows";
        EXPECT_LE(std::abs(p.x) + rocket->mDrift, halfW);

        // The letter on screen, clear of the edges.
        const engine::UIRect r =
            Letter(i)->GetComponent<engine::RectTransform>()->Frame().OnCanvas();
        const float s = root->FindChild("Canvas")->GetComponent<engine::Canvas>()->ScaleFactor();
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE((r.x + r.w) * s, float(w));
        EXPECT_LE((r.y + r.h) * s, float(h));
    }

    const auto* sky = root->FindChild("Sky")->GetComponent<engine::SpriteRenderer>();
    const engine::Vec2 skySize = sky->GetSprite()->SizeInUnits();
    const float skyScale = sky->Owner().LossyScale().x;
    EXPECT_GE(skySize.x * skyScale, 2 * halfW - 1e-3f);
    EXPECT_GE(skySize.y * skyScale, 2 * halfH - 1e-3f);
    const auto* line = root->FindChild("Skyline")->GetComponent<engine::SpriteRenderer>();
    const engine::Vec2 lineSize = line->GetSprite()->SizeInUnits();
    const float lineScale = line->Owner().LossyScale().x;
    EXPECT_GE(lineSize.x * lineScale, 2 * halfW - 1e-3f);
    EXPECT_NEAR(line->Owner().Position().y - lineSize.y * lineScale / 2, -halfH, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FireworkShapeTest,
                         ::testing::Values(std::pair{750, 1334}, std::pair{1334, 750},
                                           std::pair{1920, 1080}, std::pair{1080, 2400}));

}  // namespace
