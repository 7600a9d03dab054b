// The sliding-block game in the real shell: off the dashboard, opened by --entry; the start
// button shows the playing screen with "第 1 关" and logs level 1's string, quit brings the menu
// back; both screens in the three shapes stay on the canvas.

#include <gtest/gtest.h>

#include <string>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

// Runs the sliding-block game in the real shell and checks which of its screens are active at each
// step. The first test goes from menu to game and back once per device shape, with a new Shell
// each time, and reads three scene dumps and the log after the run. The second starts the
// dashboard instead and searches its whole dump for the game's name.
const std::string kGame = "/GameContainer/Game(Clone)";
const std::string kLevel1 = "22.X.....X22..22...C.....C.22..C....|3d5s1r";

// A missing object, a missing Text component and a Text without a "text" field all give "(none)",
// so a wrong path shows up as a failed comparison and not as a crash.
std::string TextAt(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    if (!o) return "(none)";
    const json& t = Component(*o, "Text");
    return t.is_object() && t.contains("text") ? t["text"].get<std::string>() : "(none)";
}

TEST(UnblockE2E, StartShowsLevelOneAndQuitShowsTheMenuInEveryShape) {
    for (const char* device : {"PhonePortrait", "PhoneLandscape", "TV"}) {
        SCOPED_TRACE(device);
        Shell s;
        s.withFixtureGames = false;
        const std::string script =
            "wait 70\ndump-scene " + s.File("menu.json") + "\nscreenshot " + s.File("menu.png") +
            "\nclick " + kGame + "/Canvas/MainMenu/Column/BtnStart\nwait 2\ndump-scene " +
            s.File("game.json") + "\nscreenshot " + s.File("game.png") + "\nclick " + kGame +
            "/Canvas/Game/Column/BtnQuit\nwait 2\ndump-scene " + s.File("back.json") + "\nquit\n";
        // The level string is written at debug level, so the check for "debug: " below depends on
        // --log-debug.
        ASSERT_EQ(s.Play(script, std::string("--log-debug --entry Challenge/UnblockPuzzleEscape "
                                             "--entry-device ") +
                                     device),
                  0)
            << s.log;
        EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;

        const json menu = s.Json("menu.json");
        EXPECT_TRUE(Active(menu, kGame + "/Canvas/MainMenu")) << s.log;
        EXPECT_FALSE(Active(menu, kGame + "/Canvas/Game"));
        // Board sits beside Game under the canvas and not inside it, so it has to be switched
        // separately and is checked separately in all three dumps.
        EXPECT_FALSE(Active(menu, kGame + "/Canvas/Board"));
        EXPECT_FALSE(Active(menu, kGame + "/Canvas/ReferenceImage"));
        EXPECT_FALSE(Active(menu, "/Canvas/Dashboard")) << "the entry game, not the dashboard";

        const json game = s.Json("game.json");
        EXPECT_FALSE(Active(game, kGame + "/Canvas/MainMenu"));
        EXPECT_TRUE(Active(game, kGame + "/Canvas/Game"));
        EXPECT_TRUE(Active(game, kGame + "/Canvas/Board"));
        EXPECT_EQ(TextAt(game, kGame + "/Canvas/Game/Column/LevelBadge/Text"), "第 1 关");
        EXPECT_NE(s.log.find("debug: " + kLevel1), std::string::npos) << s.log;

        const json back = s.Json("back.json");
        EXPECT_TRUE(Active(back, kGame + "/Canvas/MainMenu"));
        EXPECT_FALSE(Active(back, kGame + "/Canvas/Game"));
        EXPECT_FALSE(Active(back, kGame + "/Canvas/Board"));
    }
}

// The dashboard never shows it: no tile anywhere under the dashboard's list.
TEST(UnblockE2E, TheDashboardHasNoTileForIt) {
    Shell s;
    s.withFixtureGames = false;
    ASSERT_EQ(s.Play("wait 70\ndump-scene " + s.File("d.json") + "\nquit\n", "--entry '*'"), 0)
        << s.log;
    // The parsed scene is turned back into one text, so the search covers object names and
    // component fields at any depth.
    const std::string dump = s.Json("d.json").dump();
    // This must hold first: with an empty dashboard the absence check below would pass without
    // proving anything.
    EXPECT_NE(dump.find("RavedOdoDaded"), std::string::npos) << "the dashboard is built";
    EXPECT_EQ(dump.find("UnblockPuzzleEscape"), std::string::npos);
}

}  // namespace
