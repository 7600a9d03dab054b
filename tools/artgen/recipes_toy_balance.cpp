// The stone-balancing toy: smooth river stones (one recipe, shaped and tinted per kind), the big
// flat-topped rock they are stacked on, a calm lake under morning mist behind, and the strip of
// water in front of the rock's foot. The stone outlines are the superellipses the templates'
// polygon colliders follow (half sizes rx, ry in units, exponent n); the base's outline matches
// its collider too.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lcg.h"
#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

Rgba H(const char* hex) {
    return *ParseHex(hex);
}

// A superellipse |x/rx|^n + |y/ry|^n = 1 about (cx, cy), a little wobbly when `wobble` > 0 so
// that no two stones are perfectly regular (the wobble stays inside 1.5 % of the size).
void StonePath(cairo_t* cr, double cx, double cy, double rx, double ry, double n, double wobble,
               double phase) {
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const double t = 2 * M_PI * i / steps;
        const double c = std::cos(t), s = std::sin(t);
        const double k = 1 + wobble * std::sin(3 * t + phase) * 0.5 +
                         wobble * std::sin(5 * t + phase * 1.7) * 0.5;
        const double x = cx + rx * k * std::copysign(std::pow(std::fabs(c), 2 / n), c);
        const double y = cy + ry * k * std::copysign(std::pow(std::fabs(s), 2 / n), s);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// One river stone, centred in the sprite: a soft contact shadow under it, a body shaded from an
// upper-left light (a lit crown, a darker belly), faint bands of the rock's grain, a fine speckle
// and a gentle gloss where water has polished it.
void Stone(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double rx = c.Num("rx", 80), ry = c.Num("ry", 45), n = c.Num("n", 2.3);
    const Rgba tint = c.ParamColour("tint", "cloudDeep");
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 3))};
    const double cx = c.w / 2, cy = c.h / 2;
    const double phase = rng.Next() * 6.28;
    const auto body = [&](cairo_t* k) { StonePath(k, cx, cy, rx, ry, n, 0.012, phase); };
    DropShadow(cr, body, 0, 3, 4, c.Shadow(0.3));
    cairo_new_path(cr);
    body(cr);
    FillVertical(cr, cy - ry, cy + ry, Lighten(tint, 0.22), Darken(tint, 0.2));
    Clipped(cr, body, [&] {
        // The lit crown, up and to the left.
        CirclePath(cr, cx - rx * 0.3, cy - ry * 0.55, std::max(rx, ry) * 1.05);
        FillRadial(cr, cx - rx * 0.3, cy - ry * 0.55, std::max(rx, ry) * 1.05,
                   Alpha(Lighten(tint, 0.45), 0.75), Alpha(Lighten(tint, 0.45), 0));
        // Grain: two or three soft bands across the stone.
        const int bands = 2 + static_cast<int>(rng.Next() * 2);
        for (int b = 0; b < bands; ++b) {
            const double y = cy - ry * 0.5 + ry * (0.35 + 0.35 * b + 0.2 * rng.Next());
            const double tilt = (rng.Next() - 0.5) * ry * 0.5;
            cairo_move_to(cr, cx - rx * 1.1, y - tilt);
            cairo_curve_to(cr, cx - rx * 0.4, y + ry * 0.12, cx + rx * 0.4, y - ry * 0.12,
                           cx + rx * 1.1, y + tilt);
            cairo_set_line_width(cr, ry * (0.06 + 0.06 * rng.Next()));
            SetColour(cr, Alpha(rng.Next() < 0.5 ? Lighten(tint, 0.3) : Darken(tint, 0.12), 0.35));
            cairo_stroke(cr);
        }
        // A fine speckle, denser in the shade.
        const int dots = static_cast<int>(rx * ry * 0.06);
        for (int i = 0; i < dots; ++i) {
            const double x = cx + (rng.Next() * 2 - 1) * rx, y = cy + (rng.Next() * 2 - 1) * ry;
            const double r = 0.5 + rng.Next() * 1.1;
            CirclePath(cr, x, y, r);
            const bool dark = rng.Next() < 0.7;
            SetColour(cr, dark ? Alpha(Darken(tint, 0.35), 0.22 + 0.18 * rng.Next())
                               : Alpha(Lighten(tint, 0.6), 0.35));
            cairo_fill(cr);
        }
        // The shade along the belly, and a polished gloss near the top.
        EllipsePath(cr, cx + rx * 0.15, cy + ry * 1.05, rx * 1.1, ry * 0.55);
        SetColour(cr, Alpha(Darken(tint, 0.25), 0.28));
        cairo_fill(cr);
        EllipsePath(cr, cx - rx * 0.32, cy - ry * 0.52, rx * 0.32, ry * 0.16);
        FillRadial(cr, cx - rx * 0.32, cy - ry * 0.52, rx * 0.32, Rgba{1, 1, 1, 0.45},
                   Rgba{1, 1, 1, 0});
    });
    // A thin light rim keeps the stone apart from its neighbours.
    body(cr);
    cairo_set_line_width(cr, 1.6);
    SetColour(cr, Alpha(Lighten(tint, 0.55), 0.55));
    cairo_stroke(cr);
}

