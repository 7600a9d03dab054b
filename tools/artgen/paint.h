#pragma once
// Drawing helpers that give every sprite the same shape language: rounded shapes, soft vertical
// gradients, a darker "lip" under raised pieces, a gloss on top and warm, blurred drop shadows.
// All coordinates are in the sprite's reference units; the context's matrix maps them to pixels.

#include <cairo.h>

#include <functional>

#include "color.h"

namespace artgen {

using PathFn = std::function<void(cairo_t*)>;

void SetColour(cairo_t* cr, Rgba c);

// Paths (each starts a new sub-path and leaves it on the context).
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void CirclePath(cairo_t* cr, double cx, double cy, double r);
void EllipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
// A star with `points` tips; the first tip points up. Round its corners by stroking it too.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points = 5,
              double rotationDeg = 0);

// Fills the current path with a vertical gradient from `top` at y0 to `bottom` at y1.
void FillVertical(cairo_t* cr, double y0, double y1, Rgba top, Rgba bottom, bool preserve = false);
// Fills the current path with a radial gradient from `inner` at (cx, cy) to `outer` at radius r.
void FillRadial(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer,
                bool preserve = false);

// Paints a blurred copy of the filled `path`, moved by (dx, dy), under whatever is drawn next.
void DropShadow(cairo_t* cr, const PathFn& path, double dx, double dy, double blur, Rgba colour);
// Paints a soft glow: the blurred filled path, not moved.
void Glow(cairo_t* cr, const PathFn& path, double blur, Rgba colour);

// Runs `draw` clipped to `path`.
void Clipped(cairo_t* cr, const PathFn& path, const std::function<void()>& draw);
// Softens the outline of what is drawn so far: every pixel where alpha steps sharply to a
// neighbour takes the mean of its 3 x 3 neighbourhood, a few times over, until no step is left
// above a third of full alpha. Meant for pieces that turn: a soft outline stays smooth when the software renderer
// turns it with nearest sampling, which it does for pictures without crisp outlines.
void SoftenOutline(cairo_t* cr);

// A raised, glossy rounded block: shadow, darker lip of height `lip`, gradient face, top gloss,
// thin light rim. The block occupies (x, y, w, h) including the lip.
struct CandyStyle {
    double radius = 20;
    double lip = 6;
    double shadowBlur = 6;
    double shadowDy = 5;
    double shadowAlpha = 0.28;
    double gloss = 0.35;
    bool rim = true;
};
void Candy(cairo_t* cr, double x, double y, double w, double h, Rgba base, Rgba shadow,
           const CandyStyle& style);

// A glossy sphere of radius r: radial shading from an upper-left highlight.
void Sphere(cairo_t* cr, double cx, double cy, double r, Rgba base);

}  // namespace artgen
