// Animation: clips sampled onto objects, events, the animator's states and parameters, clip files
// and their errors, pausing, and targets that go away mid-clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animation_types.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "tests/engine/temp_assets.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using engine::Color;
using engine::SceneObject;
using engine::Vec3;

// Receives animation events and notes them as "<what>@<frame>".
class AnimListener : public engine::Behaviour {
public:
    // Lets a test run code in the middle of event dispatch, such as destroying the object or
    // replaying its clip.
    std::function<void(AnimListener&)> onUp;
    // The note comes before onUp, so the journal has the entry whatever onUp does to this object.
    void OnButtonUp() {
        Note("Up");
        if (onUp) onUp(*this);
    }
    // Takes the event's text argument, so an event added as (0.5f, "Mark", "b") that fires in
    // frame 3 is noted as "Mark:b@3".
    void Mark(const std::string& what) { Note("Mark:" + what); }
    // The frame number lets a test check when an event fired as well as that it did. The first
    // Frame() of a test is frame 1.
    void Note(const std::string& what) {
        Journal().push_back(what + "@" + std::to_string(GetTime().frameCount));
    }
};

using AssetDir = TempAssetDir;

// Gives each test its own asset folder, engine and scene, as the test library builds a new fixture
// object per test. The tests start clips with Play or SetBool, advance time by Frame, and then
// compare object state, the journal or captured log lines.
struct AnimatorTest : ::testing::Test {
    // The members, engine included, are built before this body runs, so the types are registered
    // after the engine exists but before a test adds a component. The journal is shared between
    // tests and must be emptied here, or one test would see another's entries.
    AnimatorTest() {
        engine::RegisterEngineTypes();
        engine::RegisterAnimationTypes();
        RegisterTestTypes();
        // Clip events name their method as text, so a method has to be registered under that name
        // to be reached by an event.
        engine::TypeRegistry::Global()
            .Add<AnimListener>("Test.AnimListener")
            .Method("OnButtonUp", &AnimListener::OnButtonUp)
            .Method("Mark", &AnimListener::Mark);
        Journal().clear();
    }
    // Order matters: members are built from top to bottom, the engine takes its asset root from
    // assets, and scene refers into the engine. On the way out the engine goes before the folder.
    AssetDir assets;
    engine::Engine engine{engine::EngineConfig{.assetRoot = assets.root.string()}};
    engine::Scene& scene = engine.GetScene();

    // Runs one engine frame. A quarter second and its multiples are exact in binary floating
    // point, so clip times add up without drift and land precisely on keys and events.
    void Frame(float dt = 0.25f) { engine.RunFrame(dt); }
    // Takes the same road as a scene file: parse to a template, then instantiate. The name
    // "toy.json" is what error lines report as the source. The result is null when a component
    // cannot be built, for instance because its clip is broken.
    SceneObject* Load(const std::string& json) {
        auto t = engine::Template::FromJson(engine::Json::parse(json), "toy.json");
        return engine::Instantiate(engine, *t, nullptr);
    }
    // x goes from `from` to `to` over one second.
    static std::shared_ptr<AnimationClip> Slide(float from, float to, bool loop = false) {
        // The empty path addresses the animator's own object. Slide(0, 10) puts x at 5 after half
        // a second, so a position in these tests can be read as a clip time.
        auto clip = AnimationClip::Make(1, loop);
        clip->AddTrack("", AnimatedProperty::LocalPosition)
            .Key(0, Vec3{from, 0, 0})
            .Key(1, Vec3{to, 0, 0});
        return clip;
    }
    // Hands over the entries and empties the journal, so the next call returns just what happened
    // since this one.
    static std::vector<std::string> Take() {
        std::vector<std::string> j = Journal();
        Journal().clear();
        return j;
    }
};

// Every call makes a separate sprite, which lets tests tell two of them apart by pointer.
std::shared_ptr<engine::Sprite> SolidSprite(Color c) {
    return engine::Sprite::FromImage(engine::ImageData::Solid(2, 2, c));
}

