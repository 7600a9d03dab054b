// The pea toy in the real shell: opened from its dashboard tile or as the entry, a finger run
// down one pod pops its six peas (one pea sound each), the counter reads 6 and a full pod takes
// the emptied one's place; the home button and the back key lead to the dashboard with the
// music playing again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";

struct Point {
    float x, y;
};

std::string At(Point p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

size_t Count(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// The counter's text in a dump, or "(none)" when the toy is not there.
std::string Counter(const json& dump) {
    const json* text = Find(dump, kToy + "/Canvas/Counter/Text");
    if (!text) return "(none)";
    const json& t = Component(*text, "Text");
    return t.is_object() && t.contains("text") ? t["text"].get<std::string>() : "(none)";
}

bool MusicPlaying(const json& dump) {
    return Component(*Find(dump, "/Managers/Music"), "AudioSource")["playing"].get<bool>();
}

TEST(PeaE2E, ASwipeDownAPodPopsItsSixPeasAndBringsAFullPodAndHomeAndBackLeadHome) {
    // A first run reads the toy's fitted camera on the portrait phone.
    // The shell tests' stand-in toy sits at this toy's path; these runs take the shipped one.
    Shell look;
    look.withFixtureGames = false;
    ASSERT_EQ(look.Play("wait 60\ndump-scene " + look.File("open.json") + "\n", "--entry Mini/Pea"),
              0)
        << look.log;
    const json open = look.Json("open.json");
    const json* cameraObject = Find(open, kToy + "/Camera");
    ASSERT_NE(cameraObject, nullptr) << look.log;
    const float size =
        Component(*cameraObject, "Camera")["fields"]["orthographicSize"].get<float>();
    const float cy = (*cameraObject)["position"][1].get<float>();
    const float perUnit = 1334 / (2 * size);
    auto screen = [&](float x, float y) {
        return Point{375 + x * perUnit, 667 - (y - cy) * perUnit};
    };
    EXPECT_FALSE(MusicPlaying(open)) << "the toy stops the music";
    EXPECT_EQ(Counter(open), "0");

    const struct {
        const char* open;
        const char* leave;
        const char* options;
    } runs[] = {
        {"click /Canvas/Dashboard/Scroll/Content/List/Row6/Pea\nwait 30\n",
         "click /Canvas/RTBtnGroup/Home", "--entry '*'"},
        {"", "key Back", "--entry Mini/Pea"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.leave);
        Shell s;
        s.withFixtureGames = false;
        // Down beside the top of the right-hand pod (place 1, upright at x 0.59), then down along
        // it, clear of the left-hand pod's peas.
        std::string script =
            std::string("wait 60\n") + run.open + "down " + At(screen(0.75f, 6.0f)) + "\nwait 2\n";
        for (int i = 1; i <= 20; ++i)
            script +=
                "move " + At(screen(0.75f, 6.0f - 0.205f * static_cast<float>(i))) + "\nwait 1\n";
        script += "dump-scene " + s.File("swiped.json") + "\nup " + At(screen(0.75f, 1.9f)) +
                  "\nwait 70\ndump-scene " + s.File("after.json") + "\n" + run.leave +
                  "\nwait 2\ndump-scene " + s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, run.options), 0) << s.log;

        const json swiped = s.Json("swiped.json");
        ASSERT_NE(Find(swiped, kToy), nullptr) << s.log;
        EXPECT_EQ(Counter(swiped), "6");
        const json* fresh = Find(swiped, kToy + "/PeaGroup(Clone)");
        ASSERT_NE(fresh, nullptr) << "a full pod comes in";
        EXPECT_EQ(Component(*fresh, "MiniPea.PeaGroup")["fields"]["mIndex"], 1);
        for (int i = 0; i < 6; ++i) {
            const json* pea = Find(swiped, kToy + "/PeaGroup0/Pea" + std::to_string(i));
            ASSERT_NE(pea, nullptr);
            EXPECT_EQ(Component(*pea, "MiniPea.Pea")["fields"]["isBroken"], false)
                << "the other pod is untouched";
        }

        const json after = s.Json("after.json");
        EXPECT_EQ(Find(after, kToy + "/PeaGroup1"), nullptr) << "the emptied pod is gone";
        fresh = Find(after, kToy + "/PeaGroup(Clone)");
        ASSERT_NE(fresh, nullptr);
        EXPECT_NEAR((*fresh)["position"][0].get<float>(), 0.59f, 0.02f);
        EXPECT_NEAR((*fresh)["position"][1].get<float>(), 3.9f, 0.02f);
        const json* trigger = Find(after, kToy + "/Trigger");
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ((*trigger)["position"][0], -5) << "parked once the finger lifted";
        EXPECT_EQ((*trigger)["position"][1], 5);

        const std::vector<std::string> audio = AudioLines(s.log);
        EXPECT_EQ(Count(audio, "play Sounds/Toys/PeaPop"), 6u) << s.log;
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
