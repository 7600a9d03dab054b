// The first-run consent panel and the privacy reader: what agreeing stores, quitting, and how the
// reader pages and glides.

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/ui/scroll_view.h"
#include "tv/tv_first.h"
#include "tv/tv_privacy.h"

namespace {

// Builds a canvas with the consent panel and a hidden reader from this JSON, then calls their
// button handlers directly and runs frames of 1/60 s. TVFirst writes the setting, asks the engine
// to quit or shows TVPrivacy. The reader's paging handlers only move a target, mScrollY, and the
// scroll view follows it during later frames, so a test must run frames before it reads the view.
// Positions are normalized: 1 is the top of the text and 0 its end.
const char* kPanels = R"({"name": "Root", "children": [
  {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1334, 750]}],
   "children": [
    {"name": "TVFirst", "components": [{"type": "RectTransform"},
       {"type": "App.TVFirst", "mTVPrivacy": {"$ref": "Canvas/TVPrivacy"}}]},
    {"name": "TVPrivacy", "active": false, "components": [{"type": "RectTransform"},
       {"type": "App.TVPrivacy", "mScroller": {"$ref": "Canvas/TVPrivacy/Scroll"}}], "children": [
      {"name": "Scroll", "components": [{"type": "RectTransform", "size": [400, 300]},
         {"type": "ScrollView", "content": {"$ref": "Canvas/TVPrivacy/Scroll/Content"}}],
       "children": [{"name": "Content", "components": [{"type": "RectTransform",
          "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 1300]}]}]}]}]}]})";

class ConsentTest : public ::testing::Test {
protected:
    // The types are registered before the template is instantiated, since its components are given
    // by type name. FindChild takes paths below the root and also finds the reader, which starts
    // inactive.
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        auto tmpl = engine::Template::FromJson(nlohmann::json::parse(kPanels), "Panels.json");
        root = engine::Instantiate(eng, *tmpl, nullptr);
        ASSERT_NE(root, nullptr);
        first = root->FindChild("Canvas/TVFirst")->GetComponent<App::TVFirst>();
        reader = root->FindChild("Canvas/TVPrivacy")->GetComponent<App::TVPrivacy>();
        Frame();
    }
    void Frame() { eng.RunFrame(1.0f / 60.0f); }
    engine::ScrollView* View() { return reader->mScroller.Get(); }

    engine::Engine eng;
    engine::SceneObject* root = nullptr;
    App::TVFirst* first = nullptr;
    App::TVPrivacy* reader = nullptr;
};

TEST_F(ConsentTest, AgreeingStoresTwoAtOnceAndHidesThePanel) {
    first->OnAgree();
    EXPECT_EQ(eng.Settings().GetInt("TVFirst"), 2);
    EXPECT_FALSE(eng.Settings().HasPendingWrites()) << "flushed at once";
    EXPECT_FALSE(root->FindChild("Canvas/TVFirst")->ActiveSelf());
}

TEST_F(ConsentTest, QuittingStoresNothingAndEndsTheRun) {
    first->OnQuit();
    EXPECT_TRUE(eng.QuitRequested());
    EXPECT_FALSE(eng.Settings().HasKey("TVFirst"));
}

TEST_F(ConsentTest, TheLinkOpensTheReaderOverThePanel) {
    first->onPrivacy();
    EXPECT_TRUE(root->FindChild("Canvas/TVPrivacy")->ActiveSelf());
    EXPECT_TRUE(root->FindChild("Canvas/TVFirst")->ActiveSelf());
    reader->OnClose();
    EXPECT_FALSE(root->FindChild("Canvas/TVPrivacy")->ActiveSelf());
}

TEST_F(ConsentTest, TenPagesDownSetTheTargetToThreeQuartersAndTheViewGlidesThere) {
    first->onPrivacy();
    Frame();
    ASSERT_FLOAT_EQ(View()->VerticalNormalizedPosition(), 1);
    // Each call takes 0.025 off the target, so ten bring it from 1 to 0.75. No frame runs in
    // between, so the view has not moved yet.
    for (int i = 0; i < 10; ++i) reader->OnNext();
    EXPECT_NEAR(reader->mScrollY, 0.75f, 1e-6);
    Frame();
    EXPECT_NEAR(View()->VerticalNormalizedPosition(), 0.975f, 1e-4) << "a tenth of the gap";
    Frame();
    // The gap left after the first frame is 0.225, and a tenth of it is 0.0225: 0.975 - 0.0225 =
    // 0.9525.
    EXPECT_NEAR(View()->VerticalNormalizedPosition(), 0.9525f, 1e-4);
    // A gap that shrinks to nine tenths each frame falls from 0.25 to about 1e-10 in this time,
    // which is below what a float near 0.75 can show.
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_FLOAT_EQ(View()->VerticalNormalizedPosition(), reader->mScrollY) << "it arrives";
}

TEST_F(ConsentTest, TheTargetStaysInsideTheTextAndADragDriftsBack) {
    first->onPrivacy();
    reader->OnPrev();
    EXPECT_EQ(reader->mScrollY, 1);
    // 45 steps of 0.025 would come to 1.125, more than the whole range, so the target has to stop
    // at exactly 0.
    for (int i = 0; i < 45; ++i) reader->OnNext();
    EXPECT_EQ(reader->mScrollY, 0);
    for (int i = 0; i < 300; ++i) Frame();
    // A finger moved the text: it drifts back by a tenth of the gap each frame.
    View()->SetVerticalNormalizedPosition(0.5f);
    Frame();
    EXPECT_NEAR(View()->VerticalNormalizedPosition(), 0.45f, 1e-4);
    // Reopened, it continues where it was left.
    reader->OnClose();
    first->onPrivacy();
    Frame();
    EXPECT_EQ(reader->mScrollY, 0);
}

}  // namespace