TEST_F(AnimatorTest, TracksInterpolateNumbersVectorsAndColoursAndStepSpritesAndActive) {
    SceneObject* toy = scene.CreateObject("Toy");
    // The offset separates world from local coordinates; with the parent at the origin, Position
    // and LocalPosition tracks would give the same numbers.
    toy->SetLocalPosition({10, 0, 0});
    SceneObject* body = scene.CreateObject("Body", toy);
    auto* renderer = body->AddComponent<engine::SpriteRenderer>();
    SceneObject* mover = scene.CreateObject("Mover", toy);
    SceneObject* icon = scene.CreateObject("Icon", scene.CreateObject("Panel", toy));
    auto* image = icon->AddComponent<engine::Image>();
    SceneObject* flag = scene.CreateObject("Flag", toy);
    // It starts inactive, so the active state expected at time 0 can come only from the clip's
    // first key.
    flag->SetActive(false);
    const auto off = SolidSprite({0, 0, 0, 1}), on = SolidSprite({1, 1, 1, 1});

    // The keys are chosen so one number per row serves several checks. Body's y is twice its x,
    // and its alpha falls with red while blue rises. At 0.25 s that gives x = 1, y = 2, red and
    // alpha 0.75, and blue 0.25.
    auto clip = AnimationClip::Make(1, false);
    clip->AddTrack("Body", AnimatedProperty::LocalPosition)
        .Key(0, Vec3{0, 0, 0})
        .Key(1, Vec3{4, 8, 0});
    clip->AddTrack("Body", AnimatedProperty::Scale).Key(0, 1.0f).Key(1, 3.0f);
    clip->AddTrack("Body", AnimatedProperty::Rotation).Key(0, 0.0f).Key(1, 90.0f);
    clip->AddTrack("Body", AnimatedProperty::Color)
        .Key(0, Color{1, 0, 0, 1})
        .Key(1, Color{0, 0, 1, 0});
    clip->AddTrack("Mover", AnimatedProperty::Position).Key(0, Vec3{0, 0, 0}).Key(1, Vec3{2, 2, 0});
    // The icon's colour holds its first key until 0.5.
    clip->AddTrack("Panel/Icon", AnimatedProperty::Color)
        .Key(0.5f, Color{0, 1, 0, 1})
        .Key(1, Color{0, 0, 0, 1});
    // Sprites and flags cannot be blended, so each key's value holds until the next key's time and
    // changes exactly there: at 0.25 the sprite is still off, at 0.5 it is on.
    clip->AddTrack("Panel/Icon", AnimatedProperty::Sprite).Key(0, off).Key(0.5f, on);
    clip->AddTrack("Flag", AnimatedProperty::Active).Key(0, true).Key(0.5f, false).Key(1, true);
    auto* animator = toy->AddComponent<Animator>();
    animator->AddClip("Show", clip);
    animator->Play("Show");

    struct Row {
        float time;
        float x, scale, angle, red, iconGreen;
        bool spriteOn, flagActive;
    };
    const Row rows[] = {
        {0.00f, 0, 1.0f, 0.0f, 1.00f, 1.0f, false, true},
        {0.00f, 0, 1.0f, 0.0f, 1.00f, 1.0f, false, true},  // the first frame shows time 0
        {0.25f, 1, 1.5f, 22.5f, 0.75f, 1.0f, false, true},
        {0.50f, 2, 2.0f, 45.0f, 0.50f, 1.0f, true, false},
        {0.75f, 3, 2.5f, 67.5f, 0.25f, 0.5f, true, false},
        {1.00f, 4, 3.0f, 90.0f, 0.00f, 0.0f, true, true},
        {1.00f, 4, 3.0f, 90.0f, 0.00f, 0.0f, true, true},  // held at the end
    };
    // Row 0 is read before any frame has run, which shows that Play applies the first pose itself.
    // Row 1 follows the first frame, which still shows time 0, so the clock moves from the second
    // frame on.
    for (size_t i = 0; i < std::size(rows); ++i) {
        if (i > 0) Frame();
        const Row& r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i) + " at " + std::to_string(r.time) + " s");
        EXPECT_FLOAT_EQ(animator->CurrentTime(), r.time);
        EXPECT_NEAR(body->LocalPosition().x, r.x, 1e-4f);
        EXPECT_NEAR(body->LocalPosition().y, 2 * r.x, 1e-4f);
        EXPECT_NEAR(body->LocalScale().y, r.scale, 1e-4f);
        EXPECT_NEAR(body->LocalEulerAngles().z, r.angle, 1e-3f);
        EXPECT_NEAR(renderer->GetColor().r, r.red, 1e-4f);
        EXPECT_NEAR(renderer->GetColor().a, r.red, 1e-4f);
        EXPECT_NEAR(renderer->GetColor().b, 1 - r.red, 1e-4f);
        // World position: the parent sits at x = 10.
        EXPECT_NEAR(mover->Position().x, r.x / 2, 1e-4f);
        // The track sets the world position, so the parent's 10 must come off locally: at 0.25 s
        // the world x is 0.5 and the local x is -9.5.
        EXPECT_NEAR(mover->LocalPosition().x, r.x / 2 - 10, 1e-4f);
        EXPECT_NEAR(image->GetColor().g, r.iconGreen, 1e-4f);
        EXPECT_EQ(image->GetSprite(), r.spriteOn ? on : off);
        EXPECT_EQ(flag->ActiveSelf(), r.flagActive);
    }
    // The clip does not loop, so it counts as finished once it has reached its end.
    EXPECT_FALSE(animator->IsPlaying());
    // A finished clip no longer holds the object: game code may move it.
    body->SetLocalPosition({7, 0, 0});
    Frame();
    EXPECT_FLOAT_EQ(body->LocalPosition().x, 7);
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderEvenWhenAFrameJumpsOverThem) {
    SceneObject* toy = scene.CreateObject("Toy");
    toy->AddComponent<AnimListener>();
    // Both events lie inside the one-second loop, so each whole pass must fire a and then b.
    auto spin = AnimationClip::Make(1, true);
    spin->AddEvent(0.5f, "Mark", "b");
    spin->AddEvent(0.25f, "Mark", "a");  // listed out of order; kept in time order
    auto* animator = toy->AddComponent<Animator>();
    animator->AddClip("Spin", spin);
    animator->Play("Spin");

    struct Step {
        float dt;
        std::vector<std::string> fired;
    };
    const Step steps[] = {
        {0.25f, {}},                                   // frame 1 shows time 0
        {0.25f, {"Mark:a@2"}},                         // 0.25
        {0.25f, {"Mark:b@3"}},                         // 0.5
        {0.25f, {}},                                   // 0.75
        {0.25f, {}},                                   // wraps to 0
        {0.25f, {"Mark:a@6"}},                         // the second pass fires again
        {0.25f, {"Mark:b@7"}},
        {0.625f, {}},                                  // 0.5 -> 1.125: over the end to 0.125
        {0.5f, {"Mark:a@9", "Mark:b@9"}},              // 0.125 -> 0.625 jumps over both
        {0.75f, {"Mark:a@10"}},                        // 0.625 -> 0.375 across the wrap
        {2.0f, {"Mark:b@11", "Mark:a@11", "Mark:b@11", "Mark:a@11"}},  // two whole wraps
    };
    // Step i is also engine frame i + 1, which is where the numbers after "@" come from. Taking
    // the journal after each frame pins every event to its own frame, and an empty list proves
    // that nothing fired.
    for (size_t i = 0; i < std::size(steps); ++i) {
        Frame(steps[i].dt);
        EXPECT_EQ(Take(), steps[i].fired) << "frame " << i + 1;
    }
    // The last step started at 0.375 and added two whole lengths, so it ends where it began after
    // passing b, a, b and a.
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.375f);

    // A clip that plays once fires its events at its start and at its end exactly once.
    SceneObject* button = scene.CreateObject("Button");
    button->AddComponent<AnimListener>();
    auto press = AnimationClip::Make(0.5f, false);
    press->AddEvent(0, "Mark", "down");
    press->AddEvent(0.5f, "OnButtonUp");
    auto* buttonAnimator = button->AddComponent<Animator>();
    buttonAnimator->AddClip("Press", press);
    // Both animators write to the same journal, so the looping one has to be silent before the
    // button's events are counted.
    animator->Stop();
    // Eleven frames have run. Frame 12 shows time 0 and fires "down", so Play itself fires no
    // event. Frame 14 reaches 0.5 and fires "Up", and the three frames after it must add nothing.
    buttonAnimator->Play("Press");
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Mark:down@12", "Up@14"}));
}

