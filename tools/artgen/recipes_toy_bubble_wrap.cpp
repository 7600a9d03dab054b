// The bubble-wrap toy: a calm backdrop, the clear plastic film laid over it, glossy intact
// bubbles and flattened popped ones, and the counter's pill. Seen from above with the light at
// the upper left, like every toy.
//
// The film is drawn opaque, with the backdrop's own gradient baked in under the plastic, so the
// screen-sized sheet is a plain copy rather than a blend every frame. Both pictures take their
// gradient from world heights ("worldTop" to "worldBottom" over "top" to "bottom"), so the two
// agree wherever they meet.

#include <cmath>

#include "lcg.h"
#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

constexpr Rgba kWhite{1, 1, 1, 1};

void AddStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// The backdrop's colour at world height y.
Rgba BackdropAt(const RecipeContext& c, double y) {
    const double top = c.Num("worldTop", 13), bottom = c.Num("worldBottom", -13);
    const double t = std::clamp((top - y) / (top - bottom), 0.0, 1.0);
    return Mix(c.ParamColour("top", "mint"), c.ParamColour("bottom", "sky"), t);
}

// The picture's top and bottom in world units: it is centred on the world's origin.
double WorldTopOf(const RecipeContext& c) {
    return c.h / 200.0;
}

// The calm backdrop: the gradient with a few large soft light spots.
void Backdrop(RecipeContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, BackdropAt(c, WorldTopOf(c)), BackdropAt(c, -WorldTopOf(c)));
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 11))};
    const double unit = std::min(c.w, c.h);
    for (int i = 0; i < 14; ++i) {
        const double px = rng.Next() * c.w, py = rng.Next() * c.h;
        const double r = unit * (0.08 + rng.Next() * 0.14);
        CirclePath(cr, px, py, r);
        FillRadial(cr, px, py, r, Rgba{1, 1, 1, 0.22}, Rgba{1, 1, 1, 0});
    }
}

// The film: the backdrop seen through clear plastic. A pale milky layer, long soft sheen bands
// where the sheet catches the light, faint creases of a sheet that was rolled up, and a sealed
// hem along both long edges.
void Film(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, BackdropAt(c, WorldTopOf(c)), BackdropAt(c, -WorldTopOf(c)));
    // The plastic itself: milky, a little cooler than the backdrop.
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, Rgba{0.95, 0.98, 1, c.Num("milk", 0.3)});
    cairo_fill(cr);
    // Sheen: wide diagonal bands, brightest in the middle of each.
    for (const double at : {0.18, 0.47, 0.8}) {
        const double y = h * at;
        cairo_save(cr);
        cairo_translate(cr, w / 2, y);
        cairo_rotate(cr, -0.5);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -w * 0.22, 0, w * 0.22);
        AddStop(p, 0, Rgba{1, 1, 1, 0});
        AddStop(p, 0.5, Rgba{1, 1, 1, 0.16});
        AddStop(p, 1, Rgba{1, 1, 1, 0});
        cairo_rectangle(cr, -w * 1.5, -w * 0.22, w * 3, w * 0.44);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    // Creases: long gentle curves, a light side over a faint darker one.
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 7))};
    for (int i = 0; i < 9; ++i) {
        const double y0 = rng.Next() * h, y1 = y0 + (rng.Next() - 0.5) * h * 0.25;
        const double bend = (rng.Next() - 0.5) * h * 0.1;
        for (int side = 0; side < 2; ++side) {
            const double d = side == 0 ? 0 : 2.5;
            cairo_move_to(cr, -10, y0 + d);
            cairo_curve_to(cr, w * 0.3, y0 + bend + d, w * 0.7, y1 - bend + d, w + 10, y1 + d);
            cairo_set_line_width(cr, side == 0 ? 2.2 : 1.6);
            SetColour(cr, side == 0 ? Rgba{1, 1, 1, 0.22} : Alpha(c.Colour("shadow"), 0.06));
            cairo_stroke(cr);
        }
    }
    // The sealed hems: a flat strip with a pressed line along each long edge.
    const double hem = c.Num("hem", 18);
    for (const double x : {0.0, w - hem}) {
        cairo_rectangle(cr, x, 0, hem, h);
        SetColour(cr, Rgba{1, 1, 1, 0.28});
        cairo_fill(cr);
        const double line = x == 0 ? hem - 1.5 : x + 1.5;
        cairo_move_to(cr, line, 0);
        cairo_line_to(cr, line, h);
        cairo_set_line_width(cr, 2);
        SetColour(cr, Alpha(c.Colour("shadow"), 0.14));
        cairo_stroke(cr);
    }
}

