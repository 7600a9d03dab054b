// The TV build from the outside: the first-run consent driven by the remote alone, the privacy
// reader opened from it, and the consent remembered across starts.

#include <gtest/gtest.h>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

// Plays scripted remote-key runs of the real shell and judges them afterwards from the files they
// leave. Each test builds one script, hands it to Play, and then reads the scene dumps, the stored
// values and the log. Focus is followed by object path, so a test reads as a walk from one button
// to the next. A second Play on the same Shell stands for the next start of the app and sees what
// the first one stored.
const char* kTV = "--entry Challenge/RavedOdoDaded_TV --entry-device TV --screen 1334x750";

// Gives the scene path of the object that has the remote's focus. The dump must hold /Managers
// with its focus manager, because the result of Find is dereferenced at once.
std::string Focused(const json& dump) {
    return Component(*Find(dump, "/Managers"), "App.TVFocusManager")["fields"]["focused"];
}

// Keys, each followed by a dump named after its step.
std::string Keys(const Shell& s, std::initializer_list<std::pair<const char*, const char*>> steps) {
    // The pair {"Left", "quit.json"} becomes "key Left", "wait 8" and a dump-scene to that file.
    // The wait lets the key take effect first, so each dump shows the state after its own key and
    // before the next one.
    std::string script;
    for (const auto& [key, name] : steps)
        script += std::string("key ") + key + "\nwait 8\ndump-scene " + s.File(name) + "\n";
    return script;
}

TEST(TVE2E, TheConsentIsAnsweredWithTheRemoteAlone) {
    Shell s;
    // The walk goes from Agree left to Quit, up to T2 and down to Agree, so Down from T2 does not
    // lead back to Quit. Up and Return then open the reader. Inside it the keys go to Next, turn
    // one page, return to Close and shut it, and Down and Return finally agree.
    const std::string script = "wait 60\ndump-scene " + s.File("start.json") + "\nscreenshot " +
                               s.File("consent.png") + "\n" +
                               Keys(s, {{"Left", "quit.json"},
                                        {"Up", "t2.json"},
                                        {"Down", "agree.json"},
                                        {"Up", "t2again.json"},
                                        {"Return", "reader.json"}}) +
                               "screenshot " + s.File("reader.png") + "\n" +
                               Keys(s, {{"Left", "next.json"},
                                        {"Return", "paged.json"},
                                        {"Right", "close.json"},
                                        {"Return", "closed.json"},
                                        {"Down", "back.json"},
                                        {"Return", "agreed.json"}}) +
                               "dump-store " + s.File("store.json") + "\n";
    ASSERT_EQ(s.Play(script, std::string(kTV) + " " + s.StandIn("Challenge/RavedOdoDaded_TV")), 0)
        << s.log;

    const json start = s.Json("start.json");
    EXPECT_TRUE(Active(start, "/Canvas/TVFirst"));
    EXPECT_TRUE(Active(start, "/Canvas/TVFocus")) << "the highlight shows";
    const struct {
        const char* file;
        const char* focused;
    } steps[] = {
        {"start.json", "/Canvas/TVFirst/Panel/Agree"},
        {"quit.json", "/Canvas/TVFirst/Panel/Quit"},
        {"t2.json", "/Canvas/TVFirst/Panel/T2"},
        {"agree.json", "/Canvas/TVFirst/Panel/Agree"},
        {"t2again.json", "/Canvas/TVFirst/Panel/T2"},
        {"reader.json", "/Canvas/TVPrivacy/Close"},
        {"next.json", "/Canvas/TVPrivacy/Next"},
        {"paged.json", "/Canvas/TVPrivacy/Next"},
        {"close.json", "/Canvas/TVPrivacy/Close"},
        {"closed.json", "/Canvas/TVFirst/Panel/T2"},
        {"back.json", "/Canvas/TVFirst/Panel/Agree"},
    };
    // Closing the reader must put the focus back on T2, the button that opened it, and not on the
    // panel's first choice, Agree.
    for (const auto& step : steps) EXPECT_EQ(Focused(s.Json(step.file)), step.focused) << step.file;

    EXPECT_TRUE(Active(s.Json("reader.json"), "/Canvas/TVPrivacy"));
    EXPECT_TRUE(Active(s.Json("reader.json"), "/Canvas/TVFirst")) << "the panel stays beneath";
    // The dump needs a name of its own because the reference below points into it; a temporary
    // would be gone before the check.
    const json paged = s.Json("paged.json");
    const json& reader = Component(*Find(paged, "/Canvas/TVPrivacy"), "App.TVPrivacy")["fields"];
    EXPECT_FLOAT_EQ(reader["mScrollY"].get<float>(), 0.975f) << "one page down";
    EXPECT_FALSE(Active(s.Json("closed.json"), "/Canvas/TVPrivacy"));

    EXPECT_FALSE(Active(s.Json("agreed.json"), "/Canvas/TVFirst"));
    // Agreeing is what writes this key; the quit test below expects it to be absent.
    EXPECT_EQ(s.Json("store.json")["TVFirst"], 2);
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;

    // The next start does not ask again.
    ASSERT_EQ(
        s.Play(DumpAt({60}, s), std::string(kTV) + " " + s.StandIn("Challenge/RavedOdoDaded_TV")),
        0)
        << s.log;
    EXPECT_FALSE(Active(s.Json("f60.json"), "/Canvas/TVFirst"));
}

