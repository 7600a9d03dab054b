// Grid and stack layouts: where children land, fitted sizes, and keeping up with changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/layout_types.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/stack_layout.h"
#include "engine/ui/text.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

using engine::GridLayout;
using engine::RectTransform;
using engine::SceneObject;
using engine::UIAlignment;
using engine::Vec2;

// A stand-in for a text: a component that knows the size it wants.
class PreferredSize : public engine::Component, public engine::LayoutElement {
public:
    // Changing this sends no notice to anyone. The next PreferredLayoutSize call simply returns
    // the new value, so a layout has to notice the change by itself.
    Vec2 size{10, 10};
    Vec2 PreferredLayoutSize() const override { return size; }
};

// A new fixture is built for each test, so no objects carry over from one test to the next. The
// member initialisers run before the constructor body, which means the engine and its scene
// already exist when the types are registered and the canvas is made.
struct LayoutTest : ::testing::Test {
    LayoutTest() {
        engine::RegisterEngineTypes();
        engine::RegisterLayoutTypes();
        RegisterTestTypes();
        // The registry is global while the fixture is built once per test, so this registration
        // repeats under the same name when several tests run in one process.
        engine::TypeRegistry::Global().Add<PreferredSize>("Test.PreferredSize");
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    engine::Engine engine{engine::EngineConfig{.screenWidth = 375, .screenHeight = 667}};
    // Must stay declared after engine: members are initialised in declaration order, and this
    // reference is taken from the engine.
    engine::Scene& scene = engine.GetScene();
    SceneObject* canvas = nullptr;

    void Frame() { engine.RunFrame(1.0f / 60.0f); }

    // An element of `size` under `parent`, hanging from the parent's centre.
    RectTransform* Element(SceneObject* parent, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
        // The child count is read before the new object joins, so names run E0, E1, E2 under each
        // parent. The tests find children by index and never by these names, so a number that
        // comes back after a child was destroyed does no harm.
        SceneObject* o = scene.CreateObject("E" + std::to_string(parent->ChildCount()), parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->pivot = pivot;
        return rt;
    }
    template <class L>
    L* Layout(Vec2 size) {
        // Pivot (0, 1) is the top-left corner. Expected slots are measured from the layout's own
        // corner, so where the layout hangs on the canvas does not affect them.
        RectTransform* rt = Element(canvas, size, {0, 1});
        // The layout is returned with its default settings. The caller sets the fields and adds
        // children afterwards, then calls Rebuild or runs a frame before it reads any rectangle.
        return rt->Owner().AddComponent<L>();
    }
};

// Where `child` is inside `parent`: its top-left corner from the parent's top-left corner, in
// canvas units with y down, read from the drawn rectangles.
Vec2 TopLeftIn(const RectTransform& parent, const RectTransform& child) {
    const engine::UIRect p = parent.CanvasRect();
    const engine::UIRect c = child.CanvasRect();
    // Canvas rectangles have y up and start at their bottom edge, so a top edge is y + h, and the
    // parent's top minus the child's top gives a distance that grows downwards. With a parent at y
    // 0 and 300 high, and a child at y 243 and 50 high, that is 300 - 293 = 7.
    return {c.x - p.x, (p.y + p.h) - (c.y + c.h)};
}

// The object must have a RectTransform, because the pointer is dereferenced without a check.
RectTransform& RectOf(SceneObject* o) { return *o->GetComponent<RectTransform>(); }

// Compares by child index, so expected needs one entry for each child, hidden ones included. A
// wrong count ends only this helper: the ASSERT returns from here and the calling test goes on.
void ExpectSlots(const SceneObject* layout, const std::vector<Vec2>& expected) {
    const RectTransform& parent = *layout->GetComponent<RectTransform>();
    ASSERT_EQ(layout->ChildCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Vec2 at = TopLeftIn(parent, *layout->Child(i)->GetComponent<RectTransform>());
        EXPECT_NEAR(at.x, expected[i].x, 0.01f) << "child " << i;
        EXPECT_NEAR(at.y, expected[i].y, 0.01f) << "child " << i;
    }
}

// Each case builds its own grid under the shared canvas and places it with Rebuild, without
// running a frame. The slots follow from cell plus spacing: in the first case x is 5 + column *
// (100 + 10), giving 5, 115 and 225, and y is 7 + row * (50 + 20), giving 7 and 77.
TEST_F(LayoutTest, GridPlacesCellsByConstraintFillAndCorner) {
    struct Case {
        const char* name;
        GridLayout::Constraint constraint;
        // Counts columns under FixedColumns and rows under FixedRows. The other dimension follows
        // from the number of children: five children in two rows need three columns.
        int count;
        // Says which way neighbours in child order run. Five children in three columns need two
        // rows, so ByColumn puts 0 and 1 in the first column, 2 and 3 in the second, and 4 alone
        // in the third.
        GridLayout::Fill fill;
        // Where child 0 goes within the block of cells, which is a separate matter from where the
        // block sits in the grid. From UpperRight with three columns the block still starts at x
        // 0, but the cells run 200, 100, 0, and the fourth child starts the next row at 200.
        GridLayout::Corner corner;
        Vec2 spacing;
        // The order is left, right, top, bottom, as the cases show: {5, 0, 7, 0} moves the first
        // cell to (5, 7), and {0, 10, 0, 20} keeps the block 10 from the right and 20 from the
        // bottom.
        engine::Padding padding;
        // Places the block of used cells in the space inside the padding. Two cells under a
        // five-column limit make a block 210 wide, not five columns wide, so centred it starts at
        // (400 - 210) / 2 = 95 across and (300 - 50) / 2 = 125 down.
        UIAlignment alignment;
        // Its length also decides how many children the case creates.
        std::vector<Vec2> slots;  // top-left corners, 100 x 50 cells in a 400 x 300 grid
    };
    using C = GridLayout::Constraint;
    using F = GridLayout::Fill;
    using K = GridLayout::Corner;
    const Case cases[] = {
        {"three columns by row, spaced and padded", C::FixedColumns, 3, F::ByRow, K::UpperLeft,
         {10, 20}, {5, 0, 7, 0}, UIAlignment::UpperLeft,
         {{5, 7}, {115, 7}, {225, 7}, {5, 77}, {115, 77}}},
        {"three columns by column", C::FixedColumns, 3, F::ByColumn, K::UpperLeft, {10, 20},
         {5, 0, 7, 0}, UIAlignment::UpperLeft,
         {{5, 7}, {5, 77}, {115, 7}, {115, 77}, {225, 7}}},
        {"three rows by column", C::FixedRows, 3, F::ByColumn, K::UpperLeft, {0, 0}, {},
         UIAlignment::UpperLeft, {{0, 0}, {0, 50}, {0, 100}, {100, 0}, {100, 50}}},
        {"two rows by row", C::FixedRows, 2, F::ByRow, K::UpperLeft, {0, 0}, {},
         UIAlignment::UpperLeft, {{0, 0}, {100, 0}, {200, 0}, {0, 50}, {100, 50}}},
        {"from the upper right", C::FixedColumns, 3, F::ByRow, K::UpperRight, {0, 0}, {},
         UIAlignment::UpperLeft, {{200, 0}, {100, 0}, {0, 0}, {200, 50}}},
        {"from the lower left", C::FixedColumns, 2, F::ByRow, K::LowerLeft, {0, 0}, {},
         UIAlignment::UpperLeft, {{0, 50}, {100, 50}, {0, 0}}},
        {"two cells of five columns centred", C::FixedColumns, 5, F::ByRow, K::UpperLeft,
         {10, 0}, {}, UIAlignment::MiddleCenter, {{95, 125}, {205, 125}}},
        {"aligned lower right inside padding", C::FixedColumns, 2, F::ByRow, K::UpperLeft,
         {0, 0}, {0, 10, 0, 20}, UIAlignment::LowerRight, {{190, 180}, {290, 180}, {190, 230}}},
    };
    // Children with different pivots land in the same slots.
    const Vec2 pivots[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}, {0, 1}, {0.25f, 0.75f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* grid = Layout<GridLayout>({400, 300});
        grid->cellSize = {100, 50};
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->fillOrder = c.fill;
        grid->startCorner = c.corner;
        grid->spacing = c.spacing;
        grid->padding = c.padding;
        grid->childAlignment = c.alignment;
        // The children start at 30 x 30, so the size check below can pass only if the grid resized
        // them to its cells.
        for (size_t i = 0; i < c.slots.size(); ++i)
            Element(grid->GetObject(), {30, 30}, pivots[i % 5]);
        grid->Rebuild();
        ExpectSlots(grid->GetObject(), c.slots);
        const Vec2 size = RectOf(grid->GetObject()->Child(0)).Size();
        EXPECT_EQ(size, (Vec2{100, 50})) << "cells are sized to cellSize";
    }
}

// Four columns hold 10 children in 3 rows, 13 in 4 rows, and the 8 left after hiding five in 2
// rows. With 20 above, 30 below and 10 between rows the heights are 370, 480 and 260. The
// constraint itself keeps its default, under which the count limits columns and the rows grow.
TEST_F(LayoutTest, FittedGridGrowsWithItsRowsAndSkipsHiddenChildren) {
    auto* grid = Layout<GridLayout>({500, 10});
    grid->cellSize = {100, 100};
    grid->spacing = {10, 10};
    grid->padding = {0, 0, 20, 30};
    grid->constraintCount = 4;
    grid->fitContent = true;
    for (int i = 0; i < 10; ++i) Element(grid->GetObject(), {1, 1});
    grid->Rebuild();
    // A reference to the live component, so each later check reads the size as the latest layout
    // pass left it.
    const RectTransform& own = RectOf(grid->GetObject());
    EXPECT_FLOAT_EQ(own.Size().y, 20 + 3 * 100 + 2 * 10 + 30);
    EXPECT_FLOAT_EQ(own.Size().x, 500) << "only the growing axis is fitted";

    for (int i = 0; i < 3; ++i) Element(grid->GetObject(), {1, 1});
    grid->Rebuild();
    EXPECT_FLOAT_EQ(own.Size().y, 20 + 4 * 100 + 3 * 10 + 30);

    // Hidden children leave no gap; the change is noticed without a Rebuild call.
    for (int i = 0; i < 5; ++i) grid->GetObject()->Child(size_t(i))->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(own.Size().y, 20 + 2 * 100 + 1 * 10 + 30);
    // Child indices still count the hidden objects, so the first visible child is number 5. It
    // must take the first cell, just under the top padding of 20.
    const Vec2 first = TopLeftIn(own, RectOf(grid->GetObject()->Child(5)));
    EXPECT_NEAR(first.x, 0, 0.01f);
    EXPECT_NEAR(first.y, 20, 0.01f);
}

// Along the stack each child starts where the previous one ended plus the spacing: 30, then 30 +
// 40 + 5 = 75, then 75 + 60 + 5 = 140. The children with their gaps take 190 vertically and 360
// horizontally, and those totals are what the aligned and fitted cases build on.
TEST_F(LayoutTest, StacksPlaceChildrenInOrder) {
    struct Case {
        const char* name;
        bool vertical;
        // Shifts the whole run along the stack, but each child separately across it. Vertically
        // centred, the free 500 - 70 - 190 = 240 puts the first child at 30 + 120 = 150, while a
        // child 100 wide sits at 10 + (270 - 100) / 2 = 95.
        UIAlignment alignment;
        // Gives each child the full width inside the padding, 300 - 10 - 20 = 270. No slack is
        // left across, so the UpperRight alignment of that case has nothing to shift and x stays
        // at 10.
        bool expandAcross;
        // Fits only the axis the stack runs along; the other one keeps its size. With no slack
        // left on the fitted axis, LowerCenter still starts at the top padding of 30.
        bool fit;
        std::vector<Vec2> slots;
        std::vector<Vec2> sizes;
        Vec2 ownSize;
    };
    // Children 100 x 40, 200 x 60, 50 x 80; padding left 10, right 20, top 30, bottom 40;
    // spacing 5; the stack is 300 x 500 (vertical) or 500 x 300 (horizontal).
    const std::vector<Vec2> natural = {{100, 40}, {200, 60}, {50, 80}};
    const Case cases[] = {
        {"vertical, upper left", true, UIAlignment::UpperLeft, false, false,
         {{10, 30}, {10, 75}, {10, 140}}, natural, {300, 500}},
        {"vertical, centred", true, UIAlignment::MiddleCenter, false, false,
         {{95, 150}, {45, 195}, {120, 260}}, natural, {300, 500}},
        {"vertical, expanded across", true, UIAlignment::UpperRight, true, false,
         {{10, 30}, {10, 75}, {10, 140}}, {{270, 40}, {270, 60}, {270, 80}}, {300, 500}},
        {"vertical, fitted", true, UIAlignment::LowerCenter, false, true,
         {{95, 30}, {45, 75}, {120, 140}}, natural, {300, 30 + 190 + 40}},
        {"horizontal, upper left", false, UIAlignment::UpperLeft, false, false,
         {{10, 30}, {115, 30}, {320, 30}}, natural, {500, 300}},
        {"horizontal, lower right", false, UIAlignment::LowerRight, false, false,
         {{120, 220}, {225, 200}, {430, 180}}, natural, {500, 300}},
        {"horizontal, fitted", false, UIAlignment::UpperLeft, false, true,
         {{10, 30}, {115, 30}, {320, 30}}, natural, {10 + 360 + 20, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::StackLayout* stack = nullptr;
        const Vec2 size = c.vertical ? Vec2{300, 500} : Vec2{500, 300};
        if (c.vertical)
            stack = Layout<engine::VerticalLayout>(size);
        else
            stack = Layout<engine::HorizontalLayout>(size);
        stack->padding = {10, 20, 30, 40};
        stack->spacing = 5;
        stack->childAlignment = c.alignment;
        stack->expandAcross = c.expandAcross;
        stack->fitContent = c.fit;
        // An off-centre pivot shows up any placement that takes the pivot for a corner or for the
        // middle.
        for (const Vec2 s : natural) Element(stack->GetObject(), s, {0.3f, 0.6f});
        stack->Rebuild();
        ExpectSlots(stack->GetObject(), c.slots);
        for (size_t i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(RectOf(stack->GetObject()->Child(i)).Size(), c.sizes[i]) << "child " << i;
        EXPECT_EQ(RectOf(stack->GetObject()).Size(), c.ownSize);
    }
}

TEST_F(LayoutTest, RowsFollowTheirPreferredSize) {
    auto* stack = Layout<engine::VerticalLayout>({300, 10});
    // With this on, a row takes its height from a component that states a preferred size, here 66
    // in place of 40. The preferred width of 120 loses to expandAcross, which makes the row 300
    // wide.
    stack->controlChildSize = true;
    stack->expandAcross = true;
    stack->fitContent = true;
    auto* plain = Element(stack->GetObject(), {50, 40});
    auto* text = Element(stack->GetObject(), {50, 40})->Owner().AddComponent<PreferredSize>();
    text->size = {120, 66};
    Element(stack->GetObject(), {50, 40});
    Frame();
    EXPECT_EQ(RectOf(text->GetObject()).Size(), (Vec2{300, 66}));
    EXPECT_EQ(plain->Size(), (Vec2{300, 40})) << "a child without a preferred size keeps its own";
    EXPECT_FLOAT_EQ(RectOf(stack->GetObject()).Size().y, 40 + 66 + 40);

    // A text that changes its size moves the rows under it at the next frame.
    text->size = {120, 100};
    Frame();
    EXPECT_FLOAT_EQ(TopLeftIn(RectOf(stack->GetObject()), RectOf(stack->GetObject()->Child(2))).y,
                    140);
    EXPECT_FLOAT_EQ(RectOf(stack->GetObject()).Size().y, 180);

    // A text row is as high as its lines at the list's width.
    auto* label = Element(stack->GetObject(), {50, 40})->Owner().AddComponent<engine::Text>();
    label->text = "One line";
    Frame();
    // Copied as a number, because the label's rectangle changes once the text below gets its
    // second line.
    const float oneLine = RectOf(label->GetObject()).Size().y;
    EXPECT_GT(oneLine, 0);
    EXPECT_FLOAT_EQ(oneLine, label->PreferredHeight());
    label->text = "One line\nand another";
    Frame();
    EXPECT_GT(RectOf(label->GetObject()).Size().y, 1.5f * oneLine);
    EXPECT_FLOAT_EQ(RectOf(stack->GetObject()).Size().y,
                    180 + RectOf(label->GetObject()).Size().y);
}

// One stack goes through a chain of changes, and each expected number builds on the one before.
// Padding and spacing keep their defaults, which add nothing: rows of 40 and 60 give a height of
// 100, and a third row of 20 makes it 120.
TEST_F(LayoutTest, LayoutsKeepUpWithChangesAndLeaveSettledChildrenAlone) {
    auto* stack = Layout<engine::VerticalLayout>({300, 10});
    stack->fitContent = true;
    Element(stack->GetObject(), {100, 40});
    RectTransform* second = Element(stack->GetObject(), {100, 60});
    Frame();
    const RectTransform& own = RectOf(stack->GetObject());
    EXPECT_FLOAT_EQ(own.Size().y, 100);

    // A child added by code is placed by the end of the frame.
    RectTransform* third = Element(stack->GetObject(), {100, 20});
    Frame();
    EXPECT_FLOAT_EQ(TopLeftIn(own, *third).y, 100);
    EXPECT_FLOAT_EQ(own.Size().y, 120);

    // Resizing a child moves those after it.
    second->sizeDelta = {100, 10};
    Frame();
    EXPECT_FLOAT_EQ(TopLeftIn(own, *third).y, 50);

    // Nothing changed: a child moved by code (an animation) is not snapped back every frame.
    second->SetAnchoredPosition(second->AnchoredPosition() + Vec2{7, 0});
    const Vec2 moved = second->AnchoredPosition();
    Frame();
    Frame();
    // Compared exactly: a layout pass would put x back by 7, which is what the next change does on
    // purpose.
    EXPECT_EQ(second->AnchoredPosition(), moved);

    // Settings changed by code count as a change.
    stack->spacing = 10;
    Frame();
    EXPECT_FLOAT_EQ(TopLeftIn(own, *third).y, 70);
    EXPECT_FLOAT_EQ(TopLeftIn(own, *second).x, 0);

    // Destroyed children leave the layout.
    scene.Destroy(second->GetObject());
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(TopLeftIn(own, *third).y, 50);
}

// The inner grids have to be fitted before the stack adds up their heights. Otherwise the stack
// would use old values: the sections start 10 high, which would put the second one at 10 + 20 = 30
// and not at 100 + 20 = 120.
TEST_F(LayoutTest, StackOfFittedGridsFollowsItsGridsInOneFrame) {
    // A dashboard: sections of icons stacked top to bottom.
    auto* sections = Layout<engine::VerticalLayout>({600, 10});
    sections->fitContent = true;
    sections->expandAcross = true;
    sections->spacing = 20;
    GridLayout* grids[2];
    // The loop variable is a reference to the pointer, so assigning it fills the array.
    for (GridLayout*& g : grids) {
        RectTransform* rt = Element(sections->GetObject(), {10, 10});
        g = rt->Owner().AddComponent<GridLayout>();
        g->cellSize = {100, 100};
        g->constraintCount = 5;
        g->fitContent = true;
        for (int i = 0; i < 5; ++i) Element(rt->GetObject(), {1, 1});
    }
    Frame();
    const RectTransform& own = RectOf(sections->GetObject());
    const RectTransform& second = RectOf(grids[1]->GetObject());
    EXPECT_FLOAT_EQ(TopLeftIn(own, second).y, 120);
    EXPECT_FLOAT_EQ(second.Size().x, 600) << "the stack stretches its sections";

    // Eleven icons in five columns need three rows, so the first section grows to 300 and the
    // second moves to 320, all within the one frame that follows.
    for (int i = 0; i < 6; ++i) Element(grids[0]->GetObject(), {1, 1});
    Frame();
    EXPECT_FLOAT_EQ(TopLeftIn(own, second).y, 320);
    EXPECT_FLOAT_EQ(own.Size().y, 300 + 20 + 100);
}

TEST_F(LayoutTest, LayoutsLoadFromFilesAndRejectUnknownNames) {
    auto t = engine::Template::FromJson(engine::Json::parse(R"({
      "name": "Grid", "components": [
        {"type": "RectTransform", "pivot": [0, 1], "size": [400, 300]},
        {"type": "GridLayout", "cellSize": [50, 50], "spacing": [5, 5], "padding": 10,
         "constraint": "FixedRows", "constraintCount": 2, "fillOrder": "ByColumn",
         "startCorner": "UpperLeft", "childAlignment": "UpperCenter", "fitContent": true}],
      "children": [{"components": [{"type": "RectTransform"}]},
                   {"components": [{"type": "RectTransform"}]},
                   {"components": [{"type": "RectTransform"}]}]})"),
                                        "grid.json");
    SceneObject* grid = engine::Instantiate(engine, *t, canvas);
    ASSERT_NE(grid, nullptr);
    Frame();
    // Two rows filled by column: 0 and 1 in the first column, 2 alone in the second; the grid
    // grows to two columns wide, so the centred block has no slack.
    ExpectSlots(grid, {{10, 10}, {10, 65}, {65, 10}});
    // With the rows fixed, fitting changes the width and leaves the height of 300 as loaded. Two
    // columns of 50 with a gap of 5 make 105.
    EXPECT_EQ(RectOf(grid).Size(), (Vec2{10 + 105 + 10, 300}));
    engine::Json dump;
    grid->GetComponent<GridLayout>()->Dump(dump);
    EXPECT_EQ(dump["fields"]["fillOrder"], "ByColumn");
    // The file gives padding as a single number, which sets all four sides; the dump writes the
    // sides out one by one.
    EXPECT_EQ(dump["fields"]["padding"], engine::Json::parse("[10, 10, 10, 10]"));

    engine::LogCapture log;
    auto bad = engine::Template::FromJson(engine::Json::parse(R"({"name": "G", "components": [
        {"type": "RectTransform"}, {"type": "GridLayout", "fillOrder": "Diagonal"}]})"),
                                          "bad.json");
    // The unknown name is reported when the template is instantiated: no object comes back, and
    // the log line gives the file, the path inside its JSON and the accepted names.
    EXPECT_EQ(engine::Instantiate(engine, *bad, canvas), nullptr);
    EXPECT_TRUE(log.Contains("bad.json: /components/1/fillOrder: expected one of \"ByRow\", "
                             "\"ByColumn\""))
        << log.Text();
}

}  // namespace
}  // namespace enginetest
