#pragma once
// The common frame of the dashboard icons: a rounded square with a soft shadow, a vertical
// gradient given by the manifest ("top", "bottom"), a light inner rim and a gloss. The content is
// drawn clipped to the square, in a 256-unit square space whatever the sprite's size.

#include <functional>

#include "recipe.h"

namespace artgen {

constexpr double kIconUnits = 256;

// Draws the frame and calls `content` with the context scaled to 256 x 256 units and clipped.
void IconFrame(RecipeContext& c, const std::function<void(cairo_t*)>& content);

// Draws a small TV badge (screen with "TV" and antennae) with its centre at (cx, cy).
void TvBadge(RecipeContext& c, double cx, double cy, double w);

}  // namespace artgen
