// The frame-rate readout: the average of the real frame time, its label, its size on the screen,
// what it draws and how often it renders a new label.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/engine_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "support/fps_display.h"

namespace {

using App::FPSDisplay;

class FPSDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
    }
    static FPSDisplay* AddDisplay(engine::Engine& eng) {
        return eng.GetScene().CreateObject("FPSDisplay")->AddComponent<FPSDisplay>();
    }
};

std::string Format(float seconds) {
    char buffer[96];
    const size_t n = FPSDisplay::FormatLabel(seconds, buffer, sizeof buffer);
    EXPECT_EQ(n, std::strlen(buffer));
    return buffer;
}

TEST_F(FPSDisplayTest, TheAverageFollowsTheRealFrameTimeWhateverTheTimeScale) {
    // The same real frame times with the game running, slowed and paused give the same average.
    const float frames[] = {0.016f, 0.020f, 0.050f, 0.016f, 0.0f, 0.033f, 0.016f, 0.016f};
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine::Engine eng;
        eng.GetTime().timeScale = scale;
        FPSDisplay* display = AddDisplay(eng);
        EXPECT_EQ(display->deltaTime, 0);
        float expected = 0;
        for (float dt : frames) {
            eng.RunFrame(dt);
            expected += (dt - expected) * 0.1f;
            EXPECT_FLOAT_EQ(display->deltaTime, expected) << "after a frame of " << dt;
        }
    }
}

TEST_F(FPSDisplayTest, SixtyFramesASecondSettleAtTheirOwnTimeAndRate) {
    engine::Engine eng;
    eng.GetTime().timeScale = 0;
    FPSDisplay* display = AddDisplay(eng);
    eng.RunFrame(1.0f / 60);
    // The first reading is a tenth of the real time: ten times the real rate.
    EXPECT_EQ(display->Label(), "1.7 ms (600 fps)");
    for (int f = 0; f < 200; ++f) eng.RunFrame(1.0f / 60);
    EXPECT_NEAR(display->deltaTime, 1.0f / 60, 1e-6f);
    EXPECT_EQ(display->Label(), "16.7 ms (60 fps)");
}

