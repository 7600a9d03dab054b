// Drawing far-off, huge and oddly coloured things: no crash, no buffer the size of the element,
// and what shows on screen is still drawn right.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/color_byte.h"
#include "engine/render/draw_clip.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/mesh_types.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

// Puts drawables at extreme positions, sizes and colours and checks pixels read back from the
// device. The two clipping tests and the colour test call the engine's helpers directly; the
// others build a scene inside a child process through RunBounded, which limits address space and
// time. There, a body sets up the scene, DrawFrames renders it and watches peak memory, and
// ExpectPixel compares colours. Failures travel as strings, since an expectation that fails in the
// child would not reach the parent: the first non-empty string ends as a line on stderr and exit
// code 1.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Linux gives ru_maxrss in kilobytes, hence the division. It is a high-water mark: it does not
// fall when memory is freed, so a buffer that is gone again by the end of a frame still counts.
long PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Address space in use now (kB), from /proc.
long VmSizeKb() {
    // Reads the file word by word, taking the first word of each line as its label. If the file
    // cannot be opened or has no such label the result is 0, and the limit in RunLimited then
    // becomes 768 MB in total rather than 768 MB of growth.
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "VmSize:") {
            status >> value;
            return value;
        }
        // Drops the rest of the line, up to 4096 characters, so that the next word read is a label
        // again and not a value.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with a macro and Clang through __has_feature. The test for
// __has_feature has a nested #if of its own because a preprocessor that lacks it could not parse
// the call.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The child's side of RunBounded: limits its address space, runs `body` and exits.
[[noreturn]] void RunLimited(const std::function<std::string()>& body) {
    if (!kSanitized) {
        // The sanitizer's shadow memory does not fit a limit; its run checks crashes only.
        const rlim_t limit = rlim_t(VmSizeKb() + 768 * 1024) * 1024;
        // With 300000 kB in use the limit is (300000 + 786432) * 1024 = 1112506368 bytes. The soft
        // and the hard limit are both set, and an allocation beyond them fails in this process
        // instead of using up the machine's memory.
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_AS, &r);
    }
    alarm(5);  // a fault that makes drawing crawl fails here rather than stalling the suite
    const std::string what = body();
    if (!what.empty()) std::fprintf(stderr, "%s\n", what.c_str());
    // _Exit neither flushes the stdio buffers nor runs static destructors and atexit handlers. The
    // flush must therefore come first, or the message could be lost.
    std::fflush(nullptr);
    std::_Exit(what.empty() ? 0 : 1);
}

// Runs `body` in a child process whose address space may grow by 768 MB only and which may run
// five seconds, so that a fault which crashes, crawls or allocates buffers the size of the drawn
// element fails the test without hurting the machine. The body returns what went wrong, or an empty
// string.
void RunBounded(const std::function<std::string()>& body) {
    // The limit, the alarm and whatever the body registers or allocates stay in the child. A child
    // killed by a signal, be it a crash or the alarm, has no exit code, so it fails the check just
    // as exit code 1 does.
    EXPECT_EXIT(RunLimited(body), ::testing::ExitedWithCode(0), "");
}

// Draws three frames and checks that the peak memory grew by less than 200 MB.
std::string DrawFrames(engine::Engine& engine) {
    // Taken after the caller has built its scene, so the cost of setting up is not counted, only
    // what drawing adds to the peak.
    const long before = PeakRssMb();
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);
    const long grown = PeakRssMb() - before;
    // Growth of 199 MB passes and 200 MB fails. The division in PeakRssMb drops fractions, so the
    // figure can be off by up to a megabyte.
    return grown < 200 ? "" : "peak memory grew by " + std::to_string(grown) + " MB";
}

// Returns an empty string on a match, otherwise a message with the colour found. Each of red,
// green and blue may be off by less than 0.03, between 7 and 8 steps of 255: for a wanted 1, a
// byte of 248 (0.973) passes and 247 (0.969) fails. Alpha is not compared.
std::string ExpectPixel(engine::Engine& engine, int x, int y, Color want, const char* where) {
    const Color c = engine.GetSubsystem<engine::RenderSystem>().Device()->PixelAt(x, y);
    if (std::abs(c.r - want.r) < 0.03f && std::abs(c.g - want.g) < 0.03f &&
        std::abs(c.b - want.b) < 0.03f)
        return "";
    return std::string(where) + ": pixel (" + std::to_string(x) + ", " + std::to_string(y) +
           ") is (" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
           std::to_string(c.b) + ")";
}

