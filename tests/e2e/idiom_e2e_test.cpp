// The idiom game as this build opens it: the main menu after the launcher, level 1 solved by
// clicking the buttons a scene dump names, and the same solve on a TV with the remote alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/shell_run.h"
#include "games/guess_the_idiom/idiom_data.h"

namespace {

using namespace shelltest;

const std::string kScreens = "/GameContainer/Game(Clone)/Canvas/";
const std::string kResult = "/Canvas/CommonGameResult";
const std::vector<std::string> kLevelOne = {"一", "刀", "两", "断"};

std::string TextAt(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o ? Component(*o, "Text")["text"].get<std::string>() : "<no " + path + ">";
}

// The indices of the character buttons that spell `answer`, read from a dump of the grid.
std::vector<int> AnswerButtons(const json& dump, const std::vector<std::string>& answer) {
    std::vector<int> found;
    const json* grid = Find(dump, kScreens + "Game/IdiomPanel/CharBox");
    if (!grid) return found;
    for (const std::string& ch : answer) {
        for (const json& button : (*grid)["children"]) {
            if (TextAt(button["children"], "/Text") == ch) {
                found.push_back(std::stoi(button["name"].get<std::string>()));
                break;
            }
        }
    }
    return found;
}

// A seeded run up to the grid of level 1, dumped; the same seed gives the same grid again.
std::vector<int> LevelOneButtons(const std::string& startCommands, const std::string& options) {
    Shell s;
    const std::string script = startCommands + "dump-scene " + s.File("grid.json") + "\n";
    EXPECT_EQ(s.Play(script, options), 0) << s.log;
    return AnswerButtons(s.Json("grid.json"), kLevelOne);
}

void ExpectSolvedLevelOne(const json& shown) {
    EXPECT_TRUE(Active(shown, kResult));
    EXPECT_EQ(TextAt(shown, kResult + "/Panel/Desc"), "答案: 一刀两断");
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(Active(shown, kResult + "/Dai/Stars/Slot" + n + "/Star" + n)) << "star " << n;
    }
    EXPECT_EQ(TextAt(shown, "/Canvas/GoldGroup/Amount"), "10");
}

TEST(IdiomE2E, AFreshStartLandsOnTheMainMenuAtLevelOne) {
    Shell s;
    ASSERT_EQ(s.Play(DumpAt({60}, s)), 0) << s.log;
    const json d = s.Json("f60.json");
    EXPECT_TRUE(Active(d, kScreens + "MainMenu"));
    EXPECT_FALSE(Active(d, kScreens + "Game"));
    EXPECT_FALSE(Active(d, "/Canvas/Dashboard"));
    EXPECT_EQ(TextAt(d, kScreens + "MainMenu/LevelBadge/Value"), "<color=yellow>1</color>/134");
    EXPECT_EQ(TextAt(d, kScreens + "MainMenu/BonusBadge/Value"), "<color=yellow>0</color>/6");
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
}

TEST(IdiomE2E, SolvingLevelOneByClicksShowsTheResultAndNextReportsLevelTwo) {
    const std::string start = "wait 60\nclick /Canvas/TVFirst/Panel/Agree\nclick " + kScreens +
                              "MainMenu/BtnStart\nwait 2\n";
    const std::vector<int> buttons = LevelOneButtons(start, "--seed 3");
    ASSERT_EQ(buttons.size(), 4u);

    Shell s;
    std::string script = start;
    for (int b : buttons)
        script += "click " + kScreens + "Game/IdiomPanel/CharBox/" + std::to_string(b) + "\n";
    script += "wait 90\ndump-scene " + s.File("shown.json") + "\nclick " + kResult +
              "/Panel/BtnGroup/NextLevel\nwait 2\ndump-scene " + s.File("next.json") + "\n";
    ASSERT_EQ(s.Play(script, "--seed 3"), 0) << s.log;
    ExpectSolvedLevelOne(s.Json("shown.json"));
    const json next = s.Json("next.json");
    EXPECT_FALSE(Active(next, kResult));
    EXPECT_EQ(TextAt(next, kScreens + "Game/LevelBadge/Text"), "第2关");
    EXPECT_NE(s.log.find("CallNative, type = LevelNum, param=2"), std::string::npos) << s.log;
    EXPECT_EQ(s.log.find("error:"), std::string::npos) << s.log;
}

