// Scroll views driven by code and by a finger, drawn by the software renderer: normalized
// positions, dragging, coasting, elastic ends, clipping and presses inside the window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_types.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "tests/engine/pixel_checks.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;

// A 375 x 667 screen under a 750 x 1334 canvas: one pixel is two canvas units. The window is
// 400 x 600 units around the centre: pixels x 87.5..287.5, y 183.5..483.5. Rows are 100 units
// (50 pixels) high, red for even rows and green for odd ones, each a button.
struct ScrollViewTest : ::testing::Test {
    // Build names its components by type string, so the types must be registered before a template
    // is instantiated. gtest makes a new fixture for each test, so registration also has to stand
    // being repeated within one process.
    ScrollViewTest() {
        engine::RegisterEngineTypes();
        engine::RegisterLayoutTypes();
    }
    engine::Engine engine{engine::EngineConfig{.screenWidth = 375, .screenHeight = 667}};
    // Declared after `engine` because members are initialised in declaration order and this one
    // refers into it.
    engine::Scene& scene = engine.GetScene();
    // These two pointers are null until Build runs, and each Build points them at the canvas it
    // has just made.
    engine::ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> clicks;

    // `scrollFields` and `contentKeys` are extra JSON members (with a trailing comma).
    void Build(int rows, const std::string& scrollFields = "",
               const std::string& contentKeys = "") {
        // The content is anchored to the window's top edge with its pivot on its own top. Anchored
        // y is therefore 0 when the tops meet and grows as the content moves up. Its height starts
        // at zero and comes from the layout's `fitContent`, which is why positions that depend on
        // the height need the rows to be laid out.
        const std::string json = R"({
          "name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [{"name": "Scroll", "components": [
            {"type": "RectTransform", "size": [400, 600]},
            {"type": "ScrollView", )" + scrollFields + R"(
             "content": {"$ref": "Scroll/Viewport/Content"},
             "viewport": {"$ref": "Scroll/Viewport"}}],
           "children": [{"name": "Viewport", "components": [
             {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
              "sizeDelta": [0, 0]},
             {"type": "RectMask"}, {"type": "Image", "color": [0, 0, 0, 0]}],
            "children": [{"name": "Content", )" + contentKeys + R"( "components": [
              {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
               "pivot": [0.5, 1], "sizeDelta": [0, 0]},
              {"type": "VerticalLayout", "fitContent": true, "expandAcross": true}]}]}]}]})";
        auto t = engine::Template::FromJson(engine::Json::parse(json), "scroll.json");
        SceneObject* root = engine::Instantiate(engine, *t, nullptr);
        // A fatal gtest assertion returns from the enclosing function, which is why Build returns
        // void.
        ASSERT_NE(root, nullptr);
        scroll = root->FindChild("Scroll")->GetComponent<engine::ScrollView>();
        content = root->FindChild("Scroll/Viewport/Content")->GetComponent<RectTransform>();
        clicks.assign(size_t(rows), 0);
        for (int i = 0; i < rows; ++i) {
            SceneObject* row = scene.CreateObject("Row" + std::to_string(i), &content->Owner());
            row->AddComponent<RectTransform>()->sizeDelta = {100, 100};
            row->AddComponent<engine::Image>()->color =
                i % 2 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
            // The listener captures the row's index and not a pointer into `clicks`, because a
            // later Build reassigns that vector.
            row->AddComponent<engine::Button>()->AddListener([this, i] { ++clicks[size_t(i)]; });
        }
    }

    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // In canvas units: 0 shows the top, and with ten rows 400 shows the bottom. One pixel of
    // finger travel is worth 2.
    float ContentY() const { return content->AnchoredPosition().y; }
    // The finger at pixel column 187, each event followed by a frame.
    void Press(float y) {
        engine.GetInput().PointerDown({187, y});
        Frame();
    }
    void Move(float y) {
        engine.GetInput().PointerMove({187, y});
        Frame();
    }
    void Release(float y) {
        engine.GetInput().PointerUp({187, y});
        Frame();
    }
    // Down and up at the same spot, a frame apart, so the drag threshold is not crossed and the
    // press can count as a click.
    void Tap(float y) {
        Press(y);
        Release(y);
    }
    int TotalClicks() const {
        int n = 0;
        for (int c : clicks) n += c;
        return n;
    }
    // Reads what the last frame drew, so a Frame must follow a change of position before its
    // pixels are checked.
    Color Pixel(int x, int y) {
        return engine.GetSubsystem<engine::RenderSystem>().Device()->PixelAt(x, y);
    }
};

