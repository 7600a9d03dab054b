// The exact blend of scaled translucent copies against SDL's own: random pictures (many texels
// wholly clear or opaque) over random targets, with and without colour and alpha modulation, at
// several scales, into both target formats, with and without a clip rectangle; every pixel must
// be the same. Then the cut to the clip and the target's edges, and what it refuses; and the
// plain copy against SDL's unblended one.

#include <gtest/gtest.h>

#include <SDL.h>

#include <climits>
#include <random>
#include <string>

#include "engine/render/scaled_blend.h"

namespace enginetest {
namespace {

using engine::CopyPlain;
using engine::ScaledBlend;
using engine::StretchNearest;

struct Surface {
    SDL_Surface* s;
    Surface(int w, int h, Uint32 format) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    explicit Surface(SDL_Surface* from) : s(SDL_DuplicateSurface(from)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    Uint32& At(int x, int y) const {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    }
};

// Random bytes in every channel; alpha is 0 or 255 for about a third of the texels each, as on
// the edges of a picture. Top bytes of XRGB8888 targets get random bytes too.
void Fill(const Surface& p, std::mt19937& rng) {
    std::uniform_int_distribution<Uint32> any(0, 0xffffffffu), kind(0, 2);
    for (int y = 0; y < p.s->h; ++y)
        for (int x = 0; x < p.s->w; ++x) {
            Uint32 v = any(rng);
            if (const Uint32 k = kind(rng); k == 0)
                v &= 0x00ffffffu;
            else if (k == 1)
                v |= 0xff000000u;
            p.At(x, y) = v;
        }
}

// Pixels of `a` and `b` that differ, with the first one named.
std::string Differences(const Surface& a, const Surface& b) {
    long count = 0;
    std::string first;
    for (int y = 0; y < a.s->h; ++y)
        for (int x = 0; x < a.s->w; ++x)
            if (a.At(x, y) != b.At(x, y) && count++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, " (first at %d,%d: %08x, not %08x)", x, y,
                              b.At(x, y), a.At(x, y));
                first = text;
            }
    return std::to_string(count) + first;
}

TEST(ScaledBlendTest, WritesWhatSdlsScaledBlendWrites) {
    struct Scale {
        SDL_Rect src;  // texels of a 40 x 30 picture
        int w, h;      // the copy's size
    };
    const Scale scales[] = {
        {{0, 0, 8, 6}, 24, 18},     // up, whole
        {{3, 2, 13, 7}, 31, 20},    // up by an odd factor, part of the picture
        {{0, 0, 40, 30}, 17, 13},   // down
        {{10, 5, 20, 20}, 20, 33},  // one axis only
    };
    const SDL_Color mods[] = {
        {255, 255, 255, 255}, {200, 120, 40, 255}, {255, 255, 255, 128}, {90, 200, 255, 77}};
    std::mt19937 rng(7);
    const Surface picture(40, 30, SDL_PIXELFORMAT_ARGB8888);
    Fill(picture, rng);
    for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_XRGB8888})
        for (const Scale& sc : scales)
            for (const SDL_Color& mod : mods)
                for (const bool clipped : {false, true}) {
                    const std::string what =
                        std::string(SDL_GetPixelFormatName(format)) + " " +
                        std::to_string(sc.src.w) + "x" + std::to_string(sc.src.h) + " to " +
                        std::to_string(sc.w) + "x" + std::to_string(sc.h) + " mod " +
                        std::to_string(mod.r) + "," + std::to_string(mod.g) + "," +
                        std::to_string(mod.b) + "," + std::to_string(mod.a) +
                        (clipped ? " clipped" : "");
                    const Surface target(48, 40, format);
                    Fill(target, rng);
                    const Surface before(target.s), ours(target.s);
                    SDL_Rect at{5, 3, sc.w, sc.h};
                    SDL_SetSurfaceBlendMode(picture.s, SDL_BLENDMODE_BLEND);
                    SDL_SetSurfaceColorMod(picture.s, mod.r, mod.g, mod.b);
                    SDL_SetSurfaceAlphaMod(picture.s, mod.a);
                    ASSERT_EQ(SDL_BlitScaled(picture.s, &sc.src, target.s, &at), 0) << what;
                    // A clip keeps what lay outside it.
                    const SDL_Rect clip = clipped ? SDL_Rect{9, 6, 11, 8} : SDL_Rect{0, 0, 48, 40};
                    for (int y = 0; y < 40; ++y)
                        for (int x = 0; x < 48; ++x) {
                            const SDL_Point p{x, y};
                            if (!SDL_PointInRect(&p, &clip)) target.At(x, y) = before.At(x, y);
                        }
                    ASSERT_TRUE(ScaledBlend(picture.s, sc.src, ours.s, at, clip, mod)) << what;
                    EXPECT_EQ(Differences(target, ours), "0") << what;
                }

