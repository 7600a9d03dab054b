// The drag toys as a player reaches them: a tile of the dashboard opens the toy, a drag across
// it, and the home button or the back key returns to the same dashboard with the music playing
// again; on TV the remote opens a toy too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kList = "/Canvas/Dashboard/Scroll/Content/List";

TEST(ToysFromTheDashboard, EachDragToyOpensFromItsTileAndLeavesByHomeAndByBack) {
    const struct {
        const char* tile;  // row/name under the list
    } toys[] = {{"Row1/WoodCube"}, {"Row4/BambooWindChimes"}, {"Row5/FidgetSpinner"},
                {"Row6/SteelBall"}};
    for (const auto& toy : toys) {
        SCOPED_TRACE(toy.tile);
        Shell s;
        std::string script = "wait 60\n";
        for (const char* leave : {"click /Canvas/RTBtnGroup/Home\n", "key Back\n"}) {
            const std::string n = std::to_string(script.size());
            script += "click " + kList + "/" + toy.tile + "\nwait 30\ndump-scene " +
                      s.File("in" + n + ".json") + "\ndrag 200 500 550 900 40\nwait 30\n" + leave +
                      "wait 10\ndump-scene " + s.File("out" + n + ".json") + "\n";
        }
        ASSERT_EQ(s.Play(script, "--entry '*'"), 0) << s.log;
        for (const auto& entry : std::filesystem::directory_iterator(s.dir)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() != ".json") continue;
            const json d = s.Json(name);
            if (name.rfind("in", 0) == 0) {
                EXPECT_FALSE(Active(d, "/Canvas/Dashboard")) << name;
                EXPECT_TRUE(Active(d, "/GameContainer/Game(Clone)")) << name << " the toy is open";
            } else if (name.rfind("out", 0) == 0) {
                EXPECT_TRUE(Active(d, "/Canvas/Dashboard")) << name;
                EXPECT_EQ(Find(d, "/GameContainer/Game(Clone)"), nullptr) << name << " toy left";
            }
        }
        // The music stops in each visit and plays again at home (the last stop is the quit's).
        std::vector<std::string> music;
        for (const std::string& line : AudioLines(s.log))
            if (line.find("Sounds/Music/") != std::string::npos) music.push_back(line.substr(0, 4));
        EXPECT_EQ(music, (std::vector<std::string>{"play", "stop", "play", "stop", "play", "stop"}))
            << s.log;
        EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
    }
}

TEST(ToysFromTheDashboard, OnTVTheRemoteOpensTheWoodCubesAndBackReturns) {
    Shell s;
    const std::string script = "wait 60\nkey Down\nwait 10\nkey Down\nwait 10\nkey Return\nwait 30\n"
                               "dump-scene " + s.File("in.json") + "\nkey Back\nwait 10\ndump-scene " +
                               s.File("out.json") + "\n";
    ASSERT_EQ(s.Play(script, "--entry '*' --entry-device TV --screen 1920x1080"), 0) << s.log;
    const json in = s.Json("in.json");
    ASSERT_NE(Find(in, "/GameContainer/Game(Clone)"), nullptr);
    EXPECT_NE(in.dump().find("\"MiniWoodcube.Game\""), std::string::npos) << "the wood cubes";
    EXPECT_TRUE(Active(s.Json("out.json"), "/Canvas/Dashboard"));
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
}

}  // namespace
