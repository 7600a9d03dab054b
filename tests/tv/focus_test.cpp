// Remote navigation: moves over focus tables, the focus stack's timing and limits, the confirm
// key, the highlight, and panels that declare their tables as data.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_types.h"
#include "app/games_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "tv/focus.h"
#include "tv/tv_focus_manager.h"
#include "tv/tv_focus_panel.h"

namespace {

using App::FocusTable;
using App::TVFocusManager;

// The consent panel's table: "Quit" left of "Agree", the link "T2" above both.
const FocusTable kConsent = {
    {"Agree", "T2", "", "Quit", ""},
    {"Quit", "T2", "", "", "Agree"},
    {"T2", "", "Agree", "", ""},
};

// Starts at the item of the first row and applies the keys in turn; a null from NextFocusItem
// leaves the current item as it is. A row reads item, up, down, left, right, and an empty cell
// means no neighbour.
TEST(FocusTable, KeySequencesWalkTheTable) {
    struct Case {
        std::vector<int> keys;
        std::string expected;
    };
    // The last case in steps: Left goes from Agree to Quit, the second Left finds an empty cell
    // and stays, Up goes to T2, and Down goes to Agree because the table says so, not back to Quit
    // where the walk came from.
    const Case cases[] = {
        {{}, "Agree"},
        {{App::kFocusLeft}, "Quit"},
        {{App::kFocusLeft, App::kFocusUp}, "T2"},
        {{App::kFocusUp, App::kFocusDown}, "Agree"},
        {{App::kFocusLeft, App::kFocusRight}, "Agree"},
        {{App::kFocusRight, App::kFocusDown}, "Agree"},  // nothing lies that way
        {{App::kFocusUp, App::kFocusUp, App::kFocusLeft}, "T2"},
        {{App::kFocusLeft, App::kFocusLeft, App::kFocusUp, App::kFocusDown}, "Agree"},
    };
    const auto all = [](const std::string&) { return true; };
    for (const Case& c : cases) {
        std::string curr = kConsent[0][0];
        for (int key : c.keys)
            if (const std::string* next = App::NextFocusItem(kConsent, curr, key, all))
                curr = *next;
        EXPECT_EQ(curr, c.expected) << "after " << c.keys.size() << " keys";
    }
}

TEST(FocusTable, UnreachableNeighboursAndUnknownItemsStayPut) {
    // The predicate gets the cell as it is written in the table and says whether that item can
    // take the focus now.
    const auto noQuit = [](const std::string& cell) { return cell != "Quit"; };
    EXPECT_EQ(App::NextFocusItem(kConsent, "Agree", App::kFocusLeft, noQuit), nullptr);
    // No other neighbour is tried instead.
    EXPECT_EQ(*App::NextFocusItem(kConsent, "Agree", App::kFocusUp, noQuit), "T2");
    const auto all = [](const std::string&) { return true; };
    EXPECT_EQ(App::NextFocusItem(kConsent, "Missing", App::kFocusUp, all), nullptr);
    // Neither 0 nor 5 names a direction. Used as a plain index into the five names of a row, 0
    // would give the item itself and 5 would run past the end, so both must give null.
    EXPECT_EQ(App::NextFocusItem(kConsent, "Agree", 0, all), nullptr);
    EXPECT_EQ(App::NextFocusItem(kConsent, "Agree", 5, all), nullptr);
    // Only the first row of an item counts.
    const FocusTable twice = {
        {"A", "B", "", "", ""}, {"A", "C", "", "", ""}, {"B", "", "", "", ""}};
    EXPECT_EQ(*App::NextFocusItem(twice, "A", App::kFocusUp, all), "B");
}

// CheckFocusTable returns an empty string for a usable table and a complaint otherwise. Item names
// are appended directly to the base path, so a base without its closing slash is refused, and so
// is an empty base under short names. A table of full paths, which start with a slash, needs no
// base.
TEST(FocusTable, DataIsChecked) {
    EXPECT_EQ(App::CheckFocusTable(kConsent, "/Canvas/TVFirst/Panel/"), "");
    EXPECT_NE(App::CheckFocusTable({}, "/A/"), "");
    EXPECT_NE(App::CheckFocusTable(kConsent, "/Canvas/TVFirst/Panel"), "");
    EXPECT_NE(App::CheckFocusTable(kConsent, ""), "");
    EXPECT_EQ(App::CheckFocusTable({{"/A/B", "", "", "", ""}}, ""), "");
}

// A small TV screen: four buttons in a row, a panel with two buttons, and the highlight.
const char* kScreen = R"({"name": "Root", "children": [
  {"name": "Managers", "components": [
    {"type": "App.TVFocusManager", "mTVFocus": {"$ref": "Canvas/Highlight"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1334, 750]}],
   "children": [
    {"name": "Row", "components": [{"type": "RectTransform", "size": [1000, 200]}], "children": [
      {"name": "A", "position": [-300, 0], "components": [{"type": "RectTransform", "size": [100, 60]}, {"type": "Button"}]},
      {"name": "B", "position": [-100, 0], "components": [{"type": "RectTransform", "size": [120, 60]}, {"type": "Button"}]},
      {"name": "C", "position": [100, 0], "components": [{"type": "RectTransform", "size": [100, 80]}, {"type": "Button"}]},
      {"name": "D", "position": [300, 0], "active": false, "components": [{"type": "RectTransform", "size": [100, 60]}, {"type": "Button"}]}]},
    {"name": "Panel", "active": false, "position": [0, 200], "components": [{"type": "RectTransform", "size": [600, 200]},
       {"type": "App.TVFocusPanel", "mBasePath": "/Root(Clone)/Canvas/Panel/",
        "mTable": [["Ok", "", "", "Cancel", ""], ["Cancel", "", "", "", "Ok"]]}], "children": [
      {"name": "Ok", "position": [100, 0], "components": [{"type": "RectTransform", "size": [160, 90]}, {"type": "Button"}]},
      {"name": "Cancel", "position": [-100, 0], "components": [{"type": "RectTransform", "size": [160, 90]}, {"type": "Button"}]}]},
    {"name": "Highlight", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "size": [10, 10]}]}]}]})";