    // The pre-scaled copies of opaque pictures sample the texels SDL's scaled copy shows.
    Surface opaque(picture.s);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) opaque.At(x, y) |= 0xff000000u;
    SDL_SetSurfaceBlendMode(opaque.s, SDL_BLENDMODE_NONE);
    SDL_SetSurfaceColorMod(opaque.s, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(opaque.s, 255);
    for (const Scale& sc : scales) {
        const Surface scaled(sc.w, sc.h, SDL_PIXELFORMAT_ARGB8888);
        const Surface bySdl(sc.w, sc.h, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect all{0, 0, sc.w, sc.h};
        ASSERT_TRUE(StretchNearest(opaque.s, sc.src, scaled.s));
        ASSERT_EQ(SDL_BlitScaled(opaque.s, &sc.src, bySdl.s, &all), 0);
        EXPECT_EQ(Differences(bySdl, scaled), "0") << sc.w << "x" << sc.h;
    }
}

TEST(ScaledBlendTest, DrawsOnlyInsideTheClipAndTheTargetAndOnlyFormatsItKnows) {
    std::mt19937 rng(11);
    const Surface picture(10, 8, SDL_PIXELFORMAT_ARGB8888);
    Fill(picture, rng);
    const SDL_Color mod{180, 255, 90, 200};
    const SDL_Rect src{1, 1, 9, 7};
    // A 17 x 13 copy drawn into a 20 x 16 target at (x, y) and cut to its edges gives what the
    // whole copy leaves there inside a larger target around it.
    const int pad = 12;
    const SDL_Point places[] = {{-4, -3},        {15, 11}, {-9, 10},           {18, 0},
                                {-10, 0},        {0, 16},  {INT_MIN, INT_MIN}, {INT_MAX, 5},
                                {5, INT_MAX - 3}};
    const SDL_Rect wide{INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX};
    for (const SDL_Point& at : places) {
        const Surface small(20, 16, SDL_PIXELFORMAT_ARGB8888);
        const Surface large(50, 46, SDL_PIXELFORMAT_ARGB8888);
        Fill(large, rng);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) small.At(x, y) = large.At(x + pad, y + pad);
        ASSERT_TRUE(ScaledBlend(picture.s, src, small.s, {at.x, at.y, 17, 13}, wide, mod));
        const bool near = at.x > -pad && at.x < 20 + pad && at.y > -pad && at.y < 16 + pad;
        if (near) {
            const SDL_Rect whole{0, 0, 50, 46}, dst{at.x + pad, at.y + pad, 17, 13};
            ASSERT_TRUE(dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= 50 && dst.y + dst.h <= 46);
            ASSERT_TRUE(ScaledBlend(picture.s, src, large.s, dst, whole, mod));
        }
        long differ = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) differ += small.At(x, y) != large.At(x + pad, y + pad);
        EXPECT_EQ(differ, 0) << at.x << "," << at.y;
    }

    // A clip outside the target, or empty, draws nothing.
    const Surface target(20, 16, SDL_PIXELFORMAT_ARGB8888);
    Fill(target, rng);
    const Surface before(target.s);
    for (const SDL_Rect clip :
         {SDL_Rect{30, 0, 5, 5}, SDL_Rect{2, 2, 0, 9}, SDL_Rect{0, 0, -4, -4}})
        EXPECT_TRUE(ScaledBlend(picture.s, src, target.s, {0, 0, 17, 13}, clip, mod));
    EXPECT_EQ(Differences(before, target), "0");

    // Formats it does not blend exactly, texels outside the picture, an empty copy: refused,
    // nothing drawn.
    const Surface abgr(10, 8, SDL_PIXELFORMAT_ABGR8888), rgb565(20, 16, SDL_PIXELFORMAT_RGB565);
    const SDL_Rect all{0, 0, 20, 16};
    EXPECT_FALSE(ScaledBlend(abgr.s, src, target.s, all, all, mod));
    EXPECT_FALSE(ScaledBlend(picture.s, src, rgb565.s, all, all, mod));
    EXPECT_FALSE(ScaledBlend(nullptr, src, target.s, all, all, mod));
    for (const SDL_Rect bad : {SDL_Rect{-1, 0, 5, 5}, SDL_Rect{6, 0, 5, 5}, SDL_Rect{0, 4, 5, 5},
                               SDL_Rect{0, 0, 0, 5}, SDL_Rect{2, 2, INT_MAX, 3}})
        EXPECT_FALSE(ScaledBlend(picture.s, bad, target.s, all, all, mod));
    EXPECT_FALSE(ScaledBlend(picture.s, src, target.s, {0, 0, 0, 16}, all, mod));
    EXPECT_FALSE(ScaledBlend(picture.s, src, target.s, {0, 0, 20, -3}, all, mod));
    EXPECT_EQ(Differences(before, target), "0");
}