// Arrow keys from button `from` to button `to` of the 8 x 4 grid filled column by column, moving
// across first and then along the column, never leaving the grid.
std::string Walk(int from, int to) {
    std::string keys;
    for (int c = from / 4; c < to / 4; ++c) keys += "key Right\nwait 2\n";
    for (int c = from / 4; c > to / 4; --c) keys += "key Left\nwait 2\n";
    for (int k = from % 4; k < to % 4; ++k) keys += "key Down\nwait 2\n";
    for (int k = from % 4; k > to % 4; --k) keys += "key Up\nwait 2\n";
    return keys;
}

TEST(IdiomE2E, OnATVTheRemoteAloneSolvesLevelOne) {
    const std::string options =
        "--seed 4 --entry Challenge/RavedOdoDaded_TV --entry-device TV --screen 1334x750";
    // The consent's first item is Agree; then the main menu's first is the start button.
    const std::string start = "wait 60\nkey Return\nwait 10\nkey Return\nwait 10\n";
    const std::vector<int> buttons = LevelOneButtons(start, options);
    ASSERT_EQ(buttons.size(), 4u);

    Shell s;
    std::string script = start + "dump-scene " + s.File("playing.json") + "\n";
    int at = 0;
    for (int b : buttons) {
        script += Walk(at, b) + "key Return\nwait 2\n";
        at = b;
    }
    script += "wait 90\ndump-scene " + s.File("shown.json") + "\nkey Return\nwait 10\ndump-scene " +
              s.File("next.json") + "\n";
    ASSERT_EQ(s.Play(script, options), 0) << s.log;
    const json playing = s.Json("playing.json");
    EXPECT_EQ(Component(*Find(playing, "/Managers"), "App.TVFocusManager")["fields"]["focused"],
              kScreens + "Game/IdiomPanel/CharBox/0");
    ExpectSolvedLevelOne(s.Json("shown.json"));
    EXPECT_EQ(TextAt(s.Json("next.json"), kScreens + "Game/LevelBadge/Text"), "第2关");
    EXPECT_NE(s.log.find("CallNative, type = LevelNum, param=2"), std::string::npos) << s.log;
}

// The four characters of a row's answer, each a UTF-8 string.
std::vector<std::string> AnswerOf(const RavedOdoDaded::IdiomRow& row) {
    std::vector<std::string> chars;
    std::string_view answer = row[RavedOdoDaded::kAnswer];
    for (size_t from = 0;;) {
        const size_t comma = answer.find(',', from);
        chars.emplace_back(answer.substr(from, comma - from));
        if (comma == std::string_view::npos) return chars;
        from = comma + 1;
    }
}