// The instantiated root is called Root(Clone), so full paths start with that name. FindChild on
// the root takes paths without it.
const std::string kRow = "/Root(Clone)/Canvas/Row/";
// B's down cell leaves the row by a full path, and that item has a row here under the same full
// path, so the way back up to B works. D starts inactive, which makes C's right cell a neighbour
// that cannot be reached at first.
const FocusTable kRowTable = {
    {"A", "", "", "", "B"},
    {"B", "", "/Root(Clone)/Canvas/Panel/Ok", "A", "C"},
    {"C", "", "", "B", "D"},
    {"D", "", "", "C", ""},
    {"/Root(Clone)/Canvas/Panel/Ok", "B", "", "", ""},
};

class TVFocusTest : public ::testing::Test {
protected:
    // EntryDevice is static and outlives the test, so the old value is saved before "TV" is set
    // and put back in TearDown, which runs even if an assertion here fails. It is set before the
    // first frame because the manager gives focus only in TV mode.
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        mSavedDevice = QuovaApp::GamesData::EntryDevice;
        QuovaApp::GamesData::EntryDevice = "TV";
        auto tmpl = engine::Template::FromJson(nlohmann::json::parse(kScreen), "Screen.json");
        root = engine::Instantiate(eng, *tmpl, nullptr);
        ASSERT_NE(root, nullptr);
        Frame();
        manager = TVFocusManager::instance;
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { QuovaApp::GamesData::EntryDevice = mSavedDevice; }

