// The level selector in the real shell: a stand-in idiom game opens it on its first frame with
// 134 levels; tabs, reused buttons, stars from the store, clicks, and its place on the canvas in
// every shape.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

const std::string kSel = "/Canvas/CommonLevelSelector";
const std::string kGrid = kSel + "/Panel/Levels/Grid";

// Puts the stand-in game at the entry game's template path: it opens the selector for the idiom
// game's key with `count` levels, after storing (level, stars) pairs. Returns the options.
std::string LevelGame(const Shell& s, int count, const std::string& stars) {
    const fs::path folder = s.dir / "overlay/resources/Games/Challenge/RavedOdoDaded/Prefab";
    fs::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the shell starts. `stars` is pasted in as raw JSON, a flat list of pairs: [1, 3, 2,
    // 2, 102, 1] gives level 1 three stars, level 2 two and level 102 one.
    std::ofstream(folder / "Game.json")
        << R"({"name": "Game", "components": [{"type": "Fixture.LevelSelectorOnFirstFrame",
            "mKey": "ChallengeRavedOdoDaded", "mCount": )"
        << count << R"(, "mStars": )" << stars << R"(}],
          "children": [{"name": "Camera", "position": [0, 0, -10],
            "components": [{"type": "Camera", "orthographicSize": 6.67}]}]})";
    return "--resources " + (s.dir / "overlay").string() + " --entry Challenge/RavedOdoDaded";
}

// The names of the grid's active buttons, in order.
std::vector<std::string> ShownLevels(const json& dump) {
    // The grid must be present in the dump, as the lookup is used directly. Inactive buttons are
    // left out because the grid keeps buttons that the current tab doesn't need.
    std::vector<std::string> names;
    for (const json& item : (*Find(dump, kGrid))["children"])
        if (item["active"].get<bool>()) names.push_back(item["name"]);
    return names;
}

// Both ends are included: Range(101, 134) gives 34 names, L101 to L134.
std::vector<std::string> Range(int from, int to) {
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n) names.push_back("L" + std::to_string(n));
    return names;
}

// Reads one field of one component. A missing object is reported with its path and yields a null
// value, so the caller's comparison fails too instead of crashing.
const json& Field(const json& dump, const std::string& path, const std::string& type,
                  const std::string& field) {
    const json* o = Find(dump, path);
    EXPECT_NE(o, nullptr) << path;
    // The function returns a reference, so the fallback must outlive the call; a plain local would
    // be gone by then.
    static const json none;
    return o ? Component(*o, type)[field] : none;
}

// The stored stars cover both tabs: levels 1 and 2 on the first, level 102 on the second.
TEST(LevelSelectorE2E, ShowsL1ToL100ThenL101ToL134AfterTheSecondTab) {
    Shell s;
    const std::string script = "wait 2\ndump-scene " + s.File("first.json") + "\nclick " + kSel +
                               "/Panel/TabBar/Tabs/Tab101\nwait 1\ndump-scene " +
                               s.File("second.json") + "\n";
    ASSERT_EQ(s.Play(script, LevelGame(s, 134, "[1, 3, 2, 2, 102, 1]")), 0) << s.log;
    const json first = s.Json("first.json");
    EXPECT_TRUE(Active(first, kSel));
    EXPECT_EQ(ShownLevels(first), Range(1, 100));
    // The height follows from the rows: five buttons a row, 136 units from one row to the next,
    // and no 12-unit gap after the last. 100 levels make 20 rows, and 20 * 136 - 12 = 2708.
    EXPECT_EQ(Field(first, kGrid, "RectTransform", "size")[1], 2708);
    const std::string tabs = kSel + "/Panel/TabBar/Tabs/";
    // A tab object is named after its first level and its text gives the range. The last range
    // stops at the level count, hence 101~134 and not 101~200.
    EXPECT_EQ(Field(first, tabs + "Tab1", "Text", "text"), "1~100");
    EXPECT_EQ(Field(first, tabs + "Tab101", "Text", "text"), "101~134");
    // The long decimals are 235/255 and 4/255 held as floats and written out as doubles. The JSON
    // comparison is exact, so rounding them here would break the check.
    const json yellow = json::parse("[1.0, 0.9215686321258545, 0.01568627543747425, 1.0]");
    const json white = json::parse("[1.0, 1.0, 1.0, 1.0]");
    EXPECT_EQ(Field(first, tabs + "Tab1", "Text", "color"), yellow);
    EXPECT_EQ(Field(first, tabs + "Tab101", "Text", "color"), white);

    // Stars and backgrounds by the stored best: L1 three stars, L2 two, L3 none.
    const struct {
        std::string level;
        const char* icon;
        float size;
        std::vector<std::string> stars;
    } looks[] = {
        {"L1", "UI/Level/Solved", 124, {"EarnedSmall", "EarnedSmall", "EarnedSmall"}},
        {"L2", "UI/Level/Solved", 124, {"EarnedSmall", "EarnedSmall", "UnearnedSmall"}},
        {"L3", "UI/Level/Unsolved", 110, {"UnearnedSmall", "UnearnedSmall", "UnearnedSmall"}}};
    for (const auto& l : looks) {
        const std::string item = kGrid + "/" + l.level;
        EXPECT_EQ(Field(first, item + "/Icon", "Image", "sprite"), l.icon) << l.level;
        EXPECT_EQ(Field(first, item + "/Icon", "RectTransform", "size")[0], l.size) << l.level;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Field(first, item + "/Star" + std::to_string(k), "Image", "sprite"),
                      "UI/Stars/" + l.stars[size_t(k)])
                << l.level << " star " << k;
    }

    const json second = s.Json("second.json");
    // The second tab needs only 34 of the 100 buttons, so the other 66 have to be inactive; one
    // left on would appear as an extra name.
    EXPECT_EQ(ShownLevels(second), Range(101, 134));
    EXPECT_EQ((*Find(second, kGrid))["children"].size(), 100u) << "the buttons are reused";
    // 34 levels at five a row make 7 rows, the last one partly filled: 7 * 136 - 12 = 940.
    EXPECT_EQ(Field(second, kGrid, "RectTransform", "size")[1], 940);
    EXPECT_EQ(Field(second, tabs + "Tab1", "Text", "color"), white);
    EXPECT_EQ(Field(second, tabs + "Tab101", "Text", "color"), yellow);
    // Level 102 has one stored star, so a reused button must take its look from its new level and
    // not from the one it showed before.
    EXPECT_EQ(Field(second, kGrid + "/L102/Icon", "Image", "sprite"), "UI/Level/Solved");
}

