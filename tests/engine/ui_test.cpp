// Canvas UI drawn by the software renderer: layout, pictures, clipping, presses and clicks.

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "tests/engine/pixel_checks.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::SceneObject;

// A 375 x 667 screen: half the 750 x 1334 reference, so one canvas unit is half a pixel.
struct UITest : ::testing::Test {
    // Members are constructed before this body runs, so the engine already exists when the types
    // are registered; what matters is that both registrations precede the first Load. The journal
    // outlives a single test, so it is emptied here to keep entries from an earlier test out of
    // the counts.
    UITest() {
        engine::RegisterEngineTypes();
        RegisterTestTypes();
        Journal().clear();
    }
    // Must stay declared before scene, whose initialiser calls into it.
    engine::Engine engine{engine::EngineConfig{.screenWidth = 375, .screenHeight = 667}};
    engine::Scene& scene = engine.GetScene();

    // Builds the JSON as a root object. The name "ui.json" is what load errors are reported under,
    // and the instance's name gains "(Clone)", so run-time paths start with /Canvas(Clone)
    // although references inside the JSON say /Canvas. A load error yields nullptr.
    SceneObject* Load(const char* json) {
        auto t = engine::Template::FromJson(engine::Json::parse(json), "ui.json");
        return engine::Instantiate(engine, *t, nullptr);
    }
    // Pointer events and changes to components show in pixels and in the journal only after a
    // frame, so the tests call this after each step.
    void Frame() { engine.RunFrame(1.0f / 60.0f); }
    // Counts matching entries from any object and any frame since the journal was last cleared.
    static long Pings() {
        return std::count_if(Journal().begin(), Journal().end(),
                             [](const std::string& s) { return s.find("Ping") != s.npos; });
    }
    // Reads what the last frame drew. Rows count down from the top of the screen while canvas y
    // grows upwards, so canvas y 200 is row 667 - 100 = 567.
    Color Pixel(int x, int y) {
        return engine.GetSubsystem<engine::RenderSystem>().Device()->PixelAt(x, y);
    }
};

// Shared scene whose numbers the pixel checks depend on. Red hangs from the bottom left corner,
// Stretch from the top edge, View sits in the centre and Ok is placed from the top left. Moving or
// resizing any of them means recomputing the coordinates in the tests that load it.
constexpr const char* kGallery = R"({
  "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [750, 1334]}],
  "children": [
    {"name": "Red", "position": [100, 200], "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "size": [200, 100]},
      {"type": "Image", "color": [1, 0, 0, 1]}]},
    {"name": "Stretch", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
       "sizeDelta": [0, 80]},
      {"type": "Image", "color": "#0000FF"}]},
    {"name": "View", "components": [
      {"type": "RectTransform", "size": [300, 200]}, {"type": "RectMask"},
      {"type": "Image", "color": [0, 0, 0, 0], "raycastTarget": false}],
     "children": [{"name": "Content", "position": [0, -150], "components": [
       {"type": "RectTransform", "size": [300, 400]}, {"type": "Image", "color": [0, 1, 0, 1]}]}]},
    {"name": "Ok", "position": [200, -300], "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "size": [200, 100]},
      {"type": "Image", "color": [1, 1, 1, 1]},
      {"type": "Button", "onClick": [{"target": {"$ref": "/Canvas/Ok"},
                                      "component": "Test.Recorder", "method": "Ping"}]},
      {"type": "Test.Recorder", "mLabel": "Ok"}]}
  ]})";

TEST_F(UITest, ImagesFillTheirRectanglesAtTheCanvasScale) {
    ASSERT_NE(Load(kGallery), nullptr);
    Frame();
    // Red: canvas (100..300, 200..300) from the bottom left = pixels x 50..150, y 517..567.
    ExpectColor(Pixel(60, 560), 1, 0, 0, "inside red");
    // One pixel inside the right and top edges, so a rectangle that comes out slightly too small
    // fails; the next check is just past the right edge.
    ExpectColor(Pixel(149, 518), 1, 0, 0, "red's far corner");
    ExpectColor(Pixel(152, 540), 0, 0, 0, "right of red: black, as no camera clears");
    // Stretch: the whole width, 80 units (40 px) high at the top.
    ExpectColor(Pixel(2, 2), 0, 0, 1, "stretched bar");
    ExpectColor(Pixel(372, 38), 0, 0, 1, "stretched bar's end");
    // The anchors span the full width and sizeDelta adds 0, so the size is 750 * 1 + 0 = 750
    // canvas units, not the 375 pixels it covers.
    auto* rt = scene.Find("/Canvas(Clone)/Stretch")->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(rt->Size().x, 750);
}

