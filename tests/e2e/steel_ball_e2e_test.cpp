// The steel-ball toy in the real shell: it opens with a filled tray and the music stopped, a ball
// picked up and flung across the tray clacks into the others, and both the home button and the
// back key lead to the dashboard with the music playing again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";
const std::string kOptions = "--entry Mini/SteelBall --seed 11";

struct Point {
    float x, y;
};

// The screen pixel of a world point, through the toy's camera as the dump gives it.
Point ToScreen(const json& dump, float x, float y) {
    const json& camera = Component(*Find(dump, kToy + "/Camera"), "Camera");
    const float size = camera["fields"]["orthographicSize"].get<float>();
    const float perUnit = 1334 / (2 * size);
    return {375 + x * perUnit, 667 - y * perUnit};
}

std::string At(Point p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

bool MusicPlaying(const json& dump) {
    return Component(*Find(dump, "/Managers/Music"), "AudioSource")["playing"].get<bool>();
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

TEST(SteelBallE2E, AFlungBallClacksAndTheHomeButtonAndTheBackKeyLeadHome) {
    // A first run finds where the seeded tray put its top-right ball.
    Shell look;
    ASSERT_EQ(look.Play("wait 60\ndump-scene " + look.File("tray.json") + "\n", kOptions), 0)
        << look.log;
    const json tray = look.Json("tray.json");
    const json& balls = (*Find(tray, kToy + "/Tray/Balls"))["children"];
    ASSERT_GE(balls.size(), 20u);
    ASSERT_LE(balls.size(), 28u);
    const json& last = balls.back();
    const Point ball =
        ToScreen(tray, last["position"][0].get<float>(), last["position"][1].get<float>());
    const Point far = ToScreen(tray, -3.2f, -4.6f);  // the tray's lower left corner
    EXPECT_FALSE(MusicPlaying(tray)) << "the toy stops the music";

    for (const char* leave : {"click /Canvas/RTBtnGroup/Home", "key Back"}) {
        SCOPED_TRACE(leave);
        Shell s;
        // Grab the ball, sweep it down through the rows, fling it and let go.
        std::string script = "wait 60\ndown " + At(ball) + "\nwait 2\n";
        for (int i = 1; i <= 6; ++i) {
            const float t = i / 6.0f;
            script += "move " + At({ball.x + (far.x - ball.x) * t, ball.y + (far.y - ball.y) * t}) +
                      "\nwait 4\n";
        }
        script += "dump-scene " + s.File("held.json") + "\nup " + At(far) + "\nwait 60\n" +
                  "dump-scene " + s.File("after.json") + "\n" + leave + "\nwait 2\n" +
                  "dump-scene " + s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, kOptions), 0) << s.log;

        auto heldBalls = [&](const json& dump) {
            size_t n = 0;
            for (const json& b : (*Find(dump, kToy + "/Tray/Balls"))["children"])
                if (!Component(b, "DragJoint2D").is_null()) ++n;
            return n;
        };
        EXPECT_EQ(heldBalls(s.Json("held.json")), 1u) << "the finger holds the ball";
        EXPECT_EQ(heldBalls(s.Json("after.json")), 0u) << "let go on the release";

        const std::vector<std::string> audio = AudioLines(s.log);
        EXPECT_GE(Count(audio, "play Sounds/Toys/SteelClack"), 2u) << s.log;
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

}  // namespace
