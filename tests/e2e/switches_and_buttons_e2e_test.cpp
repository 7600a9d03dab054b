// The switches toy in the real shell, opened from its dashboard tile and as the entry game: the
// finger presses a lever (on while touched, off when the finger slides away), flips a rocker and
// pushes a button, each with its own sound in the audio log and its state in the scene dump; the
// home button and the back key lead to the dashboard with the music playing again.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";
const std::string kLever = kToy + "/Board/Levers/Lever2";
const std::string kRocker = kToy + "/Board/Rockers/Rocker1";
const std::string kButton = kToy + "/Board/Buttons/Button3";

size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

bool MusicPlaying(const json& dump) {
    return Component(*Find(dump, "/Managers/Music"), "AudioSource")["playing"].get<bool>();
}

// The animator of the object at `path`: its state and one of its bool parameters ("unset" when
// it was never set, "missing" without the object or its animator).
std::string State(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    if (!o) return "missing";
    const json& a = Component(*o, "Animator");
    return a.is_object() && a["state"].is_string() ? a["state"].get<std::string>() : "missing";
}
std::string Param(const json& dump, const std::string& path, const std::string& name) {
    const json* o = Find(dump, path);
    if (!o) return "missing";
    const json& a = Component(*o, "Animator");
    if (!a.is_object()) return "missing";
    if (!a["parameters"].contains(name)) return "unset";
    return a["parameters"][name].get<bool>() ? "true" : "false";
}

TEST(SwitchesAndButtonsE2E, EachKindOfSwitchAnswersTheFingerAndHomeAndBackLeadHome) {
    // The switches' screen points, from a first run on the portrait phone.
    Shell look;
    ASSERT_EQ(look.Play("wait 60\ndump-scene " + look.File("open.json") + "\n",
                        "--entry Mini/SwitchesAndButtons"),
              0)
        << look.log;
    const json open = look.Json("open.json");
    const json* cameraObject = Find(open, kToy + "/Camera");
    ASSERT_NE(cameraObject, nullptr) << look.log;
    const float size =
        Component(*cameraObject, "Camera")["fields"]["orthographicSize"].get<float>();
    const float perUnit = 1334 / (2 * size);
    auto at = [&](const std::string& path, float dy = 0) {
        const json* o = Find(open, path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return std::string("0 0");
        const float x = (*o)["position"][0].get<float>(), y = (*o)["position"][1].get<float>();
        return std::to_string(static_cast<int>(375 + x * perUnit)) + " " +
               std::to_string(static_cast<int>(667 - (y + dy) * perUnit));
    };
    const json* hand = Find(open, kToy + "/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ((*hand)["position"], json({999, 999, 0})) << "no finger: the hand waits far away";
    EXPECT_EQ(Param(open, kLever, "TurnStatus"), "false");
    EXPECT_EQ(State(open, kLever), "Off");
    EXPECT_EQ(State(open, kButton), "Idle");
    EXPECT_EQ(
        Component(*Find(open, kRocker), "MiniSwitchesAndButtons.Switch2")["fields"]["mStatus"],
        false);

    const struct {
        const char* open;
        const char* leave;
        const char* options;
    } runs[] = {
        {"click /Canvas/Dashboard/Scroll/Content/List/Row5/SwitchesAndButtons\nwait 30\n",
         "click /Canvas/RTBtnGroup/Home", "--entry '*'"},
        {"", "key Back", "--entry Mini/SwitchesAndButtons"},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.leave);
        Shell s;
        // Onto the lever and hold; slide off it onto the rocker and lift; then push the button.
        const std::string script =
            std::string("wait 60\n") + run.open + "down " + at(kLever) + "\nwait 6\n" +
            "dump-scene " + s.File("lever.json") + "\nmove " + at(kLever, 0.5f) + "\nwait 3\n" +
            "move " + at(kRocker) + "\nwait 6\ndump-scene " + s.File("rocker.json") + "\nup " +
            at(kRocker) + "\nwait 6\ndown " + at(kButton) + "\nwait 6\ndump-scene " +
            s.File("button.json") + "\nup " + at(kButton) + "\nwait 30\ndump-scene " +
            s.File("after.json") + "\n" + run.leave + "\nwait 2\ndump-scene " +
            s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, run.options), 0) << s.log;

        const json lever = s.Json("lever.json");
        ASSERT_NE(Find(lever, kToy), nullptr) << s.log;
        EXPECT_FALSE(MusicPlaying(lever)) << "the toy stops the music";
        EXPECT_EQ(Param(lever, kLever, "TurnStatus"), "true");
        EXPECT_EQ(State(lever, kLever), "On");
        EXPECT_NE((*Find(lever, kToy + "/Hand"))["position"][0], 999)
            << "the hand is at the finger";

        const json rocker = s.Json("rocker.json");
        EXPECT_EQ(Param(rocker, kLever, "TurnStatus"), "false") << "slid off the lever";
        EXPECT_EQ(State(rocker, kLever), "Off");
        const json& flipped = Component(*Find(rocker, kRocker), "MiniSwitchesAndButtons.Switch2");
        EXPECT_EQ(flipped["fields"]["mStatus"], true);
        EXPECT_EQ(Component(*Find(rocker, kRocker), "SpriteRenderer")["sprite"],
                  flipped["fields"]["mSpriteOn"])
            << "the rocker shows its on picture";

        const json button = s.Json("button.json");
        EXPECT_EQ(Param(button, kButton, "Pressed"), "true");
        EXPECT_EQ(State(button, kButton), "Down");

        const json after = s.Json("after.json");
        EXPECT_EQ(Param(after, kButton, "Pressed"), "false");
        EXPECT_EQ(State(after, kButton), "Up");
        EXPECT_EQ((*Find(after, kToy + "/Hand"))["position"], json({999, 999, 0}));
        EXPECT_EQ(
            Component(*Find(after, kRocker), "MiniSwitchesAndButtons.Switch2")["fields"]["mStatus"],
            true)
            << "a rocker stays as the last press left it";

        const std::vector<std::string> audio = AudioLines(s.log);
        EXPECT_EQ(Count(audio, "play Sounds/Toys/SwitchClick"), 1u) << s.log;
        EXPECT_EQ(Count(audio, "play Sounds/Toys/SwitchClick2"), 1u) << s.log;
        EXPECT_EQ(Count(audio, "play Sounds/Toys/ButtonPress"), 1u) << s.log;
        // The button's click comes from its release, after the rocker's.
        const auto click2 = std::find(audio.begin(), audio.end(), "play Sounds/Toys/SwitchClick2");
        const auto press = std::find(audio.begin(), audio.end(), "play Sounds/Toys/ButtonPress");
        EXPECT_LT(click2, press);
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
