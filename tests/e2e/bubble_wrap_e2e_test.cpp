// The bubble wrap in the real shell, opened from its dashboard tile: a finger swept over every
// row pops each bubble once (half the sheet twice over), the counter follows, the sheet refills
// 1.2 s after its last pop and the count goes on; the home button and the back key lead home
// with the music playing again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";
const std::string kTile = "/Canvas/Dashboard/Scroll/Content/List/Row3/BubbleWrap";

// Portrait: the camera keeps the sheet's 10.6 units across the screen's 750 pixels.
constexpr float kPerUnit = 750 / 10.6f;

std::string At(float x, float y) {
    return std::to_string(static_cast<int>(std::lround(375 + x * kPerUnit))) + " " +
           std::to_string(static_cast<int>(std::lround(667 - y * kPerUnit)));
}

float RowY(int row) {
    return (row - 5) * 1.08f - 0.1f;
}

// Along row `row` from one side to the other, a step of 0.4 units a frame.
std::string SweepRow(int row, bool rightwards) {
    std::string script;
    for (int k = 0; k <= 24; ++k) {
        const float x = (rightwards ? -4.8f : 4.8f) + (rightwards ? 0.4f : -0.4f) * k;
        script += "move " + At(x, RowY(row)) + "\nwait 1\n";
    }
    return script;
}

std::string Counter(const json& dump) {
    return Component(*Find(dump, kToy + "/Canvas/Counter/Number"), "Text")["text"];
}

// How many bubbles of the sheet are popped, and how many there are.
std::pair<int, int> Popped(const json& dump) {
    int popped = 0, all = 0;
    for (const json& b : (*Find(dump, kToy + "/Box"))["children"]) {
        ++all;
        if (Component(b, "MiniBubbleWrap.Bubble")["fields"]["isBroken"].get<bool>()) ++popped;
    }
    return {popped, all};
}

const json& GameFields(const json& dump) {
    return Component(*Find(dump, kToy), "MiniBubbleWrap.Game")["fields"];
}

bool MusicPlaying(const json& dump) {
    return Component(*Find(dump, "/Managers/Music"), "AudioSource")["playing"].get<bool>();
}

TEST(BubbleWrapE2E, ASweptSheetPopsOnceEachRefillsAndTheWayHomeWorks) {
    for (const char* leave : {"click /Canvas/RTBtnGroup/Home", "key Back"}) {
        SCOPED_TRACE(leave);
        Shell s;
        std::string script = "wait 60\nclick " + kTile + "\nwait 5\ndump-scene " +
                             s.File("start.json") + "\ndown " + At(-4.8f, RowY(0)) + "\nwait 1\n";
        // Rows 0 to 4 there and back again, then the rest of the sheet.
        for (int row = 0; row <= 4; ++row) script += SweepRow(row, row % 2 == 0);
        for (int row = 4; row >= 0; --row) script += SweepRow(row, row % 2 != 0);
        for (int row = 5; row <= 10; ++row) script += SweepRow(row, row % 2 != 0);
        script += "up " + At(4.8f, RowY(10)) + "\nwait 2\ndump-scene " + s.File("full.json") +
                  "\nwait 80\ndump-scene " + s.File("refill.json") + "\ntap " + At(0, RowY(5)) +
                  "\nwait 5\ndump-scene " + s.File("again.json") + "\n" + leave +
                  "\nwait 10\ndump-scene " + s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, "--entry '*' --seed 4"), 0) << s.log;

        const json start = s.Json("start.json");
        ASSERT_NE(Find(start, kToy), nullptr) << "the tile opened the toy";
        EXPECT_NEAR(
            Component(*Find(start, kToy + "/Camera"), "Camera")["fields"]["orthographicSize"]
                .get<float>(),
            667 / kPerUnit, 0.01f);
        EXPECT_EQ(Counter(start), "0");
        EXPECT_EQ(Popped(start), std::make_pair(0, 83));
        EXPECT_FALSE(MusicPlaying(start)) << "the toy stops the music";

        const json full = s.Json("full.json");
        EXPECT_EQ(Popped(full), std::make_pair(83, 83));
        EXPECT_EQ(Counter(full), "83");
        EXPECT_EQ(GameFields(full)["mBrokenScreen"], 83);

        const json refill = s.Json("refill.json");
        EXPECT_EQ(Popped(refill), std::make_pair(0, 83)) << "refilled";
        EXPECT_EQ(Counter(refill), "83") << "the count is kept";
        EXPECT_EQ(GameFields(refill)["mBrokenScreen"], 0);

        const json again = s.Json("again.json");
        EXPECT_EQ(Popped(again), std::make_pair(1, 83)) << "the tap popped the bubble under it";
        EXPECT_EQ(Counter(again), "84");

        // One pop sound per pop, drawn from the four clips.
        std::vector<std::string> pops;
        for (const std::string& line : AudioLines(s.log))
            if (line.rfind("play Sounds/Toys/Pop", 0) == 0) pops.push_back(line);
        EXPECT_EQ(pops.size(), 84u) << s.log;
        const std::set<std::string> clips(pops.begin(), pops.end());
        EXPECT_GE(clips.size(), 3u);
        for (const std::string& clip : clips)
            EXPECT_TRUE(clip >= "play Sounds/Toys/Pop1" && clip <= "play Sounds/Toys/Pop4") << clip;

        const json home = s.Json("home.json");
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());
        EXPECT_TRUE(MusicPlaying(home));
        EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
    }
}

}  // namespace
