// The runner's --fps over the shell: the frame-rate label at the top left of the screen, in a
// portrait phone's and a wide screen's shape, and the FPSDisplay it adds in the scene dump.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "e2e/shell_run.h"

namespace {

using namespace shelltest;

struct Shot {
    SDL_Surface* surface = nullptr;
    explicit Shot(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Shot() {
        if (surface) SDL_FreeSurface(surface);
    }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    Uint32 At(int x, int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                               y * surface->pitch)[x] &
               0xffffff;
    }
    // WCAG relative luminance of (x, y).
    double Luminance(int x, int y) const {
        const Uint32 p = At(x, y);
        double sum = 0;
        const double weights[3] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            const double v = ((p >> (16 - 8 * i)) & 0xff) / 255.0;
            sum += weights[i] * (v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    }
};

TEST(FrameRateOverlay, TheRunnersFpsOptionShowsTheLabelAtTheTopLeftInEveryShape) {
    const struct { int width, height; } shapes[] = {{750, 1334}, {1920, 1080}};
    for (const auto& shape : shapes) {
        const std::string screen = std::to_string(shape.width) + "x" + std::to_string(shape.height);
        SCOPED_TRACE(screen);
        Shell with, without;
        const std::string script = "wait 120\nscreenshot " + with.File("shot.png") +
                                   "\ndump-scene " + with.File("scene.json") + "\n";
        const std::string plain = "wait 120\nscreenshot " + without.File("shot.png") + "\n";
        const std::string options = "--entry '*' --seed 1 --screen " + screen;
        ASSERT_EQ(with.Play(script, options + " --fps"), 0) << with.log;
        ASSERT_EQ(without.Play(plain, options), 0) << without.log;

        // The dump holds the added object, its average settled at the headless 60 a second.
        const json dump = with.Json("scene.json");
        const json* object = Find(dump, "/FPSDisplay");
        ASSERT_NE(object, nullptr);
        const json& display = Component(*object, "App.FPSDisplay");
        ASSERT_TRUE(display.is_object()) << *object;
        EXPECT_NEAR(display["fields"]["deltaTime"].get<float>(), 1.0f / 60, 1e-4f);

        // Everything the label changes lies in its line at the top left; it has a white fill
        // and a dark rim at more than 3:1 to it.
        Shot a(with.File("shot.png")), b(without.File("shot.png"));
        ASSERT_TRUE(a.surface && b.surface);
        ASSERT_EQ(a.surface->w, shape.width);
        ASSERT_EQ(a.surface->h, shape.height);
        const int s = shape.height * 2 / 100;
        int changed = 0, white = 0, dark = 0, maxX = 0, maxY = 0;
        for (int y = 0; y < shape.height; ++y)
            for (int x = 0; x < shape.width; ++x) {
                if (a.At(x, y) == b.At(x, y)) continue;
                ++changed;
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
                const double l = a.Luminance(x, y);
                if (l > 0.9) ++white;
                if ((1.0 + 0.05) / (l + 0.05) >= 3) ++dark;
            }
        EXPECT_GT(changed, 300);
        EXPECT_LT(maxY, 2 * s);
        EXPECT_LT(maxX, 12 * s);  // "16.7 ms (60 fps)" is about eight ems wide
        EXPECT_GT(white, 40);
        EXPECT_GT(dark, 100);
    }
}

}  // namespace
