// The settings panel from the outside: the switches store and flush at once, the music stops and
// starts again from the beginning, and the tap sound follows the sound switch.

#include <gtest/gtest.h>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

TEST(SettingsE2E, SwitchesStoreAtOnceAndTheSoundsFollowThem) {
    Shell s;
    const std::string sw = "click /Canvas/Setting/Panel/";
    const std::string script =
        "wait 60\nclick /Canvas/RTBtnGroup/Setting\nwait 2\n" + sw + "Music/SwitchBtn\nwait 2\n" +
        "dump-store " + s.File("off.json") + "\n" + sw + "Music/SwitchBtn\nwait 2\n" +
        "dump-store " + s.File("on.json") + "\n" + sw + "Sound/SwitchBtn\nwait 2\n" + sw +
        "Close\nwait 2\nclick /Canvas/RTBtnGroup/Setting\nwait 2\n" + sw + "Close\nwait 2\n" +
        "dump-store " + s.File("silent.json") + "\nquit\n";
    ASSERT_EQ(s.Play(script, "--entry '*' --lang en_US"), 0) << s.log;
    EXPECT_EQ(s.Json("off.json")["QuovaApp_Music"], 0);
    EXPECT_EQ(s.Json("on.json")["QuovaApp_Music"], 1);
    EXPECT_EQ(s.Json("silent.json")["QuovaApp_Sound"], 0);
    const std::vector<std::string> expected = {
        "play Sounds/Music/Background",  // the music starts with the app
        "play Sounds/UI/Tap",            // the gear
        "stop Sounds/Music/Background",  // music off
        "play Sounds/Music/Background",  // music on: from the beginning
        // sound off: closing and opening again are silent
        "stop Sounds/Music/Background",  // the normal quit
    };
    EXPECT_EQ(AudioLines(s.log), expected) << s.log;
    // The next start reads them back.
    ASSERT_EQ(s.Play("wait 2\ndump-store " + s.File("next.json") + "\n", "--entry '*'"), 0);
    EXPECT_EQ(s.Json("next.json")["QuovaApp_Sound"], 0);
}

}  // namespace

namespace {

using namespace shelltest;

// The message box's height and its text's preferred height, shown by a stand-in game.
std::pair<float, float> MessageBox(Shell& s, const std::string& text, const char* name) {
    const fs::path folder = s.dir / name / "resources/Games/Mini/Lotus/Prefab";
    fs::create_directories(folder);
    std::ofstream(folder / "Game.json")
        << json{{"name", "Game"},
                {"components",
                 {{{"type", "Fixture.MessageOnFirstFrame"}, {"mTitle", "T"}, {"mText", text}}}}}
               .dump();
    EXPECT_EQ(s.Play("wait 60\ndump-scene " + s.File(std::string(name) + ".json") + "\n",
                       "--entry Mini/Lotus --resources " + (s.dir / name).string()),
              0)
        << s.log;
    const json d = s.Json(std::string(name) + ".json");
    EXPECT_TRUE(Active(d, "/Canvas/Confirm"));
    const float box = Component(*Find(d, "/Canvas/Confirm/Panel"), "RectTransform")["size"][1];
    const float text = Component(*Find(d, "/Canvas/Confirm/Panel/Desc"), "Text")["preferredHeight"];
    return {box, text};
}

TEST(MessageBoxE2E, TheBoxGrowsExactlyByItsTextsHeight) {
    Shell s;
    std::string ten = "1";
    for (int i = 2; i <= 10; ++i) ten += "\n" + std::to_string(i);
    const auto [box2, text2] = MessageBox(s, "one\ntwo", "two");
    const auto [box10, text10] = MessageBox(s, ten, "ten");
    EXPECT_GT(text10, text2);
    EXPECT_FLOAT_EQ(box10 - box2, text10 - text2);
    EXPECT_FLOAT_EQ(box2, text2 + 222);
}

}  // namespace