// The world scenes take 0.01 units a texel, as the 4-texel picture further down is 0.04 units
// wide. The default 100 texels thus make a sprite one unit wide at scale 1, so that its scale is
// also its size in units.
std::shared_ptr<engine::Sprite> SolidSprite(Color c, int size = 100) {
    return engine::Sprite::FromImage(engine::ImageData::Solid(size, size, c));
}

// --- The helpers themselves

TEST(DrawLimits, ColourChannelsBecomeClampedBytes) {
    // 0.5 * 255 is 127.5, which has to round up to 128; cutting off the fraction would give 127.
    // Converting a float outside the byte's range, or a NaN, straight to an integer is undefined
    // in C++, so these inputs need settling before the conversion.
    const struct {
        float in;
        Uint8 out;
    } cases[] = {{0, 0},       {1, 255},   {0.5f, 128}, {-1, 0},  {2, 255},
                 {1e30f, 255}, {-kInf, 0}, {kInf, 255}, {kNaN, 0}};
    // Compared as int so that a failure prints numbers and not characters.
    for (const auto& c : cases) EXPECT_EQ(int(engine::ColorByte(c.in)), int(c.out)) << c.in;
}

TEST(DrawLimits, CopiesAreCutToWhatShows) {
    const SDL_Rect screen{0, 0, 200, 100};
    struct Case {
        const char* name;
        SDL_Rect src;
        SDL_FRect dst;
        int pieces;
    };
    // The piece count depends on the size of a texel on screen. At 3000 / 100 = 30 pixels a texel,
    // one cut copy is enough. At 3e6 / 100 = 30000 pixels a texel, the whole screen lies in texel
    // 33, as 1e6 / 30000 is 33.3, so one piece again. At 400 / 4 = 100 pixels a texel, columns 1
    // to 3 and rows 1 and 2 show, which makes 3 * 2 = 6 pieces.
    const Case cases[] = {
        {"inside: unchanged", {0, 0, 10, 10}, {5, 5, 50, 50}, 1},
        {"outside", {0, 0, 10, 10}, {300, 5, 50, 50}, 0},
        {"far away", {0, 0, 10, 10}, {1e9f, 1e9f, 50, 50}, 0},
        {"not finite", {0, 0, 10, 10}, {kNaN, 0, 50, 50}, 0},
        {"infinite size", {0, 0, 10, 10}, {0, 0, kInf, 50}, 0},
        {"empty source", {0, 0, 0, 10}, {0, 0, 50, 50}, 0},
        {"small texels, overhanging", {0, 0, 100, 100}, {-1000, -1000, 3000, 3000}, 1},
        {"huge texels", {0, 0, 100, 100}, {-1e6f, -1e6f, 3e6f, 3e6f}, 1},
        {"huge texels across edges", {0, 0, 4, 4}, {-150, -150, 400, 400}, 6},
    };
    for (const Case& c : cases) {
        // The array has to hold kMaxCopyPieces entries; just the first n, the returned count, are
        // read below.
        engine::CopyPiece out[engine::kMaxCopyPieces];
        const int n = engine::CutCopy(c.src, c.dst, screen, out);
        EXPECT_EQ(n, c.pieces) << c.name;
        double area = 0;
        for (int i = 0; i < n; ++i) {
            const SDL_FRect& d = out[i].dst;
            // The bounds are the 200 x 100 screen widened by 64 pixels on each side. Some overhang
            // must be allowed because the source rectangle counts whole texels: in the 30-pixel
            // case the screen's left edge falls inside texel 33, which starts at -1000 + 33 * 30 =
            // -10.
            EXPECT_GE(d.x, -64.0f) << c.name;
            EXPECT_LE(d.x + d.w, 264.0f) << c.name;
            EXPECT_GE(d.y, -64.0f) << c.name;
            EXPECT_LE(d.y + d.h, 164.0f) << c.name;
            EXPECT_GT(out[i].src.w, 0) << c.name;
            // A cut may narrow the source but not move it outside the rectangle asked for, which
            // would show texels from elsewhere in the image.
            EXPECT_GE(out[i].src.x, c.src.x) << c.name;
            EXPECT_LE(out[i].src.x + out[i].src.w, c.src.x + c.src.w) << c.name;
            // CutRect trims the rectangle it is given and tells whether anything is left, so it
            // works on a copy and the piece stays as it was. Overlapping pieces would push the sum
            // of the areas up, and gaps would pull it down.
            SDL_FRect visible = d;
            if (engine::CutRect(visible, screen)) area += double(visible.w) * visible.h;
        }
        // Whatever is visible of the copy is covered exactly once.
        SDL_FRect want = c.dst;
        // For the copy at -150 that is 400 wide and high, the visible part is the whole screen,
        // 200 * 100 = 20000. Checking n first keeps rectangles that are not finite out of this
        // sum: the table expects no pieces for them, so their area is 0.
        const double wantArea =
            n > 0 && engine::CutRect(want, screen) ? double(want.w) * want.h : 0.0;
        EXPECT_NEAR(area, wantArea, 1.0) << c.name;
    }
    // One texel of 100 pixels at x -150..-50 does not show; texels 1 and 2 show whole (source
    // x 1..2 at -50..150), texel 3 from 150 to the edge at 200.
    engine::CopyPiece out[engine::kMaxCopyPieces];
    ASSERT_EQ(engine::CutCopy({0, 0, 4, 1}, {-150, 0, 400, 100}, screen, out), 3);
    EXPECT_EQ(out[0].src.x, 1);
    // Texel 1 spans -50..50 and is trimmed to 0..50 while its source stays the whole texel. That
    // changes nothing in the picture as long as a texel is a single flat colour.
    EXPECT_FLOAT_EQ(out[0].dst.x, 0);
    EXPECT_FLOAT_EQ(out[0].dst.w, 50);
    EXPECT_EQ(out[1].src.x, 2);
    EXPECT_FLOAT_EQ(out[1].dst.x, 50);
    EXPECT_EQ(out[2].src.x, 3);
    EXPECT_FLOAT_EQ(out[2].dst.x + out[2].dst.w, 200);
}

