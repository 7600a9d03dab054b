// The shell from the outside: the launcher, the entry game, the way home and the stored settings,
// in headless runs of the real scene.

#include <gtest/gtest.h>

#include "e2e/shell_run.h"
#include "games/catalog.h"

namespace {

using namespace shelltest;

// False means either a stopped source or a dump without a /Managers/Music object; the null test
// comes first because Component needs an object to look in.
bool MusicPlaying(const json& dump) {
    const json* music = Find(dump, "/Managers/Music");
    return music && Component(*music, "AudioSource")["playing"].get<bool>();
}

// Returns -1 when the launcher has no fill bar. No expected width is negative, so a missing bar
// fails the comparison instead of crashing the test.
float BarWidth(const json& dump, const std::string& launcher) {
    const json* fill = Find(dump, "/Canvas/" + launcher + "/ProgressTrack/ProgressFill");
    return fill ? Component(*fill, "RectTransform")["size"][0].get<float>() : -1;
}

TEST(ShellE2E, LauncherBarGrowsFiveAFrameAndClosesInFrame52) {
    Shell s;
    // DumpAt takes absolute frame numbers and writes relative waits, here 1, 1, 1, 48 and 1, so
    // the list has to be in ascending order. The dump of frame N lands in fN.json.
    ASSERT_EQ(s.Play(DumpAt({1, 2, 3, 51, 52}, s), "--entry Mini/Pea"), 0) << s.log;
    // The widths follow 40 + 5 * frame: 45 in frame 1, 295 in frame 51 and 300 in frame 52. 300 is
    // also the mProgressTarget checked below, and the launcher is already inactive in the frame
    // that reaches it.
    const struct {
        int frame;
        float width;
        bool launcher;
    } cases[] = {{1, 45, true}, {2, 50, true}, {3, 55, true}, {51, 295, true}, {52, 300, false}};
    for (const auto& c : cases) {
        const json d = s.Json("f" + std::to_string(c.frame) + ".json");
        // Find walks the tree by name and ignores the active flag, so the width can still be read
        // in frame 52, when the launcher is closed.
        EXPECT_FLOAT_EQ(BarWidth(d, "Launcher_V"), c.width) << "frame " << c.frame;
        EXPECT_EQ(Active(d, "/Canvas/Launcher_V"), c.launcher) << "frame " << c.frame;
        EXPECT_EQ(Active(d, "/Canvas/GoldGroup"), !c.launcher) << "frame " << c.frame;
        EXPECT_EQ(Active(d, "/Canvas/RTBtnGroup"), !c.launcher) << "frame " << c.frame;
        // Active is also false for a path that does not exist, so this holds whether the other
        // launcher is hidden or absent.
        EXPECT_FALSE(Active(d, "/Canvas/Launcher_H"));
        EXPECT_FALSE(Active(d, "/Canvas/Dashboard")) << "an entry game hides the dashboard";
    }
    const json first = s.Json("f1.json");
    const json& app = Component(*Find(first, "/Managers"), "App.AppManager")["fields"];
    // A field that refers to a scene object is dumped as that object's path, which is why this
    // compares with a string.
    EXPECT_EQ(app["mLauncher_V"], "/Canvas/Launcher_V");
    EXPECT_EQ(app["mProgressTarget"], 300);
    EXPECT_EQ(app["mDashboardInited"], false);
    const json& canvas = Component(*Find(first, "/Canvas"), "Canvas")["fields"];
    EXPECT_EQ(canvas["referenceResolution"], json::parse("[750.0, 1334.0]"));
}

TEST(ShellE2E, LandscapeBuildsUseTheirOwnLauncherAndReferenceResolution) {
    for (const char* device : {"PhoneLandscape", "TV"}) {
        // A new Shell for each device gives each run an empty data folder, so nothing stored by
        // the first device reaches the second.
        Shell s;
        ASSERT_EQ(s.Play(DumpAt({2, 52}, s), std::string("--entry Mini/Pea --entry-device ") +
                                                 device),
                  0)
            << s.log;
        const json d = s.Json("f2.json");
        // Same growth as in portrait: 40 + 5 * 2 = 50 in frame 2.
        EXPECT_FLOAT_EQ(BarWidth(d, "Launcher_H"), 50) << device;
        EXPECT_TRUE(Active(d, "/Canvas/Launcher_H"));
        EXPECT_FALSE(Active(d, "/Canvas/Launcher_V"));
        EXPECT_EQ(Component(*Find(d, "/Canvas"), "Canvas")["fields"]["referenceResolution"],
                  json::parse("[1334.0, 750.0]"));
        EXPECT_FALSE(Active(s.Json("f52.json"), "/Canvas/Launcher_H"));
        EXPECT_EQ(Component(*Find(d, "/Canvas/Dashboard"), "Image")["sprite"],
                  "UI/Common/Background_H")
            << "never the portrait picture stretched";
    }
}

TEST(ShellE2E, FirstStartStoresDefaultsAndTheGoldCounterShowsTheStoredGold) {
    Shell s;
    ASSERT_EQ(s.Play("wait 1\ndump-store " + s.File("store.json") + "\ndump-scene " +
                         s.File("scene.json") + "\n",
                     "--entry Mini/Pea --lang en_US"),
              0);
    // The whole store is compared, so an extra key fails the test just as a missing or changed one
    // does. A new default setting must be added here. The region US goes with the en_US passed to
    // the run.
    EXPECT_EQ(s.Json("store.json"), json::parse(R"({"QuovaApp_Gold": 0, "QuovaApp_Music": 1,
        "QuovaApp_Sound": 1, "QuovaApp_LanguageRegion_Select": "US"})"));
    const json scene = s.Json("scene.json");
    const json* amount = Find(scene, "/Canvas/GoldGroup/Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(Component(*amount, "Text")["text"], "0");
}

TEST(ShellE2E, ToyEntryIsLoadedAtStartUpAndStopsTheMusic) {
    Shell s;
    ASSERT_EQ(s.Play(DumpAt({1}, s), "--entry Mini/Pea"), 0) << s.log;
    const json first = s.Json("f1.json");
    const json* container = Find(first, "/GameContainer");
    ASSERT_NE(container, nullptr);
    ASSERT_EQ((*container)["children"].size(), 1u);
    EXPECT_EQ((*container)["children"][0]["name"], "Game(Clone)");
    // The log line and the dump are needed together: the log shows that the music was started, the
    // dump that it no longer plays by the end of frame 1. Either check alone would miss half of
    // that sequence.
    EXPECT_NE(s.log.find("audio: play Sounds/Music/Background"), std::string::npos) << s.log;
    EXPECT_FALSE(MusicPlaying(first)) << "started by the audio manager, stopped by the toy";
}

TEST(ShellE2E, DashboardEntryRendersItAndLoadsNoGame) {
    Shell s;
    // The asterisk is quoted because Play hands the command to the system shell, which could
    // otherwise expand it to file names.
    ASSERT_EQ(s.Play(DumpAt({1, 52}, s), "--entry '*'"), 0) << s.log;
    const json first = s.Json("f1.json");
    // The dashboard is set up by frame 1 but stays hidden behind the launcher until frame 52. With
    // a toy as the entry the same flag is still false in frame 1.
    EXPECT_EQ(Component(*Find(first, "/Managers"), "App.AppManager")["fields"]["mDashboardInited"],
              true);
    EXPECT_FALSE(Active(first, "/Canvas/Dashboard"));
    EXPECT_TRUE(Active(s.Json("f52.json"), "/Canvas/Dashboard"));
    EXPECT_TRUE((*Find(first, "/GameContainer"))["children"].empty());
    EXPECT_TRUE(MusicPlaying(s.Json("f52.json"))) << "the music keeps playing";
}

// A game of the catalogue whose template is neither shipped (yet) nor among the fixtures:
// "Mini/Name", or empty.
std::string GameWithoutTemplate() {
    // Takes the first catalogue entry whose Game.json is in neither the asset folder nor the shell
    // fixtures. The result changes as templates are added, and is empty once every game has one.
    for (const game::CatalogEntry& e : game::Catalog()) {
        const std::string game = std::string(e.kind) + "/" + std::string(e.name);
        const fs::path file = fs::path("resources/Games") / game / "Prefab/Game.json";
        if (!fs::exists(fs::path(QUOVA_ASSET_DIR) / file) &&
            !fs::exists(fs::path(QUOVA_FIXTURES) / "shell" / file))
            return game;
    }
    return "";
}

TEST(ShellE2E, AnEntryThatCannotOpenIsOneErrorLineAndTheDashboard) {
    struct Case {
        std::string entry;
        std::string message;
    };
    std::vector<Case> cases = {
        {"Mini/Nope", "the entry Mini/Nope names no game of the catalogue"},
    };
    // This case depends on the catalogue: when every game has a template it is left out and the
    // unknown name is tested alone.
    if (const std::string missing = GameWithoutTemplate(); !missing.empty())
        cases.push_back({missing, "no template at 'Games/" + missing + "/Prefab/Game'"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Shell s;
        // The exit code must be 0 here too: an entry that cannot open is reported in the log but
        // does not end the run as a failure.
        ASSERT_EQ(s.Play(DumpAt({52}, s), "--entry " + c.entry), 0) << s.log;
        EXPECT_NE(s.log.find(c.message), std::string::npos) << s.log;
        size_t errors = 0;
        // Counts occurrences of the text in the whole log, resuming one character after each hit,
        // so two on one line would count as two.
        for (size_t at = s.log.find("error:"); at != std::string::npos;
             at = s.log.find("error:", at + 1))
            ++errors;
        EXPECT_EQ(errors, 1u) << s.log;
        EXPECT_TRUE(Active(s.Json("f52.json"), "/Canvas/Dashboard")) << c.entry;
    }
}

TEST(ShellE2E, TheWayHomeTwice) {
    Shell s;
    // The first click waits for frame 52, when the launcher closes and the button group becomes
    // active. The second is made with the dashboard already showing, so it checks that going home
    // from home changes nothing visible.
    ASSERT_EQ(s.Play("wait 52\nclick /Canvas/RTBtnGroup/Home\nwait 1\ndump-scene " +
                         s.File("home1.json") + "\nclick /Canvas/RTBtnGroup/Home\nwait 2\n" +
                         "dump-scene " + s.File("home2.json") + "\n",
                     "--entry Mini/Pea"),
              0)
        << s.log;
    for (const char* file : {"home1.json", "home2.json"}) {
        const json d = s.Json(file);
        EXPECT_TRUE(Active(d, "/Canvas/Dashboard")) << file;
        EXPECT_FALSE(Active(d, "/Canvas/Setting")) << file;
        EXPECT_TRUE(Active(d, "/Canvas/GoldGroup")) << file;
        EXPECT_TRUE((*Find(d, "/GameContainer"))["children"].empty()) << file;
        EXPECT_EQ(Component(*Find(d, "/Managers"), "App.AppManager")["fields"]["mDashboardInited"],
                  true);
    }
    // The toy stopped the music; each way home resumes it (the switch is on).
    size_t plays = 0;
    for (size_t at = s.log.find("audio: play Sounds/Music"); at != std::string::npos;
         at = s.log.find("audio: play Sounds/Music", at + 1))
        ++plays;
    // One play at start-up plus one for each of the two clicks makes 3.
    EXPECT_EQ(plays, 3u) << s.log;
}

TEST(ShellE2E, TheEntryGameOffersTheConsentFromItsOwnFirstFrame) {
    // A stand-in for this build's entry game, put at its template path, calls TryShowTVFirst on
    // its first frame as the idiom game does.
    Shell s;
    // StandIn copies the template while the arguments are evaluated, so it is in place before the
    // program starts. It returns a --resources option and no --entry, which leaves the choice of
    // game to the program's default.
    ASSERT_EQ(s.Play(DumpAt({1, 52}, s), s.StandIn("Challenge/RavedOdoDaded")), 0) << s.log;
    EXPECT_TRUE(Active(s.Json("f1.json"), "/Canvas/TVFirst"));
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
    EXPECT_TRUE(MusicPlaying(s.Json("f52.json"))) << "a challenge keeps the music";
}

}  // namespace