// The base: a big rock with a flat top (x 120 to 480 at y 10, rounded shoulders at x 80 and 520,
// y 50) whose craggy sides widen to the foot at the bottom of the sprite (about x 20 and 580);
// its collider covers the top 254 units, where the sides stay close to straight. Shaded like
// the stones, with a lit top, soft strata, a few facets and moss tufts on the shoulders.
void Base(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba tint = c.ParamColour("tint", "cloudDeep");
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 17))};
    const double w = c.w, h = c.h;
    // The side's x at height y (left side; the right mirrors it with its own bumps): a gentle
    // widening, with lumps that grow below the collider's reach.
    const auto side = [&](double y, double phase) {
        const double t = (y - 50) / (h - 50);
        const double lump = std::min(1.0, std::max(0.0, (y - 260) / 120));
        return 80 - 60 * t * t * 0.6 - 36 * t +
               lump * (9 * std::sin(y / 47 + phase) + 6 * std::sin(y / 19 + phase * 2.3));
    };
    const double pl = rng.Next() * 6, pr = rng.Next() * 6;
    const auto body = [&](cairo_t* k) {
        cairo_move_to(k, 120, 10);
        cairo_line_to(k, w - 120, 10);
        cairo_curve_to(k, w - 95, 10, w - 80, 28, w - 80, 50);
        for (double y = 50; y <= h; y += 6) cairo_line_to(k, w - side(y, pr), y);
        cairo_line_to(k, side(h, pl), h);
        for (double y = h; y >= 50; y -= 6) cairo_line_to(k, side(y, pl), y);
        cairo_curve_to(k, 80, 28, 95, 10, 120, 10);
        cairo_close_path(k);
    };
    body(cr);
    FillVertical(cr, 0, h, Lighten(tint, 0.18), Darken(tint, 0.28));
    Clipped(cr, body, [&] {
        // Light from the upper left: a lit left flank, a shaded right one.
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.2);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.16, 0.08, 0.22, 0.22);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Facets: broad, faint planes of lighter and darker rock.
        for (int i = 0; i < 14; ++i) {
            const double x = rng.Next() * w, y = 80 + rng.Next() * (h - 80);
            const double r = 50 + rng.Next() * 70;
            cairo_move_to(cr, x - r, y);
            cairo_line_to(cr, x - r * 0.3, y - r * 0.7);
            cairo_line_to(cr, x + r * 0.8, y - r * 0.4);
            cairo_line_to(cr, x + r, y + r * 0.3);
            cairo_line_to(cr, x + r * 0.1, y + r * 0.6);
            cairo_close_path(cr);
            SetColour(cr, rng.Next() < 0.5 ? Alpha(Lighten(tint, 0.35), 0.16)
                                           : Alpha(Darken(tint, 0.3), 0.14));
            cairo_fill(cr);
        }
        // Strata: soft wavy bands across the rock, each a shaded groove under a lit ledge.
        for (int i = 0; i < 6; ++i) {
            const double y = 120 + i * 115 + rng.Next() * 40;
            const double tilt = (rng.Next() - 0.5) * 30, ph = rng.Next() * 6;
            const auto ledge = [&](double dy) {
                cairo_move_to(cr, -10, y + dy - tilt);
                for (double x = -10; x <= w + 10; x += 10)
                    cairo_line_to(cr, x,
                                  y + dy - tilt + 2 * tilt * x / w + 5 * std::sin(x / 40 + ph));
            };
            ledge(0);
            cairo_set_line_width(cr, 14 + rng.Next() * 8);
            SetColour(cr, Alpha(Darken(tint, 0.3), 0.16));
            cairo_stroke(cr);
            ledge(-9);
            cairo_set_line_width(cr, 4);
            SetColour(cr, Alpha(Lighten(tint, 0.5), 0.22));
            cairo_stroke(cr);
        }
        // The flat top catches the most light.
        cairo_rectangle(cr, 0, 0, w, 70);
        FillVertical(cr, 0, 70, Alpha(Lighten(tint, 0.55), 0.8), Alpha(Lighten(tint, 0.5), 0));
        // Speckle.
        for (int i = 0; i < 900; ++i) {
            const double x = rng.Next() * w, y = rng.Next() * h;
            CirclePath(cr, x, y, 0.8 + rng.Next() * 1.6);
            SetColour(cr, rng.Next() < 0.7 ? Alpha(Darken(tint, 0.35), 0.25)
                                           : Alpha(Lighten(tint, 0.6), 0.3));
            cairo_fill(cr);
        }
        // Soft moss tufts on the shoulders, off the flat top where the stones sit.
        for (int s = -1; s <= 1; s += 2) {
            for (int i = 0; i < 6; ++i) {
                const double x = w / 2 + s * (175 + rng.Next() * 45);
                const double y = 34 + rng.Next() * 70;
                EllipsePath(cr, x, y, 14 + rng.Next() * 12, 6 + rng.Next() * 4);
                SetColour(cr, Alpha(i % 2 ? H("#9BCF7E") : H("#7DB86A"), 0.45));
                cairo_fill(cr);
            }
        }
    });
    body(cr);
    cairo_set_line_width(cr, 3);
    SetColour(cr, Alpha(Lighten(tint, 0.5), 0.5));
    cairo_stroke(cr);
}

