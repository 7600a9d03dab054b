#pragma once
// The blend SDL's software renderer applies to a scaled translucent copy, bit for bit. Done here
// in one pass with SDL's own sampling, and four pixels at a time, for less than SDL takes; no
// picture needs a scaled copy of its own for it. Beside it, the nearest stretch SDL samples a
// scaled opaque copy with, and its plain 1:1 copy.

#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <SDL_surface.h>

namespace engine {

// Fills `to` with `src` (texels of `from`) scaled to its size by nearest sampling, stepping in
// 16.16 fixed point from the middle of each texel exactly as SDL's software blitter samples a
// scaled copy. Both surfaces are 32-bit. False, with `to` untouched, when `src` does not lie
// within `from` or a surface is not 32-bit or is empty.
bool StretchNearest(SDL_Surface* from, const SDL_Rect& src, SDL_Surface* to);

// Copies all of `from` onto `target` with its top-left pixel at `at`, byte for byte, as SDL's
// unblended, unmodulated copy between surfaces of one format writes it, but through the cache.
// Only target pixels inside `clip` and inside the target are written. False, with nothing
// drawn, when the formats differ or a surface has no pixels. No allocation.
bool CopyPlain(const SDL_Surface* from, SDL_Surface* target, SDL_Point at, const SDL_Rect& clip);

// Whether `target` is a surface ScaledBlend draws into: 32-bit ARGB8888 or XRGB8888.
bool ScaledBlendTarget(const SDL_Surface* target);

// Blends `src` (texels of `from`, ARGB8888 with straight alpha) stretched over `dst` (target
// pixels) as SDL_BLENDMODE_BLEND with colour and alpha modulation by `mod` (255: none), writing
// what SDL's software blitter writes for that scaled copy: the same nearest sampling, stepping
// from the middle of the first texel, and the same rounding. Only target pixels inside `clip`
// and inside the target are written; `from` is only read. False, with nothing drawn, when the
// formats are not ARGB8888 onto a ScaledBlendTarget, `src` is not within `from` (or is wider or
// taller than 32767) or `dst` is empty. No allocation.
bool ScaledBlend(const SDL_Surface* from, const SDL_Rect& src, SDL_Surface* target,
                 const SDL_Rect& dst, const SDL_Rect& clip, SDL_Color mod);

}  // namespace engine