TEST_F(UITest, RectMaskClipsWhatIsBelowIt) {
    ASSERT_NE(Load(kGallery), nullptr);
    Frame();
    // The view is 300 x 200 units around the centre (pixels 112..262, 283..383); the content
    // reaches 400 units down but shows only inside the view.
    ExpectColor(Pixel(187, 375), 0, 1, 0, "content inside the view");
    // Row 392 is about 117 units below the centre: past the view's edge at 100, but well within
    // the content, which reaches down to 350. Only the mask can make it black.
    ExpectColor(Pixel(187, 392), 0, 0, 0, "content below the view is clipped");
    // The content's top is at -150 + 200 = 50 units above the centre, about row 308. Row 300 is
    // inside the view but above that, and the view's own image has zero alpha, so nothing is drawn
    // there.
    ExpectColor(Pixel(187, 300), 0, 0, 0, "above the content");
}

TEST_F(UITest, TapClicksAndDisabledButtonsLookGreyAndIgnoreTaps) {
    ASSERT_NE(Load(kGallery), nullptr);
    Frame();
    // Ok: centre (200, 1034) in canvas units = pixel (100, 150).
    engine::Input& in = engine.GetInput();
    // Pointer positions are in screen pixels with y down, the same as Pixel takes.
    in.PointerDown({100, 150});
    Frame();
    // Checked while the pointer is still down. The button's image is white, so the pixel shows the
    // pressed tint itself.
    ExpectColor(Pixel(100, 150), 0.82f, 0.82f, 0.82f, "pressed look");
    in.PointerUp({100, 150});
    Frame();
    // The number after @ matches the frames run so far: one after loading, one for the press, one
    // for the release. The click therefore belongs to the release, and happens once.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Ok.Ping@3"), 1);

    auto* button = scene.Find("/Canvas(Clone)/Ok")->GetComponent<engine::Button>();
    button->SetInteractable(false);
    Frame();
    const Color c = Pixel(100, 150);
    // The limit lies below the pressed grey of 0.82, so a button stuck in its pressed look fails
    // here too.
    EXPECT_LT(c.r, 0.8f) << "disabled is visibly darker over the dark clear colour";
    // The first tap's Ping is still recorded and would be counted below.
    Journal().clear();
    in.PointerDown({100, 150});
    Frame();
    in.PointerUp({100, 150});
    Frame();
    EXPECT_EQ(Pings(), 0);
    std::string error;
    EXPECT_FALSE(engine.GetSubsystem<engine::UISystem>().Click("/Canvas(Clone)/Ok", error));
    EXPECT_EQ(error, "the button /Canvas(Clone)/Ok is not interactable");
}

