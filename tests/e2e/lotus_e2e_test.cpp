// The lotus pond in the real shell: a touch on open water sounds and holds nothing, a leaf is
// dragged across the pond, then home again by the home button or the back key (the music stops
// in the toy and resumes at home); and the same pond opened from its dashboard tile.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";

// The portrait screen shows 8 world units across: 93.75 pixels a unit, the origin at its middle.
// Holder 3 sits at (-1.9, 1.66), pixel (197, 512); the water at (0.1, -0.8), pixel (384, 742), is
// more than a unit clear of every leaf.
const std::string kOpenWater = "384 742";
// The leaf is carried two units right and let go well short of the pond's edge.
const std::string kDrag = "drag 197 512 400 470 30\nwait 10\n";

json LeafPosition(const json& dump, int holder) {
    const json* o = Find(dump, kToy + "/Pond/Holder" + std::to_string(holder) + "/Lotus");
    return o ? (*o)["position"] : json();
}

// Whether any object under `o` carries a drag joint.
bool HasJoint(const json& o) {
    for (const json& c : o["components"])
        if (c["type"] == "DragJoint2D") return true;
    for (const json& child : o["children"])
        if (HasJoint(child)) return true;
    return false;
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

TEST(LotusE2E, OpenWaterSoundsALeafIsDraggedAndHomeOrBackLeadsHome) {
    const std::string ways[] = {"click /Canvas/RTBtnGroup/Home", "key Back"};
    for (const std::string& way : ways) {
        SCOPED_TRACE(way);
        Shell s;
        const std::string script = "wait 60\ndump-scene " + s.File("before.json") + "\ndown " +
                                   kOpenWater + "\nwait 3\ndump-scene " + s.File("water.json") +
                                   "\nup " + kOpenWater + "\nwait 10\n" + kDrag + "dump-scene " +
                                   s.File("toy.json") + "\n" + way + "\nwait 2\ndump-scene " +
                                   s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, "--entry Mini/Lotus --log " + s.File("run.log")), 0) << s.log;
        EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;

        const json before = s.Json("before.json"), water = s.Json("water.json");
        const json* toy = Find(water, kToy);
        ASSERT_NE(toy, nullptr) << "the pond is open";
        EXPECT_FALSE(HasJoint(*toy)) << "a touch on the water holds nothing";
        const json from = LeafPosition(before, 3), to = LeafPosition(s.Json("toy.json"), 3);
        ASSERT_TRUE(from.is_array() && to.is_array());
        EXPECT_GT(to[0].get<float>() - from[0].get<float>(), 1.5f) << "the leaf was carried";

        const std::vector<std::string> audio = AudioLines(s.log);
        EXPECT_GE(Count(audio, "play Sounds/Toys/Water"), 2u) << "both touches sound: " << s.log;
        ASSERT_EQ(Count(audio, "play Sounds/Music/Background"), 2u) << s.log;
        const auto stop = std::find(audio.begin(), audio.end(), "stop Sounds/Music/Background");
        const auto splash = std::find_if(audio.begin(), audio.end(), [](const std::string& l) {
            return l.rfind("play Sounds/Toys/Water", 0) == 0;
        });
        EXPECT_LT(stop, splash) << "the music stops when the pond opens";

        const json home = s.Json("home.json");
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());
    }
}

TEST(LotusE2E, TheDashboardTileOpensThePondAndTheBackKeyReturns) {
    Shell s;
    const std::string script =
        "wait 60\nclick /Canvas/Dashboard/Scroll/Content/List/Row1/Lotus\n"
        "wait 30\ndump-scene " +
        s.File("in.json") + "\ntap " + kOpenWater + "\nwait 5\nkey Back\nwait 10\ndump-scene " +
        s.File("out.json") + "\n";
    ASSERT_EQ(s.Play(script, "--entry '*'"), 0) << s.log;
    EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
    const json in = s.Json("in.json"), out = s.Json("out.json");
    EXPECT_FALSE(Active(in, "/Canvas/Dashboard"));
    EXPECT_TRUE(Active(in, kToy + "/Pond/Holder1/Lotus"));
    EXPECT_TRUE(Active(out, "/Canvas/Dashboard"));
    EXPECT_EQ(Find(out, kToy), nullptr);
    EXPECT_EQ(Count(AudioLines(s.log), "play Sounds/Toys/Water"), 1u) << s.log;
}

}  // namespace
