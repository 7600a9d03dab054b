// The psychedelic swing in the real shell: opened from its dashboard tile or as the entry, it
// plays by itself for a few seconds (the clock swings and ticks at each turn, the arm follows it
// at a tenth, the ring spins, the links go round the loop and are topped up at F2), and the home
// button and the back key lead to the dashboard with the music playing again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";
constexpr float kPi = 3.14159265f;

struct P {
    float x, y;
};

P At(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    if (!o) {
        ADD_FAILURE() << "no " << path;
        return {0, 0};
    }
    return {(*o)["position"][0].get<float>(), (*o)["position"][1].get<float>()};
}

// The clock's swing in degrees, from where its seat hangs below the hub.
float Swing(const json& dump) {
    const P hub = At(dump, kToy + "/Clock"), w = At(dump, kToy + "/Clock/Seat");
    return std::atan2(w.x - hub.x, hub.y - w.y) * 180 / kPi;
}

// The arm's angle in degrees, from where its picture sits beside the hub.
float Arm(const json& dump) {
    const P hub = At(dump, kToy + "/Arm"), p = At(dump, kToy + "/Arm/Picture");
    return std::atan2(p.y - hub.y, p.x - hub.x) * 180 / kPi;
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

bool MusicPlaying(const json& dump) {
    return Component(*Find(dump, "/Managers/Music"), "AudioSource")["playing"].get<bool>();
}

TEST(PsychedelicSwingE2E, ItPlaysByItselfAndHomeAndBackLeadToTheDashboard) {
    const struct {
        const char* open;
        const char* leave;
        const char* options;
    } runs[] = {
        {"click /Canvas/Dashboard/Scroll/Content/List/Row7/PsychedelicSwing\nwait 30\n",
         "click /Canvas/RTBtnGroup/Home", "--entry '*'"},
        {"wait 30\n", "key Back", "--entry Mini/PsychedelicSwing"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.leave);
        Shell s;
        std::string script = std::string("wait 60\n") + run.open;
        // Dumps a third of a second apart over four seconds.
        for (int i = 0; i < 12; ++i)
            script += "dump-scene " + s.File("t" + std::to_string(i) + ".json") + "\nwait 20\n";
        script += std::string(run.leave) + "\nwait 10\ndump-scene " + s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, run.options), 0) << s.log;

        float lowSwing = 1e9f, highSwing = -1e9f, travelled = 0;
        bool onTop = false, onBottom = false;
        P last{};
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(i);
            const json d = s.Json("t" + std::to_string(i) + ".json");
            ASSERT_NE(Find(d, kToy), nullptr) << s.log;
            EXPECT_FALSE(Active(d, "/Canvas/Dashboard"));
            EXPECT_FALSE(MusicPlaying(d)) << "the toy stops the music";
            const float swing = Swing(d);
            lowSwing = std::min(lowSwing, swing);
            highSwing = std::max(highSwing, swing);
            EXPECT_NEAR(Arm(d), swing * 0.1f + 15, 0.3f) << "the arm follows the clock";
            const float ring =
                Component(*Find(d, kToy), "PsychedelicSwing.Game")["fields"]["mAngle"];
            EXPECT_GE(ring, 0);
            EXPECT_LT(ring, 360);
            // Every link stays in the loop track's box.
            for (int k = 1; k <= 7; ++k) {
                const P l = At(d, kToy + "/Links/Link" + std::to_string(k));
                EXPECT_LT(std::fabs(l.x), 3.4f) << k;
                EXPECT_GT(l.y, -5.6f) << k;
                EXPECT_LT(l.y, -2.6f) << k;
            }
            const P l1 = At(d, kToy + "/Links/Link1");
            onTop = onTop || l1.y > -3.2f;
            onBottom = onBottom || l1.y < -5.0f;
            if (i > 0) travelled += std::hypot(l1.x - last.x, l1.y - last.y);
            last = l1;
        }
        EXPECT_LT(lowSwing, -20) << "the clock swings to the right";
        EXPECT_GT(highSwing, 20) << "and back to the left";
        // 3.7 s at 3 to 6.5 units a second, measured along chords, over both runs of the loop.
        EXPECT_GT(travelled, 10) << "the first link goes round";
        EXPECT_TRUE(onTop && onBottom) << "the first link goes round";

        const std::vector<std::string> audio = AudioLines(s.log);
        EXPECT_GE(Count(audio, "play Sounds/Toys/ClockTick"), 2u) << s.log;
        EXPECT_GE(Count(audio, "play Sounds/Toys/Water"), 1u) << "a link topped up at F2\n"
                                                               << s.log;
        EXPECT_EQ(Count(audio, "play Sounds/Music/Background"), 2u)
            << "played at start and again at home, never in the toy\n"
            << s.log;

        const json home = s.Json("home.json");
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_EQ(Find(home, kToy), nullptr) << "the toy is gone";
        EXPECT_TRUE(MusicPlaying(home));
        EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
    }
}

}  // namespace
