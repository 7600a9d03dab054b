// Scene and template files: fields, references, nested templates, resources and load errors.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/scene_dump.h"
#include "engine/core/template.h"
#include "tests/engine/temp_assets.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::SceneObject;

using AssetDir = TempAssetDir;

// Gives each test its own asset folder, engine and scene. The constructor body runs after the
// members are built, so the journal is emptied once the engine already exists.
struct TemplateTest : ::testing::Test {
    TemplateTest() {
        RegisterTestTypes();
        Journal().clear();
    }
    // Must stay declared before the engine: the engine's config reads assets.root, and reverse
    // destruction order tears the engine down before the folder is removed.
    AssetDir assets;
    engine::Engine engine{engine::EngineConfig{.assetRoot = assets.root.string()}};
    engine::Scene& scene = engine.GetScene();
};

TEST_F(TemplateTest, FieldsOfEveryKindAndReferencesInsideTheFile) {
    assets.Write("resources/Games/Mini/Pea/Prefab/PeaGroup.json", R"({"name": "PeaGroup"})");
    // A "$ref" without a leading slash is a path below the file's own root, so "Camera/Lens"
    // starts among Game's children. "$template" names a file under resources, without its
    // extension.
    auto tmpl = engine::Template::FromJson(R"({
        "name": "Game", "position": [1, 2, 3],
        "components": [{"type": "Test.FieldHolder",
            "mInt": 7, "mFloat": 0.5, "mBool": true, "mText": "答案", "mVec": [1, 2],
            "mColor": "#FF000080", "mList": [1, 2, 3],
            "mTarget": {"$ref": "Camera"}, "mRecorder": {"$ref": "Camera/Lens"},
            "mTemplate": {"$template": "Games/Mini/Pea/Prefab/PeaGroup"}}],
        "children": [{"name": "Camera", "position": [0, 0, -10], "active": false,
                      "children": [{"name": "Lens", "components": [{"type": "Test.Recorder"}]}]}]
    })"_json, "game.json");
    // With a null parent the new object becomes a root of the scene, which is why the dump below
    // finds it at index 0.
    SceneObject* game = engine::Instantiate(engine, *tmpl, nullptr);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Name(), "Game(Clone)");
    auto* h = game->GetComponent<FieldHolder>();
    EXPECT_EQ(h->mInt, 7);
    EXPECT_FLOAT_EQ(h->mFloat, 0.5f);
    EXPECT_TRUE(h->mBool);
    EXPECT_EQ(h->mText, "答案");
    // The file gives two numbers for a three-part vector; x and y are filled and z stays 0.
    EXPECT_EQ(h->mVec, (engine::Vec3{1, 2, 0}));
    // The last hex pair of "#FF000080" is alpha: 0x80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(h->mColor.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(h->mList, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(h->mTarget.Get(), game->FindChild("Camera"));
    // The path leads to an object, but the field holds a Ref to a Recorder, so the loader has to
    // pick that component from the object.
    EXPECT_EQ(h->mRecorder.Get(), game->FindChild("Camera/Lens")->GetComponent<Recorder>());
    ASSERT_TRUE(h->mTemplate);
    EXPECT_EQ(h->mTemplate->ResourcePath(), "Games/Mini/Pea/Prefab/PeaGroup");
    // Lens sits under the inactive Camera, so its Recorder has run no hook, not even OnCreate,
    // although mRecorder can already refer to it.
    EXPECT_TRUE(Journal().empty()) << "the inactive camera's behaviour has not been created";

    // The dump shows registered fields with references as full paths.
    Json dump = engine::DumpScene(scene);
    const Json& fields = dump[0]["components"][0]["fields"];
    EXPECT_EQ(fields["mTarget"], "/Game(Clone)/Camera");
    EXPECT_EQ(fields["mInt"], 7);
    EXPECT_EQ(dump[0]["children"][0]["active"], false);
    EXPECT_EQ(dump[0]["position"], Json::parse("[1.0, 2.0, 3.0]"));
}

