#pragma once
// Raster: a laid-out text drawn into one surface, ready to become a texture.
//
// The surface is SDL_PIXELFORMAT_ARGB8888 with straight (not premultiplied) alpha and blend mode
// BLEND: each glyph is its run's colour at coverage x the colour's alpha, composited with a true
// "over", so antialiased edges keep their colour where runs meet instead of darkening towards
// the transparent black underneath. Surfaces are at most kMaxSurfaceSide pixels a side; text past
// that is cut off (no texture of a phone's renderer could hold it).
//
// Outline and shadow (TextEffects) are drawn into the same surface, under the glyphs, once per
// rendering: the outline is the glyphs' coverage grown by a disc of the outline's radius, with
// an antialiased rim; the shadow is the coverage of glyphs and outline together, moved by the
// offset. The surface grows by EffectPadding on each side to hold them, so the glyphs sit at the
// same place relative to the surface's padded origin.

#include <memory>

#include "engine/text/text_style.h"

struct SDL_Surface;

namespace engine::text {

struct TextLayout;

constexpr int kMaxSurfaceSide = 8192;
// Caps on the effects in pixels, so a stray value cannot ask for a huge surface or filter.
constexpr int kMaxOutlinePixels = 32;
constexpr int kMaxShadowPixels = 256;

// Outline and shadow in pixels (y downwards). Zero sizes mean none.
struct TextEffects {
    int outline = 0;
    Color outlineColor{0, 0, 0, 1};
    int shadowX = 0, shadowY = 0;
    Color shadowColor{0, 0, 0, 0.5f};

    bool HasOutline() const { return outline > 0 && outlineColor.a > 0; }
    bool HasShadow() const { return (shadowX != 0 || shadowY != 0) && shadowColor.a > 0; }
};

// A style's effects at a pixel scale: sizes rounded to whole pixels and capped.
TextEffects EffectsFor(const TextStyle& style, float scale);

// Pixels added on each side of the surface for the effects.
struct EffectPadding {
    int left = 0, top = 0, right = 0, bottom = 0;
};
EffectPadding PaddingFor(const TextEffects& effects);

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Pixel size of the surface Rasterize makes for `layout`: the widest line by the taller of the
// lines' height and the glyphs' boxes (lines closer than the font's height must not cut off the
// last line's descenders), each capped.
int RasterWidth(const TextLayout& layout);
int RasterHeight(const TextLayout& layout);

// Draws each line aligned within the layout's width, with the effects under it, into a surface
// RasterWidth x RasterHeight plus PaddingFor(effects) (each side capped at kMaxSurfaceSide).
// nullptr when there is nothing to draw (an empty text, a missing font) or the surface cannot be
// made (with one error line).
SurfacePtr Rasterize(const TextLayout& layout, HAlign align, const TextEffects& effects = {});

}  // namespace engine::text
