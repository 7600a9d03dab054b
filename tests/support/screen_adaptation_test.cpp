// Screen adaptation: the camera's half height by the screen's shape, and sprites moved to the
// view's edges with margins.

#include <gtest/gtest.h>

#include <string>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/ortho_camera_adapter.h"
#include "support/sprite2d_align.h"

namespace {

using App::OrthoCameraAdapter;
using App::Sprite2DAlign;
using engine::SceneObject;

engine::Engine MakeEngine(int width, int height) {
    return engine::Engine{engine::EngineConfig{.screenWidth = width, .screenHeight = height}};
}

// An inactive object, so the behaviours' fields can be set before their creation step runs.
SceneObject* Hidden(engine::Engine& engine, const char* name) {
    SceneObject* o = engine.GetScene().CreateObject(name);
    o->SetActive(false);
    return o;
}

// A sprite renderer showing a picture of the given pixels, 100 to a world unit.
void AddSprite(SceneObject* o, int wPixels, int hPixels) {
    auto* renderer = o->AddComponent<engine::SpriteRenderer>();
    // At that scale a 200 by 100 picture becomes a sprite of 2 by 1 units.
    renderer->SetSprite(engine::Sprite::FromImage(
        engine::ImageData::Solid(wPixels, hPixels, engine::Color{1, 1, 1, 1})));
}

class ScreenAdaptation : public ::testing::Test {
protected:
    // Runs before each test in the same process, so both registrations have to bear being
    // repeated.
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
    }
};

