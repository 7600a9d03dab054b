#pragma once
// A fast reader for the PNGs the asset pipeline writes: 8-bit grey, grey with alpha, RGB, RGBA
// and palette pictures, not interlaced. It inflates the whole image in one call and undoes the
// row filters in one pass straight into ARGB8888, where the general decoder works row by row and
// converts afterwards (a full-screen background took a quarter of the launch that way).
//
// Anything else (16-bit or sub-byte samples, interlacing) and anything damaged is declined, so
// the caller's general decoder reads it and says what is wrong in its own words.

#include <SDL_surface.h>

#include <string_view>

namespace engine {

struct PngPixels {
    SDL_Surface* surface = nullptr;  // ARGB8888; owned by the caller
    bool opaque = false;             // every pixel has alpha 255
};

// The pixels of `bytes`, or a null surface when the reader declines the file. Pure: safe to
// call from any thread.
PngPixels ReadPng(std::string_view bytes);

}  // namespace engine