TEST_F(AnimatorTest, PlayReplacesThePlayingClipAndRestartsFromTheFirstPose) {
    SceneObject* toy = scene.CreateObject("Toy");
    toy->AddComponent<AnimListener>();
    // The event lies at 0.75, past the 0.5 that three frames reach, so it is still due when the
    // clip is replaced.
    auto a = Slide(0, 10);
    a->AddEvent(0.75f, "Mark", "A");
    auto* animator = toy->AddComponent<Animator>();
    animator->AddClip("A", a);
    animator->AddClip("B", Slide(100, 200));
    animator->Play("A");
    Frame();
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(toy->LocalPosition().x, 5);

    animator->Play("B");
    EXPECT_EQ(animator->CurrentName(), "B");
    EXPECT_FLOAT_EQ(toy->LocalPosition().x, 100) << "the new clip's first pose at once";
    // The first of the four frames shows time 0 again, so they end at 0.75 and x = 175. The old
    // clip would have passed its event in that time.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FLOAT_EQ(toy->LocalPosition().x, 175);
    EXPECT_TRUE(Journal().empty()) << "the replaced clip's events do not fire";

    animator->Play("B");
    EXPECT_FLOAT_EQ(toy->LocalPosition().x, 100) << "playing the same clip restarts it";
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0);

    engine::LogCapture log;
    // A name that is not known must cost one error line and nothing else: clip B stays current and
    // keeps playing.
    animator->Play("Nope");
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("has no clip or state 'Nope'"));
    EXPECT_EQ(animator->CurrentName(), "B");
    EXPECT_TRUE(animator->IsPlaying());

    // Buttons and events reach Play by name.
    const engine::MethodInfo* play = animator->Type()->FindMethod("Play");
    ASSERT_NE(play, nullptr);
    play->call(*animator, "A");
    EXPECT_EQ(animator->CurrentName(), "A");
    EXPECT_FLOAT_EQ(toy->LocalPosition().x, 0);
}