TEST_F(ScreenAdaptation, TheCameraAndASpriteAlignedLeftFollowTheScreensShape) {
    struct Case {
        int width, height;
        float size, halfWidth, left;  // camera size, W, x of a 2-unit sprite 20 pixels in
    };
    // Half width is size * width / height: 8.125 * 1080 / 2340 = 3.75. The three tallest shapes
    // keep that 3.75 and let the size grow with the height; 1536x2048, a ratio of 1.3333, and the
    // landscape screens keep the size at 6.57 and let the width follow. The last column is
    // -halfWidth + 1 + 0.2, half the sprite plus the margin: -3.75 + 1.2 = -2.55.
    const Case cases[] = {
        {1080, 2340, 8.125f, 3.75f, -2.55f},
        {1536, 2048, 6.57f, 4.9275f, -3.7275f},
        {750, 1334, 6.67f, 3.75f, -2.55f},
        {1080, 1920, 6.6666665f, 3.75f, -2.55f},  // 1.7778 lies above 1.7777
        {1334, 750, 6.57f, 11.6856f, -10.4856f},  // landscape: a wide view
        {1920, 1080, 6.57f, 11.68f, -10.48f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The static formulas are checked first and the live camera further down, so a failure
        // tells wrong arithmetic from a component that did not apply it.
        EXPECT_NEAR(OrthoCameraAdapter::HalfHeight(c.width, c.height), c.size, 1e-4f);
        EXPECT_NEAR(OrthoCameraAdapter::HalfWidth(c.width, c.height), c.halfWidth, 1e-3f);

        engine::Engine engine = MakeEngine(c.width, c.height);
        SceneObject* cam = Hidden(engine, "Camera");
        auto* camera = cam->AddComponent<engine::Camera>();
        cam->AddComponent<OrthoCameraAdapter>();
        SceneObject* sprite = Hidden(engine, "Sprite");
        // x starts far from each expected result, so an aligner that did nothing would fail.
        sprite->SetPosition({5, 1.5f, 2});
        AddSprite(sprite, 200, 100);
        auto* align = sprite->AddComponent<Sprite2DAlign>();
        align->alignLeft = true;
        align->marginLeft = 20;
        cam->SetActive(true);
        sprite->SetActive(true);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
        EXPECT_NEAR(sprite->Position().x, c.left, 1e-3f);
        EXPECT_EQ(sprite->Position().y, 1.5f) << "y and z are kept";
        EXPECT_EQ(sprite->Position().z, 2);
    }
}

TEST_F(ScreenAdaptation, RightWinsOverLeftAndTopOverBottomAndTheLogSaysWhatWasSet) {
    engine::LogCapture log;
    // No camera is made here, so the edges come from the screen's size alone: 1080x2340 gives 3.75
    // by 8.125.
    engine::Engine engine = MakeEngine(1080, 2340);
    SceneObject* o = Hidden(engine, "Sprite");
    AddSprite(o, 200, 100);  // 2 x 1 units
    auto* align = o->AddComponent<Sprite2DAlign>();
    align->mLog = true;
    align->alignLeft = align->alignRight = align->alignTop = align->alignBottom = true;
    align->marginLeft = 20;
    align->marginRight = 50;
    align->marginTop = 10;
    align->marginBottom = 30;
    o->SetActive(true);
    // Half the sprite and the margin come off the edge: 3.75 - 1 - 0.5 = 2.25 for the right, 8.125
    // - 0.5 - 0.1 = 7.525 for the top.
    EXPECT_NEAR(o->Position().x, 3.75f - 1 - 0.5f, 1e-4f);
    EXPECT_NEAR(o->Position().y, 8.125f - 0.5f - 0.1f, 1e-4f);
    EXPECT_TRUE(log.Contains("width=1080, height=2340, spWidth=2, spHeight=1")) << log.Text();
    // The overridden sides are still reported: -3.75 + 1 + 0.2 = -2.55 for left, -8.125 + 0.5 +
    // 0.3 = -7.325 for bottom. The label `alignLBottom` is matched letter for letter.
    EXPECT_TRUE(log.Contains("alignLeft=-2.55")) << log.Text();
    EXPECT_TRUE(log.Contains("alignLBottom=-7.325")) << log.Text();
    EXPECT_EQ(log.ErrorCount(), 0);

    // Bottom alone, with a margin, and nothing written without mLog.
    log.Clear();
    SceneObject* b = Hidden(engine, "Bottom");
    b->SetPosition({0.25f, 0, 0});
    AddSprite(b, 400, 120);
    auto* bottom = b->AddComponent<Sprite2DAlign>();
    bottom->alignBottom = true;
    bottom->marginBottom = 40;
    b->SetActive(true);
    // 400 by 120 pixels is 4 by 1.2 units, so y is -8.125 + 0.6 + 0.4 = -7.125.
    EXPECT_NEAR(b->Position().y, 0.6f - 8.125f + 0.4f, 1e-4f);
    // No horizontal flag is set, so x must come through untouched, hence no tolerance.
    EXPECT_EQ(b->Position().x, 0.25f);
    EXPECT_FALSE(log.Contains("width=") || log.Contains("align")) << log.Text();
}

TEST_F(ScreenAdaptation, WithoutASpriteRendererOnlyOneLineIsWrittenAndNothingMoves) {
    engine::LogCapture log;
    engine::Engine engine = MakeEngine(1080, 2340);
    SceneObject* o = Hidden(engine, "Bare");
    o->SetPosition({1, 2, 3});
    auto* align = o->AddComponent<Sprite2DAlign>();
    align->mLog = true;
    align->alignLeft = align->alignBottom = true;
    o->SetActive(true);
    EXPECT_EQ(o->Position(), (engine::Vec3{1, 2, 3}));
    // The Chinese text says a SpriteRenderer is needed. With mLog on, the absent size line below
    // shows that the aligner stopped before reporting any measurement.
    EXPECT_TRUE(log.Contains("需要SpriteRenderer!")) << log.Text();
    EXPECT_FALSE(log.Contains("width=")) << log.Text();
    EXPECT_EQ(log.ErrorCount(), 0) << "an information line";

    // A camera adapter on an object without a camera does nothing either.
    SceneObject* c = Hidden(engine, "NoCamera");
    c->AddComponent<OrthoCameraAdapter>();
    // No expectation follows; this step passes if activation simply returns.
    c->SetActive(true);
}

}  // namespace