TEST(DrawLimits, PolygonsAreClippedWithTheirTextureCoordinates) {
    const SDL_FRect box{0, 0, 100, 100};
    // A quad four times the box, centred on it, u running 0..1 along x.
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Vertex quad[4] = {{{-150, -150}, white, {0, 0}},
                                {{250, -150}, white, {1, 0}},
                                {{250, 250}, white, {1, 1}},
                                {{-150, 250}, white, {0, 1}}};
    // Cutting a convex polygon along one straight edge adds at most one corner. Four corners and
    // the four edges of the box therefore need room for 8.
    SDL_Vertex out[8];
    const int n = engine::ClipPolygon(quad, 4, box, out);
    ASSERT_EQ(n, 4);
    EXPECT_TRUE(engine::VerticesInside(out, n, box));
    // The box lies wholly inside the quad, so the result is the box's own four corners. Their u
    // must be interpolated along the cut edges: (0 + 150) / 400 = 0.375 at x 0 and 0.625 at x 100.
    // Keeping the old 0 and 1 would squeeze the whole texture into the box.
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(out[i].tex_coord.x, (out[i].position.x + 150) / 400, 1e-5f);
    // These corners are finite, but the product of two of them, 1e60, overflows a float. The
    // triangle still has to come out as lying outside.
    const SDL_Vertex far[3] = {
        {{1e30f, 0}, white, {0, 0}}, {{2e30f, 0}, white, {1, 0}}, {{1e30f, 1e30f}, white, {0, 1}}};
    EXPECT_EQ(engine::ClipPolygon(far, 3, box, out), 0);
    SDL_Vertex nan[3] = {quad[0], quad[1], quad[2]};
    // A single bad corner discards the whole polygon. Comparisons with NaN are false, so a check
    // that merely looks for corners beyond an edge would let this one through; VerticesInside has
    // to answer false for it.
    nan[1].position.x = kNaN;
    EXPECT_EQ(engine::ClipPolygon(nan, 3, box, out), 0);
    EXPECT_FALSE(engine::VerticesInside(nan, 3, box));
}

// --- Canvas UI: a 375 x 667 screen, half the 750 x 1334 reference (a unit is half a pixel).

struct UICase {
    const char* name;
    const char* json;  // the canvas; "/Canvas/Big" gets `sprite` when it is set
    bool sprite;
    // Read only when `sprite` is set; it gives the sprite borders and switches the image to sliced
    // drawing.
    bool sliced;
    Color fill;  // the colour expected at the screen's centre and corners
};

