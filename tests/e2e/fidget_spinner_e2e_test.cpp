// The fidget spinner in the shell: opened as the entry toy, flicked by an arm so that it whirrs,
// and left by the home button or the back key, which silences it and brings the music back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kToy = "/GameContainer/Game(Clone)";

// After the launcher (52 frames), a flick on the upper arm of the spinner round its hub, in
// portrait pixels (the hub at 375, 667; 121 pixels a unit).
const std::string kFlick =
    "wait 60\n"
    "down 375 492\nmove 440 500\nmove 500 520\nmove 550 560\nmove 585 610\nmove 600 670\n"
    "up 600 670\nwait 30\n";

// Where `line` first comes at or after `from`; lines.size() when it never does.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
    const auto it = std::find(lines.begin() + long(from), lines.end(), line);
    return size_t(it - lines.begin());
}

TEST(FidgetSpinnerE2E, AFlickWhirrsAndTheWayHomeOrTheBackKeyLeavesForTheDashboard) {
    const struct {
        const char* how;
        std::string command;
    } ways[] = {{"home button", "click /Canvas/RTBtnGroup/Home\n"}, {"back key", "key Back\n"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        Shell s;
        const std::string script = kFlick + "dump-scene " + s.File("toy.json") + "\n" +
                                   way.command + "wait 3\ndump-scene " + s.File("home.json") + "\n";
        ASSERT_EQ(s.Play(script, "--entry Mini/FidgetSpinner --log-debug"), 0) << s.log;
        EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;

        const json toy = s.Json("toy.json");
        ASSERT_TRUE(Active(toy, kToy)) << "the toy is open";
        const json& whirr = Component(*Find(toy, kToy + "/Spinner"), "AudioSource");
        EXPECT_EQ(whirr["playing"], true) << "still spinning half a second later";
        EXPECT_GT(whirr["pitch"].get<double>(), 0.2);
        EXPECT_NE(s.log.find("debug: FidgetSpinner pitch="), std::string::npos);

        const std::vector<std::string> audio = AudioLines(s.log);
        const size_t musicStops = IndexOf(audio, "stop Sounds/Music/Background");
        const size_t whirrs = IndexOf(audio, "play Sounds/Toys/SpinnerWhirr");
        ASSERT_LT(musicStops, audio.size()) << "the toy stops the music";
        ASSERT_LT(whirrs, audio.size()) << "the flick whirrs";
        EXPECT_LT(musicStops, whirrs);
        const size_t silenced = IndexOf(audio, "stop Sounds/Toys/SpinnerWhirr", whirrs);
        ASSERT_LT(silenced, audio.size()) << "leaving silences the spinner";
        EXPECT_LT(IndexOf(audio, "play Sounds/Music/Background", whirrs), audio.size())
            << "the music comes back at home";

        const json home = s.Json("home.json");
        EXPECT_TRUE(Active(home, "/Canvas/Dashboard"));
        EXPECT_EQ(Find(home, kToy), nullptr) << "the toy is gone";
    }
}

TEST(FidgetSpinnerE2E, TheBackKeyLeavesOnlyToysSoTheIdiomGameStaysOpen) {
    Shell s;
    ASSERT_EQ(s.Play("wait 60\nkey Back\nwait 3\ndump-scene " + s.File("after.json") + "\n"), 0)
        << s.log;
    const json after = s.Json("after.json");
    EXPECT_TRUE(Active(after, kToy));
    EXPECT_FALSE(Active(after, "/Canvas/Dashboard"));
}

}  // namespace
