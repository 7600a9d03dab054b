#pragma once
// The blend SDL's software renderer applies to a scaled translucent copy, done 1:1 on a copy
// already scaled to its size. SDL's own 1:1 blender rounds differently from its scaling one, so
// drawing a pre-scaled copy through SDL would change pixels; this writes what the scaled copy
// would have written, bit for bit.

#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <SDL_surface.h>

namespace engine {

// Fills `to` with `src` (texels of `from`) scaled to its size by nearest sampling, stepping in
// 16.16 fixed point from the middle of each texel exactly as SDL's software blitter samples a
// scaled copy. Both surfaces are 32-bit. False, with `to` untouched, when `src` does not lie
// within `from` or a surface is not 32-bit or is empty.
bool StretchNearest(SDL_Surface* from, const SDL_Rect& src, SDL_Surface* to);

// Whether `target` is a surface ScaledBlend draws into: 32-bit ARGB8888 or XRGB8888.
bool ScaledBlendTarget(const SDL_Surface* target);

// Blends `src` (ARGB8888, straight alpha) over `target` with its top left corner at (x, y)
// (target pixels), as SDL_BLENDMODE_BLEND with colour and alpha modulation by `mod` (255:
// none). Only target pixels inside `clip` and inside the target are written; `src` is read,
// never written. False, with nothing drawn, when the formats are not ARGB8888 onto a
// ScaledBlendTarget. No allocation.
bool ScaledBlend(const SDL_Surface* src, SDL_Surface* target, int x, int y, const SDL_Rect& clip,
                 SDL_Color mod);

}  // namespace engine