// At half a pixel a unit, 30000 units are 15000 pixels, and a four-byte buffer of that size
// squared would take about 900 MB, more than the child may allocate. The red frame, 4 of 100
// texels, is 600 pixels wide when stretched and lies far off the screen, so green is expected. The
// backdrop's alpha of 0.999 changes the blue by 0.001 at most, well within the tolerance.
const UICase kUICases[] = {
    {"masked image anchored at 1e9",
     R"({
      "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [750, 1334]}],
      "children": [
        {"name": "View", "components": [{"type": "RectTransform", "size": [300, 200]},
                                        {"type": "RectMask"}],
         "children": [{"name": "Big", "position": [1e9, 1e9], "components": [
           {"type": "RectTransform", "anchorMin": [1e9, 1e9], "anchorMax": [1e9, 1e9],
            "size": [200, 200]},
           {"type": "Image", "color": [1, 0, 0, 1]}]}]},
        {"name": "Mask far away", "position": [-1e12, 3e11], "components": [
           {"type": "RectTransform", "size": [1e12, 1e12]}, {"type": "RectMask"}],
         "children": [{"name": "Inside", "components": [
           {"type": "RectTransform", "size": [100, 100]},
           {"type": "Image", "color": [1, 0, 0, 1]}]}]},
        {"name": "Backdrop", "components": [
           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
           {"type": "Image", "color": [0, 0, 1, 0.999]}]}]})",
     true,
     false,
     {0, 0, 1, 1}},
    {"image 30000 units wide",
     R"({
      "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [750, 1334]}],
      "children": [{"name": "Big", "components": [
        {"type": "RectTransform", "size": [30000, 30000]}, {"type": "Image"}]}]})",
     true,
     false,
     {0, 1, 0, 1}},
    {"sliced image 30000 units wide",
     R"({
      "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [750, 1334]}],
      "children": [{"name": "Big", "components": [
        {"type": "RectTransform", "size": [30000, 30000]}, {"type": "Image"}]}]})",
     true,
     true,
     {0, 1, 0, 1}},
    {"plain rectangle 1e30 wide, masked",
     R"({
      "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [750, 1334]}],
      "children": [{"name": "View", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "RectMask"}],
        "children": [{"name": "Big", "components": [
          {"type": "RectTransform", "size": [1e30, 1e30]},
          {"type": "Image", "color": [1, 1, 0, 1]}]}]}]})",
     false,
     false,
     {1, 1, 0, 1}},
};

// Each case has a child of its own. In a shared process, the peak left by one case would hide the
// growth caused by the next.
TEST(DrawLimits, FarOffAndHugeCanvasImagesDrawOnlyWhatShows) {
    for (const UICase& c : kUICases) {
        SCOPED_TRACE(c.name);
        RunBounded([&]() -> std::string {
            // Registered before the template is loaded, because the JSON names its components by
            // type.
            engine::RegisterEngineTypes();
            engine::Engine engine{engine::EngineConfig{.screenWidth = 375, .screenHeight = 667}};
            auto t = engine::Template::FromJson(engine::Json::parse(c.json), "ui.json");
            SceneObject* root = t ? engine::Instantiate(engine, *t, nullptr) : nullptr;
            if (!root) return "the canvas did not load";
            if (c.sprite) {
                // Instantiate gives the root the suffix "(Clone)". Big sits either right under the
                // canvas or inside the masking View, depending on the case.
                auto* big = engine.GetScene().Find("/Canvas(Clone)/Big");
                if (!big) big = engine.GetScene().Find("/Canvas(Clone)/View/Big");
                if (!big) return "no Big";
                // Green, with a red frame four texels wide as its nine-slice borders.
                auto image = engine::ImageData::Solid(100, 100, {1, 0, 0, 1});
                // 92 is 100 less a frame of 4 on both sides. The picture is finished before the
                // sprite is made from it.
                SDL_Rect inner{4, 4, 92, 92};
                SDL_FillRect(image->Surface(), &inner,
                             SDL_MapRGBA(image->Surface()->format, 0, 255, 0, 255));
                auto sprite = engine::Sprite::FromImage(image);
                auto* img = big->GetComponent<engine::Image>();
                if (c.sliced) {
                    // The borders match the painted frame, so slicing puts red along the image's
                    // outer edges and stretches the green middle over the rest. Red at a checked
                    // pixel would mean that the slices are misplaced.
                    sprite->SetBorder({4, 4, 4, 4});
                    img->SetSliced(true);
                }
                img->SetSprite(sprite);
            }
            std::string what = DrawFrames(engine);
            // The first, middle and last pixel each way, so an image that stops one pixel short of
            // an edge is noticed. The loop keeps the first message and skips the remaining pixels.
            const int xs[] = {0, 187, 374}, ys[] = {0, 333, 666};
            for (int x : xs)
                for (int y : ys)
                    if (what.empty()) what = ExpectPixel(engine, x, y, c.fill, "filled");
            return what;
        });
    }
}

