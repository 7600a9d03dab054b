// The result panel and the gold: the star bar's course for the outcomes that matter, the stars,
// pop-up and buttons on their timeline per device, the placement by shape, the focus table taken
// off exactly once per show, and ChangeGold's counter, label and shortage message.

#include "app/common_game_result.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_manager.h"
#include "app/confirm.h"
#include "app/game_types.h"
#include "app/games_data.h"
#include "app/save_manager.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "tv/tv_focus_manager.h"

namespace {

using App::AppManager;
using App::CommonGameResult;
using App::LevelOutcome;

// Drives the result panel and the gold counter through a small scene built from this JSON,
// stepping frames of a sixtieth of a second and reading back what the scene then shows. The
// fixture instantiates it anew for each device, and button presses reach the panel through the
// onClick entries below. References are written relative to Root, while the focus table's base
// path is absolute and needs the "(Clone)" that instantiation adds to the name. NextLevel is the
// table's first row, and the tests expect the focus there once the table is pushed.
const char* kShell = R"({"name": "Root", "children": [
  {"name": "Managers", "components": [{"type": "App.SaveManager"},
    {"type": "App.TVFocusManager", "mTVFocus": {"$ref": "Canvas/TVFocus"}},
    {"type": "App.AppManager", "mGoldGroup": {"$ref": "Canvas/GoldGroup"},
     "mGoldAnima": {"$ref": "Canvas/GoldAnima"}, "mConfirm": {"$ref": "Canvas/Confirm"},
     "mCommonGameResult": {"$ref": "Canvas/Result"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [750, 1334]}], "children": [
    {"name": "GoldGroup", "children": [{"name": "Amount", "components": [{"type": "RectTransform"},
       {"type": "Text", "text": "0"}]}]},
    {"name": "GoldAnima", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
    {"name": "Result", "components": [{"type": "RectTransform"},
       {"type": "App.CommonGameResult", "mDai": {"$ref": "Canvas/Result/Dai"},
        "mPanel": {"$ref": "Canvas/Result/Panel"},
        "mRestart": {"$ref": "Canvas/Result/Panel/BtnGroup/Restart"},
        "mNextLevel": {"$ref": "Canvas/Result/Panel/BtnGroup/NextLevel"},
        "mDesc": {"$ref": "Canvas/Result/Panel/Desc"},
        "Star0": {"$ref": "Canvas/Result/Dai/Star0"}, "Star1": {"$ref": "Canvas/Result/Dai/Star1"},
        "Star2": {"$ref": "Canvas/Result/Dai/Star2"},
        "mBonusProgress": {"$ref": "Canvas/Result/Panel/Label"},
        "mStarProgress": {"$ref": "Canvas/Result/Panel/Fill"},
        "mBonusPanel": {"$ref": "Canvas/Result/Bonus"}},
       {"type": "App.TVFocusPanel", "mBasePath": "/Root(Clone)/Canvas/Result/Panel/BtnGroup/",
        "mTable": [["NextLevel", "", "", "Restart", ""], ["Restart", "", "", "", "NextLevel"]]}],
     "children": [
      {"name": "Panel", "components": [{"type": "RectTransform", "size": [620, 560]}], "children": [
        {"name": "Desc", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Fill", "components": [{"type": "RectTransform", "size": [250, 26]}]},
        {"name": "BtnGroup", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Restart", "components": [{"type": "RectTransform"}, {"type": "Button",
             "onClick": [{"target": {"$ref": "Canvas/Result"}, "component": "App.CommonGameResult",
                          "method": "OnRestart"}]}]},
          {"name": "NextLevel", "components": [{"type": "RectTransform"}, {"type": "Button",
             "onClick": [{"target": {"$ref": "Canvas/Result"}, "component": "App.CommonGameResult",
                          "method": "OnNextLevel"}]}]}]}]},
      {"name": "Dai", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Star0", "components": [{"type": "RectTransform"}]},
        {"name": "Star1", "components": [{"type": "RectTransform"}]},
        {"name": "Star2", "components": [{"type": "RectTransform"}]}]},
      {"name": "Bonus", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Claim", "components": [{"type": "RectTransform"}, {"type": "Button",
           "onClick": [{"target": {"$ref": "Canvas/Result"}, "component": "App.CommonGameResult",
                        "method": "ClaimBonus1X"}]}]}]}]},
    {"name": "Confirm", "active": false, "components": [{"type": "RectTransform"},
       {"type": "App.Confirm", "mTitle": {"$ref": "Canvas/Confirm/Title"},
        "mDesc": {"$ref": "Canvas/Confirm/Desc"}}],
     "children": [{"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                  {"name": "Desc", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "TVFocus", "active": false, "components": [{"type": "RectTransform"}]}]}]})";

// The shell's managers and panels in one small scene, started, for one device.
class ResultTest : public ::testing::Test {
protected:
    // EntryDevice and EntryType are static and outlive the engine, so the values found here are
    // kept for TearDown to put back.
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        mDevice = QuovaApp::GamesData::EntryDevice;
        mEntry = QuovaApp::GamesData::EntryType;
        QuovaApp::GamesData::EntryType = "*";
    }
    // The engine goes first, so the scene is torn down while the device it was started for is
    // still set.
    void TearDown() override {
        mEngine.reset();
        QuovaApp::GamesData::EntryDevice = mDevice;
        QuovaApp::GamesData::EntryType = mEntry;
    }
    // A fresh engine each time, so one test may start several devices.
    void Start(const std::string& device, int gold = 0) {
        root = nullptr;
        // The old engine is destroyed before the next is made, because the managers are reached
        // through static instance pointers and two shells must not overlap. The pointers in app
        // and result from an earlier Start are stale from here until they are set again below.
        mEngine.reset();
        mEngine = std::make_unique<engine::Engine>();
        QuovaApp::GamesData::EntryDevice = device;
        // Device and gold are set before the scene exists, so the managers find them however early
        // they read them.
        eng().Settings().SetInt(App::SaveManager::KeyGold, gold);
        auto tmpl = engine::Template::FromJson(nlohmann::json::parse(kShell), "Shell.json");
        root = engine::Instantiate(eng(), *tmpl, nullptr);
        ASSERT_NE(root, nullptr);
        // One frame runs before the manager is looked up, so the components have started by then.
        // Times in the tests are therefore counted from the show, not from zero.
        Frame();
        app = AppManager::instance;
        ASSERT_NE(app, nullptr);
        result = Get("Canvas/Result")->GetComponent<CommonGameResult>();
    }
    engine::Engine& eng() { return *mEngine; }
    void Frame() { eng().RunFrame(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Paths here start below Root, as in "Canvas/Result", unlike the absolute paths the focus
    // manager reports.
    engine::SceneObject* Get(const std::string& path) { return root->FindChild(path); }
    // Reads the object's own flag and ignores its parents, so a star or the pop-up can count as
    // shown while the result panel around it is hidden.
    bool Shown(const std::string& path) { return Get(path)->ActiveSelf(); }
    engine::Button* Btn(const std::string& name) {
        return Get("Canvas/Result/Panel/BtnGroup/" + name)->GetComponent<engine::Button>();
    }
    std::string TextOf(const std::string& path) {
        return Get(path)->GetComponent<engine::Text>()->GetText();
    }
    // The fill is 250 wide in the scene when full, and a full bar counts 200, so a bar value of
    // 170 gives a width of 212.5.
    float BarWidth() {
        return Get("Canvas/Result/Panel/Fill")->GetComponent<engine::RectTransform>()->Size().x;
    }
    // The restart callback comes before the next-level one, and either may be null. The
    // description is fixed so that the bar test can look for it on the panel.
    void Show(const LevelOutcome& o, std::function<void()> restart = nullptr,
              std::function<void()> next = nullptr) {
        app->ShowCommonGameResult(o, std::move(restart), std::move(next), "答案: 画蛇添足");
    }
    // 0 while no panel's table is on the focus stack, 1 once the result panel's has landed.
    int Index() { return App::TVFocusManager::instance->mIndex; }

    std::unique_ptr<engine::Engine> mEngine;
    // Owned by the engine, as are app and result: all three are valid only until the next Start or
    // TearDown.
    engine::SceneObject* root = nullptr;
    AppManager* app = nullptr;
    CommonGameResult* result = nullptr;

private:
    std::string mDevice, mEntry;
};

// The bar counts tenths of a star, so 20 stars make the full 200 and each call moves it by one.
// From 200 with a target of 10 the next value is 0, not 1, so the empty bar is seen for a frame. A
// value equal to its target stays put, which also holds for the unset pair of -1.
TEST(CommonGameResultBar, StepsATenthAFrameAndWrapsAfterFull) {
    const struct {
        int current, target, next;
    } cases[] = {{170, 200, 171}, {199, 200, 200}, {200, 10, 0},
                 {0, 10, 1},      {20, 20, 20},    {-1, -1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CommonGameResult::NextBarValue(c.current, c.target, 200), c.next)
            << c.current << " towards " << c.target;
    EXPECT_EQ(CommonGameResult::BonusLabel(17), "17/20");
}

// Every value the bar shows from the show until it rests, for the outcomes that matter.
TEST_F(ResultTest, TheStarBarRunsFromTheOldTotalToTheNewOne) {
    Start("PhonePortrait");
    // Both ends are included, so range(170, 200) has 31 values.
    const auto range = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    // 180 up to 200, then 0 up to 10: 32 values, with the full and the empty bar each seen once.
    std::vector<int> wrap = range(180, 200);
    for (int v : range(0, 10)) wrap.push_back(v);
    // An outcome lists the stars won, the total before, the total after and, last, a 1 in the row
    // that passes 20. There 18 + 3 = 21 leaves 1 after the wrap, while 17 + 3 = 20 stops at a full
    // bar and does not wrap.
    const struct {
        const char* name;
        LevelOutcome outcome;
        std::vector<int> values;
        const char* label;
    } cases[] = {
        {"17 to 20 fills the bar", {3, 17, 20, 0}, range(170, 200), "20/20"},
        {"18 to 1 runs up to full, wraps and refills", {3, 18, 1, 1}, wrap, "1/20"},
        {"a level solved again leaves the bar still", {3, 20, 20, 0}, {200}, "20/20"},
        {"no stars, no move", {0, 5, 5, 0}, {50}, "5/20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.outcome);
        // The show puts the bar at the old total at once, so the first value is taken before any
        // frame runs.
        std::vector<int> seen{result->mStar0};
        EXPECT_FLOAT_EQ(BarWidth(), result->mStar0 * 250.0f / 200);
        // The cap ends the loop for a bar that never reaches its target; the longest course here
        // needs 31 frames.
        for (int frame = 0; frame < 400 && result->mStar0 != result->mStar1; ++frame) {
            Frame();
            seen.push_back(result->mStar0);
        }
        EXPECT_EQ(seen, c.values);
        EXPECT_FLOAT_EQ(BarWidth(), c.values.back() * 250.0f / 200);
        EXPECT_EQ(TextOf("Canvas/Result/Panel/Label"), c.label);
        EXPECT_EQ(TextOf("Canvas/Result/Panel/Desc"), "答案: 画蛇添足");
        app->HideCommonGameResult();
        // Two seconds, longer than the latest step of the timeline at 1.5 s, so nothing left over
        // from this show falls into the next.
        Frames(120);  // the timed steps of this show run out
    }
}

// Before the first show both ends of the bar are -1, and being equal they keep it still. Totals
// outside 0 to 20 are clamped: 25 would be 250 and becomes 200, and -4 would be -40 and becomes 0.
// The bar then starts full with an empty target, so a single frame wraps it to its resting place.
TEST_F(ResultTest, AFreshPanelHoldsStillAndTheOutOfRangeBarStaysWithinItsWidth) {
    Start("PhonePortrait");
    EXPECT_EQ(result->mStar0, -1);
    EXPECT_EQ(result->mStar1, -1);
    Show({3, 25, -4, 0});
    EXPECT_EQ(result->mStar0, 200);
    EXPECT_EQ(result->mStar1, 0);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_GE(BarWidth(), 0);
        EXPECT_LE(BarWidth(), 250);
    }
    EXPECT_EQ(result->mStar0, 0) << "past full it wraps to empty, which is where it rests";
    Frames(5);
    EXPECT_EQ(result->mStar0, 0);
}

// When the stars, the pop-up and the usable buttons appear, in seconds after the show.
TEST_F(ResultTest, StarsPopUpAndButtonsFollowTheTimelinePerDevice) {
    // Stars come 0.3 s apart from 0.2 s on, and a count above three still shows only three. The
    // buttons follow at 1.2 s, unless the pop-up takes that moment and moves them to 1.5 s. The
    // same bonus outcome gives no pop-up on a TV, so there the buttons keep the earlier time.
    const struct {
        const char* device;
        LevelOutcome outcome;
        std::vector<double> stars;  // when each of Star0..Star2 appears; -1: never
        double popup;               // -1: never
        double buttons;
    } cases[] = {
        {"PhonePortrait", {3, 17, 20, 0}, {0.2, 0.5, 0.8}, -1, 1.2},
        {"PhonePortrait", {3, 18, 1, 1}, {0.2, 0.5, 0.8}, 1.2, 1.5},
        {"TV", {3, 18, 1, 1}, {0.2, 0.5, 0.8}, -1, 1.2},
        {"PhoneLandscape", {2, 5, 7, 0}, {0.2, 0.5, -1}, -1, 1.2},
        {"PhonePortrait", {0, 5, 5, 0}, {-1, -1, -1}, -1, 1.2},
        {"PhonePortrait", {7, 5, 9, 0}, {0.2, 0.5, 0.8}, -1, 1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " stars " + std::to_string(c.outcome.stars));
        Start(c.device);
        const double t0 = eng().GetTime().time;
        Show(c.outcome);
        std::vector<double> stars(3, -1);
        double popup = -1, buttons = -1;
        // The show itself disables both buttons, before any frame has run.
        EXPECT_FALSE(Btn("Restart")->IsInteractable());
        EXPECT_FALSE(Btn("NextLevel")->IsInteractable());
        // 150 frames are 2.5 s, a full second past the last expected step, so a step that should
        // never come has time to show itself.
        for (int frame = 0; frame < 150; ++frame) {
            Frame();
            const double t = eng().GetTime().time - t0;
            for (int i = 0; i < 3; ++i)
                if (stars[i] < 0 && Shown("Canvas/Result/Dai/Star" + std::to_string(i)))
                    stars[i] = t;
            if (popup < 0 && Shown("Canvas/Result/Bonus")) popup = t;
            // Counts only when both buttons are usable in the same frame.
            if (buttons < 0 && Btn("Restart")->IsInteractable() &&
                Btn("NextLevel")->IsInteractable())
                buttons = t;
        }
        // Each lands in the first frame at or after its time.
        const auto near = [](double seen, double expected) {
            // A step due at 0.2 s must be seen from 0.2 s to just under 0.2167 s, with a little
            // slack below for rounding in the summed frame times. An expected -1 demands that the
            // step was not seen at all.
            return expected < 0 ? seen < 0 : seen >= expected - 1e-6 && seen < expected + 1.0 / 60;
        };
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(near(stars[i], c.stars[i])) << i << ": " << stars[i];
        EXPECT_TRUE(near(popup, c.popup)) << popup;
        EXPECT_TRUE(near(buttons, c.buttons)) << buttons;
    }
}

TEST_F(ResultTest, ClaimingPaysFiftyAndOnlyTheClaimHidesThePopUp) {
    Start("PhonePortrait", 7);
    Show({3, 18, 1, 1});
    // 80 frames are about 1.33 s, past the pop-up's 1.2 s.
    Frames(80);
    ASSERT_TRUE(Shown("Canvas/Result/Bonus"));
    app->HideCommonGameResult();
    Show({3, 18, 1, 1});
    // No frame has run since the second show, so this is the first show's pop-up still standing
    // and not a new one.
    EXPECT_TRUE(Shown("Canvas/Result/Bonus")) << "showing the panel again leaves it up";
    Get("Canvas/Result/Bonus/Claim")->GetComponent<engine::Button>()->Click();
    EXPECT_FALSE(Shown("Canvas/Result/Bonus"));
    // 7 to start with and 50 from the claim; the saved gold, the counter and the label must all
    // agree.
    EXPECT_EQ(App::SaveManager::instance->GetGold(), 57);
    EXPECT_EQ(TextOf("Canvas/GoldGroup/Amount"), "57");
    EXPECT_EQ(TextOf("Canvas/GoldAnima"), "+50");
    EXPECT_TRUE(Shown("Canvas/GoldAnima"));
}

// The positions are read straight after the start, without a show, so they have to be set by then.
// Landscape and TV share one layout, with header and body both 157 lower than in portrait: 270 to
// 113 and 91 to -66.
TEST_F(ResultTest, HeaderAndBodyArePlacedByTheDevicesShape) {
    const struct {
        const char* device;
        engine::Vec3 dai, panel;
    } cases[] = {{"PhonePortrait", {0, 270, 10}, {0, 91, 0}},
                 {"PhoneLandscape", {0, 113, 10}, {0, -66, 0}},
                 {"TV", {0, 113, 10}, {0, -66, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        Start(c.device);
        const engine::Vec3 dai = Get("Canvas/Result/Dai")->LocalPosition();
        const engine::Vec3 panel = Get("Canvas/Result/Panel")->LocalPosition();
        // Compared as vectors of floats, exactly, so a failure prints all three components.
        EXPECT_EQ(std::vector<float>({dai.x, dai.y, dai.z}),
                  std::vector<float>({c.dai.x, c.dai.y, c.dai.z}));
        EXPECT_EQ(std::vector<float>({panel.x, panel.y, panel.z}),
                  std::vector<float>({c.panel.x, c.panel.y, c.panel.z}));
    }
}

// However the game's callback treats the panel, a show's table comes off the stack once.
TEST_F(ResultTest, EachShowTakesItsFocusTableOffExactlyOnce) {
    Start("TV");
    // Runs on through all the cases, so each case compares against the count it found.
    int calls = 0;
    const auto hide = [&] {
        ++calls;
        app->HideCommonGameResult();
    };
    const auto stay = [&] { ++calls; };
    // The table is pushed a tenth of a second after the show, so a press can come before or after
    // it lands. In both cases the stack must end where it began, whether the callback hides the
    // panel, leaves it up or is missing.
    const struct {
        const char* name;
        std::function<void()> callback;
        bool next;           // the next-level button, else restart
        bool beforeLanding;  // pressed before the push has landed
    } cases[] = {
        {"next level, the callback hides the panel", hide, true, false},
        {"restart, the callback hides the panel", hide, false, false},
        {"next level, the panel stays up", stay, true, false},
        {"restart, no callback", nullptr, false, false},
        {"next level within the tenth of a second", hide, true, true},
        {"restart within the tenth of a second, the panel stays up", stay, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Index(), 0);
        Show({3, 5, 8, 0}, c.next ? nullptr : c.callback, c.next ? c.callback : nullptr);
        if (!c.beforeLanding) {
            // Seven frames are about 0.117 s, just past the tenth of a second the push waits.
            Frames(7);
            ASSERT_EQ(Index(), 1);
            EXPECT_EQ(App::TVFocusManager::instance->FocusedPath(),
                      "/Root(Clone)/Canvas/Result/Panel/BtnGroup/NextLevel");
        }
        const int before = calls;
        // The remote's confirm reaches the button whatever its interactable flag.
        Btn(c.next ? "NextLevel" : "Restart")->Invoke();
        EXPECT_EQ(calls, before + (c.callback ? 1 : 0));
        EXPECT_EQ(Index(), 0);
        // Without a frame in between, so the first press must already have used up both the
        // callback and the table.
        Btn(c.next ? "NextLevel" : "Restart")->Invoke();
        EXPECT_EQ(calls, before + (c.callback ? 1 : 0)) << "the callback ran once";
        // For the presses made before landing, the delayed push would come due within these
        // frames; it must have been dropped, or the index would rise to 1.
        Frames(7);
        EXPECT_EQ(Index(), 0) << "a second press takes nothing more";
        // Hides the panel in the cases whose callback left it up, so the next case starts from a
        // hidden panel and an index of 0.
        app->HideCommonGameResult();
        EXPECT_EQ(Index(), 0) << "hiding later takes nothing more";
    }
    // A panel shown again without a press keeps one table.
    Show({3, 5, 8, 0});
    Frames(7);
    // Shown again while the first table is still on the stack: the index must stay at 1 and not
    // reach 2, and one hide must bring it back to 0.
    Show({3, 8, 11, 0});
    Frames(7);
    EXPECT_EQ(Index(), 1);
    app->HideCommonGameResult();
    EXPECT_EQ(Index(), 0);
}

TEST_F(ResultTest, ACallbackThatShowsThePanelAgainKeepsTheNewShowsTable) {
    Start("TV");
    // Hides and shows the panel from inside the press that called it. The first show's table must
    // be settled without touching the push the new show has just scheduled.
    std::function<void()> again = [&] {
        app->HideCommonGameResult();
        Show({3, 8, 11, 0});
    };
    Show({3, 5, 8, 0}, nullptr, again);
    Frames(7);
    Btn("NextLevel")->Invoke();
    Frames(7);
    EXPECT_EQ(Index(), 1) << "the new show's table is on the stack";
    EXPECT_TRUE(Shown("Canvas/Result"));
    // The second show was given no callbacks, yet the press still takes its table off.
    Btn("Restart")->Invoke();
    EXPECT_EQ(Index(), 0);
}

TEST(AppManagerGold, TextsOfTheLabelAndTheShortageMessage) {
    EXPECT_EQ(AppManager::GoldShortageTitle, "金币不足");
    // The amount needed is the change with its sign turned. For INT_MIN that is 2147483648, one
    // more than an int can hold, so the sign has to be turned in a wider type.
    const struct {
        int balance, gold;
        const char* text;
    } shortage[] = {{30, -50, "当前金币:30, 需要金币: 50"},
                    {0, -1, "当前金币:0, 需要金币: 1"},
                    {5, INT_MIN, "当前金币:5, 需要金币: 2147483648"}};
    for (const auto& c : shortage)
        EXPECT_EQ(AppManager::GoldShortageText(c.balance, c.gold), c.text);
    // Only a gain gets a plus sign; zero stands bare and a loss carries its own minus.
    const struct {
        int gold;
        const char* text;
    } labels[] = {{10, "+10"}, {50, "+50"}, {0, "0"}, {-50, "-50"}};
    for (const auto& c : labels) EXPECT_EQ(AppManager::GoldChangeText(c.gold), c.text);
}

TEST_F(ResultTest, ChangeGoldUpdatesTheCounterAndLabelOrSaysWhatIsMissing) {
    Start("PhonePortrait", 30);
    // A refused change leaves the saved gold, the counter and the label as they were and only
    // opens the message.
    EXPECT_FALSE(app->ChangeGold(-50));
    EXPECT_TRUE(Shown("Canvas/Confirm"));
    EXPECT_EQ(TextOf("Canvas/Confirm/Title"), "金币不足");
    EXPECT_EQ(TextOf("Canvas/Confirm/Desc"), "当前金币:30, 需要金币: 50");
    EXPECT_EQ(TextOf("Canvas/GoldGroup/Amount"), "30");
    EXPECT_FALSE(Shown("Canvas/GoldAnima"));
    EXPECT_EQ(App::SaveManager::instance->GetGold(), 30);

    EXPECT_TRUE(app->ChangeGold(10));
    EXPECT_EQ(TextOf("Canvas/GoldGroup/Amount"), "40");
    EXPECT_EQ(TextOf("Canvas/GoldAnima"), "+10");
    EXPECT_TRUE(Shown("Canvas/GoldAnima"));
    // The second change comes 60 frames after the first and alters the text without restarting the
    // timer. 59 more frames make 119, just short of 2 s, and two more make 121, just past it;
    // frame 120 itself is avoided because rounding could put it on either side.
    Frames(60);
    EXPECT_TRUE(app->ChangeGold(0)) << "a second change within 2 s";
    EXPECT_EQ(TextOf("Canvas/GoldAnima"), "0");
    Frames(59);
    EXPECT_TRUE(Shown("Canvas/GoldAnima"));
    Frames(2);
    EXPECT_FALSE(Shown("Canvas/GoldAnima")) << "hidden 2 s after the first change";
    // Spending the whole balance is allowed: 40 - 40 leaves 0, and only a result below zero counts
    // as a shortage here.
    EXPECT_TRUE(app->ChangeGold(-40));
    EXPECT_EQ(TextOf("Canvas/GoldAnima"), "-40");
    EXPECT_EQ(TextOf("Canvas/GoldGroup/Amount"), "0");
}

}  // namespace
