#pragma once
// Raster: a laid-out text drawn into one surface, ready to become a texture.
//
// The surface is SDL_PIXELFORMAT_ARGB8888 with straight (not premultiplied) alpha and blend mode
// BLEND: each glyph is its run's colour at coverage x the colour's alpha, composited with a true
// "over", so antialiased edges keep their colour where runs meet instead of darkening towards
// the transparent black underneath. Surfaces are at most kMaxSurfaceSide pixels a side; text past
// that is cut off (no texture of a phone's renderer could hold it).

#include <memory>

#include "engine/text/text_style.h"

struct SDL_Surface;

namespace engine::text {

struct TextLayout;

constexpr int kMaxSurfaceSide = 8192;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Pixel size of the surface Rasterize makes for `layout`: the widest line by the taller of the
// lines' height and the glyphs' boxes (lines closer than the font's height must not cut off the
// last line's descenders), each capped.
int RasterWidth(const TextLayout& layout);
int RasterHeight(const TextLayout& layout);

// Draws each line aligned within the layout's width. nullptr when there is nothing to draw
// (an empty text, a missing font) or the surface cannot be made (with one error line).
SurfacePtr Rasterize(const TextLayout& layout, HAlign align);

}  // namespace engine::text