TEST(DrawLimits, ImagesAtPositionsThatAreNotNumbersAreSkipped) {
    RunBounded([]() -> std::string {
        engine::RegisterEngineTypes();
        engine::Engine engine{engine::EngineConfig{.screenWidth = 375, .screenHeight = 667}};
        auto t = engine::Template::FromJson(engine::Json::parse(R"({
          "name": "Canvas", "components": [{"type": "Canvas"}],
          "children": [{"name": "Odd", "components": [
            {"type": "RectTransform", "size": [200, 200]}, {"type": "RectMask"},
            {"type": "Image", "color": [1, 0, 0, 1]}],
            "children": [{"name": "Inner", "components": [
              {"type": "RectTransform", "size": [100, 100]},
              {"type": "Image", "color": [1, 0, 0, 1]}]}]}]})"),
                                            "ui.json");
        SceneObject* root = t ? engine::Instantiate(engine, *t, nullptr) : nullptr;
        if (!root) return "the canvas did not load";
        SceneObject* odd = root->FindChild("Odd");
        // Set in code because JSON has no way to write NaN or infinity. Odd carries a mask as well
        // as an image, so both the clip area and the drawn rectangles get positions that are not
        // finite.
        odd->SetLocalPosition({kNaN, kInf, 0});
        odd->FindChild("Inner")->SetLocalPosition({-kInf, kNaN, 0});
        const std::string what = DrawFrames(engine);
        // Red at the middle of the screen would mean that one of the images was drawn in spite of
        // its position.
        return what.empty() ? ExpectPixel(engine, 187, 333, {0, 0, 0, 1}, "nothing drawn") : what;
    });
}

// --- World drawables: a 200 x 400 screen, 40 pixels a unit, centred on the origin.

struct WorldScene {
    // The orthographic size is half the height shown: 400 pixels over 2 * 5 units gives 40 pixels
    // a unit. The screen thus spans x -2.5..2.5 and y -5..5.
    WorldScene() {
        engine::RegisterEngineTypes();
        SceneObject* cam = engine.GetScene().CreateObject("Camera");
        cam->SetLocalPosition({0, 0, -10});
        auto* c = cam->AddComponent<engine::Camera>();
        c->orthographicSize = 5;
        c->background = {0, 0, 0, 1};
    }
    // The returned pointer lets a caller change the sprite or its flips before the first frame;
    // the object itself belongs to the scene.
    engine::SpriteRenderer* AddSprite(const char* name, Vec3 position, Vec3 scale, float angle,
                                      Color tint = {1, 1, 1, 1}) {
        SceneObject* o = engine.GetScene().CreateObject(name);
        o->SetLocalPosition(position);
        o->SetLocalScale(scale);
        o->SetLocalEulerAngles({0, 0, angle});
        auto* r = o->AddComponent<engine::SpriteRenderer>();
        r->sprite = SolidSprite({1, 1, 1, 1});
        r->color = tint;
        return r;
    }
    // Looks at the corners, the edge middles and the centre, and returns the first mismatch.
    std::string CheckFilled(Color want) {
        const int xs[] = {0, 100, 199}, ys[] = {0, 200, 399};
        for (int x : xs)
            for (int y : ys)
                if (std::string w = ExpectPixel(engine, x, y, want, "filled"); !w.empty()) return w;
        return "";
    }
    // Members are initialised before the constructor's body runs, so the constructor can use the
    // engine although it is declared down here.
    engine::Engine engine{engine::EngineConfig{.screenWidth = 200, .screenHeight = 400}};
};

struct SpriteCase {
    const char* name;
    Vec3 position, scale;
    float angle;
    Color tint;
    bool fills;  // the sprite covers the whole screen; otherwise the screen stays black
};

