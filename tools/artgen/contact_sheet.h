#pragma once
// The contact sheet: every drawn sprite on one page, shrunk to a cell, over a checkerboard that
// shows transparency, with its resource path and size under it.

#include <cairo.h>

#include <string>
#include <vector>

#include "fonts.h"
#include "manifest.h"

namespace artgen {

struct DrawnSprite {
    const SpriteDef* def;
    cairo_surface_t* surface;  // owned by the caller
};

// Writes the sheet as PNG; returns false with a message when the file cannot be written.
bool WriteContactSheet(const std::string& file, const std::vector<DrawnSprite>& sprites,
                       const Fonts& fonts, std::string& error);

}  // namespace artgen
