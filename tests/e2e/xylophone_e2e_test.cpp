// The xylophone in the real shell: opened as the entry toy or from its dashboard tile, a drag of
// the mallet across the eight keys and back plays each note once per pass, and the home button
// and the back key lead to the dashboard with the music playing again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";

struct Point {
    float x, y;
};

// The screen pixel of a world point, through the toy's camera as the dump gives it (portrait).
Point ToScreen(const json& dump, float x, float y) {
    const json& cam = *Find(dump, kToy + "/Camera");
    const float size = Component(cam, "Camera")["fields"]["orthographicSize"].get<float>();
    const float perUnit = 1334 / (2 * size);
    return {375 + (x - cam["position"][0].get<float>()) * perUnit,
            667 - (y - cam["position"][1].get<float>()) * perUnit};
}

std::string At(Point p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}

bool MusicPlaying(const json& dump) {
    return Component(*Find(dump, "/Managers/Music"), "AudioSource")["playing"].get<bool>();
}

TEST(XylophoneE2E, ADragAcrossTheKeysPlaysEachNoteOncePerPassAndBothWaysLeadHome) {
    // A first run finds the camera and the keys.
    Shell look;
    ASSERT_EQ(
        look.Play("wait 60\ndump-scene " + look.File("toy.json") + "\n", "--entry Mini/Xylophone"),
        0)
        << look.log;
    const json toy = look.Json("toy.json");
    EXPECT_FALSE(MusicPlaying(toy)) << "the toy stops the music";
    const json* key1 = Find(toy, kToy + "/Keys/Key1");
    const json* key8 = Find(toy, kToy + "/Keys/Key8");
    ASSERT_NE(key1, nullptr);
    ASSERT_NE(key8, nullptr);
    const float y = (*key1)["position"][1].get<float>();
    const float x0 = (*key1)["position"][0].get<float>() - 0.8f;
    const float x1 = (*key8)["position"][0].get<float>() + 0.8f;

    // The finger comes down below the keys, left of them, so the ball's way there from its rest
    // crosses none; then across in 40 moves and back in 20, each move a few frames.
    std::string drag = "down " + At(ToScreen(toy, x0, -2.6f)) + "\nwait 3\nmove " +
                       At(ToScreen(toy, x0, y)) + "\nwait 3\n";
    for (int i = 1; i <= 40; ++i)
        drag += "move " + At(ToScreen(toy, x0 + (x1 - x0) * float(i) / 40, y)) + "\nwait 2\n";
    for (int i = 1; i <= 20; ++i)
        drag += "move " + At(ToScreen(toy, x1 + (x0 - x1) * float(i) / 20, y)) + "\nwait 3\n";
    drag += "up " + At(ToScreen(toy, x0, y)) + "\nwait 10\n";

    const struct {
        const char* name;
        const char* options;
        const char* open;  // script lines that open the toy
        const char* leave;
    } ways[] = {
        {"entry toy, home button", "--entry Mini/Xylophone", "wait 60\n",
         "click /Canvas/RTBtnGroup/Home\n"},
        {"dashboard tile, back key", "--entry '*'",
         "wait 60\nclick /Canvas/Dashboard/Scroll/Content/List/Row2/Xylophone\nwait 30\n",
         "key Back\n"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        Shell s;
        ASSERT_EQ(s.Play(std::string(way.open) + "dump-scene " + s.File("in.json") + "\n" + drag +
                             way.leave + "wait 2\ndump-scene " + s.File("home.json") + "\n",
                         way.options),
                  0)
            << s.log;
        EXPECT_EQ(s.log.find("error"), std::string::npos) << s.log;
        const json in = s.Json("in.json");
        EXPECT_NE(Find(in, kToy + "/Keys"), nullptr) << "the xylophone is open";
        EXPECT_FALSE(Active(in, "/Canvas/Dashboard"));

        // In the toy: the music stops, the notes rise and fall once each, and home it plays.
        std::vector<std::string> expected{"stop Sounds/Music/Background"};
        for (int n = 1; n <= 8; ++n)
            expected.push_back("play Sounds/Toys/Xylophone/Note" + std::to_string(n));
        for (int n = 8; n >= 1; --n)
            expected.push_back("play Sounds/Toys/Xylophone/Note" + std::to_string(n));
        expected.push_back("play Sounds/Music/Background");
        std::vector<std::string> audio;
        bool inToy = false;
        for (const std::string& line : AudioLines(s.log)) {
            inToy = inToy || line == "stop Sounds/Music/Background";
            if (inToy && line.find("Sounds/UI/") == std::string::npos) audio.push_back(line);
        }
        ASSERT_GE(audio.size(), expected.size()) << s.log;
        audio.resize(expected.size());
        EXPECT_EQ(audio, expected) << s.log;

        const json home = s.Json("home.json");
        EXPECT_TRUE(MusicPlaying(home));
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_TRUE((*Find(home, "/GameContainer"))["children"].empty());
    }
}

}  // namespace
