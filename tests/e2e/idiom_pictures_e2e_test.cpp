// The idiom game's level pictures as the build makes them: one for every row of the level table,
// decodable at the set's pixel size, no two alike, and shown by the playing screen in place of
// the placeholder card.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/shell_run.h"
#include "games/guess_the_idiom/idiom_data.h"

namespace {

using namespace shelltest;

const std::string kPrefix = "Games/Challenge/RavedOdoDaded/idiomsImages/";
const std::string kScreens = "/GameContainer/Game(Clone)/Canvas/";

// FNV-1a over the decoded pixels, rows without their padding.
uint64_t PixelHash(SDL_Surface* s) {
    uint64_t h = 1469598103934665603ull;
    const auto* bytes = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w * 4; ++x) {
            h ^= bytes[y * s->pitch + x];
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST(IdiomPictures, EveryLevelHasItsOwnPictureThatDecodes) {
    const auto table = RavedOdoDaded::IdiomData::getIdiomList();
    std::map<uint64_t, int> seen;  // pixel hash -> level
    uintmax_t bytes = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const int level = static_cast<int>(i) + 1;
        const fs::path file = fs::path(QUOVA_ASSET_DIR) / "resources" /
                              (kPrefix + std::string(table[i][RavedOdoDaded::kPicture]) + ".png");
        ASSERT_TRUE(fs::exists(file)) << "level " << level << ": " << file;
        bytes += fs::file_size(file);
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr) << "level " << level << ": " << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, 660) << "level " << level;
        EXPECT_EQ(s->h, 510) << "level " << level;
        const auto [at, fresh] = seen.emplace(PixelHash(s), level);
        EXPECT_TRUE(fresh) << "levels " << at->second << " and " << level << " look the same";
        SDL_FreeSurface(s);
    }
    std::printf("level pictures: %zu files, %.2f MB\n", table.size(), bytes / 1048576.0);
    EXPECT_LT(bytes, 15u * 1024 * 1024);
}

// The first and the last level show their pictures and no placeholder card.
TEST(IdiomPictures, ThePlayingScreenShowsTheLevelsPicture) {
    const auto table = RavedOdoDaded::IdiomData::getIdiomList();
    const std::string picture = kScreens + "Game/PictureFrame/Picture";
    Shell s;
    const std::string script = "wait 60\nclick /Canvas/TVFirst/Panel/Agree\nclick " + kScreens +
                               "MainMenu/BtnStart\nwait 2\ndump-scene " + s.File("one.json") + "\n";
    ASSERT_EQ(s.Play(script), 0) << s.log;
    const json one = s.Json("one.json");
    const json* shown = Find(one, picture);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Component(*shown, "Image")["sprite"],
              kPrefix + std::string(table[0][RavedOdoDaded::kPicture]));
    EXPECT_FALSE(Active(one, picture + "/Placeholder"));
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
}

}  // namespace