TEST(CopyPlainTest, CopiesWhatSdlsUnblendedCopyWritesWithinTheClipAndTheTarget) {
    std::mt19937 rng(13);
    const Surface picture(17, 13, SDL_PIXELFORMAT_ARGB8888);
    Fill(picture, rng);
    SDL_SetSurfaceBlendMode(picture.s, SDL_BLENDMODE_NONE);
    const SDL_Rect wide{INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX}, clip{3, 2, 12, 9};
    const SDL_Point places[] = {{0, 0},   {-4, -3}, {15, 11},          {-9, 10},
                                {18, 0},  {0, 16},  {INT_MIN, INT_MIN}, {INT_MAX, 5},
                                {5, INT_MAX - 3}};
    for (const bool clipped : {false, true}) {
        for (const SDL_Point& at : places) {
            // SDL's copy, cut by the target's clip rectangle; both from the same random pixels.
            const Surface ours(20, 16, SDL_PIXELFORMAT_ARGB8888);
            Fill(ours, rng);
            const Surface bySdl(ours.s);
            ASSERT_TRUE(CopyPlain(picture.s, ours.s, at, clipped ? clip : wide));
            if (at.x > -20 && at.x < 20 && at.y > -16 && at.y < 16) {
                SDL_SetClipRect(bySdl.s, clipped ? &clip : nullptr);
                SDL_Rect dst{at.x, at.y, 17, 13};
                ASSERT_EQ(SDL_BlitSurface(picture.s, nullptr, bySdl.s, &dst), 0);
            }
            EXPECT_EQ(Differences(bySdl, ours), "0") << at.x << "," << at.y << " " << clipped;
        }
    }
    // Another format: refused, nothing drawn.
    const Surface xrgb(20, 16, SDL_PIXELFORMAT_XRGB8888);
    Fill(xrgb, rng);
    const Surface before(xrgb.s);
    EXPECT_FALSE(CopyPlain(picture.s, xrgb.s, {0, 0}, wide));
    EXPECT_FALSE(CopyPlain(nullptr, xrgb.s, {0, 0}, wide));
    EXPECT_EQ(Differences(before, xrgb), "0");
}

}  // namespace
}  // namespace enginetest