// The lake at dawn: a pale sky fading to cream, a low sun behind mist, two ranges of soft blue
// hills on the far shore, a sandbar, and still water with faint ripples from the far shore down
// to the bottom edge. `shore` is the far shore's height above the bottom edge (units); the toy
// aligns the picture to the view's bottom, so the shore sits at one height on every screen.
void Background(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h, shore = h - c.Num("shore", 420);
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 19))};
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, shore, H("#CFE9F1"), H("#FBF1E2"));
    // The sun's glow in the mist.
    CirclePath(cr, w / 2 + 260, shore - 520, 520);
    FillRadial(cr, w / 2 + 260, shore - 520, 520, Rgba{1, 0.98, 0.9, 0.8}, Rgba{1, 0.98, 0.9, 0});
    CirclePath(cr, w / 2 + 260, shore - 520, 70);
    SetColour(cr, Rgba{1, 0.99, 0.93, 0.9});
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i)
        Cloud(cr, rng.Next() * w, shore - 700 - rng.Next() * 500, 220 + rng.Next() * 160,
              Rgba{1, 1, 1, 0.45});
    // Two ranges of hills, the farther paler, then mist over their feet.
    for (int layer = 0; layer < 2; ++layer) {
        const double top = shore - (layer == 0 ? 260 : 150);
        const double amp = layer == 0 ? 90 : 55;
        const double f1 = 2.6 + layer * 1.9, f2 = 6.1 + layer * 2.3, ph = rng.Next() * 6;
        cairo_move_to(cr, -4, shore + 4);
        for (double x = -4; x <= w + 4; x += 8)
            cairo_line_to(cr, x,
                          top + amp * 0.6 * std::sin(x / w * M_PI * f1 + ph) +
                              amp * 0.4 * std::sin(x / w * M_PI * f2 + ph * 2));
        cairo_line_to(cr, w + 4, shore + 4);
        cairo_close_path(cr);
        const Rgba col = layer == 0 ? H("#B9D6E4") : H("#9CC4D6");
        FillVertical(cr, top - amp, shore, col, Lighten(col, 0.25));
    }
    cairo_rectangle(cr, 0, shore - 140, w, 150);
    FillVertical(cr, shore - 140, shore + 10, Rgba{1, 1, 0.97, 0}, Rgba{1, 1, 0.97, 0.75});
    // The sandbar along the far shore.
    cairo_move_to(cr, -4, shore + 18);
    for (double x = -4; x <= w + 4; x += 10)
        cairo_line_to(cr, x, shore - 4 + 8 * std::sin(x / w * M_PI * 5.3));
    cairo_line_to(cr, w + 4, shore + 18);
    cairo_close_path(cr);
    SetColour(cr, H("#EFDDB8"));
    cairo_fill(cr);
    // The water, darker towards the viewer, with the sun's path and faint ripples.
    cairo_rectangle(cr, 0, shore + 10, w, h - shore - 10);
    FillVertical(cr, shore + 10, h, H("#BFE1EA"), H("#7FBBD0"));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The sun's path: short glints under the sun, narrowing and fading towards the viewer.
    for (int i = 0; i < 70; ++i) {
        const double t = rng.Next();
        const double y = shore + 16 + t * (h - shore - 20);
        const double spread = 60 + 50 * (1 - t);
        const double x = w / 2 + 260 + (rng.Next() * 2 - 1) * spread;
        const double len = 20 + rng.Next() * 50;
        cairo_move_to(cr, x - len / 2, y);
        cairo_line_to(cr, x + len / 2, y);
        cairo_set_line_width(cr, 3 + 2 * t);
        SetColour(cr, Rgba{1, 0.99, 0.92, 0.55 * (1 - 0.7 * t)});
        cairo_stroke(cr);
    }
    for (int i = 0; i < 90; ++i) {
        const double t = rng.Next();
        const double y = shore + 24 + t * t * (h - shore - 30);
        const double x = rng.Next() * w, len = 40 + 120 * t + rng.Next() * 60;
        cairo_move_to(cr, x - len / 2, y);
        cairo_curve_to(cr, x - len / 4, y - 3, x + len / 4, y - 3, x + len / 2, y);
        cairo_set_line_width(cr, 2 + 3 * t);
        SetColour(cr, Rgba{1, 1, 1, 0.22 + 0.2 * rng.Next()});
        cairo_stroke(cr);
    }
    for (int i = 0; i < 14; ++i)
        Sparkle(cr, w / 2 + 200 + rng.Next() * 120, shore + 40 + rng.Next() * (h - shore - 60),
                4 + rng.Next() * 5, Rgba{1, 1, 1, 0.8});
}