// A player who knows every answer: all 134 levels by clicks in one run, claiming each bonus as
// it comes; then a second start on the same data. Larger frames keep the run short.
TEST(IdiomE2E, SolvingEveryLevelEndsOnTheAllSolvedMenuAndAStartAgainKeepsIt) {
    const auto table = RavedOdoDaded::IdiomData::getIdiomList();
    ASSERT_EQ(table.size(), 134u);
    const std::string grid = kScreens + "Game/IdiomPanel/CharBox";
    std::string script = "wait-seconds 1\nclick /Canvas/TVFirst/Panel/Agree\nclick " + kScreens +
                         "MainMenu/BtnStart\nwait 1\n";
    int gold = 0, stars = 0, bonuses = 0;
    for (const RavedOdoDaded::IdiomRow& row : table) {
        for (const std::string& ch : AnswerOf(row))
            script += "click-text " + grid + " " + ch + "\n";
        // The panel opens 0.3 s after the pass; its buttons answer 1.5 s later at the latest.
        script += "wait-seconds 2\n";
        const int difficulty = row[RavedOdoDaded::kDifficulty] == "简单"   ? 1
                               : row[RavedOdoDaded::kDifficulty] == "一般" ? 2
                                                                           : 3;
        gold += 10 * difficulty;
        stars += 3;
        if (stars > 20) {  // the bonus comes with the first star beyond 20
            stars -= 20;
            ++bonuses;
            gold += 50;
            script += "click " + kResult + "/BonusPanel/Card/Claim\nwait 1\n";
        }
        script += "click " + kResult + "/Panel/BtnGroup/NextLevel\nwait 1\n";
    }
    Shell s;
    script += "wait-seconds 1\ndump-scene " + s.File("end.json") + "\ndump-store " +
              s.File("store.json") + "\n";
    ASSERT_EQ(s.Play(script, "--seed 9 --dt 0.1"), 0)
        << s.log.substr(s.log.size() > 2000 ? s.log.size() - 2000 : 0);
    EXPECT_EQ(s.log.find("error:"), std::string::npos);
    EXPECT_EQ(s.log.find("idiom of level 135"), std::string::npos);
    EXPECT_NE(s.log.find("CallNative, type = LevelNum, param=134"), std::string::npos);
    EXPECT_EQ(s.log.find("param=135"), std::string::npos);

    const json end = s.Json("end.json");
    EXPECT_TRUE(Active(end, kScreens + "MainMenu"));
    EXPECT_TRUE(Active(end, kScreens + "MainMenu/AllSolved"));
    EXPECT_EQ(TextAt(end, kScreens + "MainMenu/LevelBadge/Value"), "<color=yellow>134</color>/134");
    EXPECT_EQ(TextAt(end, kScreens + "MainMenu/BonusBadge/Value"),
              "<color=yellow>" + std::to_string(bonuses) + "</color>/6");
    EXPECT_EQ(TextAt(end, "/Canvas/GoldGroup/Amount"), std::to_string(gold));

    const json store = s.Json("store.json");
    EXPECT_EQ(store["ChallengeRavedOdoDaded_LevelNum"], 134) << store.dump();
    EXPECT_EQ(store["QuovaApp_Gold"], gold);

    // Started again on the same data: still every level solved, nothing lost.
    const std::string restart = "wait-seconds 1\ndump-scene " + s.File("again.json") +
                                "\ndump-store " + s.File("again-store.json") + "\n";
    ASSERT_EQ(s.Play(restart, "--dt 0.1"), 0) << s.log;
    const json back = s.Json("again.json");
    EXPECT_TRUE(Active(back, kScreens + "MainMenu/AllSolved"));
    EXPECT_EQ(TextAt(back, kScreens + "MainMenu/LevelBadge/Value"),
              "<color=yellow>134</color>/134");
    EXPECT_EQ(s.Json("again-store.json"), store);
}