    void Frame() { eng.RunFrame(1.0f / 60.0f); }
    // Seven frames of 1/60 s are about 0.117 s, just past the 0.1 s that a push or replace waits
    // before it lands.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Long enough for a push or replace to land.
    void Settle() { Frames(7); }
    // The key is queued first and handled by the frame that follows, so its effect can be checked
    // as soon as this returns.
    void Press(engine::Key key) {
        eng.GetInput().PressKey(key);
        Frame();
    }
    engine::SceneObject* Get(const std::string& path) { return root->FindChild(path); }
    engine::RectTransform* Rect(const std::string& path) {
        return Get(path)->GetComponent<engine::RectTransform>();
    }
    engine::RectTransform* Highlight() { return Rect("Canvas/Highlight"); }
    std::string Focused() { return manager->FocusedPath(); }

    engine::Engine eng;
    engine::SceneObject* root = nullptr;
    TVFocusManager* manager = nullptr;

private:
    std::string mSavedDevice;
};

TEST_F(TVFocusTest, ReplaceFillsTheBaseAndPushAndPopReturnToTheItemItHad) {
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    EXPECT_EQ(manager->mIndex, 0);
    EXPECT_EQ(Focused(), kRow + "A");
    Press(engine::Key::Right);
    EXPECT_EQ(Focused(), kRow + "B");

    // Showing the panel is enough to push: its TVFocusPanel hands its own table to the manager,
    // which puts it in slot 1 after the delay.
    Get("Canvas/Panel")->SetActive(true);
    Settle();
    EXPECT_EQ(manager->mIndex, 1);
    EXPECT_EQ(Focused(), "/Root(Clone)/Canvas/Panel/Ok");
    Press(engine::Key::Left);
    EXPECT_EQ(Focused(), "/Root(Clone)/Canvas/Panel/Cancel");

    Get("Canvas/Panel")->SetActive(false);
    // Checked before any frame runs, because a pop takes effect immediately. Slot 0 kept its own
    // current item all along, so the focus comes back to B and not to the table's first item.
    EXPECT_EQ(manager->mIndex, 0);
    Frame();
    EXPECT_EQ(Focused(), kRow + "B");
}

TEST_F(TVFocusTest, PushLandsAfterATenthOfASecondAndPopAtOnce) {
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    manager->PushFocusData(FocusTable{{"C", "", "", "", ""}}, kRow);
    Frames(5);  // 5/60 s: not yet; the old table still answers the arrows
    EXPECT_EQ(manager->mIndex, 0);
    Press(engine::Key::Right);  // the sixth frame, at 0.1 s: the push lands after the keys
    EXPECT_EQ(manager->mIndex, 1);
    EXPECT_EQ(Focused(), kRow + "C");
    // The Right in the sixth frame still went to the base table and moved it from A to B. Writing
    // A here shows that the pop reads whatever slot 0 holds now.
    manager->mFocusList[0]->mCurr = "A";
    manager->PopFocusData();
    EXPECT_EQ(manager->mIndex, 0);
    EXPECT_EQ(Focused(), kRow + "A");
    // More pops than pushes: no focus, the highlight hides, keys do nothing.
    manager->PopFocusData();
    Frame();
    // With the index at -1 there is no slot to read, so GetFocus gives null instead of a table.
    EXPECT_EQ(manager->GetFocus(), nullptr);
    EXPECT_FALSE(Get("Canvas/Highlight")->ActiveSelf());
}