TEST_F(AnimatorTest, BoolParametersSwitchStatesThroughTransitions) {
    // The clip files must exist before the Load below, because the animation references are
    // resolved while the object is built. Between them they use several accepted forms of a value:
    // three numbers or "#FFFF00" for a colour, one number or a pair for a scale.
    assets.Write("resources/Toys/Lamp/Off.anim.json",
                 R"({"tracks": [{"path": "Bulb", "property": "color",
                                 "keys": [{"time": 0, "value": [0.25, 0.25, 0.25]}]}]})");
    assets.Write("resources/Toys/Lamp/On.anim.json",
                 R"({"length": 1, "loop": true, "tracks": [{"path": "Bulb", "property": "color",
                     "keys": [{"time": 0, "value": "#FFFF00"}]}]})");
    assets.Write("resources/Toys/Lamp/Down.anim.json",
                 R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": 0.5}]}]})");
    assets.Write("resources/Toys/Lamp/Up.anim.json",
                 R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]})");
    // The lamp lists its clips as states, the switch as a plain map of names, and transitions work
    // with both. A "from" of "*" matches whatever state is current, and a transition without "is"
    // waits for true, as Up to Down shows.
    SceneObject* lamp = Load(R"({"name": "Lamp",
        "components": [{"type": "Animator", "defaultState": "Off",
            "states": [{"name": "Off", "clip": {"$animation": "Toys/Lamp/Off"}},
                       {"name": "On", "clip": {"$animation": "Toys/Lamp/On"}}],
            "transitions": [{"from": "*", "to": "On", "when": "TurnStatus", "is": true},
                            {"from": "On", "to": "Off", "when": "TurnStatus", "is": false}]}],
        "children": [
            {"name": "Bulb", "components": [{"type": "SpriteRenderer"}]},
            {"name": "Switch", "components": [{"type": "Animator", "defaultState": "Up",
                "clips": {"Up": {"$animation": "Toys/Lamp/Up"},
                          "Down": {"$animation": "Toys/Lamp/Down"}},
                "transitions": [
                    {"from": "Up", "to": "Down", "when": "Pressed"},
                    {"from": "Down", "to": "Up", "when": "Pressed", "is": false}]}]}]})");
    ASSERT_NE(lamp, nullptr);
    auto* animator = lamp->GetComponent<Animator>();
    auto* bulb = lamp->FindChild("Bulb")->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(animator->CurrentName(), "Off") << "the default state starts when shown";
    EXPECT_FLOAT_EQ(bulb->GetColor().r, 0.25f);

    animator->SetBool("TurnStatus", true);
    EXPECT_TRUE(animator->GetBool("TurnStatus"));
    EXPECT_EQ(animator->CurrentName(), "On");
    EXPECT_FLOAT_EQ(bulb->GetColor().b, 0) << "the new state's pose at once";
    // Two frames bring the clip to 0.25. If setting the same value again took the "*" transition
    // from On to On, the time would fall back to 0.
    Frame();
    Frame();
    animator->SetBool("TurnStatus", true);
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.25f) << "an unchanged parameter restarts nothing";

    nlohmann::json dump;
    animator->Dump(dump);
    EXPECT_EQ(dump["state"], "On");
    EXPECT_EQ(dump["clip"], "Toys/Lamp/On");
    EXPECT_FLOAT_EQ(dump["time"].get<float>(), 0.25f);
    EXPECT_EQ(dump["parameters"], (nlohmann::json{{"TurnStatus", true}}));
    EXPECT_EQ(dump["fields"]["defaultState"], "Off");

    animator->SetBool("TurnStatus", false);
    EXPECT_EQ(animator->CurrentName(), "Off");

    // While hidden the value is kept; the transition happens when shown.
    lamp->SetActive(false);
    animator->SetBool("TurnStatus", true);
    EXPECT_EQ(animator->CurrentName(), "Off");
    lamp->SetActive(true);
    EXPECT_EQ(animator->CurrentName(), "On");

    auto* press = lamp->FindChild("Switch")->GetComponent<Animator>();
    // The clips of this animator have no path in their tracks, so they scale the switch object
    // itself.
    SceneObject* knob = lamp->FindChild("Switch");
    EXPECT_EQ(press->CurrentName(), "Up");
    press->SetBool("Pressed", true);
    EXPECT_EQ(press->CurrentName(), "Down");
    EXPECT_FLOAT_EQ(knob->LocalScale().x, 0.5f);
    press->SetBool("Pressed", false);
    EXPECT_EQ(press->CurrentName(), "Up");
    EXPECT_FLOAT_EQ(knob->LocalScale().x, 1);
    EXPECT_EQ(animator->CurrentName(), "On") << "each animator has its own parameters";
}

