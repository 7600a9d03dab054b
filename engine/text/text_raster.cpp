/*
 * Draws a measured text layout into a single ARGB surface, with an optional outline and shadow
 * beneath the glyphs. Rasterize drives it: DrawGlyphs renders the runs one by one and blends them
 * with Composite, Dilate grows the result's alpha into an outline mask, and FillCoverage turns a
 * mask into a coloured layer. The layers share one padded size, so they stack at (0, 0) with no
 * further offsets. EffectsFor must come first to turn style units into capped pixels, because
 * PaddingFor and Rasterize work only in pixels.
 */
#include "engine/text/text_raster.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/color_byte.h"
#include "engine/text/line_break.h"
#include "engine/text/text_layout.h"

namespace engine::text {
namespace {

// Straight-alpha "over" of `src` onto `dst` at (x, y), clipped to `dst`. Both are ARGB8888.
void Composite(const SDL_Surface* src, SDL_Surface* dst, int x, int y) {
    // The overlap of the two rectangles in dst coordinates. A source box starting left of or above
    // dst is entered partway: with x = -3, x0 is 0 and reading starts at source column 3. With no
    // overlap the loops do not run.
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
            // An opaque source hides what is below, and an empty destination contributes nothing,
            // so a plain copy equals the full formula and skips its divisions.
            if (sa == 255 || da == 0) {
                *d = *s;
                continue;
            }
            // out = src + dst x (1 - src alpha), colours weighted by their alpha.
            const Uint32 dw = da * (255 - sa) / 255;
            // sa is above zero here, so the division by oa below is sound. Example: sa 128 over an
            // opaque pixel gives dw 127 and oa 255; red 255 over red 0 then becomes (255 x 128 +
            // 127) / 255 = 128.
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

SurfacePtr NewSurface(int w, int h) {
    // New surfaces come zeroed: fully transparent.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        Log::Error("text: cannot make a " + std::to_string(w) + "x" + std::to_string(h) +
                   " surface: " + SDL_GetError());
        return nullptr;
    }
    // Affects only later SDL blits or textures made from the surface; Composite reads and writes
    // the pixels itself and ignores the blend mode.
    SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
    return surface;
}

// The pitch counts bytes and may include padding after the pixels, so the row step is taken on a
// byte pointer before the cast.
Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
}

int ClampPixels(float units, float scale, int cap) {
    const float px = std::round(units * scale);
    if (!(px == px)) return 0;  // NaN
    // Clamped while still a float, since converting a float outside int's range is undefined. -150
    // units at scale 2 with a cap of 256 gives -256.
    return int(std::clamp(px, float(-cap), float(cap)));
}

// Colour `c` with each pixel's alpha taken from `coverage` (0..255) times the colour's alpha.
void FillCoverage(SDL_Surface* dst, const std::vector<Uint8>& coverage, Color c) {
    const SDL_Color col = ToSDLColor(c);
    const Uint32 rgb = Uint32(col.r) << 16 | Uint32(col.g) << 8 | col.b;
    // Overwrites every pixel of dst. The coverage must hold w x h bytes with no row padding,
    // unlike the surface, whose rows follow its pitch.
    for (int y = 0; y < dst->h; ++y) {
        Uint32* d = Row(dst, y);
        const Uint8* a = coverage.data() + size_t(y) * size_t(dst->w);
        for (int x = 0; x < dst->w; ++x) {
            // Adding 127 rounds to nearest: coverage 128 with colour alpha 128 gives 16511 / 255 =
            // 64.
            const Uint32 alpha = (Uint32(a[x]) * col.a + 127) / 255;
            d[x] = alpha ? (alpha << 24 | rgb) : 0;
        }
    }
}

