// The drawing target's shortcuts: which pictures count as opaque, the clear that waits for the
// first draw, the pre-scaled copies of the software path (reused, and freed), and the exact
// blend of translucent scaled copies (the plain path's pixels, offscreen and in a window).

#include <gtest/gtest.h>

#include <SDL_image.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/render/sprite.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::ImageData;
using engine::RenderDevice;

// A 4 x 3 picture of one colour, with one pixel set to `odd` when given.
std::shared_ptr<ImageData> Picture(Color fill, const Color* odd = nullptr, int w = 4, int h = 3) {
    auto image = ImageData::Solid(w, h, fill);
    if (odd) {
        SDL_Surface* s = image->Surface();
        const Uint32 p = SDL_MapRGBA(s->format, Uint8(odd->r * 255), Uint8(odd->g * 255),
                                     Uint8(odd->b * 255), Uint8(odd->a * 255));
        SDL_Rect one{w - 1, h - 1, 1, 1};
        SDL_FillRect(s, &one, p);
        // Re-made from the changed pixels, as a decoded picture would be.
        SDL_Surface* copy = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        return std::make_shared<ImageData>(copy);
    }
    return image;
}

// PNG bytes of a surface, for the decoder.
std::string Png(SDL_Surface* s) {
    // A name of this process's own: tests of this file run side by side in separate processes.
    static int made = 0;
    const std::string file = ::testing::TempDir() + "/render_device_test_" +
                             std::to_string(getpid()) + "_" + std::to_string(++made) + ".png";
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    std::string error;
    auto bytes = engine::Resources::ReadFile(file, error);
    std::remove(file.c_str());
    return bytes ? *bytes : std::string();
}

TEST(RenderDeviceTest, OpaqueIsFoundWhenThePictureIsMade) {
    const Color half{0.2f, 0.4f, 0.6f, 0.5f}, clear{0, 0, 0, 0}, solid{1, 0, 0, 1};
    struct Case {
        const char* what;
        std::shared_ptr<ImageData> image;
        bool opaque;
    };
    const Case cases[] = {
        {"solid colour", Picture({0.1f, 0.2f, 0.3f, 1}), true},
        {"translucent", Picture(half), false},
        {"one transparent pixel in the last corner", Picture(solid, &clear), false},
        {"one translucent pixel", Picture(solid, &half), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.image->Opaque(), c.opaque) << c.what;

    // Decoded: a picture without an alpha channel, and one with an alpha channel all 255.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 5, 5, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
    std::string error;
    auto decoded = ImageData::Decode(Png(rgb), error);
    SDL_FreeSurface(rgb);
    ASSERT_TRUE(decoded) << error;
    EXPECT_TRUE(decoded->Opaque());
    auto withHole = Picture(solid, &clear, 6, 6);
    auto decodedHole = ImageData::Decode(Png(withHole->Surface()), error);
    ASSERT_TRUE(decodedHole) << error;
    EXPECT_FALSE(decodedHole->Opaque());
}

struct DeviceTest : ::testing::Test {
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateOffscreen(40, 30);
    // Red and green 0..255 of one pixel of the last frame.
    std::pair<int, int> At(int x, int y) const {
        const Color c = device->PixelAt(x, y);
        return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f)};
    }
};

