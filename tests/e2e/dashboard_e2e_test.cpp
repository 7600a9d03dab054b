// The dashboard from the outside: shown when the launcher closes with every section and tile, a
// tile opening its game, the way home showing the same dashboard, and on TV the remote walking
// every tile with the list following the focus.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

// Plays scripts of clicks or remote keys through the shell, dumps the scene after the steps of
// interest, and checks the dumps once the run has ended. The helpers read one fact each from a
// dump: child names, the dashboard's height, the scroll position or the focused path. The first
// test compares the dashboard before and after a visit to a game. The second drives the focus from
// a table of keys and expected tiles, whose index also names the dump files, so script and checks
// must use the same numbering.
const std::string kList = "/Canvas/Dashboard/Scroll/Content/List";

// Names come back in the dump's order, so comparing them also checks the order. A missing path
// gives an empty list, the same as an object without children.
std::vector<std::string> Children(const json& dump, const std::string& path) {
    std::vector<std::string> names;
    if (const json* o = Find(dump, path))
        for (const json& c : (*o)["children"]) names.push_back(c["name"]);
    return names;
}

// Find's result is used without a check, here and in the two helpers below, so the object must be
// in the dump.
float Height(const json& dump) {
    return Component(*Find(dump, "/Canvas/Dashboard"), "App.DashboardManager")["fields"]["mHeight"];
}

// 1 is the top of the list and 0 its end, as the walk below expects.
float ScrollPosition(const json& dump) {
    return Component(*Find(dump, "/Canvas/Dashboard/Scroll"),
                     "ScrollView")["fields"]["verticalNormalizedPosition"];
}

std::string Focused(const json& dump) {
    return Component(*Find(dump, "/Managers"), "App.TVFocusManager")["fields"]["focused"];
}

TEST(DashboardE2E, TheChallengeTileOpensTheIdiomGameAndHomeShowsTheSameDashboard) {
    Shell s;
    const std::string script = "wait 60\ndump-scene " + s.File("dash.json") + "\nclick " + kList +
                               "/Row0/RavedOdoDaded\nwait 5\ndump-scene " + s.File("game.json") +
                               "\nclick /Canvas/RTBtnGroup/Home\nwait 5\ndump-scene " +
                               s.File("home.json") + "\n";
    ASSERT_EQ(s.Play(script, "--entry '*' --lang en_US"), 0) << s.log;
    const json dash = s.Json("dash.json");
    ASSERT_TRUE(Active(dash, "/Canvas/Dashboard"));
    // Two section titles and nine rows, in the order they stand in the list.
    const std::vector<std::string> elements = {"ChallengeTitle", "Row0", "MiniTitle", "Row1",
                                               "Row2",           "Row3", "Row4",      "Row5",
                                               "Row6",           "Row7", "Row8"};
    EXPECT_EQ(Children(dash, kList), elements);
    // The last row holds a single tile, which is why Right on it leaves the focus where it is in
    // the walk below.
    EXPECT_EQ(Children(dash, kList + "/Row8"), std::vector<std::string>{"SmileyBoomBoom"});
    EXPECT_EQ(Component(*Find(dash, kList + "/Row0/RavedOdoDaded/Name"), "Text")["text"],
              "Guess\nThe Idiom");
    EXPECT_EQ(Component(*Find(dash, kList + "/ChallengeTitle/Text"), "Text")["text"],
              "Challenge Game");

    const json game = s.Json("game.json");
    EXPECT_FALSE(Active(game, "/Canvas/Dashboard"));
    EXPECT_TRUE(Active(game, "/GameContainer/Game(Clone)"));
    EXPECT_FALSE(
        Component(*Find(game, "/GameContainer/Game(Clone)"), "RavedOdoDaded.UIManager").is_null())
        << "the idiom game";

    const json home = s.Json("home.json");
    EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
    // Home must remove the game's object, not just hide it.
    EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());
    EXPECT_EQ(Children(home, kList), elements) << "not built again";
    EXPECT_FLOAT_EQ(Height(home), Height(dash));
    // Two titles of 100 and nine rows of 370, each followed by a gap of 50: 300 + 3780 = 4080.
    EXPECT_FLOAT_EQ(Height(dash), 2 * (100 + 50) + 9 * (370 + 50));
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
}