TEST(TVE2E, QuitEndsTheRunAndTheConsentIsAskedAgain) {
    Shell s;
    const std::string options = std::string(kTV) + " " + s.StandIn("Challenge/RavedOdoDaded_TV");
    // Left moves from Agree to Quit and Return presses it. The dump is asked for 60 frames later,
    // so its file can exist only if the run outlived the quit. Play must still return 0, as
    // quitting is a normal end.
    ASSERT_EQ(s.Play("wait 60\nkey Left\nwait 8\nkey Return\nwait 60\ndump-scene " +
                         s.File("after.json") + "\n",
                     options),
              0)
        << s.log;
    EXPECT_FALSE(fs::exists(s.File("after.json"))) << "the run ended at the quit";
    // The same Shell is used again, so an answer stored by the first run would show up here.
    ASSERT_EQ(s.Play(DumpAt({60}, s) + "dump-store " + s.File("store.json") + "\n", options), 0);
    EXPECT_TRUE(Active(s.Json("f60.json"), "/Canvas/TVFirst"));
    EXPECT_FALSE(s.Json("store.json").contains("TVFirst"));
}

TEST(TVE2E, TheSettingsButtonAndPanelWorkWithTheRemote) {
    // Return presses the Setting button that already has the focus, Down goes from the panel's
    // Close to the music switch, and Return flips it. Up and Return then close the panel, after
    // which the focus must be on the Setting button again.
    Shell s;
    // The dashboard's table reaches the top-right buttons.
    const std::string script = "wait 60\ndump-scene " + s.File("base.json") + "\n" +
                               Keys(s, {{"Return", "settings.json"},
                                        {"Down", "music.json"},
                                        {"Return", "flipped.json"},
                                        {"Up", "close.json"},
                                        {"Return", "closed.json"}}) +
                               "dump-store " + s.File("store.json") + "\n";
    ASSERT_EQ(s.Play(script, "--entry '*' --entry-device TV --screen 1334x750"), 0) << s.log;
    EXPECT_EQ(Focused(s.Json("base.json")), "/Canvas/RTBtnGroup/Setting");
    EXPECT_TRUE(Active(s.Json("settings.json"), "/Canvas/Setting"));
    EXPECT_EQ(Focused(s.Json("settings.json")), "/Canvas/Setting/Panel/Close");
    EXPECT_EQ(Focused(s.Json("music.json")), "/Canvas/Setting/Panel/Music/SwitchBtn");
    EXPECT_EQ(s.Json("store.json")["QuovaApp_Music"], 0) << "the switch flipped by the remote";
    EXPECT_FALSE(Active(s.Json("closed.json"), "/Canvas/Setting"));
    EXPECT_EQ(Focused(s.Json("closed.json")), "/Canvas/RTBtnGroup/Setting");
}

}  // namespace