TEST_F(DeviceTest, TheClearWaitsForTheFirstDrawAndGoesUnderAFullScreenOpaqueCopy) {
    ASSERT_TRUE(device);
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    auto cover = Picture(green, nullptr, 40, 30);
    auto small = Picture(green, nullptr, 4, 4);
    auto translucent = Picture({0, 1, 0, 0.5f}, nullptr, 40, 30);
    struct Case {
        const char* what;
        std::shared_ptr<ImageData> image;
        SDL_FRect dst;
        Color tint;
        bool clearDropped;
        std::pair<int, int> corner;  // pixel (0, 0) after the frame
    };
    const Case cases[] = {
        {"opaque over the whole output", cover, {0, 0, 40, 30}, {1, 1, 1, 1}, true, {0, 255}},
        {"opaque, larger than the output", cover, {-5, -5, 50, 40}, {1, 1, 1, 1}, true, {0, 255}},
        {"opaque but short of the edge", cover, {1, 0, 39, 30}, {1, 1, 1, 1}, false, {255, 0}},
        {"opaque, small", small, {10, 10, 4, 4}, {1, 1, 1, 1}, false, {255, 0}},
        {"opaque picture at alpha below 1",
         cover,
         {0, 0, 40, 30},
         {1, 1, 1, 0.5f},
         false,
         {128, 128}},
        {"translucent picture", translucent, {0, 0, 40, 30}, {1, 1, 1, 1}, false, {128, 128}},
        {"nothing drawn", nullptr, {}, {}, false, {255, 0}},
    };
    for (const Case& c : cases) {
        const long clears = device->ClearCount();
        device->BeginFrame(red);
        EXPECT_TRUE(device->ClearPending()) << c.what;
        if (c.image) {
            device->CopyImage(c.image, {0, 0, c.image->Width(), c.image->Height()}, c.dst, c.tint);
            EXPECT_FALSE(device->ClearPending()) << c.what;
        }
        device->EndFrame();
        EXPECT_EQ(device->ClearCount() - clears, c.clearDropped ? 0 : 1) << c.what;
        const auto corner = At(0, 0);
        // Half-alpha blends round a level or two either way.
        EXPECT_NEAR(corner.first, c.corner.first, 3) << c.what;
        EXPECT_NEAR(corner.second, c.corner.second, 3) << c.what;
    }

    // Off: the clear is done at once.
    device->SetFastPaths({true, false, true, true});
    device->BeginFrame(red);
    EXPECT_FALSE(device->ClearPending());
    const long clears = device->ClearCount();
    device->CopyImage(cover, {0, 0, 40, 30}, {0, 0, 40, 30}, {1, 1, 1, 1});
    EXPECT_EQ(device->ClearCount(), clears);
    device->EndFrame();
    EXPECT_EQ(At(5, 5), std::make_pair(0, 255));
}

// A picture read from the resources is held once: the copy that makes its texture lets the
// decoded pixels go, and later copies and questions need no decoding. A picture whose pixels
// are read keeps them; one let go decodes again when they are read.
TEST_F(DeviceTest, APictureIsHeldByItsTextureAlone) {
    ASSERT_TRUE(device);
    auto deferred = [](Color fill) {
        auto solid = ImageData::Solid(8, 6, fill);
        std::string error;
        auto image = ImageData::Load(Png(solid->Surface()), "picture", error);
        EXPECT_TRUE(image) << error;
        return image;
    };
    const Color green{0, 1, 0, 1}, half{0, 1, 0, 0.5f};
    auto opaque = deferred(green), translucent = deferred(half), read = deferred(green);
    ASSERT_TRUE(opaque && translucent && read);
    EXPECT_FALSE(opaque->Decoded());
    ASSERT_NE(read->Surface(), nullptr);  // read before its texture: kept

    for (int frame = 0; frame < 2; ++frame) {
        device->BeginFrame({1, 0, 0, 1});
        device->CopyImage(opaque, {0, 0, 8, 6}, {0, 0, 8, 6}, {1, 1, 1, 1});
        device->CopyImage(translucent, {0, 0, 8, 6}, {10, 0, 8, 6}, {1, 1, 1, 1});
        device->CopyImage(read, {0, 0, 8, 6}, {20, 0, 8, 6}, {1, 1, 1, 1});
        device->EndFrame();
        EXPECT_FALSE(opaque->HoldsPixels()) << frame;
        EXPECT_FALSE(translucent->HoldsPixels()) << frame;
        EXPECT_TRUE(read->HoldsPixels()) << frame;
        // What the copies asked is remembered, not decoded again.
        EXPECT_TRUE(opaque->Opaque());
        EXPECT_FALSE(translucent->Opaque());
        EXPECT_FALSE(opaque->HoldsPixels());
        EXPECT_EQ(At(2, 2), std::make_pair(0, 255)) << frame;
        EXPECT_NEAR(At(12, 2).first, 128, 3) << frame;  // half-alpha rounds either way
        EXPECT_NEAR(At(12, 2).second, 128, 3) << frame;
        EXPECT_EQ(At(22, 2), std::make_pair(0, 255)) << frame;
    }

    // Read after they went: decoded again, the same pixels, and kept from then on.
    SDL_Surface* again = opaque->Surface();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->w, 8);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(static_cast<const Uint32*>(again->pixels)[0], again->format, &r, &g, &b, &a);
    EXPECT_EQ(std::vector<int>({r, g, b, a}), std::vector<int>({0, 255, 0, 255}));
    EXPECT_FALSE(opaque->ReleasePixels());
    EXPECT_TRUE(opaque->HoldsPixels());
    // One drawn in parts (a nine-slice panel's) keeps its pixels for the frame's other parts,
    // which ask about regions of their own, and lets them go when the frame ends.
    auto panel = deferred(half);
    device->BeginFrame({1, 0, 0, 1});
    device->CopyImage(panel, {0, 0, 4, 6}, {0, 10, 4, 6}, {1, 1, 1, 1});
    EXPECT_TRUE(panel->HoldsPixels());
    device->CopyImage(panel, {4, 0, 4, 6}, {4, 10, 4, 6}, {1, 1, 1, 1});
    device->EndFrame();
    EXPECT_FALSE(panel->HoldsPixels());
    EXPECT_FALSE(panel->RegionOpaque({0, 0, 4, 6})) << "remembered";
    EXPECT_FALSE(panel->HoldsPixels());

    // Pictures made from pixels in memory have nothing to decode from: they keep them.
    auto solid = ImageData::Solid(8, 6, green);
    device->BeginFrame({1, 0, 0, 1});
    device->CopyImage(solid, {0, 0, 8, 6}, {0, 0, 8, 6}, {1, 1, 1, 1});
    device->EndFrame();
    EXPECT_TRUE(solid->HoldsPixels());
}

