// The two languages from the outside: the first start follows the system language, a stored
// choice wins afterwards, and a change made on the language panel relabels the screen at once.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "e2e/shell_run.h"
#include "i18n/language_cn.h"
#include "i18n/language_us.h"

namespace {

using namespace shelltest;

// Turns a language's grid into a lookup from column 0, the key, to column 1, the text. Each row
// therefore needs at least two columns, and when a key occurs twice the later row wins.
std::map<std::string, std::string> Table(const QuovaApp::StringGrid& grid) {
    std::map<std::string, std::string> t;
    for (const auto& row : grid) t[row[0]] = row[1];
    return t;
}

// A path that isn't in the dump gives "<missing>" instead of a null dereference, so the comparison
// in the test fails with a readable value and the remaining checks still run.
std::string TextAt(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o ? Component(*o, "Text")["text"].get<std::string>() : "<missing>";
}

// Calls `visit(path, key, text)` for every active localised label.
void EachLabel(
    const json& list, const std::string& parent,
    const std::function<void(const std::string&, const std::string&, const std::string&)>& visit) {
    // Walks the tree depth first, parent before children, and builds the full path on the way
    // down, so a failed check can name the exact label.
    for (const json& o : list) {
        // Skipping an inactive object also skips everything below it: a child marked active under
        // a hidden panel is not on screen and must not be counted.
        if (!o["active"].get<bool>()) continue;
        const std::string path = parent + "/" + o["name"].get<std::string>();
        const json& label = Component(o, "App.i18n_Text");
        // The key and the drawn text come from two components of the same object. The callback
        // needs both to compare what is shown with what the table holds for that key.
        if (!label.is_null()) visit(path, label["fields"]["mKey"], Component(o, "Text")["text"]);
        EachLabel(o["children"], path, visit);
    }
}

TEST(LanguageE2E, TheFirstStartFollowsTheSystemLanguageAndTheStoredChoiceWinsLater) {
    // The fr_FR row covers a system language that is neither of the two tables': it must end up
    // with region US and the English texts.
    const struct {
        const char* lang;
        const char* region;
        const char* title;
        const char* agree;
    } cases[] = {{"zh_CN", "CN", "用户隐私保护提示", "同意"},
                 {"en_US", "US", "Your Privacy", "Agree"},
                 {"fr_FR", "FR", "Your Privacy", "Agree"}};
    for (const auto& c : cases) {
        Shell s;
        // One script serves both starts below, so the second run writes its dumps over the first
        // run's files. Read the first results before playing again.
        const std::string script = DumpAt({2}, s) + "dump-store " + s.File("store.json") + "\n";
        ASSERT_EQ(s.Play(script, std::string("--lang ") + c.lang + " " +
                                     s.StandIn("Challenge/RavedOdoDaded")),
                  0)
            << s.log;
        EXPECT_EQ(s.Json("store.json")["QuovaApp_LanguageRegion_Select"], c.region) << c.lang;
        EXPECT_NE(s.log.find(std::string("LanguageManager.Region = ") + c.region + "\n"),
                  std::string::npos)
            << s.log;
        const json d = s.Json("f2.json");
        EXPECT_EQ(TextAt(d, "/Canvas/TVFirst/Panel/Title"), c.title) << c.lang;
        EXPECT_EQ(TextAt(d, "/Canvas/TVFirst/Panel/Agree/Label"), c.agree) << c.lang;

        // The next start on a device in another language keeps the stored region.
        const char* other = std::string(c.lang) == "zh_CN" ? "en_US" : "zh_CN";
        // Playing on the same Shell keeps the store that the first start wrote. The language is
        // swapped so that following the system again would show: the zh_CN case restarts in en_US,
        // the other two in zh_CN.
        ASSERT_EQ(s.Play(script, std::string("--lang ") + other + " " +
                                     s.StandIn("Challenge/RavedOdoDaded")),
                  0);
        EXPECT_EQ(s.Json("store.json")["QuovaApp_LanguageRegion_Select"], c.region) << c.lang;
        EXPECT_EQ(TextAt(s.Json("f2.json"), "/Canvas/TVFirst/Panel/Title"), c.title) << c.lang;
    }
}

// Starts in English, opens the settings panel and then the language panel, and picks CN. The
// labels are checked against the US table before the click and the CN table after it.
TEST(LanguageE2E, ARegionChosenOnThePanelRelabelsEveryVisibleTextInTheSameFrame) {
    Shell s;
    const std::string script =
        "wait 60\nclick /Canvas/RTBtnGroup/Setting\nwait 2\n"
        "click /Canvas/Setting/Panel/Language/Region\nwait 2\ndump-scene " +
        s.File("before.json") + "\nclick /Canvas/Language/Panel/CN\ndump-scene " +
        s.File("after.json") + "\nwait 2\ndump-scene " + s.File("later.json") + "\ndump-store " +
        s.File("store.json") + "\n";
    ASSERT_EQ(s.Play(script, "--entry '*' --lang en_US"), 0) << s.log;

    const auto us = Table(QuovaApp::LanguageUS::data());
    const auto cn = Table(QuovaApp::LanguageCN::data());
    int labels = 0;
    EachLabel(s.Json("before.json"), "",
              [&](const std::string& path, const std::string& key, const std::string& text) {
                  ++labels;
                  // A key that the table lacks is expected to appear as its own text, so an
                  // untranslated label does not fail here.
                  EXPECT_EQ(text, us.count(key) ? us.at(key) : key) << path;
              });
    // The checks sit inside the callback and would pass if no label were visited. The minimum
    // count rules that out.
    EXPECT_GE(labels, 10) << "the settings and language panels are open";
    EXPECT_TRUE(Active(s.Json("before.json"), "/Canvas/Language"));

    // Same frame as the click: nothing ran in between.
    const json after = s.Json("after.json");
    EXPECT_FALSE(Active(after, "/Canvas/Language")) << "the panel closes on a choice";
    // Both callbacks capture the same counter by reference, so it has to start again from zero for
    // the second walk.
    labels = 0;
    EachLabel(after, "",
              [&](const std::string& path, const std::string& key, const std::string& text) {
                  ++labels;
                  EXPECT_EQ(text, cn.count(key) ? cn.at(key) : key) << path;
              });
    EXPECT_GE(labels, 6) << "the settings panel stays open";
    EXPECT_EQ(TextAt(after, "/Canvas/Setting/Panel/Dai/Title"), "设置");
    const json* flag = Find(after, "/Canvas/Setting/Panel/Language/Region");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(Component(*flag, "Image")["sprite"], "UI/Flags/CN");
    EXPECT_EQ(s.Json("store.json")["QuovaApp_LanguageRegion_Select"], "CN");
}

}  // namespace
