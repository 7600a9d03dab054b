#include "engine/text/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/color_byte.h"
#include "engine/text/line_break.h"
#include "engine/text/text_layout.h"

namespace engine::text {
namespace {

// Straight-alpha "over" of `src` onto `dst` at (x, y), clipped to `dst`. Both are ARGB8888.
void Composite(const SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(dst->w, x + src->w), y1 = std::min(dst->h, y + src->h);
    for (int dy = y0; dy < y1; ++dy) {
        const Uint32* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                          size_t(dy - y) * size_t(src->pitch)) +
                          (x0 - x);
        Uint32* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                              size_t(dy) * size_t(dst->pitch)) +
                    x0;
        for (int dx = x0; dx < x1; ++dx, ++s, ++d) {
            const Uint32 sa = *s >> 24;
            if (sa == 0) continue;
            const Uint32 da = *d >> 24;
            if (sa == 255 || da == 0) {
                *d = *s;
                continue;
            }
            // out = src + dst x (1 - src alpha), colours weighted by their alpha.
            const Uint32 dw = da * (255 - sa) / 255;
            const Uint32 oa = sa + dw;
            Uint32 out = oa << 24;
            for (int shift = 0; shift <= 16; shift += 8) {
                const Uint32 sc = (*s >> shift) & 0xff, dc = (*d >> shift) & 0xff;
                out |= ((sc * sa + dc * dw + oa / 2) / oa) << shift;
            }
            *d = out;
        }
    }
}

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

int RasterWidth(const TextLayout& layout) {
    return std::min(layout.width, kMaxSurfaceSide);
}

int RasterHeight(const TextLayout& layout) {
    return std::min(std::max(layout.height, layout.inkBottom), kMaxSurfaceSide);
}

SurfacePtr Rasterize(const TextLayout& layout, HAlign align) {
    const int w = RasterWidth(layout), h = RasterHeight(layout);
    if (w <= 0 || h <= 0 || layout.runs.empty()) return nullptr;
    // New surfaces come zeroed: fully transparent.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        Log::Error("text: cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                   " surface: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);

    std::string text;
    const float factor = AlignFactor(align);
    for (const LayoutLine& line : layout.lines) {
        if (line.top >= h) break;
        const int lineX =
            int(std::lround(float(layout.width - line.width) * factor)) - line.inkLeft;
        for (uint32_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
            const LayoutRun& run = layout.runs[r];
            const int x = lineX + run.x;
            if (run.color.a <= 0 || x >= w) continue;
            text.assign(run.text);
            if (x + run.width > w) {
                // Past the surface's cap: draw only what shows, so an endless line cannot make
                // the font renderer allocate a strip as long as the line.
                int extent = 0, count = 0;
                if (TTF_MeasureUTF8(run.font, text.c_str(), w - x, &extent, &count) == 0) {
                    size_t bytes = 0;
                    for (int i = 0; i <= count && bytes < text.size(); ++i)
                        NextCodePoint(text, bytes);
                    text.resize(bytes);
                }
            }
            const SDL_Color color = ToSDLColor(run.color);
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(run.font, text.c_str(), color));
            if (!glyphs) continue;  // a run of spaces has nothing to draw
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
                glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                if (!glyphs) continue;
            }
            Composite(glyphs.get(), surface.get(), x, line.top + line.ascent - run.ascent);
        }
    }
    return surface;
}

}  // namespace engine::text
