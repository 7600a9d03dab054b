// The UI Text component's outline, shadow and best fit, loaded from scene fields and drawn on a
// 750 x 1334 screen (one canvas unit a pixel). Skipped without the Noto CJK fonts.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/text/text_engine.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::SceneObject;

struct TextComponentTest : ::testing::Test {
    TextComponentTest() { engine::RegisterEngineTypes(); }
    engine::Engine engine{engine::EngineConfig{.screenWidth = 750, .screenHeight = 1334}};

    SceneObject* Load(const std::string& json) {
        auto t = engine::Template::FromJson(engine::Json::parse(json), "text.json");
        return engine::Instantiate(engine, *t, nullptr);
    }
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    engine::text::TextEngine& Texts() { return engine.GetSubsystem<engine::UISystem>().Text(); }
    bool HaveFonts() { return Texts().Fonts().Available(); }
    Color Pixel(int x, int y) {
        return engine.GetSubsystem<engine::RenderSystem>().Device()->PixelAt(x, y);
    }
    engine::Text* TextAt(SceneObject* canvas, const char* name) {
        return canvas->FindChild(name)->GetComponent<engine::Text>();
    }
};

// A canvas on black with one text `fields` (JSON members after the common ones).
std::string OneText(const std::string& fields, const std::string& size = "[400, 200]") {
    return R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Back", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
          {"type": "Image", "color": [0, 0, 0, 1]}]},
        {"name": "Label", "components": [
          {"type": "RectTransform", "size": )" +
           size + R"(},
          {"type": "Text", "text": "口", "fontSize": 120, "color": [1, 1, 1, 1],
           "alignment": "MiddleCenter", )" +
           fields + "}]}]}";
}

char Class(Color c) {
    if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) return 'W';
    if (c.r > 0.9f && c.g < 0.1f && c.b < 0.1f) return 'R';
    if (c.r < 0.1f && c.g < 0.1f && c.b > 0.9f) return 'B';
    if (c.r < 0.05f && c.g < 0.05f && c.b < 0.05f) return '.';
    return '~';  // an antialiased edge
}

// Down the middle column of the screen: the outline rings the glyph's strokes, and the shadow
// sits below the text for a negative y offset (canvas y runs up) and above it for a positive.
TEST_F(TextComponentTest, OutlineAndShadowFromSceneFieldsDrawAroundTheGlyphs) {
    const struct {
        const char* offset;
        char first, last;  // the first and last colour met going down the column
    } cases[] = {{"[0, -10]", 'R', 'B'}, {"[0, 10]", 'B', 'R'}};
    for (const auto& c : cases) {
        engine.GetScene().Clear();
        SceneObject* canvas =
            Load(OneText(std::string(R"("outlineColor": [1, 0, 0, 1], "outlineWidth": 5,
                           "shadowColor": [0, 0, 1, 1], "shadowOffset": )") +
                         c.offset));
        ASSERT_NE(canvas, nullptr);
        if (!HaveFonts()) GTEST_SKIP() << "no CJK font";
        Frame();
        std::string column;
        for (int y = 0; y < 1334; ++y) {
            const char k = Class(Pixel(375, y));
            if (k != '~' && (column.empty() || column.back() != k)) column += k;
        }
        const size_t first = column.find_first_not_of('.');
        const size_t last = column.find_last_not_of('.');
        ASSERT_NE(first, std::string::npos) << c.offset;
        EXPECT_EQ(column[first], c.first) << c.offset << " column " << column;
        EXPECT_EQ(column[last], c.last) << c.offset << " column " << column;
        // Each white stroke has the outline on both sides.
        EXPECT_NE(column.find("RWR"), std::string::npos) << c.offset << " column " << column;

        // The effects do not move what a layout sees.
        auto* label = TextAt(canvas, "Label");
        const float w = label->PreferredWidth(), h = label->PreferredHeight();
        label->outlineWidth = 0;
        label->shadowOffset = {};
        EXPECT_EQ(label->PreferredWidth(), w);
        EXPECT_EQ(label->PreferredHeight(), h);
    }
}

TEST_F(TextComponentTest, BestFitShrinksALongNumberOntoOneLine) {
    SceneObject* canvas = Load(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Short", "components": [{"type": "RectTransform", "size": [140, 60]},
          {"type": "Text", "text": "0", "fontSize": 40, "bestFit": true, "minFontSize": 12}]},
        {"name": "Long", "components": [{"type": "RectTransform", "size": [140, 60]},
          {"type": "Text", "text": "2147483647", "fontSize": 40, "bestFit": true,
           "minFontSize": 12}]},
        {"name": "Floor", "components": [{"type": "RectTransform", "size": [140, 60]},
          {"type": "Text", "text": "2147483647", "fontSize": 40, "bestFit": true,
           "minFontSize": 30}]},
        {"name": "Plain", "components": [{"type": "RectTransform", "size": [140, 60]},
          {"type": "Text", "text": "2147483647", "fontSize": 40}]}]})");
    ASSERT_NE(canvas, nullptr);
    if (!HaveFonts()) GTEST_SKIP() << "no CJK font";
    Frame();
    auto* shortText = TextAt(canvas, "Short");
    auto* longText = TextAt(canvas, "Long");
    auto* floor = TextAt(canvas, "Floor");
    auto* plain = TextAt(canvas, "Plain");

    EXPECT_EQ(shortText->DrawnFontSize(), 40) << "what fits keeps its size";
    // Without best fit the number wraps; with it, it is one line inside the rectangle, at the
    // largest whole-pixel size that fits.
    EXPECT_GT(plain->PreferredHeight(), 60);
    const float size = longText->DrawnFontSize();
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 12);
    EXPECT_LE(longText->PreferredWidth(), 140);
    EXPECT_LE(longText->PreferredHeight(), 60);
    engine::text::TextStyle bigger{.fontSize = size + 1, .wrap = false};
    EXPECT_GT(Texts().Measure("2147483647", bigger, 0, 1).x, 140) << size;
    // The floor holds even when the text then spills.
    EXPECT_EQ(floor->DrawnFontSize(), 30);
    EXPECT_GT(floor->PreferredWidth(), 140);
    EXPECT_LE(floor->PreferredHeight(), 60);

    // The fit is found once: further frames lay nothing out; a new text fits again.
    const uint64_t layouts = Texts().Stats().layouts;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Texts().Stats().layouts, layouts);
    longText->SetText("21");
    Frame();
    EXPECT_EQ(longText->DrawnFontSize(), 40);
}