// The remote's confirm clicks the focused button through Invoke, whatever its interactable flag;
// Click keeps honouring the flag. Both run the bindings in order, then the run-time handlers.
TEST_F(UITest, InvokeClicksWhateverTheInteractableFlagAndClickHonoursIt) {
    // Created directly in the scene, not from a template, so its path is plain /Ok, as the
    // expected error line spells it.
    SceneObject* o = scene.CreateObject("Ok");
    o->AddComponent<Recorder>()->mLabel = "Ok";
    auto* holder = o->AddComponent<FieldHolder>();
    auto* button = o->AddComponent<engine::Button>();
    SceneObject* gone = scene.CreateObject("Gone");
    gone->AddComponent<Recorder>();
    // Assigned in code, so these entries skip the check made when a template is loaded, and the
    // missing component only shows up when the button is clicked.
    button->onClick = {
        {o, "Test.FieldHolder", "SetText", "first"},  // before the listener reads it
        {o, "Test.Recorder", "Ping", nullptr},
        {gone, "Test.Recorder", "Ping", nullptr},    // target destroyed since: skipped
        {o, "Test.EarlyRecorder", "Ping", nullptr},  // no such component there: an error line
        {o, "Test.FieldHolder", "SetInt", 7},
    };
    // Reads the fields at the moment it runs. Seeing both "first" and 7 proves that the first and
    // the last binding ran before it, and that the two unusable ones between them did not stop the
    // rest.
    button->AddListener([&] {
        Journal().push_back("listener text=" + holder->mText +
                            " int=" + std::to_string(holder->mInt));
    });
    // The binding still names this object afterwards, so the clicks below run with a target that
    // no longer exists.
    scene.DestroyNow(gone);
    // Brings the frame number to 1, which the expected "Ok.Ping@1" relies on.
    Frame();

    const std::vector<std::string> clicked = {"Ok.Ping@1", "listener text=first int=7"};
    const std::string missing = "error: button /Ok: no Test.EarlyRecorder.Ping on /Ok\n";
    // Four combinations; only Click on a non-interactable button must do nothing, leaving both the
    // journal and the log empty.
    for (bool interactable : {true, false}) {
        button->SetInteractable(interactable);
        for (bool invoke : {false, true}) {
            Journal().clear();
            holder->mText.clear();
            holder->mInt = 0;
            // Created anew in each pass, so the log compared below holds only this click's output.
            engine::LogCapture log;
            invoke ? button->Invoke() : button->Click();
            const bool runs = invoke || interactable;
            EXPECT_EQ(Journal(), runs ? clicked : std::vector<std::string>{})
                << "interactable " << interactable << ", invoke " << invoke;
            // An exact comparison: an extra line about the destroyed target would fail it, so that
            // binding must be skipped silently.
            EXPECT_EQ(log.Text(), runs ? missing : "");
        }
    }
}

TEST_F(UITest, PressReleasedElsewhereDoesNotClick) {
    ASSERT_NE(Load(kGallery), nullptr);
    Frame();
    engine::Input& in = engine.GetInput();
    in.PointerDown({100, 150});
    Frame();
    // Ok covers pixels 50..150 by 125..175, so this leaves the button while the press is still
    // held, and gets a frame of its own before the release.
    in.PointerMove({300, 600});
    Frame();
    in.PointerUp({300, 600});
    Frame();
    EXPECT_EQ(Pings(), 0);
}

TEST_F(UITest, ClickBindingToAMissingMethodIsALoadError) {
    // Must exist before Load, since the error is logged during loading.
    engine::LogCapture log;
    EXPECT_EQ(Load(R"({"name": "B", "components": [{"type": "Button", "onClick": [
        {"target": {"$ref": "/B"}, "component": "Test.Recorder", "method": "Pnig"}]}]})"),
              nullptr);
    // The [0] is the index of the binding within onClick. B carries no Test.Recorder at all, yet
    // the complaint is about the method, so the name is checked against the component type.
    EXPECT_TRUE(log.Contains("ui.json: /components/0/onClick: [0]: Test.Recorder has no method "
                             "'Pnig'"))
        << log.Text();
}