TEST_F(AnimatorTest, AnEventToAMissingMethodOrAMissingTargetIsOneErrorLine) {
    SceneObject* toy = scene.CreateObject("Toy");
    toy->AddComponent<AnimListener>();
    // One clip holds three faults, an event without a method and two tracks without a usable
    // target, next to one good event at the same time as the bad one. The good event must go on
    // firing.
    auto clip = AnimationClip::Make(0.5f, true);
    clip->AddEvent(0.25f, "Vanished");
    clip->AddEvent(0.25f, "Mark", "still");
    clip->AddTrack("Gone", AnimatedProperty::Scale).Key(0, 2.0f);
    clip->AddTrack("", AnimatedProperty::Color).Key(0, Color{1, 0, 0, 1});  // nothing to tint
    auto* animator = toy->AddComponent<Animator>();
    animator->AddClip("Loop", clip);

    engine::LogCapture log;
    animator->Play("Loop");
    for (int i = 0; i < 12; ++i) Frame();
    // Playing the clip again must not repeat the error line, which is why the count is taken after
    // both runs.
    animator->Play("Loop");
    for (int i = 0; i < 4; ++i) Frame();
    // The clip's problems, tracks and event alike, are said once, together.
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("calling Vanished()")) << log.Text();
    EXPECT_TRUE(log.Contains("no object at 'Gone'")) << log.Text();
    EXPECT_TRUE(log.Contains("has no SpriteRenderer or UI graphic")) << log.Text();
    // The clip is 0.5 s long, so frames alternate between time 0 and 0.25. Twelve frames reach the
    // event six times, the restart begins at 0 again, and four more frames reach it twice, which
    // makes 8.
    const auto still = std::count_if(Journal().begin(), Journal().end(), [](const std::string& s) {
        return s.starts_with("Mark:still@");
    });
    EXPECT_EQ(still, 8) << "the other event of the same time fires once per pass";
}