// Scale 300 makes the one-unit sprite 300 * 40 = 12000 pixels wide. The one centred at 140 reaches
// from 140 - 150 = -10 to 290 in both directions, which just takes in the screen. Negative scales
// mirror the sprite, which turns the winding of its corners around.
const SpriteCase kSpriteCases[] = {
    {"rotated mirrored, 1e9 units away", {1e9f, -1e9f, 0}, {-1, 1, 1}, 30, {1, 0, 0, 1}, false},
    {"rotated mirrored, 1e20 units away", {1e20f, 0, 0}, {-3, -2, 1}, 130, {1, 0, 0, 1}, false},
    {"at infinity", {kInf, 0, 0}, {1, 1, 1}, 10, {1, 0, 0, 1}, false},
    {"scale not a number", {0, 0, 0}, {kNaN, 1, 1}, 0, {1, 0, 0, 1}, false},
    {"scale 300, rotated", {0, 0, 0}, {300, 300, 1}, 30, {0, 1, 0, 1}, true},
    {"scale 300, mirrored", {0, 0, 0}, {-300, 300, 1}, 0, {0, 1, 0, 1}, true},
    {"scale 1e6, rotated, half tint", {3e4f, 0, 0}, {1e6f, 1e6f, 1}, 10, {0.5f, 0.5f, 1, 1}, true},
    {"scale 300, off centre, 90 degrees", {140, 140, 0}, {300, 300, 1}, 90, {0, 0, 1, 1}, true},
    {"colour out of range", {0, 0, 0}, {300, 300, 1}, 5, {2, kNaN, -1, 1}, true},
};

TEST(DrawLimits, FarOffAndHugeSpritesDrawOnlyWhatShows) {
    for (const SpriteCase& c : kSpriteCases) {
        SCOPED_TRACE(c.name);
        RunBounded([&]() -> std::string {
            WorldScene w;
            w.AddSprite("Sprite", c.position, c.scale, c.angle, c.tint);
            std::string what = DrawFrames(w.engine);
            // The wanted colour goes through the same ColorByte as the helper test: a tint of 0.5
            // becomes 128 / 255, and the tint {2, NaN, -1} becomes plain red.
            const Color want = c.fills ? Color{engine::ColorByte(c.tint.r) / 255.0f,
                                               engine::ColorByte(c.tint.g) / 255.0f,
                                               engine::ColorByte(c.tint.b) / 255.0f, 1}
                                       : Color{0, 0, 0, 1};
            return what.empty() ? w.CheckFilled(want) : what;
        });
    }
}

TEST(DrawLimits, HugeAndFarOffMeshesAndParticlesDrawOnlyWhatShows) {
    RunBounded([]() -> std::string {
        WorldScene w;
        engine::RegisterMeshTypes();
        // A diamond 1e6 units across over the screen, and a triangle far away.
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->SetVertices(std::vector<Vec3>{{0, -1e6f, 0},
                                            {1e6f, 0, 0},
                                            {0, 1e6f, 0},
                                            {-1e6f, 0, 0},
                                            {1e9f, 1e9f, 0},
                                            {2e9f, 1e9f, 0},
                                            {1e9f, 3e9f, 0},
                                            {kNaN, 0, 0}});
        // One entry for each of the eight vertices, including the far ones and the NaN one, which
        // still need a place in the list.
        mesh->SetUVs(std::vector<engine::Vec2>{
            {0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {1, 0}, {0, 1}, {0, 0}});
        // The first two triangles form the diamond and share the edge from vertex 0 to 2, which
        // runs down the middle of the screen, so CheckFilled's column 100 would show a gap there.
        // The last triangle mixes the NaN vertex with two good ones and must not spoil the rest of
        // the mesh.
        mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 0, 1});
        SceneObject* o = w.engine.GetScene().CreateObject("Mesh");
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->material = engine::Material::Create(SolidSprite({0, 1, 0, 1}));
        std::string what = DrawFrames(w.engine);
        if (what.empty()) what = w.CheckFilled({0, 1, 0, 1});
        if (!what.empty()) return "mesh: " + what;

        // Hidden so that its green cannot stand in for, or cover, the particles checked next.
        o->SetActive(false);
        // A particle far larger than the screen, one far away and one not a number.
        SceneObject* p = w.engine.GetScene().CreateObject("Particles");
        auto* e = p->AddComponent<engine::ParticleEmitter>();
        // With no automatic start and a rate of 0, particles come from the Emit calls alone. Zero
        // speed, a lifetime of 100 seconds and equal start and end values keep them unchanged
        // through the few frames drawn.
        e->playOnAwake = false;
        e->rate = 0;
        e->speedMin = e->speedMax = 0;
        e->lifetimeMin = e->lifetimeMax = 100;
        e->startSize = e->endSize = 1e5f;
        e->startColor = e->endColor = {1, 0, 1, 1};
        e->sprite = SolidSprite({1, 1, 1, 1}, 8);
        w.engine.RunFrame(1.0f / 60.0f);
        e->Emit(1);
        // The emitter moves between the calls so that each particle is born somewhere else. The
        // first must stay at the origin when the emitter moves on, as it is the one that fills the
        // screen.
        p->SetLocalPosition({1e9f, 0, 0});
        e->Emit(1);
        p->SetLocalPosition({kNaN, 0, 0});
        e->Emit(1);
        what = DrawFrames(w.engine);
        if (what.empty()) what = w.CheckFilled({1, 0, 1, 1});
        return what.empty() ? "" : "particles: " + what;
    });
}