TEST_F(ScrollViewTest, NormalizedPositionMovesContentBetweenTopAndBottom) {
    Build(10);  // 1000 units of content in a 600-unit window: 400 units of travel
    Frame();
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(ContentY(), 0);
    EXPECT_FLOAT_EQ(content->Size().y, 1000) << "the layout fits the content to its rows";

    struct Case {
        float set, contentY, reads;
    };
    // The content's y is (1 - position) x 400, so 0.25 gives 300. Values outside 0..1 are clamped:
    // 1.5 acts as 1 and -2 as 0.
    const Case cases[] = {{0, 400, 0},    {0.5f, 200, 0.5f}, {1, 0, 1},
                          {0.25f, 300, 0.25f}, {1.5f, 0, 1},  {-2, 400, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        scroll->SetVerticalNormalizedPosition(c.set);
        // Checked before a frame has run: the setter moves the content at once.
        EXPECT_NEAR(ContentY(), c.contentY, 0.01f);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.reads, 1e-4f);
        Frames(3);
        EXPECT_NEAR(ContentY(), c.contentY, 0.01f) << "content at rest stays put";
    }

    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    // With the content at 400 its top is at pixel 183.5 - 200 = -16.5, so row 9, an odd and
    // therefore green one, covers 433.5..483.5.
    ExpectColor(Pixel(187, 458), 0, 1, 0, "the last row at the bottom of the window");
    // Row 3 covers 133.5..183.5 here and would show green at 170 without the clipping.
    ExpectColor(Pixel(187, 170), 0, 0, 0, "rows above the window are clipped");

    scroll->SetVerticalNormalizedPosition(0.5f);
    engine::Json dump;
    scroll->Dump(dump);
    EXPECT_NEAR(dump["fields"]["verticalNormalizedPosition"].get<float>(), 0.5f, 1e-4f);
}

TEST_F(ScrollViewTest, HorizontalNormalizedPositionRunsFromLeftToRight) {
    // This view names no viewport, so its own 400-unit rectangle is the window. The strip hangs
    // from the left edge with its pivot on its own left, so x is 0 at the start and goes negative
    // as the view scrolls right.
    auto t = engine::Template::FromJson(engine::Json::parse(R"({
      "name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "View", "components": [
        {"type": "RectTransform", "size": [400, 300]}, {"type": "RectMask"},
        {"type": "ScrollView", "horizontal": true, "vertical": false,
         "content": {"$ref": "View/Strip"}}],
       "children": [{"name": "Strip", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
          "sizeDelta": [0, 0]},
         {"type": "HorizontalLayout", "fitContent": true, "spacing": 50}],
        "children": [{"components": [{"type": "RectTransform", "size": [200, 100]}]},
                     {"components": [{"type": "RectTransform", "size": [200, 100]}]},
                     {"components": [{"type": "RectTransform", "size": [200, 100]}]},
                     {"components": [{"type": "RectTransform", "size": [200, 100]}]}]}]}]})"),
                                        "strip.json");
    SceneObject* root = engine::Instantiate(engine, *t, nullptr);
    ASSERT_NE(root, nullptr);
    auto* view = root->FindChild("View")->GetComponent<engine::ScrollView>();
    auto* strip = root->FindChild("View/Strip")->GetComponent<RectTransform>();
    Frame();
    // 4 x 200 + 3 x 50 = 950 units in a 400-unit window.
    EXPECT_FLOAT_EQ(strip->Size().x, 950);
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 0);
    // Travel is 950 - 400 = 550 units, so x is -550 times the position: half way is -275.
    const float cases[][2] = {{0, 0}, {1, -550}, {0.5f, -275}};
    for (const auto& c : cases) {
        view->SetHorizontalNormalizedPosition(c[0]);
        EXPECT_NEAR(strip->AnchoredPosition().x, c[1], 0.01f) << c[0];
    }
}

TEST_F(ScrollViewTest, NewScrollViewShowsTheTopUnlessThePositionWasSet) {
    // A position given to the content object is not a scroll position. The view reports the top
    // even before the first frame, and that frame puts the content at 0 instead of 250.
    Build(10, "", R"("position": [0, 250],)");
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    Frame();
    EXPECT_FLOAT_EQ(ContentY(), 0);

    // Build adds the rows after the template has been instantiated, when the content is still
    // empty. The view has to hold on to the requested 0 and apply it once the layout knows the
    // full 1000 units.
    Build(10, R"("verticalNormalizedPosition": 0,)");
    Frame();
    EXPECT_NEAR(ContentY(), 400, 0.01f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);

    // Code that fills the content and picks a position before the first frame.
    Build(0);
    // 20 rows of 50 units make 1000 again, so half of the 400 units of travel is 200. No layout
    // has run when the position is set.
    for (int i = 0; i < 20; ++i) {
        SceneObject* row = scene.CreateObject("More", &content->Owner());
        row->AddComponent<RectTransform>()->sizeDelta = {100, 50};
    }
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frame();
    EXPECT_NEAR(ContentY(), 200, 0.01f);
}