// Start-up decodes its pictures together on worker threads: each then draws as if decoded
// alone, a damaged one is left to its first use, and a texture made ahead of the first draw
// (a prepared part) still lets the pixels go at that draw.
TEST_F(DeviceTest, PicturesDecodedTogetherDrawAsDecodedAlone) {
    ASSERT_TRUE(device);
    auto png = [](size_t i) {
        const float f = float(i) / 5;
        return Png(ImageData::Solid(8, 6, {f, 1 - f, 0.5f, i % 2 ? 0.5f : 1.0f})->Surface());
    };
    std::vector<std::shared_ptr<ImageData>> pictures;
    for (size_t i = 0; i < 6; ++i) {
        std::string error;
        pictures.push_back(ImageData::Load(png(i), "picture " + std::to_string(i), error));
        ASSERT_TRUE(pictures.back()) << error;
    }
    std::string bytes = Png(ImageData::Solid(8, 6, {1, 1, 1, 1})->Surface());
    bytes[bytes.find("IDAT") + 6] ^= 0x55;  // the header reads, the pixels do not
    std::string error;
    auto damaged = ImageData::Load(bytes, "damaged", error);
    ASSERT_TRUE(damaged) << error;

    std::vector<const ImageData*> batch{damaged.get()};
    for (const auto& p : pictures) batch.push_back(p.get());
    batch.push_back(pictures[0].get());  // named twice: decoded once
    ImageData::DecodeTogether(batch);
    EXPECT_FALSE(damaged->Decoded());
    for (size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_TRUE(pictures[i]->HoldsPixels()) << i;
        EXPECT_EQ(pictures[i]->Opaque(), i % 2 == 0) << i;
        std::string again;
        auto alone = ImageData::Decode(png(i), again);
        ASSERT_TRUE(alone) << again;
        SDL_Surface* a = pictures[i]->PixelsForTexture();
        SDL_Surface* b = alone->PixelsForTexture();
        EXPECT_EQ(std::memcmp(a->pixels, b->pixels, size_t(a->pitch) * a->h), 0) << i;
    }

    ASSERT_NE(device->TextureFor(pictures[0]), nullptr);  // made ahead, as a prepared part's
    EXPECT_TRUE(pictures[0]->HoldsPixels());
    device->BeginFrame({1, 0, 0, 1});
    device->CopyImage(pictures[0], {0, 0, 8, 6}, {0, 0, 8, 6}, {1, 1, 1, 1});
    device->CopyImage(damaged, {0, 0, 8, 6}, {10, 0, 8, 6}, {1, 1, 1, 1});
    device->EndFrame();
    EXPECT_FALSE(pictures[0]->HoldsPixels());
    EXPECT_TRUE(damaged->Decoded()) << "its stand-in, at its first use";
}