// The film's soft shadow on the backdrop along one long edge: darkest at the picture's left
// (under the film's edge), gone at its right. The right edge's copy is flipped.
void FilmEdge(RecipeContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, c.w, 0);
    const Rgba s = c.Colour("shadow");
    const double a = c.Num("alpha", 0.22);
    AddStop(p, 0, Alpha(s, a));
    AddStop(p, 0.45, Alpha(s, a * 0.35));
    AddStop(p, 1, Alpha(s, 0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// An intact bubble: a clear dome with its soft shadow on the film, a rim where the plastic
// turns down, a bright window-shaped highlight at the upper left and a small glint of light
// through the dome at the lower right. "tilt" turns the highlight, "tint" colours the plastic
// faintly, so neighbours differ a little.
void BubbleIntact(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double r = c.Num("radius", 50);
    const double cx = c.w / 2 - 3, cy = c.h / 2 - 3;
    const Rgba tint = c.ParamColour("tint", "cloud");
    const double tilt = c.Num("tilt", 0);
    auto dome = [&](cairo_t* q) { CirclePath(q, cx, cy, r); };

    DropShadow(cr, dome, 7, 9, 6, c.Shadow(0.28));
    // The dome: nearly clear in the middle, denser where the plastic curves away.
    dome(cr);
    cairo_pattern_t* body =
        cairo_pattern_create_radial(cx - r * 0.25, cy - r * 0.3, r * 0.1, cx, cy, r);
    const Rgba deep = Mix(tint, c.Colour("ocean"), 0.35);
    AddStop(body, 0, Rgba{1, 1, 1, 0.42});
    AddStop(body, 0.55, Alpha(Lighten(tint, 0.4), 0.3));
    AddStop(body, 0.85, Alpha(Mix(tint, deep, 0.5), 0.36));
    AddStop(body, 1, Alpha(deep, 0.55));
    cairo_set_source(cr, body);
    cairo_fill(cr);
    cairo_pattern_destroy(body);
    Clipped(cr, dome, [&] {
        // Light through the dome gathers at the side away from the light.
        Glow(
            cr,
            [&](cairo_t* q) { EllipsePath(q, cx + r * 0.42, cy + r * 0.5, r * 0.42, r * 0.26); },
            r * 0.14, Rgba{1, 1, 1, 0.38});
    });
    // The rim: a thin bright edge with a faint darker line just inside.
    CirclePath(cr, cx, cy, r - 1.2);
    cairo_set_line_width(cr, 2.4);
    SetColour(cr, Rgba{1, 1, 1, 0.85});
    cairo_stroke(cr);
    CirclePath(cr, cx, cy, r - 4.5);
    cairo_set_line_width(cr, 1.6);
    SetColour(cr, Alpha(deep, 0.3));
    cairo_stroke(cr);
    // The highlight: a soft glow and a crisp curved window in it.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    CirclePath(cr, -r * 0.34, -r * 0.36, r * 0.4);
    FillRadial(cr, -r * 0.34, -r * 0.36, r * 0.4, Rgba{1, 1, 1, 0.55}, Rgba{1, 1, 1, 0});
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, 0, 0, r * 0.66, M_PI * 1.08, M_PI * 1.42);
    cairo_set_line_width(cr, r * 0.16);
    SetColour(cr, Rgba{1, 1, 1, 0.95});
    cairo_stroke(cr);
    CirclePath(cr, -r * 0.16, -r * 0.6, r * 0.07);
    SetColour(cr, Rgba{1, 1, 1, 0.9});
    cairo_fill(cr);
    cairo_restore(cr);
    CirclePath(cr, cx + r * 0.46, cy + r * 0.42, r * 0.07);
    SetColour(cr, Rgba{1, 1, 1, 0.7});
    cairo_fill(cr);
}

// A popped bubble: the dome pressed flat onto the film. Its outline is the old seal ring, the
// plastic inside lies in wrinkles, a crease runs across where it split, and only a dull sheen
// is left. "seed" varies the wrinkles, "angle" the crease.
void BubblePopped(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double r = c.Num("radius", 50);
    const double cx = c.w / 2 - 3, cy = c.h / 2 - 3;
    const Rgba tint = c.ParamColour("tint", "cloud");
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 3))};
    // The flattened outline: a slightly uneven ring.
    auto flat = [&](cairo_t* q) {
        cairo_new_sub_path(q);
        Lcg edge{static_cast<uint32_t>(c.Num("seed", 3) * 7 + 1)};
        const int n = 18;
        for (int i = 0; i <= n; ++i) {
            const double a = 2 * M_PI * i / n;
            const double rr = r * (0.95 + 0.06 * edge.Next());
            const double x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
            if (i == 0)
                cairo_move_to(q, x, y);
            else
                cairo_line_to(q, x, y);
        }
        cairo_close_path(q);
    };
    DropShadow(cr, flat, 2, 3, 3, c.Shadow(0.12));
    flat(cr);
    SetColour(cr, Alpha(Lighten(tint, 0.3), 0.34));
    cairo_fill_preserve(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 2.2);
    SetColour(cr, Rgba{1, 1, 1, 0.75});
    cairo_stroke(cr);
    Clipped(cr, flat, [&] {
        // Wrinkles: short bent strokes, a light edge over a darker fold.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 9; ++i) {
            const double a = rng.Next() * 2 * M_PI, d = r * (0.15 + rng.Next() * 0.7);
            const double x = cx + d * std::cos(a), y = cy + d * std::sin(a);
            const double dir = a + M_PI / 2 + (rng.Next() - 0.5) * 0.8;
            const double len = r * (0.25 + rng.Next() * 0.3);
            const double bx = std::cos(dir) * len, by = std::sin(dir) * len;
            const double bend = (rng.Next() - 0.5) * len * 0.6;
            for (int side = 0; side < 2; ++side) {
                const double o = side == 0 ? 0 : 2.2;
                cairo_move_to(cr, x - bx / 2 + o, y - by / 2 + o);
                cairo_curve_to(cr, x - bx / 4 - by * bend / len + o,
                               y - by / 4 + bx * bend / len + o, x + bx / 4 - by * bend / len + o,
                               y + by / 4 + bx * bend / len + o, x + bx / 2 + o, y + by / 2 + o);
                cairo_set_line_width(cr, side == 0 ? 2.4 : 1.8);
                SetColour(cr, side == 0 ? Rgba{1, 1, 1, 0.6} : Alpha(Darken(tint, 0.5), 0.3));
                cairo_stroke(cr);
            }
        }
        // The crease where the dome split: a bent line across, dark fold under a bright ridge.
        const double angle = c.Num("angle", 0.5);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, angle);
        for (int side = 0; side < 2; ++side) {
            const double o = side == 0 ? 2.5 : 0;
            cairo_move_to(cr, -r * 1.1, r * 0.08 + o);
            cairo_curve_to(cr, -r * 0.4, -r * 0.12 + o, r * 0.2, r * 0.2 + o, r * 1.1,
                           -r * 0.06 + o);
            cairo_set_line_width(cr, side == 0 ? 3.5 : 2.5);
            SetColour(cr, side == 0 ? Alpha(Darken(tint, 0.55), 0.38) : Rgba{1, 1, 1, 0.9});
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        // What is left of the sheen: a dull patch at the upper left.
        EllipsePath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.35, r * 0.2);
        FillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 0.35, Rgba{1, 1, 1, 0.35},
                   Rgba{1, 1, 1, 0});
    });
}

