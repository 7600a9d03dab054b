// The pea toy on its shipped templates: a pod emptied by six pops leaves and is replaced in its
// place, a pea counts once however often the finger passes, the lifted finger parks the trigger,
// a loose pea's flight and end, and both pods in view in every screen shape.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "games/mini/MiniPea/game.h"
#include "games/mini/MiniPea/pea.h"
#include "games/mini/MiniPea/pea_drop.h"
#include "games/mini/MiniPea/pea_group.h"
#include "games/mini/MiniPea/register.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using MiniPea::Game;
using MiniPea::Pea;
using MiniPea::PeaDrop;
using MiniPea::PeaGroup;

constexpr const char* kGame = "Games/Mini/Pea/Prefab/Game";

class PeaTest : public ::testing::Test {
protected:
    explicit PeaTest(int width = 750, int height = 1334)
        : engine(engine::EngineConfig{
              .assetRoot = QUOVA_DEFAULT_ASSET_DIR, .screenWidth = width, .screenHeight = height}) {
        engine::RegisterEngineTypes();
        MiniPea::Register();
        engine.RunFrame(0);
    }

    // The toy as the shell opens it, its first frame run.
    SceneObject* OpenToy() {
        auto t = engine.GetResources().Load<engine::Template>(kGame);
        EXPECT_NE(t, nullptr);
        if (!t) return nullptr;
        root = engine::Instantiate(engine, *t, nullptr);
        EXPECT_NE(root, nullptr);
        Frames(1);
        game = root ? root->GetComponent<Game>() : nullptr;
        return root;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
    // The pods under the toy, template ones and clones, in child order.
    std::vector<PeaGroup*> Pods() const {
        std::vector<PeaGroup*> out;
        for (size_t i = 0; i < root->ChildCount(); ++i)
            if (auto* g = root->Child(i)->GetComponent<PeaGroup>()) out.push_back(g);
        return out;
    }
    static std::vector<Pea*> PeasOf(PeaGroup& pod) {
        std::vector<Pea*> out;
        for (size_t i = 0; i < pod.Owner().ChildCount(); ++i)
            if (auto* p = pod.Owner().Child(i)->GetComponent<Pea>()) out.push_back(p);
        return out;
    }
    static std::vector<PeaDrop*> DropsOf(PeaGroup& pod) {
        std::vector<PeaDrop*> out;
        for (size_t i = 0; i < pod.Owner().ChildCount(); ++i)
            if (auto* d = pod.Owner().Child(i)->GetComponent<PeaDrop>()) out.push_back(d);
        return out;
    }
    engine::Camera* Camera() const {
        return root->FindChild("Camera")->GetComponent<engine::Camera>();
    }
    Vec2 Screen(Vec3 world) const {
        const Vec3 s = Camera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static Vec3 Centre(const Pea& pea) { return pea.Owner().Position(); }
    SceneObject* Trigger() const { return root->FindChild("Trigger"); }

    engine::LogCapture log;  // outlives the engine, whose quit stops what still plays
    engine::Engine engine;
    engine::Scene& scene = engine.GetScene();
    SceneObject* root = nullptr;
    Game* game = nullptr;
};

TEST_F(PeaTest, SixPopsAddSixSendThePodDownAndBringAFullPodIntoItsPlace) {
    const struct {
        int index;
        Vec3 place;
        float rotation, scale;
    } cases[] = {{0, {-0.25f, 4.25f, 0}, -105, 0.9f}, {1, {0.59f, 3.9f, 0}, -90, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << c.index);
        ASSERT_NE(OpenToy(), nullptr);
        PeaGroup* pod = Pods()[static_cast<size_t>(c.index)];
        ASSERT_EQ(pod->mIndex, c.index) << "the template's pods sit at places 0 and 1";
        EXPECT_NEAR(pod->Owner().Position().x, c.place.x, 1e-5f);
        EXPECT_NEAR(pod->Owner().Position().y, c.place.y, 1e-5f);
        const std::vector<Pea*> peas = PeasOf(*pod);
        ASSERT_EQ(peas.size(), 6u);
        for (size_t i = 0; i < peas.size(); ++i) {
            peas[i]->Pop();
            if (i < 5) {
                EXPECT_EQ(Pods().size(), 2u) << "no new pod before the sixth pea";
            }
        }
        EXPECT_EQ(game->score, 6);
        EXPECT_EQ(root->FindChild("Canvas/Counter/Text")->GetComponent<engine::Text>()->text, "6");
        EXPECT_EQ(pod->mPeaCount, 0);

        // The emptied pod leaves for 20 below, the new one comes from 20 above its place.
        EXPECT_TRUE(pod->mLeaveAni);
        EXPECT_FALSE(pod->mBirthAni);
        EXPECT_NEAR(pod->mLeavePos.y, c.place.y - 20, 1e-5f);
        EXPECT_NEAR(pod->mLeavePos.x, c.place.x, 1e-5f);
        const std::vector<PeaGroup*> pods = Pods();
        ASSERT_EQ(pods.size(), 3u);
        PeaGroup* fresh = pods.back();
        EXPECT_EQ(fresh->Owner().Name(), "PeaGroup(Clone)");
        EXPECT_EQ(fresh->mIndex, c.index);
        EXPECT_EQ(fresh->mPeaCount, 6);
        EXPECT_TRUE(fresh->mBirthAni);
        EXPECT_NEAR(fresh->Owner().LocalPosition().y, c.place.y + 20, 1e-5f);
        // Turned alike: the pod's own x axis points the same way, at the place's angle.
        const Vec3 axis = fresh->Owner().Rotation().Rotate({1, 0, 0});
        const Vec3 oldAxis = pod->Owner().Rotation().Rotate({1, 0, 0});
        const float rad = c.rotation * 3.14159265f / 180;
        EXPECT_NEAR(axis.x, std::cos(rad), 1e-5f);
        EXPECT_NEAR(axis.y, std::sin(rad), 1e-5f);
        EXPECT_NEAR(axis.x, oldAxis.x, 1e-5f);
        EXPECT_NEAR(axis.y, oldAxis.y, 1e-5f);
        EXPECT_NEAR(fresh->Owner().LocalScale().x, c.scale, 1e-6f);
        EXPECT_EQ(fresh->Owner().LocalScale().x, pod->Owner().LocalScale().x);
        EXPECT_EQ(fresh->Owner().LocalScale().y, pod->Owner().LocalScale().y);
        for (Pea* p : PeasOf(*fresh)) EXPECT_FALSE(p->isBroken);

        Frames(30);
        EXPECT_LT(pod->Owner().Position().y, c.place.y - 15) << "most of the way down";
        EXPECT_LT(fresh->Owner().Position().y, c.place.y + 1) << "most of the way in";
        Frames(31);  // past 1 s since the last pop
        EXPECT_EQ(Pods().size(), 2u) << "the emptied pod is gone";
        EXPECT_EQ(Pods().back(), fresh);
        Frames(60);
        EXPECT_NEAR(fresh->Owner().Position().x, c.place.x, 1e-4f);
        EXPECT_NEAR(fresh->Owner().Position().y, c.place.y, 1e-4f);

        scene.Destroy(root);
        Frames(1);
        EXPECT_EQ(Game::Instance, nullptr);
    }
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

TEST_F(PeaTest, APeaPassedTwiceCountsOnceAndDropsOneLoosePea) {
    ASSERT_NE(OpenToy(), nullptr);
    PeaGroup* pod = Pods()[1];
    Pea* pea = PeasOf(*pod)[2];
    const Vec3 at = Centre(*pea);
    const Vec3 beside{at.x + 1.3f, at.y, 0};  // clear of both pods
    engine::Input& input = engine.GetInput();
    // The finger comes down beside the pods: nothing pops on the way from where it waited.
    input.PointerDown(Screen(beside));
    Frames(3);
    EXPECT_EQ(game->score, 0);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Vec3 p : {at, beside}) {
            input.PointerMove(Screen(p));
            Frames(3);
        }
    }
    input.PointerUp(Screen(beside));
    Frames(2);
    EXPECT_TRUE(pea->isBroken);
    EXPECT_EQ(game->score, 1);
    EXPECT_EQ(pod->mPeaCount, 5);
    EXPECT_EQ(DropsOf(*pod).size(), 1u);
    EXPECT_EQ(pea->Owner().GetComponent<engine::SpriteRenderer>()->sprite, pea->mPeaBroken)
        << "the empty place shows";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();
}

TEST_F(PeaTest, ATapPopsThePeaUnderItAndTheLiftedFingerParksTheTriggerFarAway) {
    ASSERT_NE(OpenToy(), nullptr);
    EXPECT_EQ(game->mPosFar, (Vec3{-5, 5, 0}));
    Pea* pea = PeasOf(*Pods()[0])[3];
    engine::Input& input = engine.GetInput();
    input.PointerDown(Screen(Centre(*pea)));
    Frames(3);  // held still: the touch is Stationary after its first frame
    EXPECT_TRUE(pea->isBroken) << "a tap pops the pea under it";
    input.PointerUp(Screen(Centre(*pea)));
    Frames(4);  // Ended, then no touch: parked, and a physics step since
    const Vec3 parked = Trigger()->Position();
    EXPECT_EQ(parked.x, -5);
    EXPECT_EQ(parked.y, 5);
    EXPECT_NEAR(Trigger()->GetComponent<engine::Body2D>()->Position().x, -5, 1e-5f);
    EXPECT_NEAR(Trigger()->GetComponent<engine::Body2D>()->Position().y, 5, 1e-5f);
    // A new pod sliding through where the finger was pops nothing without a finger.
    for (Pea* p : PeasOf(*Pods()[0])) p->Pop();
    const int score = game->score;
    Frames(120);
    EXPECT_EQ(game->score, score);
    for (Pea* p : PeasOf(*Pods().back())) EXPECT_FALSE(p->isBroken);
}

TEST_F(PeaTest, ALoosePeaFliesSixRightAndHalfDownSoundsOnceAndIsGoneAfterOneSecond) {
    ASSERT_NE(OpenToy(), nullptr);
    for (int index : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "pod " << index);
        PeaGroup* pod = Pods()[static_cast<size_t>(index)];
        Pea* pea = PeasOf(*pod)[0];
        const Vec3 from = Centre(*pea);
        log.Clear();
        pea->Pop();
        const std::vector<PeaDrop*> drops = DropsOf(*pod);
        ASSERT_EQ(drops.size(), 1u);
        PeaDrop* drop = drops[0];
        const engine::Handle handle = drop->GetObject()->GetHandle();
        EXPECT_NEAR(drop->Owner().Position().x, from.x, 1e-4f) << "starts at the pea's centre";
        EXPECT_NEAR(drop->Owner().Position().y, from.y, 1e-4f);
        EXPECT_NEAR(drop->mPos.x, from.x + 6, 1e-4f);
        EXPECT_NEAR(drop->mPos.y, from.y - 0.5f, 1e-4f);
        EXPECT_EQ(drop->mPos.z, -1);
        EXPECT_TRUE(drop->mAni);
        EXPECT_EQ(drop->Owner().LocalPosition().z, -1);
        Frames(30);
        const Vec3 half = drop->Owner().Position();
        EXPECT_GT(half.x, from.x + 5.5f);
        EXPECT_LT(half.y, from.y - 0.4f);
        Frames(29);  // 59 frames: just under a second
        EXPECT_NE(engine::Object::Resolve(handle), nullptr);
        Frames(2);
        EXPECT_EQ(engine::Object::Resolve(handle), nullptr) << "gone a second after the pop";
        const std::string text = log.Text();
        size_t plays = 0;
        for (size_t at = text.find("audio: play Sounds/Toys/PeaPop"); at != std::string::npos;
             at = text.find("audio: play Sounds/Toys/PeaPop", at + 1))
            ++plays;
        EXPECT_EQ(plays, 1u) << text;
    }
}