TEST_F(DeviceTest, PreScaledCopiesAreReusedAndFreed) {
    ASSERT_TRUE(device);
    // Opaque 8 x 6 picture: left half red, right half green.
    auto image = Picture({1, 0, 0, 1}, nullptr, 8, 6);
    SDL_Rect right{4, 0, 4, 6};
    SDL_FillRect(image->Surface(), &right, SDL_MapRGBA(image->Surface()->format, 0, 255, 0, 255));
    const SDL_Rect all{0, 0, 8, 6};
    auto frame = [&](const SDL_FRect& dst) {
        device->BeginFrame({0, 0, 1, 1});
        device->CopyImage(image, all, dst, {1, 1, 1, 1});
        device->EndFrame();
        device->PruneTextures();
    };
    frame({0, 0, 24, 18});
    EXPECT_EQ(device->PreScaledCount(), 1u);
    EXPECT_EQ(At(11, 5), std::make_pair(255, 0));
    EXPECT_EQ(At(12, 5), std::make_pair(0, 255));
    // Moved, same size: the same copy. At its own size: no copy needed.
    frame({10, 5, 24, 18});
    EXPECT_EQ(device->PreScaledCount(), 1u);
    EXPECT_EQ(At(21, 10), std::make_pair(255, 0));
    EXPECT_EQ(At(22, 10), std::make_pair(0, 255));
    frame({0, 0, 8, 6});
    EXPECT_EQ(device->PreScaledCount(), 1u);
    // Unused for long enough, it goes.
    for (long i = 0; i <= RenderDevice::kPreScaledKeepFrames; ++i) frame({0, 0, 8, 6});
    EXPECT_EQ(device->PreScaledCount(), 0u);

    // A copy goes with its picture, and with a change of output size nothing old is kept.
    frame({0, 0, 16, 12});
    EXPECT_EQ(device->PreScaledCount(), 1u);
    image.reset();
    device->BeginFrame({0, 0, 0, 1});
    device->EndFrame();
    device->PruneTextures();
    EXPECT_EQ(device->PreScaledCount(), 0u);

    // Off: scaled as drawn, nothing kept, the same pixels.
    auto again = Picture({1, 0, 0, 1}, nullptr, 8, 6);
    device->SetFastPaths({true, true, false, false});
    device->BeginFrame({0, 0, 0, 1});
    device->CopyImage(again, all, {0, 0, 24, 18}, {1, 1, 1, 1});
    device->EndFrame();
    EXPECT_EQ(device->PreScaledCount(), 0u);
    EXPECT_EQ(At(11, 5), std::make_pair(255, 0));
}

TEST_F(DeviceTest, PreScaledCopiesStayWithinTheirBudget) {
    ASSERT_TRUE(device);
    // Each copy a whole output's pixels: no more than the budget's worth are kept, and the rest
    // are still drawn.
    std::vector<std::shared_ptr<ImageData>> images;
    for (int i = 0; i < int(RenderDevice::kPreScaledBudgetScreens) + 2; ++i)
        images.push_back(Picture({0, 1, 0, 1}, nullptr, 4, 3));
    device->BeginFrame({1, 0, 0, 1});
    for (const auto& image : images)
        device->CopyImage(image, {0, 0, 4, 3}, {0, 0, 40, 30}, {1, 1, 1, 1});
    device->EndFrame();
    EXPECT_EQ(device->PreScaledCount(), size_t(RenderDevice::kPreScaledBudgetScreens));
    EXPECT_EQ(At(39, 29), std::make_pair(0, 255));
}

// A picture of random colours; alpha is 0 or 255 on about a third of its texels each.
std::shared_ptr<ImageData> RandomPicture(int w, int h, std::mt19937& rng) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::uniform_int_distribution<Uint32> any(0, 0xffffffffu), kind(0, 2);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Uint32 v = any(rng);
            if (const Uint32 k = kind(rng); k == 0)
                v &= 0x00ffffffu;
            else if (k == 1)
                v |= 0xff000000u;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = v;
        }
    return std::make_shared<ImageData>(s);
}

