#pragma once
// A frame-rate readout for diagnostics: the smoothed frame time and frame rate, as
// "16.7 ms (60 fps)", at the top-left corner of the screen above everything else, white with a
// dark outline so that it reads on any background. The runner's --fps adds one to the scene;
// scenes may carry one too.
//
// deltaTime (seconds) follows the real frame time, not slowed or stopped by the time scale, as an
// exponential average giving the newest frame a weight of 0.1; starting from 0, the first
// readings are shorter (and the rate higher) than the real ones until it settles. A frame time
// that is negative or not finite leaves it as it was.
//
// The label's font size is screen height x 2 / 100 pixels in whole numbers; its box is the
// screen's width by that size at (0, 0), text set from its upper left.
//
// Cost: the label is formatted into a buffer of its own on the first frame and then every
// 0.25 s of real time, and the text engine renders it again only when those characters change.
// A steady rate therefore costs one cache lookup and one copy a frame and allocates nothing; a
// jittering one renders at most four new labels a second.

#include <cstddef>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/render/render_system.h"

namespace engine::text {
struct TextStyle;
}

namespace App {

class FPSDisplay : public engine::Behaviour, public engine::OverlayDrawer {
public:
    // The smoothed frame time, seconds; 0 at creation.
    float deltaTime = 0;

    // Seconds of real time between two refreshes of the label.
    static constexpr double kRefreshSeconds = 0.25;

    // Writes the label for a smoothed frame time of `seconds` into `out` (`size` bytes, the
    // terminating zero included, cut to fit): milliseconds with one decimal and whole frames a
    // second, halves rounded away from zero ("16.7 ms (60 fps)"). A time of 0 reads
    // "0.0 ms (∞ fps)"; a negative one or one that is not a number "-- ms (-- fps)". Returns the
    // length written.
    static size_t FormatLabel(float seconds, char* out, size_t size);
    // The label's font size in pixels for a screen `screenHeight` pixels high (0 below 50).
    static int FontSize(int screenHeight) { return screenHeight * 2 / 100; }
    // How the label is set at font size `pixels`: white, upper left, one line, outlined.
    static engine::text::TextStyle LabelStyle(int pixels);

    // The label as last refreshed; empty before the first frame.
    std::string_view Label() const { return {mLabel, mLabelLength}; }

    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;
    void OnDestroy() override;
    void DrawOverlay(engine::RenderDevice& device) override;
    // Above the canvases and the immediate-mode labels.
    int OverlayOrder() const override { return 1 << 21; }

    static void Register();

private:
    void ReleaseTexture();

    char mLabel[96] = {};
    size_t mLabelLength = 0;
    double mRefreshedAt = 0;  // real time of the last refresh
    bool mRefreshed = false;
    bool mOverlayAdded = false;
};

}  // namespace App