// The strip of water in front of the base's foot: a translucent band, lighter at its wavy top
// line, with a few ripples; the rock shows through it.
void Water(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w, h = c.h;
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 23))};
    const auto band = [&](cairo_t* k) {
        cairo_move_to(k, -4, h + 4);
        for (double x = -4; x <= w + 4; x += 8)
            cairo_line_to(k, x, 14 + 5 * std::sin(x / 90.0) + 3 * std::sin(x / 37.0 + 1.3));
        cairo_line_to(k, w + 4, h + 4);
        cairo_close_path(k);
    };
    band(cr);
    FillVertical(cr, 8, h, Rgba{0.62, 0.84, 0.9, 0.72}, Rgba{0.36, 0.64, 0.78, 0.9});
    band(cr);
    cairo_set_line_width(cr, 4);
    SetColour(cr, Rgba{1, 1, 1, 0.7});
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 60; ++i) {
        const double x = rng.Next() * w, y = 40 + rng.Next() * (h - 50);
        const double len = 30 + rng.Next() * 70;
        cairo_move_to(cr, x - len / 2, y);
        cairo_curve_to(cr, x - len / 4, y - 3, x + len / 4, y - 3, x + len / 2, y);
        cairo_set_line_width(cr, 3);
        SetColour(cr, Rgba{1, 1, 1, 0.25 + 0.2 * rng.Next()});
        cairo_stroke(cr);
    }
}

void AddBalanceRecipes(RecipeTable& t) {
    t["balance_stone"] = Stone;
    t["balance_base"] = Base;
    t["balance_background"] = Background;
    t["balance_water"] = Water;
}

const RecipeFile kBalance(AddBalanceRecipes);

}  // namespace

}  // namespace artgen
