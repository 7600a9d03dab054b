// Cameras and world sprites drawn by the software renderer.

#include <gtest/gtest.h>

#include <limits>

#include "engine/engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

using engine::Vec3;

// The engine member must stay above scene, because members are initialised in declaration order
// and scene is bound to what engine.GetScene() returns. The constructor body runs after both, so
// the types are registered before a test body adds its first component.
struct RenderTest : ::testing::Test {
    RenderTest() { engine::RegisterEngineTypes(); }
    engine::Engine engine{engine::EngineConfig{.screenWidth = 200, .screenHeight = 400}};
    engine::Scene& scene = engine.GetScene();

    // Places the camera at (1, 2, -10), so a sprite at x 1, y 2 lands on pixel (100, 200), the
    // middle of the 200 x 400 screen. With a half height of 5, 10 units fill 400 pixels, which
    // gives the 40 pixels a unit that the pixel offsets below rely on.
    engine::Camera* MakeCamera(bool ortho) {
        engine::SceneObject* o = scene.CreateObject("Camera");
        o->SetLocalPosition({1, 2, -10});
        auto* cam = o->AddComponent<engine::Camera>();
        cam->orthographic = ortho;
        cam->orthographicSize = 5;
        cam->fieldOfView = 90;
        cam->background = {0, 0, 0, 1};
        return cam;
    }
    // Reads what the device holds from the last frame, so a change to the scene shows here after
    // the next RunFrame.
    engine::Color Pixel(int x, int y) {
        return engine.GetSubsystem<engine::RenderSystem>().Device()->PixelAt(x, y);
    }
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(RenderTest, OrthographicAndPerspectiveConversionsRoundTripWithDepth) {
    struct Case {
        bool ortho;
        Vec3 world;
        // x and y are pixels with y counted down from the top; z is the depth from the camera, so
        // world z 5 seen from -10 gives 15.
        Vec3 screen;
    };
    // 200 x 400 pixels; orthographic half height 5 (half width 2.5); perspective 90 degrees.
    const Case cases[] = {
        {true, {1, 2, 0}, {100, 200, 10}},     // the centre
        {true, {3.5f, 7, 0}, {200, 0, 10}},    // top right corner
        {true, {-1.5f, -3, 5}, {0, 400, 15}},  // bottom left, deeper
        {false, {1, 2, 0}, {100, 200, 10}},
        {false, {1, 12, 0}, {100, 0, 10}},     // tan 45 = 1: 10 units up at depth 10 is the top
        {false, {1, 22, 10}, {100, 0, 20}},
    };
    for (const Case& c : cases) {
        // A new engine for each case leaves one camera in the scene, so no camera from an earlier
        // case can take part.
        engine::Engine fresh{engine::EngineConfig{.screenWidth = 200, .screenHeight = 400}};
        engine::SceneObject* o = fresh.GetScene().CreateObject("Camera");
        o->SetLocalPosition({1, 2, -10});
        auto* cam = o->AddComponent<engine::Camera>();
        cam->orthographic = c.ortho;
        cam->orthographicSize = 5;
        cam->fieldOfView = 90;
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        // The way back needs the depth as well as the pixel: the last two perspective cases share
        // pixel (100, 0), and depth 10 or 20 alone decides between y 12 and y 22.
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(RenderTest, RotatedSpriteBoundsAndPixels) {
    MakeCamera(true);
    engine::SceneObject* o = scene.CreateObject("Box");
    o->SetLocalPosition({1, 2, 0});
    o->SetLocalEulerAngles({0, 0, 45});
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    // 100 x 100 pixels at 100 per unit: a 1 x 1 box; rotated 45 degrees its bounds are 1.414.
    r->sprite = engine::Sprite::FromImage(engine::ImageData::Solid(100, 100, {1, 0, 0, 1}));
    // Asked for before any frame has run, so the bounds must come from the current transform and
    // not from something drawing leaves behind.
    engine::Bounds b = r->WorldBounds();
    ExpectNear(b.center, {1, 2, 0});
    ExpectNear(b.Size(), {1.41421f, 1.41421f, 0});
    engine.RunFrame(1.0f / 60.0f);
    // 40 pixels a unit: the diamond's tips are 28 px from the centre along the axes, but its
    // bounding box corners (20, 20 away) stay empty.
    EXPECT_GT(Pixel(100, 200).r, 0.9f);
    // Inside the diamond the x and y distances from the centre add up to at most 28.28 pixels. 26
    // + 0 is within that; 22 + 22 = 44 is outside, although 22 on each axis is still within the
    // bounding box.
    EXPECT_GT(Pixel(100 + 26, 200).r, 0.9f);
    EXPECT_GT(Pixel(100, 200 - 26).r, 0.9f);
    EXPECT_LT(Pixel(100 + 22, 200 - 22).r, 0.1f);
}

// Red on black, across the row through the centre: how many pixels lie between the two.
int InBetweenPixels(RenderTest& t, int y) {
    int n = 0;
    // Runs over the full screen width of 200, so both the left and the right edge of the sprite
    // are counted.
    for (int x = 0; x < 200; ++x) {
        const float r = t.Pixel(x, y).r;
        // The comparison adds 1 or 0. Pure red and pure black both fall outside the open range, so
        // a hard edge adds nothing.
        n += r > 0.1f && r < 0.9f;
    }
    return n;
}

TEST_F(RenderTest, ATurnedSpriteHasASoftOutlineAndAnUprightOneKeepsItsTexels) {
    MakeCamera(true);
    // A red square with a clear margin, as drawn sprites have.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    // SDL_FillRect writes pixels without blending, so the clear margin and the opaque square are
    // stored with exactly these alpha values.
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    const SDL_Rect inside{4, 4, 92, 92};
    SDL_FillRect(surface, &inside, SDL_MapRGBA(surface->format, 255, 0, 0, 255));
    // The test does not free the surface once it has been given to the image.
    auto image = std::make_shared<engine::ImageData>(surface);
    engine::SceneObject* o = scene.CreateObject("Box");
    o->SetLocalPosition({1, 2, 0});
    o->SetLocalScale({2, 2, 1});  // scaled too: 80 pixels across
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite::FromImage(image);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(InBetweenPixels(*this, 200), 0) << "upright: every pixel is a texel";
    // None of these angles is a multiple of 90 degrees, so the square's edges run at a slant
    // across the pixel grid.
    for (float angle : {30.0f, 45.0f, -60.0f}) {
        SCOPED_TRACE(angle);
        o->SetLocalEulerAngles({0, 0, angle});
        engine.RunFrame(1.0f / 60.0f);
        EXPECT_GE(InBetweenPixels(*this, 200), 2) << "both edges blend into the black";
        // The middle must stay solid red: blending belongs to the outline, not to the whole
        // picture.
        EXPECT_GT(Pixel(100, 200).r, 0.9f);
    }
    // After a quarter turn the edges lie along pixel rows and columns again, so the result must be
    // as hard as the upright one.
    o->SetLocalEulerAngles({0, 0, 90});
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(InBetweenPixels(*this, 200), 0) << "a quarter turn keeps its texels";
}

TEST(ImageEdges, ACrispOutlineIsHardEdgedAndABlurredOrOpaqueOneIsNot) {
    struct Case {
        const char* what;
        int blur;  // pixels over which alpha rises from 0 to 255; 0 for none at all
        bool hard;
    };
    const Case cases[] = {{"drawn square, antialiased", 2, true},
                          {"blurred shadow", 12, false},
                          {"wholly opaque", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Alpha rises from the border inwards over `blur` pixels.
                const int in = std::min(std::min(x, 63 - x), std::min(y, 63 - y));
                // With blur 2 the alpha goes 0, 127, 255, so a single ring is partly clear; with
                // blur 12 it goes 0, 21, 42 and so on, leaving eleven such rings. Testing for 0
                // first also keeps the division from running with a zero divisor.
                const int a = c.blur == 0 ? 255 : std::min(255, in * 255 / c.blur);
                // The pitch is in bytes, so it is divided by 4 to step in 32-bit texels; it may be
                // wider than the 64 texels of a row.
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, 200, 100, 50, Uint8(a));
            }
        const engine::ImageData image(s);
        EXPECT_EQ(image.HardEdged(), c.hard);
    }
}

TEST_F(RenderTest, SpritesDrawFarToNearThenByOrder) {
    MakeCamera(true);
    // Every sprite made here has the same size and the same x and y, so the centre pixel shows
    // whichever was drawn last.
    auto add = [&](const char* name, float z, int order, engine::Color c) {
        engine::SceneObject* o = scene.CreateObject(name);
        o->SetLocalPosition({1, 2, z});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = engine::Sprite::FromImage(engine::ImageData::Solid(100, 100, c));
        r->sortingOrder = order;
        return o;
    };
    engine::SceneObject* near = add("near", -1, 0, {0, 1, 0, 1});
    add("far", 1, 5, {1, 0, 0, 1});
    add("nearOnTop", -1, 1, {0, 0, 1, 1});
    engine.RunFrame(1.0f / 60.0f);
    // The far sprite has order 5 against 1 here and is still covered: depth is compared first, and
    // the order decides only between equal depths.
    EXPECT_GT(Pixel(100, 200).b, 0.9f) << "nearest z, highest order";
    scene.FindByName("nearOnTop")->SetActive(false);
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_GT(Pixel(100, 200).g, 0.9f);
    // Equal z and order: the one made later draws on top, also after the first is re-enabled.
    add("nearLater", -1, 0, {1, 1, 0, 1});
    near->SetActive(false);
    // A frame has to run while the green sprite is off, so that the renderer draws without it
    // before it comes back.
    engine.RunFrame(1.0f / 60.0f);
    near->SetActive(true);
    engine.RunFrame(1.0f / 60.0f);
    // Red and green are both checked because the green sprite alone would pass the second test;
    // only yellow passes both.
    EXPECT_GT(Pixel(100, 200).r, 0.9f);
    EXPECT_GT(Pixel(100, 200).g, 0.9f) << "yellow: made after the green one";
    // Moving and reordering without a change of the set of drawables redraws in the new order.
    engine::SceneObject* far = scene.FindByName("far");
    // At z -2 the red sprite is 8 units from the camera and the others are 9, so it is drawn last.
    far->SetLocalPosition({1, 2, -2});
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_GT(Pixel(100, 200).r, 0.9f);
    EXPECT_LT(Pixel(100, 200).g, 0.1f) << "red: moved nearest";
    // Back at z -1 it ties with the green and yellow sprites, which leaves its order of -1 to put
    // it beneath them.
    far->SetLocalPosition({1, 2, -1});
    far->GetComponent<engine::SpriteRenderer>()->sortingOrder = -1;
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_GT(Pixel(100, 200).g, 0.9f) << "yellow again: red has the lowest order at equal z";
}

TEST_F(RenderTest, DrawablesWithoutAFiniteDepthDrawAtZeroAmongTheOthers) {
    MakeCamera(true);
    // NaN compares false with everything, so used as it is for a sort key it would break the
    // strict ordering that std::sort requires.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Enough of them for the sort to leave its small-range path.
    for (int i = 0; i < 64; ++i) {
        engine::SceneObject* o = scene.CreateObject("Odd");
        // Odd sprites get NaN and even ones whole depths from 0 to 6, so the sort meets both kinds
        // mixed together.
        o->SetLocalPosition({1, 2, i % 2 ? nan : float(i % 7)});
        o->AddComponent<engine::SpriteRenderer>()->sprite =
            engine::Sprite::FromImage(engine::ImageData::Solid(100, 100, {1, 0, 0, 1}));
    }
    engine::SceneObject* front = scene.CreateObject("Front");
    // Just nearer than 0, so it must cover the sprites at 0 as well as those whose NaN counts as
    // 0.
    front->SetLocalPosition({1, 2, -0.5f});
    front->AddComponent<engine::SpriteRenderer>()->sprite =
        engine::Sprite::FromImage(engine::ImageData::Solid(100, 100, {0, 0, 1, 1}));
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_GT(Pixel(100, 200).b, 0.9f) << "the nearest sprite is drawn last";
}

TEST_F(RenderTest, MirroredScaleFlipsThePicture) {
    MakeCamera(true);
    auto image = engine::ImageData::Solid(100, 100, {1, 0, 0, 1});
    // The right half is painted before the sprite is made and first drawn, so the first frame
    // already has both colours.
    SDL_Rect right{50, 0, 50, 100};
    SDL_FillRect(image->Surface(), &right, SDL_MapRGBA(image->Surface()->format, 0, 0, 255, 255));
    engine::SceneObject* o = scene.CreateObject("Half");
    o->SetLocalPosition({1, 2, 0});
    o->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromImage(image);
    engine.RunFrame(1.0f / 60.0f);
    // The picture covers pixels 80 to 120 at 40 pixels a unit, so 110 lies in its right half and
    // 90 in its left.
    EXPECT_GT(Pixel(110, 200).b, 0.9f) << "blue half on the right";
    // The mirroring is about the sprite's centre, so it stays on the same pixels and only the
    // halves change places.
    o->SetLocalScale({-1, 1, 1});
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_GT(Pixel(110, 200).r, 0.9f) << "mirrored: red on the right";
    EXPECT_GT(Pixel(90, 200).b, 0.9f);
}

}  // namespace
}  // namespace enginetest
