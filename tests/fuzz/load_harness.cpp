/*
 * Takes one input file through the engine and reports by exit code and error count how that went.
 * A scene loads as it is; any other kind is first copied to its resource path in the work folder,
 * which the engine gets as an overlay root. Small JSON builders then make the scene around it:
 * clip, sprite and material scenes refer to the file by that path, while a template is
 * instantiated into a scene with just a camera and an empty canvas. The run sets the log sink,
 * registers types, creates the engine, loads, plays frames with taps, and shuts down, in that
 * order. The name helpers at the end map between kinds, file names and resource paths.
 */
#include "tests/fuzz/load_harness.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The size test comes first because the subtraction would wrap around for an s shorter than tail.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

json Camera() {
    return {{"name", "Camera"},
            {"position", {0, 0, -10}},
            {"components", {{{"type", "Camera"}, {"orthographicSize", 5}}}}};
}

// components must be a JSON array, as the RectTransform is inserted into it; children defaults to
// an empty array.
json UiObject(const std::string& name, json components, json children = json::array()) {
    // The RectTransform goes in front, so it comes before the Image or Animator that the caller
    // passed.
    components.insert(components.begin(),
                      json{{"type", "RectTransform"}, {"sizeDelta", {200, 120}}});
    return {
        {"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

json Canvas(json children) {
    return {
        {"name", "Canvas"},
        {"components",
         {{{"type", "RectTransform"}}, {{"type", "Canvas"}, {"referenceResolution", {750, 1334}}}}},
        {"children", std::move(children)}};
}

// An animator whose clip targets the names the shipped clips use, on UI and world objects; the
// animated objects themselves carry a graphic, for clips that tint their own object, and a
// behaviour that receives the shipped clips' events (the push button's OnButtonUp).
json ClipScene(const std::string& clip) {
    // The clip is named by its resource path, so CopyInto must have put the file there before this
    // scene loads. As the default state it needs no trigger from the harness.
    const json animator = {{"type", "Animator"},
                           {"clips", {{"Fuzz", {{"$animation", clip}}}}},
                           {"defaultState", "Fuzz"}};
    const json receiver = {{"type", "MiniSwitchesAndButtons.Switch3"}};
    // The same six names are used for the children of both the UI object and the world object, so
    // one clip can find its targets in either tree.
    const char* const names[] = {"Ball", "Track", "Knob", "Pivot", "Lamp", "Cap"};
    json targets = json::array();
    for (const char* name : names) targets.push_back(UiObject(name, {{{"type", "Image"}}}));
    json world = {{"name", "World"},
                  {"components", {animator, {{"type", "SpriteRenderer"}}, receiver}},
                  {"children", json::array()}};
    for (const char* name : names)
        world["children"].push_back(
            {{"name", name}, {"components", {{{"type", "SpriteRenderer"}}}}});
    return {{"objects",
             {Camera(), Canvas({UiObject("Switch", {animator, {{"type", "Image"}}, receiver}, targets)}), std::move(world)}}};
}

// Draws the one sprite three ways, as a world SpriteRenderer, a sliced Image and a plain Image, so
// that metadata which matters to just one of these paths is still used.
json SpriteScene(const std::string& sprite) {
    const json ref = {{"$sprite", sprite}};
    return {
        {"objects",
         {Camera(),
          {{"name", "Picture"}, {"components", {{{"type", "SpriteRenderer"}, {"sprite", ref}}}}},
          Canvas({UiObject("Sliced", {{{"type", "Image"}, {"sprite", ref}, {"sliced", true}}}),
                  UiObject("Plain", {{{"type", "Image"}, {"sprite", ref}}})})}}};
}

// The object's name has to stay Face at the root of the scene, since GiveSquare looks it up as
// /Face after loading. The renderer has no mesh until then.
json MaterialScene(const std::string& material) {
    return {{"objects",
             {Camera(),
              {{"name", "Face"},
               {"components",
                {{{"type", "MeshRenderer"}, {"material", {{"$material", material}}}}}}}}}};
}

// A unit square with UVs over the whole texture, for the material to draw.
void GiveSquare(engine::Engine& eng) {
    // A missing object or renderer ends the function quietly, and the run goes on without a mesh.
    engine::SceneObject* face = eng.GetScene().Find("/Face");
    engine::MeshRenderer* renderer = face ? face->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    auto mesh = std::make_shared<engine::Mesh>();
    const engine::Vec3 corners[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const engine::Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Two triangles share the diagonal from corner 0 to corner 2. Both are wound the same way,
    // 0-2-1 and 0-3-2, so they face the same side.
    const int triangles[] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(corners);
    mesh->SetUVs(uvs);
    mesh->SetTriangles(triangles);
    renderer->mesh = std::move(mesh);
}

// The folder's error code is ignored on purpose of the result: if the folder cannot be made,
// opening the stream fails and the function returns false.
bool WriteText(const fs::path& file, const std::string& text) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary);
    out << text;
    return bool(out);
}

// The extension is appended to the resource path, not swapped in: "UI/On" with ".anim.json"
// becomes resources/UI/On.anim.json under the work folder. Problems come back as false through the
// error code rather than as exceptions, and a copy left there by an earlier run is overwritten.
bool CopyInto(const HarnessInput& in, const char* extension) {
    std::error_code ec;
    const fs::path target = fs::path(in.workDir) / "resources" / (in.resourcePath + extension);
    fs::create_directories(target.parent_path(), ec);
    return fs::copy_file(in.file, target, fs::copy_options::overwrite_existing, ec);
}

}  // namespace

const char* InputKindName(InputKind kind) {
    switch (kind) {
        case InputKind::Scene:
            return "scene";
        case InputKind::Template:
            return "template";
        case InputKind::Clip:
            return "clip";
        case InputKind::Sprite:
            return "sprite";
        case InputKind::Material:
            return "material";
    }
    return "?";
}

// Compares against InputKindName, so the two directions cannot drift apart. A new kind must also
// be added to this list, or its name will not parse. On false, kind is left as it was.
bool ParseInputKind(const std::string& name, InputKind& kind) {
    for (InputKind k : {InputKind::Scene, InputKind::Template, InputKind::Clip, InputKind::Sprite,
                        InputKind::Material})
        if (name == InputKindName(k)) {
            kind = k;
            return true;
        }
    return false;
}

// Suffixes are tested before the folder, so "scenes/a.sprite.json" counts as a sprite. Whatever
// matches nothing falls through to Template.
InputKind KindOfFile(const std::string& relativePath) {
    if (EndsWith(relativePath, ".anim.json")) return InputKind::Clip;
    if (EndsWith(relativePath, ".sprite.json")) return InputKind::Sprite;
    if (EndsWith(relativePath, ".material.json")) return InputKind::Material;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (relativePath.rfind("scenes/", 0) == 0) return InputKind::Scene;
    return InputKind::Template;
}

std::string ResourcePathOf(const std::string& pathUnderResources) {
    // ".json" has to be last: it also ends the longer extensions, and tried first it would turn
    // "a.sprite.json" into "a.sprite" instead of "a".
    for (const char* ext : {".anim.json", ".sprite.json", ".material.json", ".json"})
        if (EndsWith(pathUnderResources, ext))
            return pathUnderResources.substr(0, pathUnderResources.size() - std::strlen(ext));
    return pathUnderResources;
}

// Every return goes through finish, so the parent gets the errors line for each run that ends by
// itself. A run that crashes or is killed prints none.
int LoadHarness::Run(const HarnessInput& in) {
    int errors = 0;
    engine::Log::SetSink([&errors](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) ++errors;
        // A string_view need not end in a null byte, so the length is passed along with the
        // pointer.
        std::fprintf(stderr, "%s%.*s\n",
                     level == engine::LogLevel::Error ? "error: " : "info: ", int(line.size()),
                     line.data());
    });
    auto finish = [&errors](int code) {
        std::fflush(stderr);
        std::printf("errors %d\n", errors);
        std::fflush(stdout);
        return code;
    };

    // Types are registered before the engine exists and before any scene is read, because scene
    // files name their components by type.
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    // The dashboard, not the game the build opens first: not every game's files are shipped.
    std::string entryError;
    if (!game::ApplyEntryOverride("", "*", entryError)) {
        engine::Log::Error(entryError);
        return finish(1);
    }
    engine::EngineConfig config;
    config.assetRoot = in.assetRoot;
    config.overlayRoots = {in.workDir};
    // A fixed seed keeps the engine's seeded randomness the same from run to run, which helps a
    // finding to repeat.
    config.seeded = true;
    config.seed = 1;
    config.headless = true;
    engine::Engine eng(config);
    engine::RenderSystem& render = eng.GetSubsystem<engine::RenderSystem>();
    if (!render.Device()) {
        engine::Log::Error("cannot draw: no renderer could be made");
        return finish(1);
    }

    const fs::path sceneFile = fs::path(in.workDir) / "harness-scene.json";
    bool loaded = false;
    switch (in.kind) {
        case InputKind::Scene:
            loaded = engine::LoadSceneFile(eng, in.file);
            break;
        case InputKind::Template: {
            // Each step needs the one before it, and the first that fails breaks out of the switch
            // with loaded still false.
            if (!CopyInto(in, ".json") ||
                !WriteText(sceneFile, json{{"objects", {Camera(), Canvas(json::array())}}}.dump()) ||
                !engine::LoadSceneFile(eng, sceneFile.string()))
                break;
            auto tmpl = eng.GetResources().Load<engine::Template>(in.resourcePath);
            loaded = tmpl && engine::Instantiate(eng, *tmpl, nullptr);
            break;
        }
        case InputKind::Clip:
            loaded = CopyInto(in, ".anim.json") &&
                     WriteText(sceneFile, ClipScene(in.resourcePath).dump()) &&
                     engine::LoadSceneFile(eng, sceneFile.string());
            break;
        case InputKind::Sprite:
            loaded = CopyInto(in, ".sprite.json") &&
                     WriteText(sceneFile, SpriteScene(in.resourcePath).dump()) &&
                     engine::LoadSceneFile(eng, sceneFile.string());
            break;
        case InputKind::Material:
            loaded = CopyInto(in, ".material.json") &&
                     WriteText(sceneFile, MaterialScene(in.resourcePath).dump()) &&
                     engine::LoadSceneFile(eng, sceneFile.string());
            // The square can only be given once the scene has loaded, as it is attached to the
            // live renderer.
            if (loaded) GiveSquare(eng);
            break;
    }
    if (!loaded) {
        // Shutdown comes before finish, here and at the end, so that errors logged while shutting
        // down are still counted.
        eng.Shutdown();
        return finish(1);
    }

    const float w = float(eng.ScreenWidth()), h = float(eng.ScreenHeight());
    for (int frame = 0; frame < in.frames && !eng.QuitRequested(); ++frame) {
        // The tap point moves every six frames through 1/6 to 5/6 of the width at half height.
        // Frame 8 gives 8 / 6 % 5 + 1 = 2, so x is a third of the width. The default 30 frames
        // visit all five points once.
        const engine::Vec2 at{w * float(frame / 6 % 5 + 1) / 6, h / 2};
        // Down on the third frame of each six and up on the next: both fall in the same group of
        // six, so press and release hit the same point.
        if (in.taps && frame % 6 == 2) eng.GetInput().PointerDown(at);
        if (in.taps && frame % 6 == 3) eng.GetInput().PointerUp(at);
        // The step is a fixed 1/60 second rather than measured time, so a slow machine plays the
        // same frames.
        eng.RunFrame(1.0f / 60);
    }
    eng.Shutdown();
    return finish(0);
}

}  // namespace fuzz