// The outline's coverage: at each pixel the strongest glyph coverage within `radius` pixels,
// weighted down over the disc's last pixel so the rim is antialiased. A fully covered pixel
// whose four neighbours are fully covered adds nothing its neighbours' discs do not, so only
// the glyphs' edges are spread.
std::vector<Uint8> Dilate(const SDL_Surface* src, int radius) {
    const int w = src->w, h = src->h;
    struct Tap {
        int dx, dy;
        Uint32 weight;  // 0..255
    };
    std::vector<Tap> disc;
    for (int dy = -radius - 1; dy <= radius + 1; ++dy)
        for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
            const float d = std::sqrt(float(dx * dx + dy * dy));
            // For radius 2, a pixel at distance 1 weighs 255, one at distance 2 weighs 0.5 (128),
            // one at (2, 1), distance 2.24, weighs 67, and one at distance 3 drops out.
            const float weight = std::clamp(float(radius) + 0.5f - d, 0.0f, 1.0f);
            if (weight > 0) disc.push_back({dx, dy, Uint32(std::lround(weight * 255))});
        }
    auto alphaAt = [&](int x, int y) -> Uint32 {
        // Outside counts as uncovered, so a glyph pixel on the surface's border is treated as an
        // edge and still spread.
        if (x < 0 || y < 0 || x >= w || y >= h) return 0;
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                               size_t(y) * size_t(src->pitch))[x] >>
               24;
    };
    std::vector<Uint8> out(size_t(w) * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Uint32 a = alphaAt(x, y);
            if (a == 0) continue;
            if (a == 255 && alphaAt(x - 1, y) == 255 && alphaAt(x + 1, y) == 255 &&
                alphaAt(x, y - 1) == 255 && alphaAt(x, y + 1) == 255)
                continue;
            for (const Tap& t : disc) {
                const int tx = x + t.dx, ty = y + t.dy;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                Uint8& o = out[size_t(ty) * size_t(w) + size_t(tx)];
                // The maximum, not a sum: overlapping discs would otherwise pile up and harden the
                // antialiased rim.
                o = Uint8(std::max<Uint32>(o, (a * t.weight + 127) / 255));
            }
        }
    return out;
}

// The glyphs alone, each line aligned within the layout's width, at (x, y) of `surface`.
void DrawGlyphs(const TextLayout& layout, HAlign align, SDL_Surface* surface, int x0, int y0) {
    const int w = RasterWidth(layout), h = RasterHeight(layout);
    std::string text;
    const float factor = AlignFactor(align);
    for (const LayoutLine& line : layout.lines) {
        // Relies on lines being stored top to bottom: once one starts below the surface, so do the
        // rest.
        if (line.top >= h) break;
        // Centring a 150 pixel line in a 200 pixel layout gives 25; with inkLeft 2 the pen starts
        // at 23, so the first ink lands on column 25. The uncapped layout width is used, so the
        // cap cuts the text without shifting it.
        const int lineX =
            int(std::lround(float(layout.width - line.width) * factor)) - line.inkLeft;
        for (uint32_t r = line.firstRun; r < line.firstRun + line.runCount; ++r) {
            const LayoutRun& run = layout.runs[r];
            const int x = lineX + run.x;
            if (run.color.a <= 0 || x >= w) continue;
            // A run is a slice of the source text with no terminator of its own, while SDL_ttf
            // needs a C string.
            text.assign(run.text);
            if (x + run.width > w) {
                // Past the surface's cap: draw only what shows, so an endless line cannot make
                // the font renderer allocate a strip as long as the line.
                int extent = 0, count = 0;
                if (TTF_MeasureUTF8(run.font.Use(), text.c_str(), w - x, &extent, &count) == 0) {
                    size_t bytes = 0;
                    // Goes one character past the count that fits, so the one straddling the edge
                    // is still drawn in part: a count of 5 keeps 6. Cutting at code points never
                    // splits a UTF-8 sequence.
                    for (int i = 0; i <= count && bytes < text.size(); ++i)
                        NextCodePoint(text, bytes);
                    text.resize(bytes);
                }
            }
            const SDL_Color color = ToSDLColor(run.color);
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(run.font.Use(), text.c_str(), color));
            if (!glyphs) continue;  // a run of spaces has nothing to draw
            if (glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) {
                // Composite reads raw 32-bit ARGB, so other formats must be converted. The
                // conversion finishes before reset frees the old surface; if it fails, this run is
                // left out.
                glyphs.reset(SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                if (!glyphs) continue;
            }
            // The difference in ascents puts runs on one baseline: a run with ascent 30 on a line
            // with ascent 40 starts 10 pixels lower.
            Composite(glyphs.get(), surface, x0 + x, y0 + line.top + line.ascent - run.ascent);
        }
    }
}

}  // namespace