TEST_F(TVFocusTest, WhileAPanelsTableIsOnItsWayConfirmClicksNothingBelow) {
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    int below = 0, ok = 0;
    Get("Canvas/Row/A")->GetComponent<engine::Button>()->AddListener([&below] { ++below; });
    Get("Canvas/Panel/Ok")->GetComponent<engine::Button>()->AddListener([&ok] { ++ok; });
    // A quick second press just after a panel opened would open the screen's button under it.
    Get("Canvas/Panel")->SetActive(true);
    Frame();
    // This is the second frame after the panel was shown and the pad press below falls in the
    // third, about 0.05 s in, so the panel's table is still waiting. Confirm must not fall through
    // to A, which slot 0 still holds.
    Press(engine::Key::Return);
    eng.GetInput().PressPadButton(1, engine::PadButton::A);
    Frame();
    EXPECT_EQ(below, 0);
    Settle();
    ASSERT_EQ(manager->mIndex, 1);
    Press(engine::Key::Return);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(TVFocusTest, PushesPastTheTopAndReplacesBelowTheBaseAreRefused) {
    engine::LogCapture log;
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    // All nine are requested before a frame runs. Each waits on its own and lands in the next
    // slot, so they fill 1 to 9 above the base instead of replacing one another.
    for (int i = 1; i <= 9; ++i) manager->PushFocusData(FocusTable{{"C", "", "", "", ""}}, kRow);
    Settle();
    EXPECT_EQ(manager->mIndex, 9);
    EXPECT_EQ(log.ErrorCount(), 0);
    // Slots run from 0 to 9. This push would need slot 10, so it is logged and dropped, and the
    // top table keeps the focus.
    manager->PushFocusData(FocusTable{{"A", "", "", "", ""}}, kRow);
    Settle();
    EXPECT_EQ(manager->mIndex, 9);
    EXPECT_EQ(Focused(), kRow + "C");
    EXPECT_TRUE(log.Contains("PushFocusData: slot 10 is outside the focus stack"));

    // Ten pops take the index from 9 to -1. A replace writes to the current slot, and at -1 there
    // is none, so it is refused, while a push moves up one first and finds slot 0.
    for (int i = 0; i < 10; ++i) manager->PopFocusData();
    EXPECT_EQ(manager->mIndex, -1);
    log.Clear();
    manager->ReplaceFocusData(FocusTable{{"A", "", "", "", ""}}, kRow);
    Settle();
    EXPECT_EQ(manager->mIndex, -1);
    EXPECT_TRUE(log.Contains("ReplaceFocusData: slot -1 is outside the focus stack"));
    // A push from -1 lands in slot 0 again.
    manager->PushFocusData(FocusTable{{"B", "", "", "", ""}}, kRow);
    Settle();
    EXPECT_EQ(manager->mIndex, 0);
    EXPECT_EQ(Focused(), kRow + "B");
}

TEST_F(TVFocusTest, ConfirmClicksEvenADisabledButtonAndWinsOverArrows) {
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    int clicks = 0;
    auto* a = Get("Canvas/Row/A")->GetComponent<engine::Button>();
    a->AddListener([&clicks] { ++clicks; });
    a->SetInteractable(false);
    // Both keys are down in the same frame. Confirm is taken and the arrow is dropped, so the
    // focus stays on A although B lies to its right.
    eng.GetInput().PressKey(engine::Key::Return);
    eng.GetInput().PressKey(engine::Key::Right);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Focused(), kRow + "A");
    // Keypad Enter and pad A of pads 1 to 3 confirm too; pad 4 does not.
    Press(engine::Key::KeypadEnter);
    for (int pad = 1; pad <= 4; ++pad) {
        eng.GetInput().PressPadButton(pad, engine::PadButton::A);
        Frame();
    }
    // One click from Return, one from keypad Enter and three from pads 1 to 3 make five.
    EXPECT_EQ(clicks, 5);
    // Two arrows in one frame: only the first of up, down, left, right is taken, even when it
    // leads nowhere.
    Press(engine::Key::Right);
    EXPECT_EQ(Focused(), kRow + "B");
    // B has nothing above it, so Up leads nowhere, and Left is not tried after it although A lies
    // there. In the next pair Down is chosen first and its target is hidden, so Right does not go
    // to C either.
    eng.GetInput().PressKey(engine::Key::Up);
    eng.GetInput().PressKey(engine::Key::Left);
    Frame();
    EXPECT_EQ(Focused(), kRow + "B");
    eng.GetInput().PressKey(engine::Key::Down);  // the panel's Ok: hidden
    eng.GetInput().PressKey(engine::Key::Right);
    Frame();
    EXPECT_EQ(Focused(), kRow + "B");
}

