// Fuzz target of the scene and template loader: the bytes as a scene file (LoadSceneFile), then
// as a template resource file (Resources::Load and Instantiate), each into a fresh headless engine
// with the game's types, over the shipped asset root so that references to shipped resources
// resolve. A load either succeeds or logs exactly one error line, and never more than one; the
// scene is torn down after each load, so memory stays flat from run to run. No frame runs: the
// mutation fuzzer (tests/fuzz) plays loaded files.
//
// Asset root: $QUOVA_ASSETS, else the build tree's assets folder.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "tests/libfuzz/log_lines.h"
#include "tests/libfuzz/scratch_dir.h"

namespace {

// A template resource path no shipped file uses; the scratch folder is the first overlay root.
constexpr const char* kTemplatePath = "LibFuzz/Input";

// Inputs this big only slow the search down (the shipped files are under 64 KB).
constexpr size_t kMaxInput = 256 * 1024;

// A file may have had problems repaired, each named once on a line of its own (a missing picture
// drawn as a card, a clip whose targets are gone), before it loads or before a fault refuses it
// (one line more). Their number is the file's to set; a repeated line is the flood to catch.
constexpr int kRepairLines = std::numeric_limits<int>::max() - 1;

struct Setup {
    libfuzz::ScratchDir scratch{"scene-fuzz"};
    std::string assetRoot;

    Setup() {
        const char* env = std::getenv("QUOVA_ASSETS");
        assetRoot = env && *env ? env : QUOVA_DEFAULT_ASSET_DIR;
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        // The dashboard, not the game the build opens first, as the mutation fuzzer does.
        std::string error;
        if (!game::ApplyEntryOverride("", "*", error)) {
            std::fprintf(stderr, "libfuzz: %s\n", error.c_str());
            std::exit(2);
        }
    }

    // A screen a tenth of the phone's: every headless engine makes an offscreen surface of it,
    // and no frame is drawn.
    std::unique_ptr<engine::Engine> NewEngine() const {
        engine::EngineConfig config;
        config.assetRoot = assetRoot;
        config.overlayRoots = {scratch.Path()};
        config.seeded = true;
        config.seed = 1;
        config.headless = true;
        config.screenWidth = 75;
        config.screenHeight = 134;
        return std::make_unique<engine::Engine>(config);
    }
};

Setup& TheSetup() {
    static Setup setup;
    return setup;
}

void LoadAsScene(const Setup& setup, const uint8_t* data, size_t size) {
    const std::string file = setup.scratch.Write("scene.json", data, size);
    libfuzz::LogLines log;
    auto eng = setup.NewEngine();
    const size_t rootsBefore = eng->GetScene().RootCount();
    const bool loaded = engine::LoadSceneFile(*eng, file);
    if (loaded) {
        log.Expect(0, kRepairLines, "scene file loaded");
    } else {
        log.Expect(1, 1 + kRepairLines, "scene file refused");
        // All or nothing: a refused file adds no root.
        if (eng->GetScene().RootCount() != rootsBefore)
            log.Fail("a refused scene file left objects in the scene");
    }
    eng->Shutdown();
}

void LoadAsTemplate(const Setup& setup, const uint8_t* data, size_t size) {
    setup.scratch.Write(std::string("resources/") + kTemplatePath + ".json", data, size);
    libfuzz::LogLines log;
    auto eng = setup.NewEngine();
    bool made = false;
    {
        std::shared_ptr<engine::Template> tmpl =
            eng->GetResources().Load<engine::Template>(kTemplatePath);
        made = tmpl && engine::Instantiate(*eng, *tmpl, nullptr) != nullptr;
    }
    if (made) log.Expect(0, kRepairLines, "template instantiated");
    else log.Expect(1, 1 + kRepairLines, "template refused");
    eng->Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return -1;
    const Setup& setup = TheSetup();
    LoadAsScene(setup, data, size);
    LoadAsTemplate(setup, data, size);
    return 0;
}