// A 4 x 4 picture of sixteen different colours: texel (column, row from the top).
Color Texel(int column, int row) {
    // Red gives the column and green the row in steps of 0.25, far more than ExpectPixel
    // tolerates, and blue flips between neighbours. Texel (2, 1) is {0.6, 0.35, 1}. A wrong,
    // mirrored or shifted texel is thus told apart by its colour.
    return {0.1f + 0.25f * float(column), 0.1f + 0.25f * float(row),
            float((column + row) % 2), 1};
}

std::shared_ptr<engine::Sprite> Checker() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            const Color c = Texel(column, row);
            // Rows are stepped by pitch, the surface's own row length in bytes, which may exceed 4
            // * 4. RGBA32 means the bytes lie in memory as red, green, blue, alpha on any machine,
            // so they can be written one by one.
            auto* p = static_cast<Uint8*>(s->pixels) + row * s->pitch + column * 4;
            p[0] = engine::ColorByte(c.r), p[1] = engine::ColorByte(c.g);
            p[2] = engine::ColorByte(c.b), p[3] = 255;
        }
    return engine::Sprite::FromImage(std::make_shared<engine::ImageData>(s));
}

// A sprite far larger than the screen shows exactly the part of the picture a whole one would:
// cut and copied when its texels are small on the screen, texel by texel when they are huge.
TEST(DrawLimits, ASpriteLargerThanTheScreenShowsTheRightPartOfThePicture) {
    // A texel covers 0.01 * 40 = 0.4 pixels at scale 1: 40 pixels at scale 100, 60 at 150 and 160
    // at 400. The names tell which way of drawing each size is meant to exercise.
    const struct {
        const char* name;
        Vec3 position;
        engine::Vec2 scale;
        float angle;
        bool flipX, flipY;
    } cases[] = {
        {"cut copy, turned", {0.3f, -0.2f, 0}, {100, 100}, 30, false, false},
        {"cut copy, flipped and mirrored", {-0.5f, 0.4f, 0}, {-120, 90}, 200, true, false},
        {"cut copy, flipped upside down", {0.1f, 0.1f, 0}, {110, 110}, -75, false, true},
        {"cut copy, flipped, off centre", {4, 0.5f, 0}, {150, 150}, 5, true, false},
        {"cut copy, upside down, off centre", {0, 6, 0}, {150, 150}, -5, false, true},
        {"texel by texel, turned", {0.2f, 0.6f, 0}, {400, 400}, 20, false, false},
        {"texel by texel, mirrored", {-0.4f, -0.3f, 0}, {400, -500}, 110, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunBounded([&]() -> std::string {
            WorldScene w;
            engine::SpriteRenderer* r =
                w.AddSprite("Big", c.position, {c.scale.x, c.scale.y, 1}, c.angle);
            // Replaces the plain white sprite from AddSprite before anything is drawn.
            r->sprite = Checker();
            r->flipX = c.flipX;
            r->flipY = c.flipY;
            if (std::string what = DrawFrames(w.engine); !what.empty()) return what;
            const float rad = c.angle * 3.14159265f / 180.0f;
            int checked = 0;
            // Steps of 11 and 13 pixels give 18 * 31 = 558 sample points, spread over different
            // places within the texels.
            for (int y = 5; y < 400; y += 13)
                for (int x = 5; x < 200; x += 11) {
                    // Screen to world (40 pixels a unit, centred), then to the sprite's own
                    // fractions: 0.04 units of picture at scale 1, pivot in the middle.
                    const float wx = (float(x) + 0.5f - 100) / 40 - c.position.x;
                    // Screen y grows downwards and world y upwards, hence the subtraction. The
                    // half pixel aims at the pixel's centre.
                    const float wy = (200 - float(y) - 0.5f) / 40 - c.position.y;
                    // Undoes the sprite's placement in reverse order: the position is already
                    // subtracted, then comes the turn by the negative angle, then the scale.
                    // Dividing by a negative scale takes care of mirroring.
                    const float lx = (std::cos(rad) * wx + std::sin(rad) * wy) / c.scale.x;
                    const float ly = (-std::sin(rad) * wx + std::cos(rad) * wy) / c.scale.y;
                    float a = lx / 0.04f + 0.5f, b = ly / 0.04f + 0.5f;
                    if (a <= 0 || a >= 1 || b <= 0 || b >= 1) continue;
                    // Skips points within 0.15 of a texel from a texel border, 6 pixels at scale
                    // 100, where rounding may pick either neighbour. What is left lies clearly
                    // inside one texel.
                    const float fa = a * 4 - std::floor(a * 4), fb = b * 4 - std::floor(b * 4);
                    if (fa < 0.15f || fa > 0.85f || fb < 0.15f || fb > 0.85f) continue;
                    int column = int(a * 4), rowFromBottom = int(b * 4);
                    // With a = 0.6, a * 4 = 2.4 gives column 2, or 1 when flipped. With b = 0.3, b
                    // * 4 = 1.2 gives row 1 from the bottom, which Texel, counting from the top,
                    // knows as row 2.
                    if (c.flipX) column = 3 - column;
                    if (c.flipY) rowFromBottom = 3 - rowFromBottom;
                    const std::string what =
                        ExpectPixel(w.engine, x, y, Texel(column, 3 - rowFromBottom), "texel");
                    if (!what.empty()) return what;
                    ++checked;
                }
            // Points off the sprite or near texel borders are left out, so a wrong mapping could
            // skip them all. Asking for more than 20 keeps the test from passing without having
            // compared anything.
            return checked > 20 ? "" : "too few pixels checked: " + std::to_string(checked);
        });
    }
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// Textured triangles of the sizes that overflowed SDL's software rasteriser: a turned quad over
// the whole 750 x 1334 screen with 1024- and 1600-texel textures, and one with a 750-texel
// texture reaching 300 pixels past every edge. They draw, and fill the screen.
TEST(DrawLimits, LargeTexturedTrianglesDrawOnTheSoftwarePath) {
    // The textures are square, so even the largest takes 2048 * 2048 * 4 bytes, 16 MB, well below
    // the growth DrawFrames allows.
    const struct {
        int texels;
        float reach;  // pixels past the screen on each side, before turning
    } cases[] = {{1024, 0}, {1600, 0}, {750, 300}, {2048, 600}};
    for (const auto& c : cases) {
        RunBounded([c]() -> std::string {
            engine::RegisterEngineTypes();
            engine::RegisterMeshTypes();
            engine::Engine eng{engine::EngineConfig{.screenWidth = 750, .screenHeight = 1334}};
            SceneObject* cam = eng.GetScene().CreateObject("Camera");
            cam->SetLocalPosition({0, 0, -10});
            auto* camera = cam->AddComponent<engine::Camera>();
            camera->orthographicSize = 667;  // one unit a pixel
            camera->background = {0, 0, 0, 1};
            // Turned by 10 degrees, the quad still covers the screen: its half diagonal is
            // grown well past the screen's.
            const float hw = 375 + c.reach + 300, hh = 667 + c.reach + 300;
            auto mesh = std::make_shared<engine::Mesh>();
            // With no reach the half sizes are 675 and 967. Seen along the turned quad's axes, the
            // screen's corners lie at most 485 across and 722 up, so they are covered with room to
            // spare.
            mesh->SetVertices(std::vector<Vec3>{{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0},
                                                {-hw, hh, 0}});
            mesh->SetUVs(std::vector<engine::Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            mesh->SetTriangles(std::vector<int>{0, 1, 2, 0, 2, 3});
            SceneObject* o = eng.GetScene().CreateObject("Mesh");
            o->SetLocalEulerAngles({0, 0, 10});
            auto* r = o->AddComponent<engine::MeshRenderer>();
            r->mesh = mesh;
            r->material = engine::Material::Create(SolidSprite({0, 1, 0, 1}, c.texels));
            std::string what = DrawFrames(eng);
            // The centre pixel lies by the diagonal that the two triangles share, so a gap between
            // them would show there, and the corners show whether the quad reaches far enough.
            const int xs[] = {0, 375, 749}, ys[] = {0, 667, 1333};
            for (int x : xs)
                for (int y : ys)
                    if (what.empty()) what = ExpectPixel(eng, x, y, {0, 1, 0, 1}, "covered");
            // The texture size goes into the message because these cases have no trace of their
            // own to name them.
            return what.empty() ? "" : std::to_string(c.texels) + " texels: " + what;
        });
    }
}

}  // namespace
}  // namespace enginetest