// One copy of a frame: of which picture, where, tinted how, under the clip rectangle or not.
struct FrameCopy {
    int image;
    SDL_Rect src;
    SDL_FRect dst;
    Color tint;
    bool clip;
};

// One frame of `copies` drawn with `fast`; the frame's pixels.
template <size_t N>
std::vector<Uint32> Frame(RenderDevice& device, RenderDevice::FastPaths fast,
                          const std::vector<std::shared_ptr<ImageData>>& images,
                          const FrameCopy (&copies)[N]) {
    const SDL_Rect clip{10, 12, 30, 25};
    device.SetFastPaths(fast);
    device.BeginFrame({0.2f, 0.4f, 0.6f, 1});
    for (const FrameCopy& c : copies) {
        SDL_RenderSetClipRect(device.Renderer(), c.clip ? &clip : nullptr);
        device.CopyImage(images[c.image], c.src, c.dst, c.tint);
    }
    SDL_RenderSetClipRect(device.Renderer(), nullptr);
    std::vector<Uint32> pixels(size_t(device.Width()) * device.Height());
    SDL_RenderReadPixels(device.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                         device.Width() * 4);
    device.EndFrame();
    return pixels;
}

// Translucent copies, scaled and tinted in several ways (inside the output, past its edge, under
// a clip rectangle, cut by it).
std::vector<Uint32> TranslucentFrame(RenderDevice& device, RenderDevice::FastPaths fast,
                                     const std::vector<std::shared_ptr<ImageData>>& images) {
    const FrameCopy copies[] = {
        {0, {0, 0, 10, 8}, {3.4f, 2.7f, 37, 29}, {1, 1, 1, 1}, false},
        {0, {0, 0, 10, 8}, {20, 10, 23.6f, 31.2f}, {0.8f, 0.5f, 0.2f, 1}, false},
        {1, {4, 3, 20, 14}, {1, 20, 13, 9}, {1, 1, 1, 0.6f}, false},
        {1, {0, 0, 6, 6}, {-25, 20, 60, 60}, {0.3f, 0.9f, 1, 0.45f}, false},  // past the edge
        {2, {0, 0, 6, 6}, {14, 14, 20, 20}, {1, 1, 1, 0.7f}, false},          // opaque, faded
        {0, {2, 1, 6, 5}, {12, 16, 18, 15}, {1, 0.7f, 0.7f, 0.9f}, true},     // inside the clip
        {1, {0, 0, 24, 18}, {5, 8, 48, 36}, {1, 1, 1, 1}, true},              // cut by the clip
    };
    return Frame(device, fast, images, copies);
}

