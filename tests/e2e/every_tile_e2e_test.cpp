// Every tile of the dashboard, walked in one run as a player would: each opens its game or toy
// under the game container, and the home button brings back the same dashboard, the music
// playing again after a toy. Nothing along the way may write an error line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/shell_run.h"
#include "games/catalog.h"

namespace {

using namespace shelltest;

const std::string kList = "/Canvas/Dashboard/Scroll/Content/List";

// The tiles' paths in the dashboard's order: rows of two, the challenge games' first.
std::vector<std::string> TilePaths() {
    std::vector<std::string> paths;
    int row = 0;
    for (const char* kind : {"Challenge", "Mini"}) {
        int inRow = 0;
        for (const game::CatalogEntry& e : game::Catalog()) {
            if (e.kind != kind) continue;
            paths.push_back(kList + "/Row" + std::to_string(row) + "/" + std::string(e.name));
            if (++inRow == 2) inRow = 0, ++row;
        }
        if (inRow) ++row;
    }
    return paths;
}

TEST(EveryTile, OpensItsGameAndTheHomeButtonReturnsToTheDashboard) {
    const std::vector<std::string> tiles = TilePaths();
    ASSERT_EQ(tiles.size(), 17u);
    Shell s;
    s.withFixtureGames = false;
    std::string script = "wait 60\n";
    for (size_t i = 0; i < tiles.size(); ++i) {
        script += "click " + tiles[i] + "\nwait 40\ndump-scene " +
                  s.File("in" + std::to_string(i) + ".json") +
                  "\nclick /Canvas/RTBtnGroup/Home\nwait 15\ndump-scene " +
                  s.File("out" + std::to_string(i) + ".json") + "\n";
    }
    ASSERT_EQ(s.Play(script, "--entry '*'"), 0) << s.log;
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(tiles[i]);
        const json in = s.Json("in" + std::to_string(i) + ".json");
        EXPECT_FALSE(Active(in, "/Canvas/Dashboard"));
        EXPECT_TRUE(Active(in, "/GameContainer/Game(Clone)")) << "the game is open";
        const json out = s.Json("out" + std::to_string(i) + ".json");
        EXPECT_TRUE(Active(out, "/Canvas/Dashboard"));
        EXPECT_EQ(Find(out, "/GameContainer/Game(Clone)"), nullptr) << "the game is left";
    }
    // A toy stops the music, the challenge games keep it; home plays it each time (the last stop
    // is the quit's).
    int toys = 0;
    for (const game::CatalogEntry& e : game::Catalog()) toys += e.kind == "Mini";
    int plays = 0, stops = 0;
    for (const std::string& line : AudioLines(s.log)) {
        if (line.find("Sounds/Music/") == std::string::npos) continue;
        if (line.rfind("play", 0) == 0) ++plays;
        if (line.rfind("stop", 0) == 0) ++stops;
    }
    EXPECT_EQ(plays, 1 + int(tiles.size()));
    EXPECT_EQ(stops, toys + 1);
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
}

}  // namespace