TEST_F(FPSDisplayTest, TheLabelGivesMillisecondsToOneDecimalAndWholeFramesASecond) {
    const struct {
        float seconds;
        const char* label;
    } cases[] = {
        {0.0166667f, "16.7 ms (60 fps)"},
        {0.05f, "50.0 ms (20 fps)"},
        {0.0333333f, "33.3 ms (30 fps)"},
        {1.0f, "1000.0 ms (1 fps)"},
        {0.0625f, "62.5 ms (16 fps)"},
        {0.4f, "400.0 ms (3 fps)"},  // 2.5 frames a second: a half rounds up, not to even
        {0.0001f, "0.1 ms (10000 fps)"},
        {0.0f, "0.0 ms (\u221E fps)"},
        {-0.01f, "-- ms (-- fps)"},
        {std::numeric_limits<float>::quiet_NaN(), "-- ms (-- fps)"},
        {std::numeric_limits<float>::infinity(), "-- ms (-- fps)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.seconds), c.label) << c.seconds;

    // The tiniest time gives a long rate; a short buffer cuts the text and stays terminated.
    EXPECT_LT(Format(std::numeric_limits<float>::denorm_min()).size(), 96u);
    char small[8];
    EXPECT_EQ(FPSDisplay::FormatLabel(0.0166667f, small, sizeof small), 7u);
    EXPECT_STREQ(small, "16.7 ms");
    EXPECT_EQ(FPSDisplay::FormatLabel(0.0166667f, small, 0), 0u);
}

TEST_F(FPSDisplayTest, TheFontIsTwoHundredthsOfTheScreenHeightInWholePixels) {
    const struct {
        int height, pixels;
    } cases[] = {{1920, 38}, {1334, 26}, {1080, 21}, {750, 15}, {2340, 46}, {50, 1}, {49, 0}};
    for (const auto& c : cases) EXPECT_EQ(FPSDisplay::FontSize(c.height), c.pixels) << c.height;
    EXPECT_EQ(FPSDisplay::LabelStyle(38).fontSize, 38);
}

// Luminance (WCAG) of a drawn pixel.
double Luminance(engine::Color c) {
    auto lin = [](float v) {
        return v <= 0.04045f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

TEST_F(FPSDisplayTest, TheLabelReadsOnWhiteAndOnBlackAtTheTopLeftOnly) {
    for (float background : {1.0f, 0.0f}) {
        SCOPED_TRACE(background);
        engine::Engine eng{engine::EngineConfig{.screenWidth = 750, .screenHeight = 1334}};
        auto* camera = eng.GetScene().CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->background = {background, background, background, 1};
        AddDisplay(eng);
        for (int f = 0; f < 120; ++f) eng.RunFrame(1.0f / 60);
        const engine::RenderDevice& device = *eng.GetSubsystem<engine::RenderSystem>().Device();
        // Ink: pixels that differ from the background. The fill is white and the rim dark, so
        // a label on white shows its rim and one on black its fill, always at 3:1 or more.
        const int s = FPSDisplay::FontSize(1334);
        int ink = 0, strong = 0, minX = 750, maxX = -1, maxY = -1;
        const double bg = Luminance({background, background, background, 1});
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 750; ++x) {
                const double l = Luminance(device.PixelAt(x, y));
                if (std::abs(l - bg) < 0.02) continue;
                ++ink;
                const double ratio = (std::max(l, bg) + 0.05) / (std::min(l, bg) + 0.05);
                if (ratio >= 3) ++strong;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        EXPECT_GT(ink, 200);
        EXPECT_GT(strong, ink / 2);
        EXPECT_LT(minX, s / 2);    // from the left edge
        EXPECT_LT(maxX, 750 / 2);  // one short line
        EXPECT_LT(maxY, s * 2);    // within the label's line at the top
        EXPECT_GT(maxY, s / 2);
    }
}

TEST_F(FPSDisplayTest, ANewLabelIsRenderedAtMostFourTimesASecondAndNotAtAllWhenSteady) {
    engine::Engine eng;
    FPSDisplay* display = AddDisplay(eng);
    const engine::text::TextStats& stats = eng.GetSubsystem<engine::UISystem>().Text().Stats();
    // Two seconds of frames alternating between 30 and 90 a second: the figures change nearly
    // every frame, the label at most every quarter second.
    const uint64_t before = stats.rasterized;
    double seconds = 0;
    for (int f = 0; f < 90; ++f) {
        const float dt = f % 2 ? 1.0f / 90 : 1.0f / 30;
        eng.RunFrame(dt);
        if (f > 0) seconds += dt;
    }
    EXPECT_GT(stats.rasterized, before);
    EXPECT_LE(stats.rasterized - before, uint64_t(seconds * 4) + 1);
    // Settled at 60 a second, the same label is drawn from the cache.
    for (int f = 0; f < 200; ++f) eng.RunFrame(1.0f / 60);
    const uint64_t settled = stats.rasterized;
    for (int f = 0; f < 120; ++f) eng.RunFrame(1.0f / 60);
    EXPECT_EQ(stats.rasterized, settled);
    EXPECT_EQ(display->Label(), "16.7 ms (60 fps)");
}

TEST_F(FPSDisplayTest, ADisabledDisplayDrawsNothing) {
    engine::Engine eng;
    FPSDisplay* display = AddDisplay(eng);
    for (int f = 0; f < 30; ++f) eng.RunFrame(1.0f / 60);
    display->SetEnabled(false);
    eng.RunFrame(1.0f / 60);
    const engine::RenderDevice& device = *eng.GetSubsystem<engine::RenderSystem>().Device();
    const engine::Color corner = device.PixelAt(745, 1329);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 300; ++x) {
            const engine::Color c = device.PixelAt(x, y);
            ASSERT_TRUE(c.r == corner.r && c.g == corner.g && c.b == corner.b) << x << "," << y;
        }
}

}  // namespace