TEST_F(TVFocusTest, AFullPathNeighbourIsReachedWithoutTheBasePath) {
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    Press(engine::Key::Right);
    // Shown without handing over its own table.
    Get("Canvas/Panel")->GetComponent<App::TVFocusPanel>()->SetEnabled(false);
    Get("Canvas/Panel")->SetActive(true);
    // The panel's own component was switched off before the panel was shown, so nothing was pushed
    // and the row's table still answers the keys.
    int clicks = 0;
    Get("Canvas/Panel/Ok")->GetComponent<engine::Button>()->AddListener([&clicks] { ++clicks; });
    // A cell that starts with a slash is used as it stands, without the base path in front. Its
    // text becomes the current item, which is how the row with the same full path is found for the
    // next key.
    Press(engine::Key::Down);
    EXPECT_EQ(Focused(), "/Root(Clone)/Canvas/Panel/Ok");
    Press(engine::Key::Return);
    EXPECT_EQ(clicks, 1);
    Press(engine::Key::Up);
    EXPECT_EQ(Focused(), kRow + "B");
}

TEST_F(TVFocusTest, InactiveNeighboursAndHiddenPanelsHoldTheFocus) {
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    Press(engine::Key::Right);
    Press(engine::Key::Right);
    EXPECT_EQ(Focused(), kRow + "C");
    Press(engine::Key::Right);  // D is inactive
    EXPECT_EQ(Focused(), kRow + "C");
    Get("Canvas/Row/D")->SetActive(true);
    Press(engine::Key::Right);
    EXPECT_EQ(Focused(), kRow + "D");
    // The focused item hidden: highlight hidden, keys ignored.
    Get("Canvas/Row/D")->SetActive(false);
    // C lies to the left and is active, but a hidden item answers no keys, so the focus stays
    // recorded on D.
    Press(engine::Key::Left);
    EXPECT_FALSE(Get("Canvas/Highlight")->ActiveSelf());
    EXPECT_EQ(Focused(), kRow + "D");
}

TEST_F(TVFocusTest, AFirstItemNotShownYetIsReportedAndHighlightedOnceShown) {
    engine::LogCapture log;
    // D is inactive when the table lands. The table is taken all the same and D stays its current
    // item; only the log line tells of it. The highlight follows the item's visibility frame by
    // frame, so showing D later needs no new replace.
    manager->ReplaceFocusData(FocusTable{{"D", "", "", "C", ""}, {"C", "", "", "", "D"}}, kRow);
    Settle();
    EXPECT_TRUE(log.Contains("ReplaceFocusData no gui!"));
    EXPECT_EQ(manager->mIndex, 0);
    EXPECT_FALSE(Get("Canvas/Highlight")->ActiveSelf());
    Get("Canvas/Row/D")->SetActive(true);
    Frame();
    EXPECT_TRUE(Get("Canvas/Highlight")->ActiveSelf());
}

TEST_F(TVFocusTest, TheHighlightGlidesAt3000UnitsASecondAndTakesTheSizeAtOnce) {
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    // Let it land on A, then jump to D far away.
    Frames(60);
    const engine::Vec2 a = Rect("Canvas/Row/A")->CanvasRect().Center();
    // Exact equality holds because the highlight ends on the target itself and does not merely
    // come close to it.
    EXPECT_EQ(Highlight()->CanvasRect().Center(), a);
    Get("Canvas/Row/D")->SetActive(true);
    // Setting the current item directly makes one jump of 600 units, from -300 to 300, without
    // stops at B and C on the way.
    manager->mFocusList[0]->mCurr = "D";
    Frame();
    const engine::Vec2 d = Rect("Canvas/Row/D")->CanvasRect().Center();
    EXPECT_NEAR(Highlight()->CanvasRect().Center().x, a.x + 50, 0.01);  // 3000 / 60
    // D is 100 by 60, and the highlight is 30 larger each way: 130 by 90. It has this size in the
    // first frame, while it is still far from D.
    EXPECT_NEAR(Highlight()->Size().x, 130, 1e-4);
    EXPECT_NEAR(Highlight()->Size().y, 90, 1e-4);
    // With the frame already run this makes 11, or 550 units, which is still short of D. The
    // twelfth frame covers the last 50.
    Frames(10);  // 600 units: 12 frames of 50
    EXPECT_LT(Highlight()->CanvasRect().Center().x, d.x);
    Frame();
    EXPECT_EQ(Highlight()->CanvasRect().Center(), d);
}

