#pragma once
// Colour channels (0..1 floats) as the bytes SDL takes. Every conversion goes through here: a
// channel outside 0..1 is clamped and one that is not a number reads as 0, so no colour from a
// file or an animation can reach an undefined float-to-integer conversion.

#include <SDL_pixels.h>

#include "engine/core/math.h"

namespace engine {

inline Uint8 ColorByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return Uint8(v * 255.0f + 0.5f);
}

inline SDL_Color ToSDLColor(Color c) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

}  // namespace engine