TEST_F(TemplateTest, BrokenFilesNameFileAndJsonPathAndLeaveNothingBehind) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each message is the file name, the JSON path of the faulty value and the reason. The "/G"
    // case resolves to the root object itself and fails later, because that object has no
    // Recorder. Layer 40 lies outside the range 0 to 31.
    const Case cases[] = {
        {R"({"name": "G", "components": [{"type": "Test.Nope"}]})",
         "bad.json: /components/0/type: unknown component type 'Test.Nope'"},
        {R"({"name": "G", "children": [{"name": "C", "components": [
            {"type": "Test.FieldHolder", "mIntt": 1}]}]})",
         "bad.json: /children/0/components/0/mIntt: unknown field 'mIntt' of Test.FieldHolder"},
        {R"({"name": "G", "components": [{"type": "Test.FieldHolder", "mInt": "seven"}]})",
         "bad.json: /components/0/mInt: expected a number"},
        {R"({"name": "G", "components": [{"type": "Test.FieldHolder",
            "mTarget": {"$ref": "Missing"}}]})",
         "bad.json: /components/0/mTarget: no object at 'Missing' in this file"},
        {R"({"name": "G", "components": [{"type": "Test.FieldHolder",
            "mRecorder": {"$ref": "/G"}}]})",
         "bad.json: /components/0/mRecorder: object 'G' has no component of the field's type"},
        {R"({"name": "G", "components": [{"type": "Test.FieldHolder",
            "mTemplate": {"$template": "No/Such"}}]})",
         "bad.json: /components/0/mTemplate: no template at 'No/Such'"},
        {R"({"name": "G", "colour": 1})", "bad.json: /colour: unknown object key 'colour'"},
        {R"({"name": "G", "children": [{"$template": "No/Such"}]})",
         "bad.json: /children/0/$template: no template at 'No/Such'"},
        {R"({"name": "G", "layer": 40})", "bad.json: /layer: a layer is 0 to 31"},
    };
    for (const Case& c : cases) {
        // Opened before FromJson, so the single expected error is counted whether parsing or
        // instantiating reports it.
        engine::LogCapture log;
        auto tmpl = engine::Template::FromJson(Json::parse(c.json), "bad.json");
        EXPECT_EQ(engine::Instantiate(engine, *tmpl, nullptr), nullptr) << c.json;
        EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        // A failed Instantiate must take back what it had built, even when the fault is in a
        // child; the next case relies on starting with an empty scene.
        EXPECT_EQ(scene.RootCount(), 0u);
        EXPECT_TRUE(Journal().empty());
    }
}

TEST_F(TemplateTest, NestedTemplatesWithOverridesAndErrorsNamingTheInnerFile) {
    assets.Write("resources/Parts/Wheel.json",
                 R"({"name": "Wheel", "components": [{"type": "Test.Recorder"}]})");
    assets.Write("resources/Parts/Broken.json", R"({"name": "B", "components": [{"type": 1}]})");
    // Keys beside "$template" override the nested file's own values, so one Wheel file yields two
    // wheels with different names and positions.
    auto car = engine::Template::FromJson(R"({"name": "Car", "children": [
        {"$template": "Parts/Wheel", "name": "Front", "position": [1, 0, 0]},
        {"$template": "Parts/Wheel", "name": "Back", "position": [-1, 0, 0]}]})"_json,
                                          "car.json");
    SceneObject* o = engine::Instantiate(engine, *car, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ChildCount(), 2u);
    // The override is kept exactly, without the "(Clone)" suffix that the instantiated root
    // receives.
    EXPECT_EQ(o->Child(0)->Name(), "Front");
    EXPECT_EQ(o->Child(1)->Position().x, -1);
    // Two wheels times Create and Enable make 4 entries. Start is not among them, as no frame has
    // run.
    EXPECT_EQ(Journal().size(), 4u) << "two wheels created and enabled";

    engine::LogCapture log;
    auto bad = engine::Template::FromJson(
        R"({"name": "Car", "children": [{"$template": "Parts/Broken"}]})"_json, "car.json");
    EXPECT_EQ(engine::Instantiate(engine, *bad, nullptr), nullptr);
    EXPECT_EQ(log.ErrorCount(), 1);
    // The path counts from the root of Broken.json, not from /children/0 of car.json, so it can be
    // looked up directly in the file named.
    EXPECT_TRUE(log.Contains("Broken.json: /components/0: a component needs a \"type\""))
        << log.Text();
}

