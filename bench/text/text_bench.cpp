// Cost of text per frame: a Chinese line measured and rendered cold (every cache miss lays it
// out again) and cached (an unchanged text), next to the font renderer's own measurement of the
// same line. Prints microseconds per call.
//
//   text_bench [iterations]

#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/text/text_engine.h"

namespace {

using namespace engine::text;
using Clock = std::chrono::steady_clock;

constexpr const char* kLine = "今天天气很好，我们一起去公园散步吧！";
constexpr const char* kRich = "得分 <color=yellow>1200</color>，连击 <color=#FF6600>x3</color>";

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

template <class F>
double PerCall(int iterations, F&& f) {
    f();  // warm the glyph caches
    const auto start = Clock::now();
    for (int i = 0; i < iterations; ++i) f();
    return Micros(Clock::now() - start) / iterations;
}

void Row(const char* what, double us) {
    std::printf("  %-44s %10.2f us\n", what, us);
}

}  // namespace

int main(int argc, char** argv) {
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const TextStyle style{.fontSize = 32};
    const float scale = 1.0f;

    const auto loadStart = Clock::now();
    TextEngine text;
    if (!text.Fonts().Available()) {
        std::fprintf(stderr, "text_bench: no font (install fonts-noto-cjk)\n");
        return 1;
    }
    TTF_Font* font = text.Fonts().Get(32, false);
    const double loadMs = Micros(Clock::now() - loadStart) / 1000;

    volatile float sink = 0;
    std::printf("text_bench: %d iterations, 32 px, scale %.1f\n", iterations, double(scale));
    std::printf("  %-44s %10.2f ms\n", "font file read and face found", loadMs);
    Row("TTF_SizeUTF8 of the line (reference)", PerCall(iterations, [&] {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, kLine, &w, &h);
            sink = sink + float(w);
        }));
    Row("Measure, cold (layout every call)", PerCall(iterations, [&] {
            text.Cache().Clear();
            sink = sink + text.Measure(kLine, style, 0, scale).x;
        }));
    Row("Measure, cold, wrapped at 300 units", PerCall(iterations, [&] {
            text.Cache().Clear();
            sink = sink + text.Measure(kLine, style, 300, scale).y;
        }));
    {
        // A size not drawn before: the font is opened and every glyph rasterised for the first
        // time, the cost a cache miss has on the first frame a text shows.
        int size = 40;
        Row("Measure, first use of a font size", PerCall(200, [&] {
                TextStyle fresh = style;
                fresh.fontSize = float(size++);
                sink = sink + text.Measure(kLine, fresh, 0, scale).x;
            }));
    }
    Row("Measure, cached",
        PerCall(iterations * 50, [&] { sink = sink + text.Measure(kLine, style, 0, scale).x; }));
    Row("Render, cold (layout and raster every call)", PerCall(iterations, [&] {
            text.Cache().Clear();
            sink = sink + text.Render(kLine, style, {600, 60}, scale).width;
        }));
    Row("Render rich text, cold", PerCall(iterations, [&] {
            text.Cache().Clear();
            sink = sink + text.Render(kRich, style, {600, 60}, scale).width;
        }));
    Row("Render, cached", PerCall(iterations * 50, [&] {
            sink = sink + text.Render(kLine, style, {600, 60}, scale).width;
        }));

    // A UI frame with 40 unchanged texts: lookups plus the end-of-frame sweep.
    std::string labels[40];
    for (int i = 0; i < 40; ++i) labels[i] = "第" + std::to_string(i + 1) + "关 成语接龙";
    Row("frame of 40 cached texts + EndFrame", PerCall(iterations, [&] {
            for (const std::string& label : labels)
                sink = sink + text.Render(label, style, {300, 60}, scale).width;
            text.EndFrame();
        }));
    return sink < 0 ? 1 : 0;
}
