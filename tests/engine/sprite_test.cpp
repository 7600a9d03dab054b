// Sprites as the engine loads them: generated pictures with their metadata, and broken files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace {

namespace fs = std::filesystem;

TEST(Sprite, EveryGeneratedSpriteLoadsWithItsSizeAndNineSliceBorders) {
    std::ifstream in(QUOVA_ART_MANIFEST_FILE);
    ASSERT_TRUE(in) << "the art manifest";
    const nlohmann::json manifest = nlohmann::json::parse(in);
    engine::Resources resources(QUOVA_DEFAULT_ASSET_DIR);
    int checked = 0;
    for (const auto& s : manifest["sprites"]) {
        const std::string path = s["path"];
        auto sprite = resources.Load<engine::Sprite>(path);
        ASSERT_TRUE(sprite) << path;
        const double scale = s.value("scale", 1.0);
        EXPECT_EQ(sprite->Rect().w, int(s["size"][0].get<double>() * scale)) << path;
        EXPECT_FLOAT_EQ(sprite->PixelsPerUnit(), float(100 * scale)) << path;
        if (s.contains("slice")) {
            // The manifest lists left, top, right, bottom in units; sprites keep pixels.
            const auto& sl = s["slice"];
            EXPECT_FLOAT_EQ(sprite->Border().left, float(sl[0].get<double>() * scale)) << path;
            EXPECT_FLOAT_EQ(sprite->Border().top, float(sl[1].get<double>() * scale)) << path;
            EXPECT_FLOAT_EQ(sprite->Border().bottom, float(sl[3].get<double>() * scale)) << path;
        } else {
            EXPECT_FALSE(sprite->Border().Any()) << path;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(Sprite, MissingOrBrokenPicturesAreOneErrorLine) {
    const fs::path root = fs::temp_directory_path() / ("quova-sprite-" + std::to_string(getpid()));
    fs::create_directories(root / "resources");
    std::ofstream(root / "resources/Broken.png") << "not a picture";
    engine::Resources resources(root.string());
    engine::LogCapture log;
    EXPECT_FALSE(resources.Load<engine::Sprite>("Broken"));
    EXPECT_FALSE(resources.Load<engine::Sprite>("Missing"));
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.Contains("Broken.png: not a readable picture"));
    EXPECT_TRUE(log.Contains("no sprite at 'Missing'"));
    fs::remove_all(root);
}

}  // namespace
