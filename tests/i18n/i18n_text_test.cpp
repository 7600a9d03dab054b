// Localised labels: showing and following the region, starting without a manager, leaving the
// chain when destroyed, and shrinking a text that is too wide one frame after it changes.

#include "i18n/i18n_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/engine_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "i18n/language_manager.h"
#include "i18n/register_i18n.h"

namespace {

using App::i18n_Text;
using App::LanguageManager;

// Runs labels and a language manager through real engine frames and reads the result from the Text
// component beside the label. The constructor registers the types and builds a canvas; a test then
// adds labels and, where it wants one, a manager, and calls Frame so that they start. From then on
// SetKey and SetRegion change the text at once, while the font size is fitted when the next frame
// runs. The log capture is declared ahead of the engine, so it is built first and destroyed last.
struct LabelTest : ::testing::Test {
    LabelTest() {
        engine::RegisterEngineTypes();
        game::RegisterI18nTypes();
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    LanguageManager* AddManager() {
        return scene.CreateObject("Managers")->AddComponent<LanguageManager>();
    }
    // A label under the canvas with an authored text and font size.
    i18n_Text* AddLabel(const std::string& key, float fontSize = 40, float maxWidth = 0) {
        engine::SceneObject* o = scene.CreateObject("Label", canvas);
        o->AddComponent<engine::RectTransform>()->SetSize({600, 100});
        auto* text = o->AddComponent<engine::Text>();
        text->SetText("authored");
        text->SetFontSize(fontSize);
        text->wrap = false;
        auto* label = o->AddComponent<i18n_Text>();
        // Set before the frame that starts the label, so that it starts with its key and width
        // limit in place.
        label->mKey = key;
        label->mMaxWidth = maxWidth;
        return label;
    }
    static engine::Text& TextOf(i18n_Text* label) {
        return *label->Owner().GetComponent<engine::Text>();
    }
    void Frame() { eng.RunFrame(1.0f / 60.0f); }

    engine::LogCapture quiet;
    engine::Engine eng;
    engine::Scene& scene = eng.GetScene();
    engine::SceneObject* canvas = nullptr;
};

TEST_F(LabelTest, ShowsItsKeyInTheRegionAndFollowsChanges) {
    // Made before the manager in the same frame: the run order still starts the manager first.
    i18n_Text* title = AddLabel("ChallengeTitle");
    i18n_Text* tile = AddLabel("RavedOdoDaded_TV");
    LanguageManager* manager = AddManager();
    Frame();
    EXPECT_EQ(TextOf(title).GetText(), "Challenge Game");
    EXPECT_EQ(TextOf(tile).GetText(), "RavedOdoDaded_TV");
    EXPECT_EQ(title->mFontSize, 40);
    // No frame runs between the change and the check below, so the label has to be rewritten
    // inside SetRegion itself.
    manager->SetRegion("CN");
    EXPECT_EQ(TextOf(title).GetText(), "挑战游戏");
    tile->SetKey("Pea");
    EXPECT_EQ(TextOf(tile).GetText(), "豆子");
    manager->SetRegion("UK");
    EXPECT_EQ(TextOf(tile).GetText(), "Pea");
    tile->SetKey("");
    EXPECT_EQ(TextOf(tile).GetText(), "");
}

TEST_F(LabelTest, WithoutAManagerOnItsFirstFrameItNeitherTranslatesNorListens) {
    i18n_Text* label = AddLabel("ChallengeTitle");
    Frame();
    EXPECT_EQ(TextOf(label).GetText(), "authored");
    LanguageManager* manager = AddManager();
    Frame();
    manager->SetRegion("CN");
    EXPECT_EQ(TextOf(label).GetText(), "authored");
    // The one listener is the manager's own: a label that found no manager in its first frame does
    // not register later.
    EXPECT_EQ(manager->ListenerCount(), 1u);
}

TEST_F(LabelTest, ADestroyedLabelLeavesTheChain) {
    LanguageManager* manager = AddManager();
    i18n_Text* gone = AddLabel("Lotus");
    i18n_Text* kept = AddLabel("Pea");
    Frame();
    EXPECT_EQ(manager->ListenerCount(), 3u);
    scene.Destroy(gone->GetObject());
    Frame();
    // Down by one before any region change, so the entry does not wait for the next walk of the
    // chain to be dropped.
    EXPECT_EQ(manager->ListenerCount(), 2u);
    manager->SetRegion("CN");
    EXPECT_EQ(TextOf(kept).GetText(), "豆子");
}

TEST(LabelResize, FontSizeIsTheAuthoredSizeScaledToTheMaxWidthRoundedUp) {
    struct Case {
        float maxWidth;
        int fontSize;
        float width;
        int expected;
    };
    // The size is fontSize * maxWidth / width, rounded up, once the text is wider than the limit:
    // 40 * 300 / 700 is 17.14 and gives 18, while a width of 301 gives 39.87 and so 40 again.
    // Widths of 250, 300 and 0 leave the size alone, and a size of 0 stays 0.
    const Case cases[] = {
        {300, 40, 400, 30}, {300, 40, 250, 40}, {300, 40, 300, 40},  {300, 40, 301, 40},
        {300, 40, 600, 20}, {300, 40, 700, 18}, {300, 40, 12000, 1}, {300, 40, 0, 40},
        {100, 28, 150, 19}, {300, 0, 400, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(i18n_Text::FittedFontSize(c.maxWidth, c.fontSize, c.width), c.expected)
            << c.maxWidth << " " << c.fontSize << " " << c.width;
}

// A text of repeated "W" whose width at size 40 is at least `width` (the key answers itself).
std::string TextAtLeast(engine::Text& probe, float width) {
    // Overwrites both the string and the size of the Text it measures with, so callers put them
    // back before they give the label a key. The loop stops at the first width that reaches the
    // target, so the overshoot is at most what the last W added.
    std::string s;
    probe.SetFontSize(40);
    do {
        s += "W";
        probe.SetText(s);
    } while (probe.PreferredWidth() < width);
    return s;
}

TEST_F(LabelTest, ATooWideTextShrinksInTheNextFrameAndAFittingOneKeepsItsSize) {
    AddManager();
    i18n_Text* label = AddLabel("", 40, 300);
    Frame();
    engine::Text& text = TextOf(label);
    const std::string wide = TextAtLeast(text, 400);
    text.SetText("");
    text.SetFontSize(40);
    label->SetKey(wide);
    const float w = text.PreferredWidth();
    ASSERT_GE(w, 400);
    // A width from 400 up to 440 puts the fitted size at 28 to 30: 40 * 300 / 440 is 27.3, rounded
    // up to 28.
    ASSERT_LT(w, 440);
    EXPECT_EQ(text.GetFontSize(), 40) << "not before the next frame";
    Frame();
    EXPECT_EQ(text.GetFontSize(), i18n_Text::FittedFontSize(300, 40, w));
    EXPECT_LE(text.GetFontSize(), 30);
    EXPECT_FALSE(label->mNeedResize);

    // The same text again is judged at the authored size: it stays shrunk, it does not flip back.
    const float shrunk = text.GetFontSize();
    label->ResetText();
    Frame();
    EXPECT_EQ(text.GetFontSize(), shrunk);

    // A text that fits returns to the authored size.
    label->SetKey("Pea");
    ASSERT_LT(text.PreferredWidth(), 300);
    Frame();
    EXPECT_EQ(text.GetFontSize(), 40);
}

TEST_F(LabelTest, AFittingTextKeepsItsAuthoredSize) {
    AddManager();
    i18n_Text* label = AddLabel("", 40, 300);
    Frame();
    engine::Text& text = TextOf(label);
    // At least 250 and, as asserted below, at most 300: close to the limit without passing it.
    const std::string narrow = TextAtLeast(text, 250);
    text.SetText("");
    text.SetFontSize(40);
    label->SetKey(narrow);
    ASSERT_LE(text.PreferredWidth(), 300);
    Frame();
    EXPECT_EQ(text.GetFontSize(), 40);
}

}  // namespace
