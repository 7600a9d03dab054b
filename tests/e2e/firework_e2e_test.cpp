// The firework toy in the real shell, reached from its dashboard tile: tapping two letters
// lights their two fireworks (the letters turn orange, the others stay white) and their bursts
// sound; the music is stopped in the toy, and both the home button and the back key lead back
// to the dashboard with the music playing again. On TV the remote walks the letters.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";
const std::string kTile = "/Canvas/Dashboard/Scroll/Content/List/Row2/Firework";

// Letter i's centre in portrait pixels: the row's centre is 270 canvas units above the bottom,
// letters 132 apart, the canvas at one pixel a unit.
std::string LetterAt(int i) {
    return std::to_string(375 + (i - 2) * 132) + " " + std::to_string(1334 - 270);
}

std::vector<float> ColourOf(const json& dump, int i) {
    const json& text =
        Component(*Find(dump, kToy + "/Canvas/LetterBox/Letter" + std::to_string(i)), "Text");
    return text["color"].get<std::vector<float>>();
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(FireworkE2E, TwoTappedLettersLightTwoFireworksAndHomeAndBackLeadHome) {
    for (const char* leave : {"click /Canvas/RTBtnGroup/Home", "key Back"}) {
        SCOPED_TRACE(leave);
        Shell s;
        const std::string script =
            "wait 60\nclick " + kTile + "\nwait 30\ndump-scene " + s.File("in.json") + "\ntap " +
            LetterAt(1) + "\ntap " + LetterAt(3) + "\nwait 200\ndump-scene " + s.File("lit.json") +
            "\n" + leave + "\nwait 5\ndump-scene " + s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, "--entry '*'"), 0) << s.log;

        const json in = s.Json("in.json");
        ASSERT_NE(Find(in, kToy), nullptr) << "the tile opens the toy";
        EXPECT_FALSE(Active(in, "/Canvas/Dashboard"));
        EXPECT_FALSE(Component(*Find(in, "/Managers/Music"), "AudioSource")["playing"].get<bool>())
            << "the toy stops the music";

        const json lit = s.Json("lit.json");
        const std::vector<float> orange{0.98f, 0.62f, 0, 1}, white{1, 1, 1, 1};
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const bool on = i == 1 || i == 3;
            EXPECT_EQ(Active(lit, kToy + "/Fireworks/Firework" + std::to_string(i)), on);
            EXPECT_EQ(ColourOf(lit, i), on ? orange : white);
        }
        EXPECT_EQ(Component(*Find(lit, kToy), "MiniFirework.Game")["on"], json::array({1, 3}));
        for (int i : {1, 3}) {
            const json& rocket =
                Component(*Find(lit, kToy + "/Fireworks/Firework" + std::to_string(i)),
                          "MiniFirework.Rocket");
            EXPECT_GE(rocket["bursts"].get<int>(), 1) << i << " has burst";
        }
        const std::vector<std::string> audio = AudioLines(s.log);
        EXPECT_GE(Count(audio, "play Sounds/Toys/FireworkBurst"), 2u) << s.log;
        EXPECT_EQ(Count(audio, "play Sounds/Music/"), 2u)
            << "played at start and again at home, never in the toy\n"
            << s.log;
        const json home = s.Json("home.json");
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());
        EXPECT_TRUE(
            Component(*Find(home, "/Managers/Music"), "AudioSource")["playing"].get<bool>());
        EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
    }
}

TEST(FireworkE2E, OnTVTheRemoteWalksTheLettersAndSwitchesThem) {
    Shell s;
    // The first letter has the focus when the toy opens; right moves it on.
    const std::string script =
        "wait 70\nkey Return\nwait 5\nkey Right\nwait 5\nkey Return\n"
        "wait 5\nkey Right\nwait 5\nkey Return\nwait 5\nkey Return\n"
        "wait 5\ndump-scene " +
        s.File("lit.json") +
        "\nkey Back\nwait 5\n"
        "dump-scene " +
        s.File("home.json") + "\n";
    ASSERT_EQ(s.Play(script, "--entry Mini/Firework --entry-device TV --screen 1920x1080"), 0)
        << s.log;
    const json lit = s.Json("lit.json");
    EXPECT_EQ(Component(*Find(lit, kToy), "MiniFirework.Game")["on"], json::array({0, 1}))
        << "the third letter was switched on and off again";
    EXPECT_EQ(ColourOf(lit, 2), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_TRUE(Active(s.Json("home.json"), "/Canvas/Dashboard"));
    EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
}

}  // namespace
