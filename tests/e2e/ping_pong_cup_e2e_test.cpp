// The ping-pong cup in the real shell: it opens with the score at 0 and the music stopped; the
// ball dragged aside below the release line and flicked up and over lands in the cup, which
// knocks on the way, cheers, shows 1 and moves to its next place; both the home button and the
// back key lead to the dashboard with the music playing again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";

// Portrait 750 x 1334: the toy's camera shows 7.5 units across, 100 pixels a unit about the
// screen's middle (375, 667), so the ball's start (0, -3.5) is at (375, 1017).
std::string At(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}

// Picks the ball up at its start, carries it 2.8 units to the left below the release line, then
// flicks it up and a little right, 33 pixels a frame: it crosses the line, flies past the left of
// the top cup and drops in from above.
std::string Throw() {
    const int fromX = 375, fromY = 1017, toX = 95, toY = 997;
    std::string s = "down " + At(fromX, fromY) + "\nwait 2\n";
    for (int i = 1; i <= 8; ++i)
        s += "move " + At(fromX + (toX - fromX) * i / 8, fromY + (toY - fromY) * i / 8) +
             "\nwait 1\n";
    s += "wait 20\n";
    int x = toX, y = toY;
    for (int i = 0; i < 12; ++i) {
        x += 4;
        y -= 33;
        s += "move " + At(x, y) + "\n";
    }
    return s + "up " + At(x, y) + "\n";
}

std::string ScoreText(const json& dump) {
    const json* score = Find(dump, kToy + "/Canvas/Score");
    return score ? Component(*score, "Text")["text"].get<std::string>() : "(no score)";
}

bool MusicPlaying(const json& dump) {
    return Component(*Find(dump, "/Managers/Music"), "AudioSource")["playing"].get<bool>();
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(PingPongCupE2E, AThrowIntoTheCupScoresOneAndTheHomeButtonAndTheBackKeyLeadHome) {
    for (const char* leave : {"click /Canvas/RTBtnGroup/Home", "key Back"}) {
        SCOPED_TRACE(leave);
        Shell s;
        const std::string script = "wait 80\ndump-scene " + s.File("start.json") + "\n" + Throw() +
                                   "wait 150\ndump-scene " + s.File("scored.json") + "\n" + leave +
                                   "\nwait 2\ndump-scene " + s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, "--entry Mini/PingPongCup"), 0) << s.log;

        const json start = s.Json("start.json");
        EXPECT_EQ(ScoreText(start), "0");
        EXPECT_FALSE(MusicPlaying(start)) << "the toy stops the music";

        const json scored = s.Json("scored.json");
        EXPECT_EQ(ScoreText(scored), "1") << "the throw landed in the cup";
        const json& cup = (*Find(scored, kToy + "/Cup"))["position"];
        EXPECT_NEAR(cup[0].get<float>(), 2.12f, 1e-3f) << "the cup moved to the top right";
        EXPECT_NEAR(cup[1].get<float>(), 3.64f, 1e-3f);
        const json& ball = (*Find(scored, kToy + "/Ball"))["position"];
        EXPECT_NEAR(ball[0].get<float>(), 0, 0.05f) << "the ball is back at its start";
        EXPECT_NEAR(ball[1].get<float>(), -3.5f, 0.05f);

        const std::vector<std::string> audio = AudioLines(s.log);
        EXPECT_GE(Count(audio, "play Sounds/Toys/PingPongBounce"), 1u) << s.log;
        EXPECT_EQ(Count(audio, "play Sounds/Toys/PingPongScore"), 1u) << s.log;
        EXPECT_EQ(Count(audio, "play Sounds/Music/Background"), 2u)
            << "played at start and again at home, never in the toy\n"
            << s.log;
        const json home = s.Json("home.json");
        EXPECT_TRUE(MusicPlaying(home));
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());
        EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
    }
}

// From the dashboard: the toy's tile opens it with its score at 0.
TEST(PingPongCupE2E, TheDashboardTileOpensTheToy) {
    Shell s;
    ASSERT_EQ(s.Play("wait 60\nclick /Canvas/Dashboard/Scroll/Content/List/Row4/PingPongCup\n"
                     "wait 30\ndump-scene " +
                         s.File("in.json") + "\nkey Back\nwait 5\n" + "dump-scene " +
                         s.File("out.json") + "\n",
                     "--entry '*'"),
              0)
        << s.log;
    const json in = s.Json("in.json");
    EXPECT_NE(in.dump().find("\"MiniPingPongCup.Game\""), std::string::npos);
    EXPECT_EQ(ScoreText(in), "0");
    EXPECT_TRUE(Active(s.Json("out.json"), "/Canvas/Dashboard"));
    EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
}

}  // namespace