long Differing(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    long n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
    return n + long(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}


// Runs `draw` with a device for a hidden 64x48 window of SDL's dummy video driver (software
// drawing into the window's surface), and tears the window and the driver down after.
void InHiddenWindow(const std::function<void(SDL_Window*, RenderDevice&)>& draw) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    if (window) {
        if (auto device = RenderDevice::CreateForWindow(window, false)) draw(window, *device);
        else ADD_FAILURE() << "no device for the window: " << SDL_GetError();
        SDL_DestroyWindow(window);
    } else {
        ADD_FAILURE() << SDL_GetError();
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

TEST(TranslucentPreScaledTest, DrawsThePixelsOfThePlainPathOffscreenAndInAWindow) {
    std::mt19937 rng(5);
    std::vector<std::shared_ptr<ImageData>> images = {
        RandomPicture(10, 8, rng), RandomPicture(24, 18, rng),
        Picture({0.9f, 0.3f, 0.1f, 1}, nullptr, 6, 6)};
    const RenderDevice::FastPaths plain{false, false, false, false}, fast;
    ASSERT_TRUE(fast.preScaledBlended);

    auto offscreen = RenderDevice::CreateOffscreen(64, 48);
    ASSERT_TRUE(offscreen);
    const auto expected = TranslucentFrame(*offscreen, plain, images);
    EXPECT_EQ(offscreen->PreScaledCount(), 0u);
    EXPECT_EQ(Differing(TranslucentFrame(*offscreen, fast, images), expected), 0);
    // Only the copy past the edge is kept pre-scaled; the others are blended from the picture.
    EXPECT_EQ(offscreen->PreScaledCount(), 1u);
    // Drawn again with the kept copy.
    EXPECT_EQ(Differing(TranslucentFrame(*offscreen, fast, images), expected), 0);

    // A window drawn by SDL's software renderer: its surface has no alpha channel.
    InHiddenWindow([&](SDL_Window* window, RenderDevice& device) {
        ASSERT_TRUE(device.Software());
        const auto plainPixels = TranslucentFrame(device, plain, images);
        EXPECT_EQ(SDL_GetWindowSurface(window)->format->format, SDL_PIXELFORMAT_XRGB8888);
        EXPECT_EQ(Differing(TranslucentFrame(device, fast, images), plainPixels), 0);
        EXPECT_EQ(device.PreScaledCount(), 1u);
    });
}

// Opaque pictures scaled: inside the output, past each edge, inside the clip rectangle, under
// a tint, and a plain copy again after its tinted one.
std::vector<Uint32> OpaqueFrame(RenderDevice& device, RenderDevice::FastPaths fast,
                                const std::vector<std::shared_ptr<ImageData>>& images) {
    const FrameCopy copies[] = {
        {0, {0, 0, 10, 8}, {-10.6f, -8.2f, 84, 64}, {1, 1, 1, 1}, false},    // the background
        {1, {0, 0, 7, 5}, {3.4f, 2.7f, 23, 17}, {1, 1, 1, 1}, false},
        {1, {0, 0, 7, 5}, {50.5f, 40.2f, 23, 17}, {1, 1, 1, 1}, false},      // past the far edge
        {1, {2, 1, 4, 3}, {12, 14, 17, 13}, {1, 1, 1, 1}, true},             // inside the clip
        {1, {0, 0, 7, 5}, {30, 5, 19, 11}, {0.5f, 0.8f, 1, 1}, false},       // tinted
        {1, {0, 0, 7, 5}, {30, 20, 19, 11}, {0.5f, 0.8f, 1, 1}, false},
        {1, {0, 0, 7, 5}, {8, 30, 19, 11}, {1, 1, 1, 1}, false},             // that copy, plain
    };
    return Frame(device, fast, images, copies);
}

TEST(OpaquePreScaledTest, DrawsThePixelsOfThePlainPathOffscreenAndInAWindow) {
    std::mt19937 rng(8);
    // Random colours at full alpha.
    std::vector<std::shared_ptr<ImageData>> images;
    for (SDL_Point size : {SDL_Point{10, 8}, SDL_Point{7, 5}}) {
        auto image = RandomPicture(size.x, size.y, rng);
        SDL_Surface* s = image->Surface();
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] |=
                    0xff000000u;
        images.push_back(std::make_shared<ImageData>(
            SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)));
        ASSERT_TRUE(images.back()->Opaque());
    }
    const RenderDevice::FastPaths plain{false, false, false, false}, fast;

    // 64 pixels wide: rows a multiple of 16 bytes long.
    auto offscreen = RenderDevice::CreateOffscreen(64, 48);
    ASSERT_TRUE(offscreen);
    const auto expected = OpaqueFrame(*offscreen, plain, images);
    EXPECT_EQ(offscreen->PreScaledCount(), 0u);
    for (int frame = 0; frame < 2; ++frame) {
        EXPECT_EQ(Differing(OpaqueFrame(*offscreen, fast, images), expected), 0) << frame;
        EXPECT_EQ(offscreen->PreScaledCount(), 5u) << "one for each size of copy";
    }

    // A window's surface without alpha: the copies are drawn by SDL from textures.
    InHiddenWindow([&](SDL_Window*, RenderDevice& device) {
        const auto plainPixels = OpaqueFrame(device, plain, images);
        EXPECT_EQ(Differing(OpaqueFrame(device, fast, images), plainPixels), 0);
    });
}

}  // namespace
}  // namespace enginetest