TEST_F(AnimatorTest, ClipFileErrorsNameTheFileAndTheJsonPath) {
    struct Case {
        const char* text;
        const char* where;  // after "<file>: "
    };
    // Each text has one fault, and the path beside it must lead to that very element: in the first
    // case the two-number positions are valid and the third key, index 2, is wrong. The misspelt
    // "lenght" is deliberate, since an unknown key must be refused and not ignored. The first case
    // must stay first, because Clip0 is used again further down.
    const Case cases[] = {
        {R"({"tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]},
            {"time": 1, "value": [1, 1]}, {"time": 2, "value": "up"}]}]})",
         "/tracks/0/keys/2/value: expected [x, y] or [x, y, z]"},
        {R"({"tracks": [{"property": "size", "keys": [{"time": 0, "value": 1}]}]})",
         "/tracks/0/property: expected one of"},
        {R"({"tracks": [{"property": "scale", "keys": [{"time": 1, "value": 1},
            {"time": 0.5, "value": 2}]}]})",
         "/tracks/0/keys/1/time: keys must be listed in time order"},
        {R"({"tracks": [{"property": "color", "keys": [{"time": 0, "value": "#12"}]}]})",
         "/tracks/0/keys/0/value: expected a colour"},
        {R"({"tracks": [{"property": "active", "keys": []}]})",
         "/tracks/0/keys: a track needs a list of at least one key"},
        {R"({"length": 1, "events": [{"time": 2, "method": "OnButtonUp"}]})",
         "/events/0/time: after the clip's length"},
        {R"({"events": [{"time": 0}]})", "/events/0/method: expected the name of a method"},
        {R"({"lenght": 1})", "/lenght: unknown clip key 'lenght'"},
        {R"([1])", "/: a clip is"},
        {R"({"length": )", "not valid JSON"},
    };
    engine::Resources& resources = engine.GetResources();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string path = "Bad/Clip" + std::to_string(i);
        assets.Write("resources/" + path + ".anim.json", cases[i].text);
        // A capture of its own per case makes the count of 1 belong to that file alone.
        engine::LogCapture log;
        EXPECT_EQ(resources.Load<AnimationClip>(path), nullptr) << cases[i].where;
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        // The expected line is built from the resolved file name, so the message must name the
        // file on disk and not just the resource path.
        const std::string file = resources.ResourceFile(path, ".anim.json");
        EXPECT_TRUE(log.Contains(file + ": " + cases[i].where)) << log.Text();
    }
    engine::LogCapture log;
    EXPECT_EQ(resources.Load<AnimationClip>("Bad/Missing"), nullptr);
    EXPECT_TRUE(log.Contains("no animation at 'Bad/Missing'")) << log.Text();

    // A sprite key naming a missing picture is that picture's line; the clip shows a stand-in.
    log.Clear();
    assets.Write("resources/Bad/NoPicture.anim.json",
                 R"({"tracks": [{"property": "sprite",
                     "keys": [{"time": 0, "value": {"$sprite": "No"}}]}]})");
    auto noPicture = resources.Load<AnimationClip>("Bad/NoPicture");
    // A missing picture is milder than a malformed clip: the clip still loads, its key still
    // yields a sprite, and the log gets one line.
    ASSERT_NE(noPicture, nullptr);
    ASSERT_EQ(noPicture->Tracks().size(), 1u);
    ASSERT_NE(noPicture->Tracks()[0].SpriteAt(0), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("no sprite at 'No'")) << log.Text();

    // A scene file naming a broken clip fails as a whole, naming both files.
    log.Clear();
    // The reason travels outward in a single line: the scene file and the clip's name in the
    // component come first, then the clip file and the place inside it.
    EXPECT_EQ(Load(R"({"name": "Toy", "components": [{"type": "Animator",
                       "clips": {"On": {"$animation": "Bad/Clip0"}}}]})"),
              nullptr);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("toy.json: /components/0/clips: [On]: ")) << log.Text();
    EXPECT_TRUE(log.Contains("Clip0.anim.json: /tracks/0/keys/2/value")) << log.Text();
}