TEST_F(PeaTest, SlidingCoversSixTimesTheFrameTimeOfTheWayClampedToAll) {
    const struct {
        float dt, fraction;
    } cases[] = {{0, 0}, {1.0f / 60, 0.1f}, {0.1f, 0.6f}, {1.0f / 6, 1}, {0.5f, 1}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        EXPECT_NEAR(PeaGroup::SlideFraction(c.dt), c.fraction, 1e-6f);
        const Vec3 v = PeaGroup::Slide({0, 20, 0}, {10, 0, -1}, c.dt);
        EXPECT_NEAR(v.x, 10 * c.fraction, 1e-5f);
        EXPECT_NEAR(v.y, 20 - 20 * c.fraction, 1e-5f);
    }
    // A place the pod does not know is one error line, and the pod stays as it was.
    ASSERT_NE(OpenToy(), nullptr);
    PeaGroup* pod = Pods()[1];
    const Vec3 before = pod->Owner().LocalPosition();
    for (int bad : {-1, 2}) pod->OnBirth(bad);
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_EQ(pod->mIndex, 1);
    EXPECT_EQ(pod->Owner().LocalPosition(), before);
}

// Both pods whole in view, below the shell's top bar and above the counter, in every shape.
class PeaShapeTest : public PeaTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    PeaShapeTest() : PeaTest(GetParam().first, GetParam().second) {}
};

TEST_P(PeaShapeTest, BothPodsStayWhollyInViewClearOfTheBarsAndTheCounter) {
    ASSERT_NE(OpenToy(), nullptr);
    const float h = static_cast<float>(GetParam().second);
    const float w = static_cast<float>(GetParam().first);
    // The shell's top bar is 104 units of a 1334 x 750 (or 750 x 1334) canvas matched half
    // way; the counter sits within 150 units of the bottom. Units to pixels as the canvas does.
    const float scale = std::sqrt((w / 750) * (h / 1334));
    const float top = 110 * scale, bottom = h - 150 * scale;
    for (PeaGroup* pod : Pods()) {
        const engine::Bounds b = pod->Owner().GetComponent<engine::SpriteRenderer>()->WorldBounds();
        const Vec2 lo = Screen(b.Min()), hi = Screen(b.Max());
        EXPECT_GE(lo.x, 0);
        EXPECT_LE(hi.x, w);
        EXPECT_GE(hi.y, top) << "below the top bar";
        EXPECT_LE(lo.y, bottom) << "above the counter";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PeaShapeTest,
                         ::testing::Values(std::pair{750, 1334}, std::pair{1334, 750},
                                           std::pair{1920, 1080}));

}  // namespace