TEST_F(ScrollViewTest, DragStartedOnAButtonScrollsWithTheFingerAndDoesNotClick) {
    Build(10);
    Frame();
    Press(400);  // on row 3
    Move(392);
    EXPECT_FLOAT_EQ(ContentY(), 0) << "within the drag threshold nothing scrolls";
    // Each pixel up is two canvas units up; the content stays under the finger.
    const float steps[][2] = {{370, 60}, {340, 120}, {300, 200}};
    // Travel is counted from the press at 400, not from where the threshold was crossed: (400 -
    // 370) x 2 = 60, then 120 and 200.
    for (const auto& s : steps) {
        Move(s[0]);
        EXPECT_NEAR(ContentY(), s[1], 0.01f) << "finger at " << s[0];
    }
    Frames(30);  // the finger rests before it lifts
    EXPECT_NEAR(ContentY(), 200, 0.01f);
    Release(300);  // still over row 3, which moved with the finger
    Frames(20);
    EXPECT_NEAR(ContentY(), 200, 0.5f) << "a resting finger leaves no speed to coast with";
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(ScrollViewTest, FlingCoastsAndSlowsToAStop) {
    Build(30);  // 2400 units of travel
    Frame();
    Press(450);
    // 30 pixels a frame is 60 canvas units a frame, and that is the speed the release hands over
    // to coasting.
    for (float y : {420.0f, 390.0f, 360.0f, 330.0f}) Move(y);
    Release(330);
    // The frame inside Release does not coast yet: the content is still at (450 - 330) x 2 = 240.
    const float released = ContentY();
    EXPECT_NEAR(released, 240, 0.01f);
    EXPECT_GT(scroll->Velocity().y, 0);

    std::vector<float> steps;
    float last = released;
    // 240 frames are four seconds, time enough for the fling to die out.
    for (int i = 0; i < 240; ++i) {
        Frame();
        steps.push_back(ContentY() - last);
        last = ContentY();
    }
    EXPECT_GT(steps[0], 10) << "it keeps moving after the finger lifts";
    for (size_t i = 1; i < steps.size(); ++i) {
        ASSERT_GE(steps[i], 0) << "frame " << i;
        // The step may shrink or stay level but not grow, within rounding; ASSERT stops at the
        // first bad frame and spares a long run of failures.
        ASSERT_LE(steps[i], steps[i - 1] + 1e-3f) << "frame " << i;
    }
    // Exact zero is wanted: a speed that merely decays would leave a tiny movement in each frame,
    // so coasting has to cut off at some point.
    EXPECT_EQ(steps.back(), 0) << "and stops";
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_GT(last, released + 300);
    // Stopping short of the 2400 end shows that the slowing stopped the content, not the edge.
    EXPECT_LT(last, 2400);
}

TEST_F(ScrollViewTest, ContentPulledPastAnEndSpringsBack) {
    Build(10);
    Frame();
    Press(300);
    for (float y : {320.0f, 350.0f, 400.0f}) Move(y);
    // The finger moved 200 units down; the content follows ever more weakly past the top.
    const float pulled = ContentY();
    EXPECT_LT(pulled, -50);
    EXPECT_GT(pulled, -200);
    Release(400);
    Frame();
    // Both numbers are negative, so less than means further out: for a pull of -100 the content
    // must still be beyond -70.
    EXPECT_LT(ContentY(), 0.7f * pulled) << "the spring takes time";
    Frames(17);  // 0.3 s after the release
    // Again with signs turned: less than 5% of the pull may be left.
    EXPECT_GT(ContentY(), 0.05f * pulled);
    Frames(20);
    EXPECT_NEAR(ContentY(), 0, 1e-3f) << "settled at the end";
    EXPECT_EQ(scroll->Velocity().y, 0);

    // A fling from the middle overshoots the bottom and settles on it.
    scroll->SetVerticalNormalizedPosition(0.5f);
    Press(450);
    // The finger carries the content from 200 to 200 + (450 - 360) x 2 = 380, just short of the
    // end at 400 and still at 60 units a frame, so coasting takes it over the edge.
    for (float y : {420.0f, 390.0f, 360.0f}) Move(y);
    Release(360);
    float furthest = ContentY();
    for (int i = 0; i < 120; ++i) {
        Frame();
        furthest = std::max(furthest, ContentY());
    }
    EXPECT_GT(furthest, 400);
    EXPECT_NEAR(ContentY(), 400, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);

    // Without elasticity the ends are hard.
    scroll->elastic = false;
    scroll->SetVerticalNormalizedPosition(1);
    Press(300);
    // The same pull that took the content past -50 above now leaves it at 0.
    for (float y : {320.0f, 350.0f, 400.0f}) Move(y);
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
    Release(400);
}

TEST_F(ScrollViewTest, RowsOutsideTheWindowAreNeitherDrawnNorPressable) {
    Build(10);
    Frame();
    // At the top, row n starts at pixel 183.5 + 50n: row 0 covers 183.5..233.5, row 5 433.5..483.5
    // and row 6 483.5..533.5.
    ExpectColor(Pixel(187, 190), 1, 0, 0, "row 0 at the top of the window");
    ExpectColor(Pixel(187, 470), 0, 1, 0, "row 5 at the bottom of the window");
    ExpectColor(Pixel(187, 500), 0, 0, 0, "row 6, below the window, is clipped");
    Tap(500);
    EXPECT_EQ(TotalClicks(), 0) << "row 6 lies under the finger but outside the window";
    Tap(458);
    EXPECT_EQ(clicks[5], 1);

    // Scrolled down by 200 pixels, row 4 takes the place of row 0, and row 3 covers 133.5..183.5,
    // just above the window.
    scroll->SetVerticalNormalizedPosition(0);
    Frame();
    ExpectColor(Pixel(187, 190), 1, 0, 0, "row 4 now at the top");
    ExpectColor(Pixel(187, 175), 0, 0, 0, "row 3 above the window is clipped");
    Tap(175);
    EXPECT_EQ(clicks[3], 0);
    EXPECT_EQ(TotalClicks(), 1);
}

TEST_F(ScrollViewTest, ScrollIntoViewGlidesUntilTheItemIsShownAndStopsThere) {
    Build(10);  // 400 units of travel; the window shows content y .. y + 600 from the top
    Frame();
    // Finds a row by the name Build gave it; the index must be below the count passed to Build, as
    // the result of FindChild is used unchecked.
    auto row = [&](int i) {
        return content->Owner().FindChild("Row" + std::to_string(i))->GetComponent<RectTransform>();
    };
    struct Case {
        int row;
        float margin, contentY;
        const char* why;
    };
    // The cases run in this order and each starts where the last one stopped: 0, 300, 300, 80,
    // 400. Row 8 ends at 900, so 900 - 600 = 300; row 1 starts at 100, so 100 - 20 = 80; row 9
    // with its margin asks for 1050 - 600 = 450 and is held at 400.
    const Case cases[] = {
        {8, 0, 300, "below the window: its bottom edge comes to the window's"},
        {7, 0, 300, "already shown: nothing moves"},
        {1, 20, 80, "above the window: its top edge comes 20 units below the window's"},
        {9, 50, 400, "the end of the range stops the glide short of the margin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const float start = ContentY();
        scroll->ScrollIntoView(*row(c.row), c.margin);
        std::vector<float> at;
        for (int i = 0; i < 60; ++i) {
            Frame();
            at.push_back(ContentY());
        }
        // The row that is already in view has no glide to check.
        if (c.contentY != start) {
            EXPECT_GT(std::fabs(at[0] - start), 1) << "it starts at once";
            EXPECT_GT(std::fabs(at[0] - c.contentY), 1) << "and glides rather than jumps";
        }
        // The distance to the target may not grow, which rules out both overshooting and turning
        // back.
        for (size_t i = 1; i < at.size(); ++i)
            ASSERT_LE(std::fabs(c.contentY - at[i]), std::fabs(c.contentY - at[i - 1]) + 1e-3f)
                << "frame " << i << " moves away from the target";
        EXPECT_FLOAT_EQ(at.back(), c.contentY);
        EXPECT_FALSE(scroll->IsRevealing());
        EXPECT_EQ(scroll->Velocity().y, 0);
    }

    // A finger or a set position takes over from a glide at once.
    scroll->ScrollIntoView(*row(0));
    Frame();
    // Makes sure the glide is still under way, or the next call would have nothing to interrupt.
    EXPECT_TRUE(scroll->IsRevealing());
    scroll->SetVerticalNormalizedPosition(0.5f);
    // A glide that was still alive would go on pulling the content from 200 towards row 0.
    Frames(20);
    EXPECT_NEAR(ContentY(), 200, 0.01f);
    scroll->ScrollIntoView(*row(0));
    Press(300);
    for (float y : {320.0f, 340.0f, 360.0f}) Move(y);
    // Fatal, because the checks below mean nothing unless the drag has taken hold.
    ASSERT_TRUE(scroll->IsDragging());
    EXPECT_FALSE(scroll->IsRevealing());
    const float held = ContentY();
    Frames(10);
    EXPECT_FLOAT_EQ(ContentY(), held) << "the content stays under the finger";
}

}  // namespace
}  // namespace enginetest