TEST_F(AnimatorTest, HidingPausesAndPlayWhileHiddenStartsWhenShown) {
    SceneObject* toy = scene.CreateObject("Toy");
    auto* animator = toy->AddComponent<Animator>();
    animator->AddClip("Slide", Slide(0, 10));
    animator->Play("Slide");
    Frame();
    Frame();
    Frame();
    // Three frames have brought the clip to 0.5. The four hidden frames would carry it past its
    // end if its clock kept running.
    toy->SetActive(false);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.5f);
    EXPECT_FLOAT_EQ(toy->LocalPosition().x, 5);
    toy->SetActive(true);
    Frame();
    EXPECT_FLOAT_EQ(toy->LocalPosition().x, 7.5f) << "resumed where it paused";

    // Speed multiplies the scaled frame time.
    animator->SetSpeed(2);
    engine.GetTime().timeScale = 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 1.0f);
    // The time scale belongs to the whole engine, so it has to be reset before the frames counted
    // below.
    engine.GetTime().timeScale = 1;

    SceneObject* hidden = scene.CreateObject("Hidden");
    hidden->SetActive(false);
    hidden->SetLocalPosition({50, 0, 0});
    auto* later = hidden->AddComponent<Animator>();
    later->AddClip("Slide", Slide(0, 10));
    // Play on a hidden object is kept as a request: the animator reports that it is playing and
    // names the clip as "pending", but the position stays at 50 until the object is shown.
    later->Play("Slide");
    EXPECT_TRUE(later->IsPlaying());
    EXPECT_FLOAT_EQ(hidden->LocalPosition().x, 50) << "nothing moves while hidden";
    Frame();
    nlohmann::json dump;
    later->Dump(dump);
    EXPECT_EQ(dump["pending"], "Slide");
    hidden->SetActive(true);
    EXPECT_FLOAT_EQ(hidden->LocalPosition().x, 0) << "the first pose when shown";
    // As after a normal Play, the first frame shows time 0 and the second 0.25, hence 2.5. The
    // frame that ran while hidden does not count.
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(hidden->LocalPosition().x, 2.5f);

    // A clip that hides its own object pauses itself there.
    SceneObject* blink = scene.CreateObject("Blink");
    auto hide = AnimationClip::Make(1, false);
    hide->AddTrack("", AnimatedProperty::Active).Key(0, true).Key(0.5f, false);
    auto* blinker = blink->AddComponent<Animator>();
    blinker->AddClip("Hide", hide);
    blinker->Play("Hide");
    // The third frame reaches 0.5 and switches the object off. The last two find it hidden, so the
    // clock stays there.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(blink->ActiveSelf());
    EXPECT_FLOAT_EQ(blinker->CurrentTime(), 0.5f);
    // Of the three animators only those on active objects are counted: Toy and Hidden, which is
    // shown by now, but not Blink.
    EXPECT_EQ(engine.GetSubsystem<engine::AnimationSystem>().AnimatorCount(), 2u);
}