TEST(DashboardE2E, TheRemoteWalksEveryTileTheListFollowsAndConfirmOpensOne) {
    Shell s;
    // A snake through both columns of every row, then straight back up to the buttons.
    const std::vector<std::pair<const char*, std::string>> walk = {
        {"Down", "Row0/RavedOdoDaded"},
        {"Right", "Row0/RavedOdoDaded_TV"},
        {"Down", "Row1/Lotus"},
        {"Left", "Row1/WoodCube"},
        {"Down", "Row2/Firework"},
        {"Right", "Row2/Xylophone"},
        {"Down", "Row3/Balance"},
        {"Left", "Row3/BubbleWrap"},
        {"Down", "Row4/PingPongCup"},
        {"Right", "Row4/BambooWindChimes"},
        {"Down", "Row5/SwitchesAndButtons"},
        {"Left", "Row5/FidgetSpinner"},
        {"Down", "Row6/SteelBall"},
        {"Right", "Row6/Pea"},
        {"Down", "Row7/FindLoveLetters"},
        {"Left", "Row7/PsychedelicSwing"},
        {"Down", "Row8/SmileyBoomBoom"},
        {"Right", "Row8/SmileyBoomBoom"},
        {"Down", "Row8/SmileyBoomBoom"},
        {"Up", "Row7/PsychedelicSwing"},
        {"Up", "Row6/SteelBall"},
        {"Up", "Row5/FidgetSpinner"},
        {"Up", "Row4/PingPongCup"},
        {"Up", "Row3/BubbleWrap"},
        {"Up", "Row2/Firework"},
        {"Up", "Row1/WoodCube"},
        {"Up", "Row0/RavedOdoDaded"},
    };
    std::string script = "wait 60\ndump-scene " + s.File("start.json") + "\n";
    // Step i is dumped to k<i>.json after 20 frames of settling. The checks on k16 (first arrival
    // at Row8) and k26 (the last step) name files by number, so adding or removing steps means
    // changing them too.
    for (size_t i = 0; i < walk.size(); ++i)
        script += std::string("key ") + walk[i].first + "\nwait 20\ndump-scene " +
                  s.File("k" + std::to_string(i) + ".json") + "\n";
    // The walk ends on the first row, so one more Up reaches the buttons; Down goes back to the
    // first tile and Return opens it.
    script += "key Up\nwait 8\ndump-scene " + s.File("button.json") +
              "\nkey Down\nwait 8\nkey Return\nwait 5\ndump-scene " + s.File("opened.json") + "\n";
    ASSERT_EQ(s.Play(script, "--entry '*' --entry-device TV --screen 1920x1080 --lang en_US"), 0)
        << s.log;

    // The walk relies on this start: the first Down leaves the Setting button for Row0.
    EXPECT_EQ(Focused(s.Json("start.json")), "/Canvas/RTBtnGroup/Setting");
    EXPECT_FLOAT_EQ(ScrollPosition(s.Json("start.json")), 1);
    float last = 1;
    // Cleared at the first Up and not set again, so the table must not go down after it has gone
    // up.
    bool goingDown = true;
    for (size_t i = 0; i < walk.size(); ++i) {
        SCOPED_TRACE(std::to_string(i) + " " + walk[i].first);
        const json d = s.Json("k" + std::to_string(i) + ".json");
        // Right and Down on the lone last tile are in the table too, and must leave the focus on
        // it.
        EXPECT_EQ(Focused(d), kList + "/" + walk[i].second);
        // The list follows the focus: down the rows it scrolls down, and back up again.
        if (std::string(walk[i].first) == "Up") goingDown = false;
        // Sideways steps are held to the same rule as the vertical ones around them; an unchanged
        // position passes in both directions, and 1e-4 allows for float rounding.
        const float at = ScrollPosition(d);
        if (goingDown)
            EXPECT_LE(at, last + 1e-4f);
        else
            EXPECT_GE(at, last - 1e-4f);
        // Each step is compared with the one before it, not with the start, so a single jump the
        // wrong way fails at its own step.
        last = at;
    }
    // The focused row, with a margin, and above the first row its section's title.
    EXPECT_NEAR(ScrollPosition(s.Json("k16.json")), 0, 0.02f) << "scrolled to the last row";
    // Index 26 is the last Up, with the focus on Row0 again.
    EXPECT_NEAR(ScrollPosition(s.Json("k26.json")), 1, 0.01f) << "back to the top";
    EXPECT_EQ(Focused(s.Json("button.json")), "/Canvas/RTBtnGroup/Setting");

    const json opened = s.Json("opened.json");
    // The dashboard must be hidden as well as the game shown, as after a click on the tile.
    EXPECT_FALSE(Active(opened, "/Canvas/Dashboard"));
    EXPECT_TRUE(Active(opened, "/GameContainer/Game(Clone)")) << "confirm opened the idiom game";
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
}

}  // namespace
