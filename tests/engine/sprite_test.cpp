// Sprites as the engine loads them: generated pictures with their metadata, and broken files.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"

#include <SDL_image.h>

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

// A picture is decoded when first drawn, not when loaded; one whose header reads but whose pixels
// do not is one error line at that point and a magenta card of the header's size.
TEST(Sprite, PicturesDecodeOnFirstUseAndDamagedPixelsGiveAVisibleStandIn) {
    const fs::path root = fs::temp_directory_path() / ("quova-lazy-" + std::to_string(getpid()));
    fs::create_directories(root / "resources");
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 6, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(red, nullptr);
    SDL_FillRect(red, nullptr, SDL_MapRGBA(red->format, 255, 0, 0, 255));
    const std::string good = (root / "resources/Good.png").string();
    ASSERT_EQ(IMG_SavePNG(red, good.c_str()), 0);
    SDL_FreeSurface(red);
    // The same file with its pixel data cut away: the header still names a 6 x 4 picture.
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(root / "resources/Cut.png", std::ios::binary) << bytes.substr(0, 40);

    engine::Resources resources(root.string());
    engine::LogCapture log;
    auto goodSprite = resources.Load<engine::Sprite>("Good");
    auto cutSprite = resources.Load<engine::Sprite>("Cut");
    ASSERT_TRUE(goodSprite && cutSprite) << log.Text();
    EXPECT_EQ(log.ErrorCount(), 0);
    for (const auto& s : {goodSprite, cutSprite}) {
        EXPECT_FALSE(s->Image().Decoded());
        EXPECT_EQ(s->Rect().w, 6);
        EXPECT_EQ(s->Rect().h, 4);
    }

    EXPECT_TRUE(goodSprite->Image().Opaque());
    EXPECT_TRUE(goodSprite->Image().Decoded());
    EXPECT_EQ(log.ErrorCount(), 0);

    SDL_Surface* stand = cutSprite->Image().Surface();
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(stand->w, 6);
    EXPECT_EQ(stand->h, 4);
    EXPECT_TRUE(cutSprite->Image().Opaque());
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(*static_cast<const Uint32*>(stand->pixels), stand->format, &r, &g, &b, &a);
    EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{255, 0, 255, 255}));
    cutSprite->Image().Surface();
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("Cut.png")) << log.Text();
    fs::remove_all(root);
}

// A panel picture with see-through corners: its middle region is opaque, the whole is not.
TEST(Sprite, RegionsOfAPictureKnowWhetherTheyAreOpaque) {
    auto panel = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        const SDL_Rect corner{0, 0, 4, 4};
        SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 0, 0, 0, 0));
        return std::make_shared<engine::ImageData>(s);
    };
    const struct {
        SDL_Rect region;
        bool opaque;
    } cases[] = {
        {{10, 10, 10, 10}, true}, {{0, 0, 30, 30}, false},   {{3, 3, 2, 2}, false},
        {{4, 0, 26, 30}, true},   {{25, 25, 10, 10}, false},  // past the picture
    };
    const auto asked = panel();
    EXPECT_FALSE(asked->Opaque());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.region.x) + "," + std::to_string(c.region.y));
        EXPECT_EQ(panel()->RegionOpaque(c.region), c.opaque);
        // One picture asked every region in turn, twice: remembered answers agree.
        EXPECT_EQ(asked->RegionOpaque(c.region), c.opaque);
        EXPECT_EQ(asked->RegionOpaque(c.region), c.opaque);
    }
}

}  // namespace