// The hint costs 50: refused with the shell's message at 0 gold; after five easy levels (10 gold
// each) it takes the 50 and shows the first and last characters and the explanation.
TEST(IdiomE2E, TheHintIsRefusedWithoutFiftyGoldAndTakesFiftyWhenThereIs) {
    const auto table = RavedOdoDaded::IdiomData::getIdiomList();
    const std::string grid = kScreens + "Game/IdiomPanel/CharBox";
    Shell s;
    std::string script = "wait-seconds 1\nclick /Canvas/TVFirst/Panel/Agree\nclick " + kScreens +
                         "MainMenu/BtnStart\nwait 1\nclick " + kScreens +
                         "Game/BtnGroup/Hint\nwait 2\ndump-scene " + s.File("poor.json") +
                         "\nclick /Canvas/Confirm/Panel/Close\nwait 2\n";
    for (size_t level = 0; level < 5; ++level) {
        for (const std::string& ch : AnswerOf(table[level]))
            script += "click-text " + grid + " " + ch + "\n";
        script += "wait-seconds 2\nclick " + kResult + "/Panel/BtnGroup/NextLevel\nwait 1\n";
    }
    script += "click " + kScreens + "Game/BtnGroup/Hint\nwait 2\ndump-scene " +
              s.File("paid.json") + "\ndump-store " + s.File("store.json") + "\n";
    ASSERT_EQ(s.Play(script, "--seed 2 --dt 0.1"), 0) << s.log;

    const json poor = s.Json("poor.json");
    EXPECT_EQ(TextAt(poor, "/Canvas/Confirm/Panel/Title"), "金币不足");
    EXPECT_EQ(TextAt(poor, "/Canvas/Confirm/Panel/Desc"), "当前金币:0, 需要金币: 50");

    // Level 6 (七手八脚) is up when the hint is bought.
    const json paid = s.Json("paid.json");
    EXPECT_EQ(TextAt(paid, kScreens + "Game/LevelBadge/Text"), "第6关");
    EXPECT_EQ(TextAt(paid, "/Canvas/Confirm/Panel/Title"), "答案提示");
    EXPECT_EQ(TextAt(paid, "/Canvas/Confirm/Panel/Desc"),
              "首字: 七\n尾字: 脚\n\n" + std::string(table[5][RavedOdoDaded::kExplanation]));
    EXPECT_EQ(TextAt(paid, "/Canvas/GoldGroup/Amount"), "0");
    EXPECT_EQ(s.Json("store.json")["QuovaApp_Gold"], 0);
    // The hint fills no box.
    for (const char* box : {"Idiom", "Idiom_01", "Idiom_02", "Idiom_03"})
        EXPECT_EQ(TextAt(paid, kScreens + "Game/IdiomPanel/ResultBox/" + box + "/Text"), "");
    // Only the hint that was paid for is heard.
    const std::vector<std::string> heard = AudioLines(s.log);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "play Sounds/Games/RavedOdoDaded/Hint"), 1);
}

// The game's sounds follow play: a pick, a removal, the four picks of the answer, the right
// answer and the result panel's three stars; with the sound switch off, none of them.
TEST(IdiomE2E, PicksRemovalsTheRightAnswerAndTheStarsAreHeardOnlyWithTheSoundOn) {
    const std::string grid = kScreens + "Game/IdiomPanel/CharBox";
    std::string play = "click " + kScreens + "MainMenu/BtnStart\nwait 2\nclick-text " + grid +
                       " 一\nclick " + kScreens + "Game/IdiomPanel/ResultBox/Idiom\n";
    for (const std::string& ch : kLevelOne) play += "click-text " + grid + " " + ch + "\n";
    play += "wait 100\n";
    const std::string agree = "wait 60\nclick /Canvas/TVFirst/Panel/Agree\n";
    const std::string soundOff = "click /Canvas/RTBtnGroup/Setting\nwait 2\nclick "
                                 "/Canvas/Setting/Panel/Sound/SwitchBtn\nclick "
                                 "/Canvas/Setting/Panel/Close\nwait 2\n";
    const auto gameSounds = [](const std::string& log) {
        std::vector<std::string> heard;
        for (const std::string& line : AudioLines(log))
            if (line.rfind("play Sounds/Games/", 0) == 0 || line.rfind("play Sounds/UI/Star", 0) == 0)
                heard.push_back(line.substr(line.rfind('/') + 1));
        return heard;
    };
    Shell on;
    ASSERT_EQ(on.Play(agree + play), 0) << on.log;
    const std::vector<std::string> expected = {"Pick", "Remove", "Pick",  "Pick",  "Pick",
                                               "Pick", "Right",  "Star1", "Star2", "Star3"};
    EXPECT_EQ(gameSounds(on.log), expected) << on.log;

    Shell off;
    ASSERT_EQ(off.Play(agree + soundOff + play + "dump-scene " + off.File("end.json") + "\n"), 0)
        << off.log;
    EXPECT_TRUE(gameSounds(off.log).empty()) << off.log;
    ExpectSolvedLevelOne(off.Json("end.json"));
}

}  // namespace