TEST(LevelSelectorE2E, ASolvedLevelReachesTheGameAndClosesAnUnsolvedOneDoesNothing) {
    Shell s;
    // The unsolved level is clicked first, because the click on the solved one closes the selector
    // and would leave nothing to click.
    const std::string script = "wait 2\nclick " + kGrid + "/L5\nwait 1\ndump-scene " +
                               s.File("unsolved.json") + "\nclick " + kGrid + "/L2\nwait 1\n" +
                               "dump-scene " + s.File("solved.json") + "\n";
    // The single pair gives level 2 one star, which is enough to make it solved, and leaves level
    // 5 without any.
    ASSERT_EQ(s.Play(script, LevelGame(s, 134, "[2, 1]")), 0) << s.log;
    EXPECT_TRUE(Active(s.Json("unsolved.json"), kSel)) << "an unsolved level ignores the click";
    EXPECT_FALSE(Active(s.Json("solved.json"), kSel));
    // The line break in the searched text keeps a longer number such as 20 from matching.
    EXPECT_NE(s.log.find("level chosen: 2\n"), std::string::npos) << s.log;
    EXPECT_EQ(s.log.find("level chosen: 5"), std::string::npos) << s.log;
}

// A part's place as the log reports it: one corner and a size, in the same units as the canvas
// size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// Opens the selector on each device, reads the canvas size and the part rectangles from the log,
// and then checks that closing works.
TEST(LevelSelectorE2E, ThePanelAndItsPartsLieInsideTheCanvasInEveryShape) {
    for (const char* device : {"PhonePortrait", "PhoneLandscape", "TV"}) {
        Shell s;
        const std::string script = "wait 60\ndump-scene " + s.File("open.json") + "\nclick " +
                                   kSel + "/Panel/Close\nwait 1\ndump-scene " +
                                   s.File("closed.json") + "\n";
        ASSERT_EQ(s.Play(script, LevelGame(s, 134, "[]") + " --entry-device " + device), 0)
            << s.log;
        std::istringstream lines(s.log);
        std::string line;
        float cw = 0, ch = 0;
        std::vector<std::pair<std::string, Rect>> parts;
        while (std::getline(lines, line)) {
            // Each line gets its own stream, so a short or unrelated line leaves the later words
            // empty and is skipped without disturbing the next one.
            std::istringstream in(line);
            std::string info, level, selector, kind;
            in >> info >> level >> selector >> kind;
            if (level != "level" || selector != "selector") continue;
            // The canvas line carries two numbers and a rect line a name and four. If no canvas
            // line is logged, both sizes stay 0 and the size checks below fail.
            if (kind == "canvas") in >> cw >> ch;
            if (kind != "rect") continue;
            std::string name;
            Rect r;
            in >> name >> r.x >> r.y >> r.w >> r.h;
            parts.emplace_back(name, r);
        }
        // The TV counts as landscape too, so it shares the 1334 x 750 canvas with the sideways
        // phone.
        const bool landscape = std::string(device) != "PhonePortrait";
        EXPECT_FLOAT_EQ(cw, landscape ? 1334 : 750) << device;
        EXPECT_FLOAT_EQ(ch, landscape ? 750 : 1334) << device;
        std::vector<std::string> names;
        for (const auto& p : parts) names.push_back(p.first);
        // Names, order and number must all match. This has to stop the test on failure, because
        // parts[3] is read below as "Levels".
        ASSERT_EQ(names, (std::vector<std::string>{"Panel", "Dai", "TabBar", "Levels", "Close"}))
            << device << "\n"
            << s.log;
        for (const auto& [name, r] : parts) {
            EXPECT_GE(r.x, 0) << device << " " << name;
            EXPECT_GE(r.y, 0) << device << " " << name;
            // The small allowance absorbs rounding, as the edge is a sum of floats read back from
            // text.
            EXPECT_LE(r.x + r.w, cw + 0.01f) << device << " " << name;
            EXPECT_LE(r.y + r.h, ch + 0.01f) << device << " " << name;
            EXPECT_GT(r.w, 0) << device << " " << name;
            EXPECT_GT(r.h, 0) << device << " " << name;
        }
        // At least three rows of buttons are in view.
        EXPECT_GE(parts[3].second.h, 3 * 136 - 12) << device;
        // Open, it has pushed no focus table; its close button closes it.
        const json open = s.Json("open.json");
        EXPECT_TRUE(Active(open, kSel)) << device;
        EXPECT_EQ(Field(open, "/Managers", "App.TVFocusManager", "fields")["mIndex"], 0) << device;
        EXPECT_TRUE(Component(*Find(open, kSel), "App.TVFocusPanel").is_null()) << device;
        EXPECT_FALSE(Active(s.Json("closed.json"), kSel)) << device;
    }
}

}  // namespace