TEST_F(TVFocusTest, OutsideTVModeNothingIsFocused) {
    QuovaApp::GamesData::EntryDevice = "PhoneLandscape";
    // In this mode the replace gives no focus, yet the index is 0 as at the start, so the single
    // pop below brings it to -1.
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    EXPECT_EQ(manager->GetFocus(), nullptr);
    EXPECT_FALSE(Get("Canvas/Highlight")->ActiveSelf());
    manager->PopFocusData();  // pops count in every mode
    EXPECT_EQ(manager->mIndex, -1);
}

TEST_F(TVFocusTest, APanelClosedBeforeItsTableLandedLeavesTheStackAsItFoundIt) {
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    Get("Canvas/Panel")->SetActive(true);
    // Two frames are about 0.033 s, so the panel's push has not landed when the panel is hidden.
    // Hiding must drop that waiting push and must not pop, as a pop would take away the base.
    // Settling afterwards shows that nothing lands late.
    Frames(2);
    Get("Canvas/Panel")->SetActive(false);
    Settle();
    EXPECT_EQ(manager->mIndex, 0);
    EXPECT_EQ(Focused(), kRow + "A");
    // Shown and hidden twice more, properly: back to the base each time.
    for (int i = 0; i < 2; ++i) {
        Get("Canvas/Panel")->SetActive(true);
        Settle();
        EXPECT_EQ(manager->mIndex, 1);
        Get("Canvas/Panel")->SetActive(false);
        EXPECT_EQ(manager->mIndex, 0);
    }
}

TEST_F(TVFocusTest, ABrokenTableOnAPanelIsOneErrorLineAndNoFocus) {
    engine::LogCapture log;
    auto* panel = Get("Canvas/Panel")->GetComponent<App::TVFocusPanel>();
    // A row needs five names and this one has three. The panel reports it once when shown and
    // pushes nothing, so the index stays on the base.
    panel->mTable = {{"Ok", "", ""}};
    Get("Canvas/Panel")->SetActive(true);
    Settle();
    EXPECT_EQ(manager->mIndex, 0);
    EXPECT_TRUE(log.Contains("row 0 has 3 names"));
    EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(TVFocusTest, ATableSetAtRunTimeIsPushedWhenShownAndTakesTheOldOnesSlotWhileShown) {
    manager->ReplaceFocusData(kRowTable, kRow);
    Settle();
    const std::string panelPath = "/Root(Clone)/Canvas/Panel/";
    auto* panel = Get("Canvas/Panel")->GetComponent<App::TVFocusPanel>();
    // Set while the panel is hidden, this only changes what the next showing will push. Cancel
    // comes first here, unlike in the JSON table, which tells the two apart.
    panel->SetTable({{"Cancel", "", "", "", "Ok"}, {"Ok", "", "", "Cancel", ""}});
    Get("Canvas/Panel")->SetActive(true);
    Settle();
    EXPECT_EQ(manager->mIndex, 1);
    EXPECT_EQ(Focused(), panelPath + "Cancel") << "the table set while hidden";

    // While the panel is shown, its table already holds slot 1. The new one has to replace it
    // there: a second push would reach slot 2, and the single pop on hiding would leave one of the
    // panel's tables on the stack.
    panel->SetTable({{"Ok", "", "", "Cancel", ""}, {"Cancel", "", "", "", "Ok"}});
    Settle();
    EXPECT_EQ(manager->mIndex, 1) << "in the old table's slot, not above it";
    EXPECT_EQ(Focused(), panelPath + "Ok");
    Press(engine::Key::Left);
    EXPECT_EQ(Focused(), panelPath + "Cancel");

    Get("Canvas/Panel")->SetActive(false);
    EXPECT_EQ(manager->mIndex, 0) << "one pop for the one panel";
    EXPECT_EQ(Focused(), kRow + "A");
}

}  // namespace
