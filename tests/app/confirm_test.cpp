// The message box: its height follows the text, a text too long for the screen still fits, and
// the close callback runs once.

#include <gtest/gtest.h>

#include "app/app_manager.h"
#include "app/confirm.h"
#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"

namespace {

// Desc is anchored to the panel's bottom and top with a sizeDelta of -222, so its height is the
// panel's less 222: 400 gives 178. The tests add the same 222 to get from text height to box
// height, so the two must change together.
const char* kBox = R"({"name": "Root", "children": [
  {"name": "Managers", "components": [{"type": "App.AppManager", "mConfirm": {"$ref": "Canvas/Confirm"}}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1334, 750]}], "children": [
    {"name": "Confirm", "active": false, "components": [{"type": "RectTransform"},
       {"type": "App.Confirm", "mPanel": {"$ref": "Canvas/Confirm/Panel"},
        "mTitle": {"$ref": "Canvas/Confirm/Panel/Title"}, "mDesc": {"$ref": "Canvas/Confirm/Panel/Desc"}}],
     "children": [{"name": "Panel", "components": [{"type": "RectTransform", "size": [560, 400]}],
       "children": [
        {"name": "Title", "components": [{"type": "RectTransform", "size": [480, 70]}, {"type": "Text"}]},
        {"name": "Desc", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0],
           "anchorMax": [0.5, 1], "sizeDelta": [480, -222]}, {"type": "Text", "fontSize": 34}]}]}]}]}]})";

class ConfirmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both registrations come before Instantiate, because the JSON names its components by
        // registered type, such as "App.Confirm".
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        auto tmpl = engine::Template::FromJson(nlohmann::json::parse(kBox), "Box.json");
        root = engine::Instantiate(eng, *tmpl, nullptr);
        ASSERT_NE(root, nullptr);
        app = root->FindChild("Managers")->GetComponent<App::AppManager>();
        box = root->FindChild("Canvas/Confirm")->GetComponent<App::Confirm>();
    }
    float BoxHeight() { return box->mPanel->Size().y; }
    std::string Lines(int n) {
        std::string s = "line 1";
        for (int i = 2; i <= n; ++i) s += "\nline " + std::to_string(i);
        return s;
    }

    engine::Engine eng{engine::EngineConfig{.screenWidth = 1334, .screenHeight = 750}};
    engine::SceneObject* root = nullptr;
    App::AppManager* app = nullptr;
    App::Confirm* box = nullptr;
};

TEST_F(ConfirmTest, TheBoxGrowsByTheTextsPreferredHeight) {
    app->ShowConfirm("Title", Lines(2));
    const float two = BoxHeight();
    // Read before the next ShowConfirm, which puts its text into the same mDesc and so changes
    // what PreferredHeight returns.
    const float twoText = box->mDesc->PreferredHeight();
    app->ShowConfirm("Title", Lines(10));
    EXPECT_FLOAT_EQ(BoxHeight() - two, box->mDesc->PreferredHeight() - twoText);
    EXPECT_FLOAT_EQ(BoxHeight(), box->mDesc->PreferredHeight() + 222);
    EXPECT_EQ(box->mTitle->GetText(), "Title");
    EXPECT_TRUE(root->FindChild("Canvas/Confirm")->ActiveSelf());
}

TEST_F(ConfirmTest, AnOverlongTextShrinksToFitTheScreenAndTheNextOneIsFullSizeAgain) {
    std::string longText;
    // The sentence is 18 characters of three UTF-8 bytes each, 54 bytes in all. That is why
    // substr(0, 54) below copies one whole sentence without cutting a character, taking the text
    // from 14 sentences to 54.
    for (int i = 0; i < 14; ++i) longText += "金币不足，请先完成关卡获得更多金币。";
    app->ShowConfirm("Title", longText);
    EXPECT_LE(BoxHeight(), 750 - 2 * App::Confirm::kScreenMargin + 0.01f);
    EXPECT_LT(box->mDesc->GetFontSize(), 34);
    EXPECT_GE(box->mDesc->GetFontSize(), App::Confirm::kMinFontSize);
    // The shrunken text must still fit inside the panel with its 222 of surroundings; the 0.01
    // only absorbs float rounding.
    EXPECT_LE(box->mDesc->PreferredHeight() + 222, BoxHeight() + 0.01f);
    // Beyond what the smallest font holds, the box still stays on the screen.
    for (int i = 0; i < 40; ++i) longText += longText.substr(0, 54);
    app->ShowConfirm("Title", longText);
    EXPECT_LE(BoxHeight(), 750 - 2 * App::Confirm::kScreenMargin + 0.01f);
    EXPECT_EQ(box->mDesc->GetFontSize(), App::Confirm::kMinFontSize);
    app->ShowConfirm("Title", "short");
    // The same box has just been at its smallest font. Each message has to start again from the
    // template's 34, or one long text would leave all later ones small.
    EXPECT_EQ(box->mDesc->GetFontSize(), 34);
}

TEST_F(ConfirmTest, ClosingCallsTheCallbackOnceAndForgetsIt) {
    int calls = 0;
    app->ShowConfirm("Title", "text", [&calls] { ++calls; });
    app->HideConfirm();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(root->FindChild("Canvas/Confirm")->ActiveSelf());
    // Leaves out the callback on purpose: if the first one were still stored, the next HideConfirm
    // would raise the count to 2.
    app->ShowConfirm("Title", "again");
    app->HideConfirm();
    EXPECT_EQ(calls, 1) << "a new message without a callback";
}

}  // namespace
