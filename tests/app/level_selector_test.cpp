// The level selector: its layout numbers, the tabs and reused level buttons it builds from the
// shell's own templates, the looks by stored stars, and which clicks reach the game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_manager.h"
#include "app/common_level_selector.h"
#include "app/game_types.h"
#include "app/level_item.h"
#include "app/level_selector.h"
#include "app/save_manager.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/sprite.h"
#include "engine/ui/text.h"

namespace {

using App::CommonLevelSelector;
using App::LevelItem;
using App::LevelSelector;

// The layout tests call static functions, so they need no engine or scene. Counts are cut into
// tabs of 100 with the last one clipped to the count: 134 gives 1 to 100 and 101 to 134. A zero or
// negative count gives no tab at all.
TEST(LevelSelectorLayout, TabsOfOneHundred) {
    using Ranges = std::vector<std::pair<int, int>>;
    // The pair 100 and 101 pins the point where a second tab appears, even if it holds a single
    // level. 250 adds a full tab in the middle, so an end computed only for the first and last tab
    // would show.
    const struct {
        int count;
        Ranges tabs;
    } cases[] = {{134, {{1, 100}, {101, 134}}},
                 {101, {{1, 100}, {101, 101}}},
                 {100, {{1, 100}}},
                 {1, {{1, 1}}},
                 {0, {}},
                 {-5, {}},
                 {250, {{1, 100}, {101, 200}, {201, 250}}}};
    for (const auto& c : cases)
        EXPECT_EQ(CommonLevelSelector::TabRanges(c.count, 100), c.tabs) << c.count << " levels";
    EXPECT_EQ(LevelSelector::Label(1, 100), "1~100");
    EXPECT_EQ(LevelSelector::Label(101, 134), "101~134");
    EXPECT_EQ(CommonLevelSelector::ItemName(7), "L7");
    EXPECT_EQ(CommonLevelSelector::ItemName(134), "L134");
    // The gap of 25 is counted between tabs only: 90 + 110 + 25 = 225. One tab has no gap, and an
    // empty row is 0 wide rather than -25.
    EXPECT_FLOAT_EQ(CommonLevelSelector::TabRowWidth({90, 110}), 225);
    EXPECT_FLOAT_EQ(CommonLevelSelector::TabRowWidth({90}), 90);
    EXPECT_FLOAT_EQ(CommonLevelSelector::TabRowWidth({}), 0);
}

// Five buttons go in a row, so 5 levels need one row and 6 need two. A row takes 136, the 124 high
// button and a gap of 12, and the last gap is dropped: 34 levels make 7 rows, 7 * 136 - 12 = 940.
// Zero or fewer levels must give 0, not -12.
TEST(LevelSelectorLayout, GridHeightIsRowsOf136LessTheLastGap) {
    const struct {
        int levels;
        float height;
    } cases[] = {{100, 2708}, {34, 940}, {1, 124}, {5, 124}, {6, 260}, {0, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(CommonLevelSelector::LevelContainerHeight(c.levels), c.height)
            << c.levels << " levels";
}

// The margin of 20 applies on both sides, hence the canvas less 40 in each direction. The limits
// are checked on size times scale, because a panel may be made to fit by a smaller scale, a lower
// height or both.
TEST(LevelSelectorLayout, ThePanelFitsEveryCanvas) {
    const engine::Vec2 panel{710, 1120};
    const struct {
        const char* shape;
        engine::Vec2 canvas;
    } cases[] = {{"portrait", {750, 1334}},
                 {"landscape", {1334, 750}},
                 {"tall narrow phone", {671, 1491}},
                 {"tiny", {300, 200}}};
    for (const auto& c : cases) {
        const auto fit = CommonLevelSelector::FitPanel(panel, c.canvas, 20);
        // The extra 0.01 absorbs float rounding. On the 671 wide canvas only 631 is free for a 710
        // wide panel, so the scale has to drop to about 0.889.
        EXPECT_LE(fit.size.x * fit.scale, c.canvas.x - 40 + 0.01f) << c.shape;
        EXPECT_LE(fit.size.y * fit.scale, c.canvas.y - 40 + 0.01f) << c.shape;
        EXPECT_FLOAT_EQ(fit.size.x, panel.x) << c.shape << ": the grid's width is fixed";
        EXPECT_LE(fit.scale, 1) << c.shape;
    }
    // Where the panel fits, it keeps its size; a low canvas only shortens it.
    const auto portrait = CommonLevelSelector::FitPanel(panel, {750, 1334}, 20);
    EXPECT_EQ(portrait.size, panel);
    EXPECT_FLOAT_EQ(portrait.scale, 1);
    // Here the width is no limit, 1334 - 40 = 1294 against 710, so the scale stays 1. Only the
    // height gives way, from 1120 to 750 - 40 = 710.
    const auto landscape = CommonLevelSelector::FitPanel(panel, {1334, 750}, 20);
    EXPECT_FLOAT_EQ(landscape.size.y, 710);
    EXPECT_FLOAT_EQ(landscape.scale, 1);
}

// The tab and level-button templates as the shell's, without their pictures (the end-to-end tests
// check those).
const char* kTab = R"({"name": "Tab", "components": [{"type": "RectTransform", "size": [120, 80]},
  {"type": "Text", "fontSize": 36, "wrap": false}, {"type": "App.LevelSelector"}]})";
