// The wood-cube toy in the real shell: opened as the entry game, a cube dragged across the mat
// into the others (they knock), then home again by the home button or the back key; the music
// stops in the toy and resumes at home.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

// Cube 4 starts at (-1.6, -0.5) in world units: pixel (215, 717) of the portrait screen. The drag
// carries it right, through cube 3.
const std::string kDrag = "wait 60\ndrag 215 717 620 690 20\nwait 40\n";

json CubePosition(const json& dump, int cube) {
    const json* o =
        Find(dump, "/GameContainer/Game(Clone)/Cubes/Cube" + std::to_string(cube));
    return o ? (*o)["position"] : json();
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

TEST(WoodCubeE2E, ADragKnocksTheCubesAndTheHomeButtonOrTheBackKeyLeadsHome) {
    const std::string ways[] = {"click /Canvas/RTBtnGroup/Home", "key Back"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        Shell s;
        ASSERT_EQ(s.Play("wait 59\ndump-scene " + s.File("before.json") + "\n" + kDrag +
                             "dump-scene " + s.File("toy.json") + "\n" + way + "\nwait 2\n" +
                             "dump-scene " + s.File("home.json") + "\n",
                         "--entry Mini/WoodCube"),
                  0)
            << s.log;
        EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
        const json before = s.Json("before.json"), toy = s.Json("toy.json");
        const json from = CubePosition(before, 4), to = CubePosition(toy, 4);
        ASSERT_TRUE(from.is_array() && to.is_array()) << "the toy is open";
        EXPECT_GT(to[0].get<float>() - from[0].get<float>(), 1.0f) << "the cube was carried";

        const std::vector<std::string> audio = AudioLines(s.log);
        EXPECT_GE(Count(audio, "play Sounds/Toys/WoodKnock"), 2u) << s.log;
        // Music: played at start, stopped by the toy, played again at home.
        ASSERT_EQ(Count(audio, "play Sounds/Music/Background"), 2u) << s.log;
        const auto stop = std::find(audio.begin(), audio.end(), "stop Sounds/Music/Background");
        const auto knock = std::find_if(audio.begin(), audio.end(), [](const std::string& l) {
            return l.rfind("play Sounds/Toys/WoodKnock", 0) == 0;
        });
        EXPECT_LT(stop, knock) << "the toy is silent but for its cubes";

        const json home = s.Json("home.json");
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());
    }
}

}  // namespace