TEST_F(TemplateTest, ResourcesAreCachedAndUnusedOnesFreed) {
    assets.Write("resources/A.json", R"({"name": "A"})");
    auto first = engine.GetResources().Load<engine::Template>("A");
    auto second = engine.GetResources().Load<engine::Template>("A");
    ASSERT_TRUE(first);
    // Equal pointers show that the second Load returned the cached template instead of parsing the
    // file again.
    EXPECT_EQ(first, second);
    // Nothing is freed while the test still holds the template through first and second.
    EXPECT_EQ(engine.GetResources().UnloadUnused(), 0u);
    // Both handles have to be dropped before the template counts as unused; after that one entry
    // is freed and the cache is empty.
    first.reset();
    second.reset();
    EXPECT_EQ(engine.GetResources().UnloadUnused(), 1u);
    EXPECT_EQ(engine.GetResources().CachedCount(), 0u);
}

TEST_F(TemplateTest, MissingOrInvalidFilesAreOneErrorLine) {
    assets.Write("resources/Bad.json", "{ not json");
    // The object in this scene is valid and only the extra key is wrong, so the root count of 0 at
    // the end shows that a bad scene file adds none of its objects.
    assets.Write("scenes/Bad.json", R"({"objects": [{"name": "A"}], "extra": 1})");
    engine::LogCapture log;
    EXPECT_FALSE(engine.GetResources().Load<engine::Template>("Bad"));
    EXPECT_FALSE(engine.GetResources().Load<engine::Template>("Missing"));
    EXPECT_FALSE(engine::LoadSceneFile(engine, (assets.root / "scenes/Bad.json").string()));
    EXPECT_FALSE(engine::LoadSceneFile(engine, (assets.root / "scenes/None.json").string()));
    // Four failed loads, one error each: invalid JSON, a missing template, an unknown scene key
    // and a missing scene file.
    EXPECT_EQ(log.ErrorCount(), 4) << log.Text();
    EXPECT_TRUE(log.Contains("Bad.json: not valid JSON"));
    EXPECT_TRUE(log.Contains("scenes/Bad.json: /extra: unknown scene key"));
    EXPECT_EQ(scene.RootCount(), 0u);
}

TEST_F(TemplateTest, MethodsAreCalledByNameWithTheirArgumentAndPropertiesUseTheirSetter) {
    auto tmpl = engine::Template::FromJson(
        R"({"name": "G", "components": [{"type": "Test.FieldHolder", "scale": 3}]})"_json, "g");
    SceneObject* o = engine::Instantiate(engine, *tmpl, nullptr);
    ASSERT_NE(o, nullptr);
    auto* h = o->GetComponent<FieldHolder>();
    // "scale" goes through SetScale, which stores half the value: 3 becomes 1.5 in mFloat.
    EXPECT_FLOAT_EQ(h->mFloat, 1.5f);
    const engine::TypeInfo* type = h->Type();
    type->FindMethod("SetInt")->call(*h, 42);
    type->FindMethod("SetText")->call(*h, "下一关");
    type->FindMethod("Toggle")->call(*h, true);
    EXPECT_EQ(h->mInt, 42);
    EXPECT_EQ(h->mText, "下一关");
    EXPECT_TRUE(h->mBool);
    // A null Json argument reaches an int parameter as 0, replacing the 42 set above.
    type->FindMethod("SetInt")->call(*h, Json());  // a button bound without an argument
    EXPECT_EQ(h->mInt, 0);
    EXPECT_EQ(type->FindMethod("Nope"), nullptr);
    Json dump;
    h->Dump(dump);
    // The dump reads the property through its getter, so 1.5 is doubled back to 3.0 and matches
    // the number in the file.
    EXPECT_EQ(dump["fields"]["scale"], 3.0);
}

// A leading slash makes the path start at a root object's name. Managers comes before Canvas in
// the file, so the reference can resolve only once the later root exists too.
TEST_F(TemplateTest, SceneFileReferencesAcrossRoots) {
    assets.Write("scenes/S.json", R"({"objects": [
        {"name": "Managers", "components": [{"type": "Test.FieldHolder",
                                             "mTarget": {"$ref": "/Canvas/Launcher_V"}}]},
        {"name": "Canvas", "children": [{"name": "Launcher_V"}]}]})");
    ASSERT_TRUE(engine::LoadSceneFile(engine, (assets.root / "scenes/S.json").string()));
    auto* h = scene.Find("/Managers")->GetComponent<FieldHolder>();
    EXPECT_EQ(h->mTarget.Get(), scene.Find("/Canvas/Launcher_V"));
}

}  // namespace
}  // namespace enginetest