TEST_F(UITest, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // A 30 x 30 picture: a 10-pixel red border around a green centre.
    auto image = engine::ImageData::Solid(30, 30, {1, 0, 0, 1});
    SDL_Rect centre{10, 10, 10, 10};
    SDL_FillRect(image->Surface(), &centre, SDL_MapRGBA(image->Surface()->format, 0, 255, 0, 255));
    auto sprite = engine::Sprite::FromImage(image);
    // Matches the painted border, so the green centre is exactly the middle slice.
    sprite->SetBorder({10, 10, 10, 10});
    SceneObject* canvas = Load(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "size": [400, 400]},
                                         {"type": "Image"}]}]})");
    auto* img = canvas->FindChild("Panel")->GetComponent<engine::Image>();
    img->SetSprite(sprite);
    img->SetSliced(true);
    Frame();
    // 400 units = 200 px around the centre (87..287, 233..433); borders stay 10 units = 5 px.
    ExpectColor(Pixel(89, 235), 1, 0, 0, "corner");
    // Eight pixels in from the left edge at 87. Without slicing, the red border would be stretched
    // to a third of the panel, about 67 pixels, and this one would be red.
    ExpectColor(Pixel(95, 333), 0, 1, 0, "middle, just inside the left border");
    ExpectColor(Pixel(187, 333), 0, 1, 0, "centre");
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// At a canvas scale that puts the slices' edges between pixels, neighbouring pieces still meet:
// a translucent picture shows neither a gap (the black below) nor an overlap (twice as bright).
TEST_F(UITest, NineSlicePiecesMeetAtFractionalScales) {
    auto sprite = engine::Sprite::FromImage(engine::ImageData::Solid(30, 30, {1, 1, 1, 0.5f}));
    sprite->SetBorder({10, 10, 10, 10});
    // The scale is about 375 / 521 = 0.72, so a 10-unit border is about 7.2 pixels wide and the
    // inner edges fall between pixels.
    SceneObject* canvas = Load(R"({"name": "C", "components": [
        {"type": "Canvas", "referenceResolution": [521, 927]}], "children": [
        {"name": "Panel", "position": [3.3, -7.7], "components": [
            {"type": "RectTransform", "size": [333.3, 251.7]}, {"type": "Image"}]}]})");
    auto* img = canvas->FindChild("Panel")->GetComponent<engine::Image>();
    img->SetSprite(sprite);
    img->SetSliced(true);
    Frame();
    // Start values outside the screen on either side, so the first lit pixel sets all four bounds.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    long lit = 0;
    std::optional<Color> first;
    bool uniform = true;
    for (int y = 0; y < 667; ++y) {
        for (int x = 0; x < 375; ++x) {
            const Color c = Pixel(x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) continue;
            ++lit;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            if (!first) first = c;
            uniform = uniform && c.r == first->r && c.g == first->g && c.b == first->b;
        }
    }
    // With nothing lit the bounds would be meaningless and uniform would still be true.
    ASSERT_GT(lit, 0);
    // A solid rectangle has as many lit pixels as its bounding box. A missing column in a 3 x 3
    // box would leave 6 against 9.
    EXPECT_EQ(lit, long(x1 - x0 + 1) * (y1 - y0 + 1)) << "gaps between the pieces";
    EXPECT_TRUE(uniform) << "pieces overlapping";
}