TextEffects EffectsFor(const TextStyle& style, float scale) {
    TextEffects e;
    // A negative width counts as none, while shadow offsets keep their sign as a direction.
    e.outline = std::max(0, ClampPixels(style.outlineWidth, scale, kMaxOutlinePixels));
    e.outlineColor = style.outlineColor;
    e.shadowX = ClampPixels(style.shadowOffset.x, scale, kMaxShadowPixels);
    e.shadowY = ClampPixels(style.shadowOffset.y, scale, kMaxShadowPixels);
    e.shadowColor = style.shadowColor;
    return e;
}

// Outline 3 with shadow (5, -2) gives left 3, top 5, right 8, bottom 3: the shadow is cast by the
// outlined shape, so its reach adds to the outline's.
EffectPadding PaddingFor(const TextEffects& e) {
    const int o = e.HasOutline() ? e.outline : 0;
    EffectPadding p{o, o, o, o};
    if (e.HasShadow()) {
        p.left += std::max(0, -e.shadowX);
        p.right += std::max(0, e.shadowX);
        p.top += std::max(0, -e.shadowY);
        p.bottom += std::max(0, e.shadowY);
    }
    return p;
}

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

int RasterWidth(const TextLayout& layout) {
    return std::min(layout.width, kMaxSurfaceSide);
}

int RasterHeight(const TextLayout& layout) {
    return std::min(std::max(layout.height, layout.inkBottom), kMaxSurfaceSide);
}

SurfacePtr Rasterize(const TextLayout& layout, HAlign align, const TextEffects& effects) {
    const int w = RasterWidth(layout), h = RasterHeight(layout);
    if (w <= 0 || h <= 0 || layout.runs.empty()) return nullptr;
    const EffectPadding pad = PaddingFor(effects);
    // When the cap bites, the right and bottom lose pixels, since the glyphs still start at the
    // left and top padding.
    const int fullW = std::min(w + pad.left + pad.right, kMaxSurfaceSide);
    const int fullH = std::min(h + pad.top + pad.bottom, kMaxSurfaceSide);
    SurfacePtr glyphs = NewSurface(fullW, fullH);
    if (!glyphs) return nullptr;
    DrawGlyphs(layout, align, glyphs.get(), pad.left, pad.top);
    if (!effects.HasOutline() && !effects.HasShadow()) return glyphs;

    // Bottom up: shadow, outline, glyphs, each composited "over" what is under it.
    SurfacePtr outlined;
    if (effects.HasOutline()) {
        outlined = NewSurface(fullW, fullH);
        if (!outlined) return nullptr;
        FillCoverage(outlined.get(), Dilate(glyphs.get(), effects.outline), effects.outlineColor);
        Composite(glyphs.get(), outlined.get(), 0, 0);
    } else {
        outlined = std::move(glyphs);
    }
    if (!effects.HasShadow()) return outlined;

    SurfacePtr result = NewSurface(fullW, fullH);
    if (!result) return nullptr;
    std::vector<Uint8> coverage(size_t(fullW) * size_t(fullH), 0);
    for (int y = 0; y < fullH; ++y) {
        // Each row pulls from where the shadow came from: with shadowY 4, row 10 reads row 6.
        const int sy = y - effects.shadowY;
        if (sy < 0 || sy >= fullH) continue;
        const Uint32* s = Row(outlined.get(), sy);
        Uint8* c = coverage.data() + size_t(y) * size_t(fullW);
        // Bounds keep the source column inside the row: with width 100 and shadowX -5, x runs 0 to
        // 94 and reads 5 to 99.
        for (int x = std::max(0, effects.shadowX); x < std::min(fullW, fullW + effects.shadowX);
             ++x)
            c[x] = Uint8(s[x - effects.shadowX] >> 24);
    }
    FillCoverage(result.get(), coverage, effects.shadowColor);
    Composite(outlined.get(), result.get(), 0, 0);
    return result;
}

}  // namespace engine::text