// The $ref entries name children of this same template, which gives each created button links to
// its own icon, number and stars. The images have no sprite here; a test that compares pictures
// has to assign them itself.
const char* kItem =
    R"({"name": "Item", "components": [{"type": "RectTransform", "size": [124, 124]},
  {"type": "App.LevelItem", "mLevelNum": {"$ref": "Num"}, "mIcon": {"$ref": "Icon"},
   "mStar0": {"$ref": "Star0"}, "mStar1": {"$ref": "Star1"}, "mStar2": {"$ref": "Star2"}}],
  "children": [
   {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
   {"name": "Num", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
   {"name": "Star0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
   {"name": "Star1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
   {"name": "Star2", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";

// The selector's part of the shell scene.
const char* kShell = R"({"name": "Root", "children": [
  {"name": "Managers", "components": [{"type": "App.SaveManager"},
     {"type": "App.AppManager", "mCommonLevelSelector": {"$ref": "Canvas/Selector"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [750, 1334]}], "children": [
    {"name": "Selector", "active": false, "components": [{"type": "RectTransform"},
       {"type": "App.CommonLevelSelector",
        "mTabContainer": {"$ref": "Canvas/Selector/Panel/Bar/Tabs"},
        "mLevelContainer": {"$ref": "Canvas/Selector/Panel/Levels/Grid"},
        "mPanel": {"$ref": "Canvas/Selector/Panel"}}],
     "children": [{"name": "Panel", "components": [{"type": "RectTransform", "size": [710, 1120]}],
       "children": [
        {"name": "Bar", "components": [{"type": "RectTransform", "size": [640, 88]}],
         "children": [{"name": "Tabs", "components": [{"type": "RectTransform", "size": [0, 80]},
                        {"type": "HorizontalLayout", "spacing": 25}]}]},
        {"name": "Levels", "components": [{"type": "RectTransform", "size": [676, 860]},
                                          {"type": "ScrollView"}],
         "children": [{"name": "Grid", "components": [{"type": "RectTransform",
             "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]}]}]}]}]}]}]})";

// This string is both the key the selector is opened with and the prefix of the star keys that
// Stars() writes. The two must stay equal, or the buttons would not show the stars a test has
// stored.
const std::string kKey = "ChallengeRavedOdoDaded";

// The fixture holds the managers and the selector's branch of the scene, and runs no frames. What
// the tests see is therefore the direct result of their calls to the manager, tabs and buttons.
class LevelSelectorTest : public ::testing::Test {
protected:
    // The types are registered first, because the JSON names its components by registered type
    // strings. The prefabs come last, and must be in place before the first Open(), which builds
    // tabs and buttons from them.
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        auto tmpl = engine::Template::FromJson(nlohmann::json::parse(kShell), "Shell.json");
        root = engine::Instantiate(eng, *tmpl, nullptr);
        ASSERT_NE(root, nullptr);
        engine::SceneObject* managers = root->FindChild("Managers");
        // With no frame to start the save manager, its start-up is called by hand, before an
        // opening makes the buttons read stored stars.
        managers->GetComponent<App::SaveManager>()->OnStart();
        app = managers->GetComponent<App::AppManager>();
        // The shell's start-up is not run here; the level buttons reach the manager this way.
        App::AppManager::instance = app;
        // This is the whole Selector object, which starts inactive, and not its child named Panel.
        // Its active flag is what the tests take as open or closed.
        panel = root->FindChild("Canvas/Selector");
        selector = panel->GetComponent<CommonLevelSelector>();
        // The scene JSON leaves both prefab fields out, so they are filled in from the two small
        // templates above.
        selector->mLevelSelectorPrefab =
            engine::Template::FromJson(nlohmann::json::parse(kTab), "Tab.json");
        selector->mLevelItemPrefab =
            engine::Template::FromJson(nlohmann::json::parse(kItem), "Item.json");
        tabs = root->FindChild("Canvas/Selector/Panel/Bar/Tabs");
        grid = root->FindChild("Canvas/Selector/Panel/Levels/Grid");
    }
    // The instance pointer is static and the manager lives in this fixture's engine. Left set, it
    // would point at a destroyed object once the fixture is gone.
    void TearDown() override { App::AppManager::instance = nullptr; }

    // Each level number that gets through to the game is appended to `chosen`, so a test can check
    // which clicks arrived, in what order, and that others did not.
    void Open(const std::string& key, int count) {
        app->ShowCommonLevelSelector(key, count, [this](int n) { chosen.push_back(n); });
    }
    // Writes the per-level key straight into the settings, past the save manager, so no star total
    // or bonus changes. The buttons pick the value up at an opening, so call this before Open().
    void Stars(int level, int stars) {
        eng.Settings().SetInt(kKey + "_StarLevel_" + std::to_string(level), stars);
    }
    LevelSelector* Tab(size_t i) { return tabs->Child(i)->GetComponent<LevelSelector>(); }
    engine::Color TabColor(size_t i) {
        return tabs->Child(i)->GetComponent<engine::Text>()->GetColor();
    }
    LevelItem* Item(size_t i) { return grid->Child(i)->GetComponent<LevelItem>(); }
    // ActiveSelf() is added as 0 or 1. Surplus buttons are switched off rather than removed, so
    // this count, and not ChildCount(), tells how many levels are on show.
    int ActiveItems() {
        int n = 0;
        for (size_t i = 0; i < grid->ChildCount(); ++i) n += grid->Child(i)->ActiveSelf();
        return n;
    }
    float GridHeight() { return grid->GetComponent<engine::RectTransform>()->Size().y; }

    // The engine is declared before the pointers below, which refer to objects in its scene and
    // own nothing. They are valid only as long as this member lives.
    engine::Engine eng{engine::EngineConfig{}};
    engine::SceneObject* root = nullptr;
    App::AppManager* app = nullptr;
    engine::SceneObject* panel = nullptr;
    CommonLevelSelector* selector = nullptr;
    engine::SceneObject* tabs = nullptr;
    engine::SceneObject* grid = nullptr;
    std::vector<int> chosen;
};

// A first opening has no remembered tab, so it starts at level 1. Of the 134 levels only the first
// tab's 100 get buttons.
TEST_F(LevelSelectorTest, FirstOpeningOf134LevelsShowsTwoTabsAndTheFirstHundred) {
    Open(kKey, 134);
    EXPECT_TRUE(panel->ActiveSelf());
    ASSERT_EQ(tabs->ChildCount(), 2u);
    EXPECT_EQ(tabs->Child(0)->GetComponent<engine::Text>()->GetText(), "1~100");
    EXPECT_EQ(tabs->Child(1)->GetComponent<engine::Text>()->GetText(), "101~134");
    // A tab is named after its first level, not its position, so the second one is Tab101.
    EXPECT_EQ(tabs->Child(0)->Name(), "Tab1");
    EXPECT_EQ(tabs->Child(1)->Name(), "Tab101");
    EXPECT_EQ(Tab(1)->GetStart(), 101);
    EXPECT_EQ(Tab(1)->GetEnd(), 134);
    EXPECT_EQ(TabColor(0), LevelSelector::kActiveColor);
    EXPECT_EQ(TabColor(1), LevelSelector::kIdleColor);
    // Each tab is as wide as its label and 80 high; the row holds both with 25 between.
    float widths = 0;
    for (size_t i = 0; i < 2; ++i) {
        const engine::Vec2 size = tabs->Child(i)->GetComponent<engine::RectTransform>()->Size();
        // The template's width of 120 is replaced by the label's preferred width, while its height
        // of 80 stays.
        EXPECT_FLOAT_EQ(size.x, tabs->Child(i)->GetComponent<engine::Text>()->PreferredWidth());
        EXPECT_GT(size.x, 0);
        EXPECT_FLOAT_EQ(size.y, 80);
        widths += size.x;
    }
    EXPECT_EQ(tabs->GetComponent<engine::RectTransform>()->Size(), engine::Vec2(widths + 25, 80));
    ASSERT_EQ(grid->ChildCount(), 100u);
    EXPECT_EQ(ActiveItems(), 100);
    // Level n sits at child index n - 1. The ASSERT forms stop at the first wrong button instead
    // of reporting up to a hundred follow-on failures.
    for (int n = 1; n <= 100; ++n) {
        ASSERT_EQ(grid->Child(size_t(n - 1))->Name(), "L" + std::to_string(n));
        ASSERT_EQ(Item(size_t(n - 1))->mLevelNumber, n);
        ASSERT_EQ(Item(size_t(n - 1))->mLevelNum->GetText(), std::to_string(n));
    }
    EXPECT_FLOAT_EQ(GridHeight(), 2708);
}

// Follows one selector through a tab change, a reopening with the same key and an opening with
// another key. The steps build on each other, so their order matters.
TEST_F(LevelSelectorTest, TheSecondTabReusesTheButtonsAndIsRememberedUntilTheKeyChanges) {
    Open(kKey, 134);
    Tab(1)->onClickSelect();
    // The remembered tab is stored as its first level, so the second tab is 101 rather than index
    // 1.
    EXPECT_EQ(selector->mTabAct, 101);
    ASSERT_EQ(grid->ChildCount(), 100u) << "no new buttons";
    // The second tab holds 134 - 101 + 1 = 34 levels. They take over buttons 0 to 33 under new
    // names and numbers, and buttons 34 to 99 are switched off.
    EXPECT_EQ(ActiveItems(), 34);
    EXPECT_EQ(grid->Child(0)->Name(), "L101");
    EXPECT_EQ(grid->Child(33)->Name(), "L134");
    EXPECT_EQ(Item(33)->mLevelNumber, 134);
    EXPECT_FALSE(grid->Child(34)->ActiveSelf());
    EXPECT_FLOAT_EQ(GridHeight(), 940);
    EXPECT_EQ(TabColor(0), LevelSelector::kIdleColor);
    EXPECT_EQ(TabColor(1), LevelSelector::kActiveColor);

    // Closing and reopening keeps the tab, re-reads the stars and ignores a new count.
    app->HideCommonLevelSelector();
    EXPECT_FALSE(panel->ActiveSelf());
    Stars(102, 3);
    // A count of 500 would make five tabs if it were used. The key is unchanged, so the two
    // existing tabs stay, while the stars are read again: level 102 at index 1 now shows 3.
    Open(kKey, 500);
    EXPECT_EQ(tabs->ChildCount(), 2u);
    EXPECT_EQ(grid->Child(1)->Name(), "L102");
    EXPECT_EQ(Item(1)->mStarCount, 3);
    EXPECT_EQ(TabColor(1), LevelSelector::kActiveColor);

    // Clicking the active tab changes nothing; the other one goes back to the first hundred.
    Tab(1)->onClickSelect();
    EXPECT_EQ(ActiveItems(), 34);
    Tab(0)->onClickSelect();
    EXPECT_EQ(ActiveItems(), 100);
    EXPECT_EQ(grid->Child(99)->Name(), "L100");

    // Another game: its tabs replace the old ones in the same opening, from its first tab.
    Tab(1)->onClickSelect();
    // The selector is still open on its second tab here, so the new key alone must rebuild the
    // tabs and reset the choice. No frame runs in between, so the old tabs have to leave the row
    // at once.
    Open("ChallengeOther", 101);
    ASSERT_EQ(tabs->ChildCount(), 2u);
    EXPECT_EQ(Tab(0)->GetStart(), 1);
    EXPECT_EQ(Tab(1)->GetStart(), 101);
    // Both games have two tabs, so the number of tabs cannot tell old from new. The end of the
    // second can: it was 134 and is now 101.
    EXPECT_EQ(Tab(1)->GetEnd(), 101);
    EXPECT_EQ(selector->mTabAct, 1);
    EXPECT_EQ(TabColor(0), LevelSelector::kActiveColor);
    EXPECT_EQ(ActiveItems(), 100);
    EXPECT_EQ(Item(0)->mStarCount, 0) << "the other game's stars";
}

// The smallest game that is not empty: the label still has both ends, and the grid is one row of
// 124 with no gap.
TEST_F(LevelSelectorTest, ASingleLevelGameHasOneTabOfOne) {
    Open(kKey, 1);
    ASSERT_EQ(tabs->ChildCount(), 1u);
    EXPECT_EQ(tabs->Child(0)->GetComponent<engine::Text>()->GetText(), "1~1");
    EXPECT_EQ(ActiveItems(), 1);
    EXPECT_FLOAT_EQ(GridHeight(), 124);
}

// A count of 0 is not refused. The selector opens with no tabs, no active button and a grid height
// of 0.
TEST_F(LevelSelectorTest, NoLevelsShowsAnEmptyPanel) {
    Open(kKey, 0);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(tabs->ChildCount(), 0u);
    EXPECT_EQ(ActiveItems(), 0);
    EXPECT_FLOAT_EQ(GridHeight(), 0);
}

// Covers every star count from 0 to 3, and level 5 with no stored key at all, which must look the
// same as a stored 0.
TEST_F(LevelSelectorTest, StarsAndLooksFollowTheStoredBest) {
    Stars(1, 0);
    Stars(2, 2);
    Stars(3, 3);
    Stars(4, 1);
    Open(kKey, 134);
    // Pictures of their own, so which one each button shows can be told apart.
    auto solid = [](float r) {
        return engine::Sprite::FromImage(engine::ImageData::Solid(4, 4, {r, 0, 0, 1}));
    };
    const auto starYellow = solid(0.1f), starGray = solid(0.2f), iconYellow = solid(0.3f),
               iconGray = solid(0.4f);
    // The buttons exist only after the first opening, so their pictures can be set only now. Looks
    // are applied at an opening, hence the hide and second Open() below; the buttons are reused,
    // so they keep the sprites given here.
    for (size_t i = 0; i < grid->ChildCount(); ++i) {
        LevelItem* item = Item(i);
        item->mStarYellow = starYellow;
        item->mStarGray = starGray;
        item->mIconYellow = iconYellow;
        item->mIconGray = iconGray;
    }
    app->HideCommonLevelSelector();
    Open(kKey, 134);
    const struct {
        int level;
        int stars;
    } cases[] = {{1, 0}, {2, 2}, {3, 3}, {4, 1}, {5, 0}};
    for (const auto& c : cases) {
        LevelItem* item = Item(size_t(c.level - 1));
        // One star is enough to count as solved, and this single test decides the number's colour,
        // the icon's size and the icon's picture.
        const bool solved = c.stars > 0;
        EXPECT_EQ(item->mStarCount, c.stars) << "L" << c.level;
        EXPECT_EQ(item->mLevelNum->GetColor(),
                  solved ? LevelItem::mColorYellow : LevelItem::mColorGray)
            << "L" << c.level;
        EXPECT_EQ(item->mIcon->Owner().GetComponent<engine::RectTransform>()->Size(),
                  solved ? engine::Vec2(124, 124) : engine::Vec2(110, 110))
            << "L" << c.level;
        EXPECT_EQ(item->mIcon->GetSprite(), solved ? iconYellow : iconGray) << "L" << c.level;
        // Star k is yellow when the count is above k: with 2 stars, stars 0 and 1 are yellow and
        // star 2 is gray.
        const engine::Image* stars[] = {item->mStar0.Get(), item->mStar1.Get(), item->mStar2.Get()};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(stars[k]->GetSprite(), c.stars > k ? starYellow : starGray)
                << "L" << c.level << " star " << k;
    }
}

// A click on a button passes through the star test first, while OnSelectLevel() on the manager
// goes straight to the callback. Both close the panel once a level has been chosen.
TEST_F(LevelSelectorTest, OnlySolvedLevelsReachTheGame) {
    Stars(2, 2);
    Open(kKey, 134);
    Item(0)->onCliclSelect();  // unsolved
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(panel->ActiveSelf());
    Item(1)->onCliclSelect();
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(app->mLevelSelectCB) << "the callback stays stored";

    // The manager's own selection skips the star test.
    Open(kKey, 134);
    // Level 57 has no stars, so a click on its button would be refused; the direct call still
    // delivers it.
    app->OnSelectLevel(57);
    EXPECT_EQ(chosen, (std::vector<int>{2, 57}));
    EXPECT_FALSE(panel->ActiveSelf());

    // Without a callback a click does nothing.
    app->ShowCommonLevelSelector(kKey, 134, nullptr);
    // Level 2 is solved, so only the empty callback can stop this click. The earlier callback has
    // been replaced, `chosen` stays at two entries, and the panel remains open.
    Item(1)->onCliclSelect();
    app->OnSelectLevel(3);
    EXPECT_EQ(chosen.size(), 2u);
    EXPECT_TRUE(panel->ActiveSelf());
}

}  // namespace