TEST_F(AnimatorTest, DestroyingTargetsOrTheAnimatorMidClipIsSafe) {
    auto& system = engine.GetSubsystem<engine::AnimationSystem>();

    // A destroyed target is skipped; the other tracks go on.
    SceneObject* toy = scene.CreateObject("Toy");
    SceneObject* part = scene.CreateObject("Part", toy);
    part->AddComponent<engine::SpriteRenderer>();
    auto clip = Slide(0, 10, true);
    clip->AddTrack("Part", AnimatedProperty::Scale).Key(0, 1.0f).Key(1, 2.0f);
    clip->AddTrack("Part", AnimatedProperty::Color)
        .Key(0, Color{1, 1, 1, 1})
        .Key(1, Color{0, 0, 0, 1});
    auto* animator = toy->AddComponent<Animator>();
    animator->AddClip("Run", clip);
    animator->Play("Run");
    Frame();
    Frame();
    // Two of the clip's three tracks point at this object and have already been applied to it. The
    // next frames must pass over them while the toy's own track runs on to 0.75, which is x = 7.5.
    scene.DestroyNow(part);
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(toy->LocalPosition().x, 7.5f);

    // An event that destroys the animator's object: the rest of that frame's events are dropped.
    SceneObject* popup = scene.CreateObject("Popup");
    auto* listener = popup->AddComponent<AnimListener>();
    // The object goes away while its animator is still handing out the events of this frame.
    listener->onUp = [this](AnimListener& l) { scene.DestroyNow(l.GetObject()); };
    auto burst = AnimationClip::Make(1, false);
    burst->AddEvent(0.25f, "OnButtonUp");
    burst->AddEvent(0.5f, "Mark", "after");
    auto* popupAnimator = popup->AddComponent<Animator>();
    popupAnimator->AddClip("Burst", burst);
    popupAnimator->Play("Burst");
    Frame();
    // Frame 5 showed time 0, so this long step jumps over both events at once. The one at 0.25
    // destroys the popup, and "after" at 0.5 must not follow, which leaves "Up@6" alone.
    Frame(0.75f);
    Frame();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Up@6"}));

    // An event that replays its own animator: the new pass starts cleanly.
    SceneObject* again = scene.CreateObject("Again");
    auto* replayer = again->AddComponent<AnimListener>();
    auto* againAnimator = again->AddComponent<Animator>();
    // The replay starts inside the event call, while the old pass still has the event at 0.5 to
    // deliver.
    replayer->onUp = [againAnimator](AnimListener&) { againAnimator->Play("Burst"); };
    againAnimator->AddClip("Burst", burst);
    againAnimator->Play("Burst");
    Frame();
    // Frame 9 jumps to 0.75; "Up" restarts the clip and the old pass's "after" is dropped. Frame
    // 10 shows time 0 of the new pass, and frame 11 reaches 0.25 and fires "Up" once more.
    Frame(0.75f);
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Up@9", "Up@11"}));
    scene.DestroyNow(again);

    // Destroying the animator itself, or its whole object, mid-clip.
    scene.Destroy(animator);
    Frame();
    scene.DestroyNow(toy);
    Frame();
    // The animators of Toy, Popup and Again must all have left the system, whichever way they were
    // destroyed.
    EXPECT_EQ(system.AnimatorCount(), 0u);
}

}  // namespace
}  // namespace enginetest