// The ink's left and right edge along screen row `y`, or {-1, -1} when the row has none.
std::pair<int, int> InkSpan(const std::function<Color(int, int)>& pixel, int y) {
    int left = -1, right = -1;
    for (int x = 0; x < 750; ++x)
        if (Class(pixel(x, y)) == 'W') {
            if (left < 0) left = x;
            right = x;
        }
    return {left, right};
}

TEST_F(TextComponentTest, ATextUnderAScaledParentScalesWithIt) {
    const struct {
        const char* scale;
        float factor;
    } cases[] = {{"[1, 1, 1]", 1}, {"[0.5, 0.5, 1]", 0.5f}, {"[1.5, 1.5, 1]", 1.5f}};
    int unscaled = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        engine.GetScene().Clear();
        SceneObject* canvas = Load(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
            {"name": "Back", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
              {"type": "Image", "color": [0, 0, 0, 1]}]},
            {"name": "Holder", "scale": )" + std::string(c.scale) + R"(, "components": [
              {"type": "RectTransform", "size": [400, 200]}], "children": [
              {"name": "Label", "components": [{"type": "RectTransform", "size": [400, 200]},
                {"type": "Text", "text": "口口", "fontSize": 120, "color": [1, 1, 1, 1],
                 "alignment": "MiddleCenter", "wrap": false}]}]}]})");
        ASSERT_NE(canvas, nullptr);
        if (!HaveFonts()) GTEST_SKIP() << "no CJK font";
        Frame();
        const auto [left, right] = InkSpan([this](int x, int y) { return Pixel(x, y); }, 667);
        ASSERT_GE(left, 0) << "the text is drawn";
        const int width = right - left;
        if (c.factor == 1) unscaled = width;
        EXPECT_NEAR(width, unscaled * c.factor, 4) << "as wide as the images beside it";
        EXPECT_NEAR((left + right) / 2.0, 375, 3) << "and still centred in its rectangle";
    }
}

// A text is rendered at the pixels it covers and drawn one texel a pixel, at every screen size:
// scaled by a hair, SDL would drop a column of its glyphs (and blend it the slow way).
TEST_F(TextComponentTest, ATextIsDrawnAtItsRenderingsOwnSizeOnEveryScreen) {
    if (!HaveFonts()) GTEST_SKIP() << "no CJK font";
    const char* texts[] = {"下一关", "设置", "重新开始", "Music", "金币 <color=yellow>120</color>"};
    for (SDL_Point screen : {SDL_Point{1080, 1920}, SDL_Point{1080, 2340}, SDL_Point{720, 1280},
                             SDL_Point{1440, 2960}, SDL_Point{1920, 1080}}) {
        engine::Engine eng{engine::EngineConfig{.screenWidth = screen.x, .screenHeight = screen.y}};
        std::string children;
        for (const char* text : texts)
            children += std::string(children.empty() ? "" : ",") +
                        R"({"name": "L", "components": [{"type": "RectTransform", "size": [170, 40]},
                  {"type": "Text", "fontSize": 26, "alignment": "MiddleCenter", "text": ")" +
                        text + R"("}]})";
        auto t = engine::Template::FromJson(
            engine::Json::parse(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [)" +
                                children + "]}"),
            "texts.json");
        ASSERT_NE(engine::Instantiate(eng, *t, nullptr), nullptr);
        std::vector<engine::RenderDevice::RecordedCopy> copies;
        engine::RenderDevice& device = *eng.GetSubsystem<engine::RenderSystem>().Device();
        device.RecordCopies(&copies);
        eng.RunFrame(1.0f / 60.0f);
        device.RecordCopies(nullptr);
        ASSERT_EQ(copies.size(), std::size(texts));
        for (const auto& c : copies)
            EXPECT_TRUE(int(c.dst.w) == c.src.w && int(c.dst.h) == c.src.h)
                << screen.x << "x" << screen.y << ": " << c.src.w << "x" << c.src.h
                << " texels drawn over " << c.dst.w << "x" << c.dst.h << " pixels";
    }
}

}  // namespace
}  // namespace enginetest