TEST_F(UITest, ChineseTextDrawsExactlyItsPreferredWidthInItsColour) {
    SceneObject* canvas = Load(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [
          {"type": "RectTransform", "size": [700, 100]},
          {"type": "Text", "text": "答案: 画龙点睛", "fontSize": 48, "color": [1, 1, 1, 1],
           "alignment": "MiddleCenter"}]},
        {"name": "Score", "position": [0, -200], "components": [
          {"type": "RectTransform", "size": [700, 100]},
          {"type": "Text", "text": "<color=yellow>1</color>", "fontSize": 80,
           "alignment": "MiddleCenter"}]}]})");
    ASSERT_NE(canvas, nullptr);
    Frame();
    auto* label = canvas->FindChild("Label")->GetComponent<engine::Text>();
    const float preferred = label->PreferredWidth();
    // Six full-width characters at size 48 come to about 288 units, so a much smaller width means
    // glyphs are missing.
    EXPECT_GT(preferred, 200);
    // Scan the label's middle band for lit pixels: their extent, in canvas units (2 a pixel),
    // is the preferred width.
    int first = -1, last = -1;
    // Goes column by column and stops at the first lit row. Only the outermost lit columns are
    // kept, so the spaces between characters do no harm.
    for (int x = 0; x < 375; ++x) {
        for (int y = 333 - 15; y <= 333 + 15; ++y) {
            if (Pixel(x, y).r > 0.3f) {
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
    }
    ASSERT_GE(first, 0);
    // One pixel is two units, so the tolerance is little more than a pixel for soft glyph edges
    // and side spacing.
    EXPECT_NEAR((last - first + 1) * 2.0f, preferred, 2.5f);
    EXPECT_NEAR(first + (last - first + 1) / 2.0f, 187.5f, 1.5f) << "centred";
    // The yellow "1": the centre of its stroke is yellow (red and green, no blue).
    bool yellow = false;
    // The label sits 200 units below the centre, which is 100 pixels, hence row 433; the columns
    // surround the middle of the screen at 187.5. One fully yellow pixel is enough.
    for (int y = 433 - 15; y <= 433 + 15 && !yellow; ++y)
        for (int x = 180; x <= 195 && !yellow; ++x) {
            const Color c = Pixel(x, y);
            yellow = c.r > 0.9f && c.g > 0.9f && c.b < 0.2f;
        }
    EXPECT_TRUE(yellow);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

TEST_F(UITest, ImmediateLabelShowsOnlyInTheFrameItIsCalled) {
    auto& ui = engine.GetSubsystem<engine::UISystem>();
    // Counts clearly green pixels in a box starting at the label's position; it reads the last
    // frame, so it has to be called after Frame.
    auto lit = [&]() {
        int n = 0;
        for (int y = 10; y < 40; ++y)
            for (int x = 10; x < 120; ++x) n += Pixel(x, y).g > 0.5f;
        return n;
    };
    ui.Label({10, 10}, "FPS 60", 24, {0, 1, 0, 1});
    Frame();
    EXPECT_GT(lit(), 20);
    // Label is not called again before this frame, so the text must be gone without any call to
    // remove it.
    Frame();
    EXPECT_EQ(lit(), 0);
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// A hidden panel with a picture and two texts, prepared while hidden: showing it makes no
// texture, and it draws as an unprepared one does.
TEST_F(UITest, APreparedHiddenPanelShowsWithoutMakingTextures) {
    // The canvas; its first child is the panel, whose first child is the picture.
    auto build = [&]() {
        SceneObject* canvas = Load(R"({
          "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [750, 1334]}],
          "children": [{"name": "Panel", "active": false, "children": [
            {"name": "Picture", "components": [{"type": "RectTransform", "size": [300, 300]},
              {"type": "Image", "color": [1, 1, 1, 1]}]},
            {"name": "Title", "position": [0, 300], "components": [
              {"type": "RectTransform", "size": [400, 80]},
              {"type": "Text", "text": "Settings", "fontSize": 40}]},
            {"name": "Caption", "position": [0, -300], "components": [
              {"type": "RectTransform", "size": [400, 80]},
              {"type": "Text", "text": "Music 音乐", "fontSize": 30}]}]}]})");
        auto* image = canvas->Child(0)->Child(0)->GetComponent<engine::Image>();
        // A new picture for each build, so the second panel does not share the first one's sprite.
        image->sprite = engine::Sprite::FromImage(engine::ImageData::Solid(8, 8, {0, 0, 1, 1}));
        return canvas;
    };
    engine::RenderDevice& device = *engine.GetSubsystem<engine::RenderSystem>().Device();
    SceneObject* prepared = build();
    // A frame with the panel still hidden comes before the count is taken, so textures made by an
    // ordinary first frame are not blamed on Prepare.
    Frame();
    const long before = device.TexturesMade();
    // Given the canvas, which is active; the panel below it is not, so this must reach into
    // inactive children.
    engine.GetSubsystem<engine::UISystem>().Prepare(*prepared);
    EXPECT_EQ(device.TexturesMade() - before, 3);  // the picture and both texts

    prepared->Child(0)->SetActive(true);
    Frame();
    // Still 3 after drawing: the visible panel uses the textures made by Prepare.
    EXPECT_EQ(device.TexturesMade() - before, 3);
    std::vector<Color> seen;
    // Samples the middle column, which crosses the title near row 183, the picture at about
    // 258..408 and the caption near row 483.
    for (int y = 100; y < 600; y += 7) seen.push_back(Pixel(187, y));

    // The same panel shown without preparing draws the same pixels.
    scene.Destroy(prepared);
    SceneObject* plain = build();
    // Repeats the first run's order, a frame while hidden and then one while shown, so the only
    // difference is the missing Prepare.
    Frame();
    plain->Child(0)->SetActive(true);
    Frame();
    size_t i = 0;
    // Start, end and step must equal those of the sampling loop above, because i pairs each row
    // with its entry in seen.
    for (int y = 100; y < 600; y += 7, ++i) {
        const Color c = Pixel(187, y);
        EXPECT_EQ(c.r, seen[i].r) << y;
        EXPECT_EQ(c.g, seen[i].g) << y;
        EXPECT_EQ(c.b, seen[i].b) << y;
    }
}

}  // namespace
}  // namespace enginetest