// The counter's pill: a raised cream candy with a little bubble at its left end; the count is
// drawn over it by the UI in dark ink.
void CounterPill(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double m = 8;
    const double h = c.h - 2 * m;
    Candy(cr, m, m, c.w - 2 * m, h, c.Colour("cream"), c.Colour("shadow"),
          CandyStyle{.radius = h / 2, .lip = 6, .shadowBlur = 5, .shadowDy = 4, .gloss = 0.3});
    const double r = h * 0.3, bx = m + h * 0.55, by = m + (h - 6) / 2;
    CirclePath(cr, bx, by, r);
    FillRadial(cr, bx - r * 0.3, by - r * 0.3, r * 1.1, Lighten(c.Colour("sky"), 0.6),
               c.Colour("sky"));
    Bubble(cr, bx, by, r, kWhite);
}

void AddBubbleWrapRecipes(RecipeTable& t) {
    t["bubble_wrap_backdrop"] = Backdrop;
    t["bubble_wrap_film"] = Film;
    t["bubble_wrap_film_edge"] = FilmEdge;
    t["bubble_wrap_intact"] = BubbleIntact;
    t["bubble_wrap_popped"] = BubblePopped;
    t["bubble_wrap_counter"] = CounterPill;
}

const RecipeFile kBubbleWrap(AddBubbleWrapRecipes);

}  // namespace

}  // namespace artgen
