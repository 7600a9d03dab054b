// The stone-balancing toy in the real shell: the base sinks, the first stone hovers at the top,
// the finger carries it down onto the base and lets go, it knocks as it lands and the next stone
// appears; then home by the home button (opened from the dashboard tile) or by the back key
// (opened as the entry toy).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kStones = "/GameContainer/Game(Clone)/Stones";

// World y of a dumped object.
float Y(const json& object) {
    return object["position"][1].get<float>();
}

TEST(BalanceE2E, AStoneCarriedOntoTheBaseLandsThereAndTheNextOneAppears) {
    // Portrait 750 x 1334: 100 pixels a unit, half height 6.67. The first stone hovers one
    // unit below the top edge (pixel row 100) once the base has sunk (1.5 s, then 63 steps).
    // Carried down to 2.8 units above the base's top (pixel row 860) and let go there.
    std::string carry = "down 375 100\n";
    for (int y = 140; y <= 860; y += 40) carry += "move 375 " + std::to_string(y) + "\n";
    carry += "wait 20\n";
    const struct {
        const char* open;  // script lines up to the toy's first frame
        const char* extra;
        const char* home;
    } runs[] = {
        {"wait 60\nclick /Canvas/Dashboard/Scroll/Content/List/Row3/Balance\n", "--entry '*'",
         "click /Canvas/RTBtnGroup/Home"},
        {"wait 52\n", "--entry Mini/Balance", "key Back"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.home);
        Shell s;
        const std::string script = std::string(run.open) + "wait 200\ndump-scene " +
                                   s.File("first.json") + "\n" + carry + "dump-scene " +
                                   s.File("held.json") + "\nup 375 860\nwait 90\ndump-scene " +
                                   s.File("landed.json") + "\n" + run.home + "\nwait 5\n" +
                                   "dump-scene " + s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, run.extra), 0) << s.log;
        EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;

        const json first = s.Json("first.json");
        const json* stones = Find(first, kStones);
        ASSERT_NE(stones, nullptr) << "the toy is open";
        ASSERT_EQ((*stones)["children"].size(), 1u) << "one stone once the base has sunk";
        const json& hovering = (*stones)["children"][0];
        EXPECT_NEAR(Y(hovering), 5.67f, 0.01f) << "one unit below the top edge";
        EXPECT_EQ(Component(hovering, "Body2D")["kind"], "Kinematic");
        const json* base = Find(first, "/GameContainer/Game(Clone)/StoneBase");
        ASSERT_NE(base, nullptr);
        EXPECT_NEAR(Y(*base), -6.67f - 5.04f, 0.01f) << "the base rests 5.04 below the edge";

        const json held = s.Json("held.json");
        const json& carried = (*Find(held, kStones))["children"][0];
        EXPECT_FALSE(Component(carried, "DragJoint2D").is_null()) << "the finger holds it";
        EXPECT_EQ(Component(carried, "Body2D")["kind"], "Dynamic");
        ASSERT_EQ((*Find(held, kStones))["children"].size(), 2u)
            << "it passed the new-stone zone: the next one hovers at the top";

        const json landed = s.Json("landed.json");
        const json& list = (*Find(landed, kStones))["children"];
        ASSERT_EQ(list.size(), 2u) << "no third stone, none removed";
        EXPECT_TRUE(Component(list[0], "DragJoint2D").is_null()) << "let go";
        // On the base's flat top (2 units above the bottom edge), within a stone's height.
        EXPECT_GT(Y(list[0]), -4.67f);
        EXPECT_LT(Y(list[0]), -3.9f);
        EXPECT_NEAR(Y(list[1]), 5.67f, 0.01f) << "the next stone still hovers";

        const json home = s.Json("home.json");
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());

        // The music stops in the toy, the stone knocks as it lands, and the music is back home.
        const std::vector<std::string> audio = AudioLines(s.log);
        const auto stop = std::find(audio.begin(), audio.end(), "stop Sounds/Music/Background");
        ASSERT_NE(stop, audio.end()) << s.log;
        const auto knock = std::find_if(stop, audio.end(), [](const std::string& line) {
            return line.rfind("play Sounds/Toys/StoneKnock", 0) == 0;
        });
        ASSERT_NE(knock, audio.end()) << "a knock as the stone lands\n" << s.log;
        EXPECT_NE(std::find(knock, audio.end(), "play Sounds/Music/Background"), audio.end())
            << s.log;
    }
}

}  // namespace
