#pragma once
// Small illustrated pieces that several sprites share (the coin on the counter and the bonus
// pop-up, the toys in the launcher picture and on their icons), so they look the same everywhere.
// Sizes are in the caller's units; each piece is drawn around the given centre.

#include <cairo.h>

#include "color.h"

namespace artgen {

void Coin(cairo_t* cr, double cx, double cy, double r, const Rgba& gold, const Rgba& deep);
void Sparkle(cairo_t* cr, double cx, double cy, double r, const Rgba& colour);
void Cloud(cairo_t* cr, double cx, double cy, double w, const Rgba& colour);
void WoodCube(cairo_t* cr, double cx, double cy, double size, double rotationDeg, const Rgba& wood);
void Smiley(cairo_t* cr, double cx, double cy, double rx, double ry, const Rgba& face,
            const Rgba& ink);
void LilyPad(cairo_t* cr, double cx, double cy, double r, double rotationDeg, const Rgba& leaf);
void LotusFlower(cairo_t* cr, double cx, double cy, double r, const Rgba& petal);
void Bubble(cairo_t* cr, double cx, double cy, double r, const Rgba& tint);
void Envelope(cairo_t* cr, double cx, double cy, double w, double rotationDeg, const Rgba& paper,
              bool heart, const Rgba& heartColour);
void HeartPath(cairo_t* cr, double cx, double cy, double size);
void GiftBox(cairo_t* cr, double cx, double cy, double w, const Rgba& box, const Rgba& ribbon);
void GearPath(cairo_t* cr, double cx, double cy, double r, int teeth);
void HousePath(cairo_t* cr, double cx, double cy, double size);

}  // namespace artgen
