// The bamboo wind chimes: a calm grove behind, the wooden bar with its hanging cords, the tubes
// (one recipe, tinted per tube) and the twisted string they hang on. The toy's template places
// these pictures; the tube and string sizes must match its colliders and joints.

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

// A horizontal fill across [x0, x1] that shades a cylinder: dark edges, a light band left of
// the middle.
void FillCylinder(cairo_t* cr, double x0, double x1, Rgba base) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Rgba edge = Darken(base, 0.28), hi = Lighten(base, 0.42), mid = base;
    cairo_pattern_add_color_stop_rgba(p, 0, edge.r, edge.g, edge.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.3, hi.r, hi.g, hi.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 0.62, mid.r, mid.g, mid.b, base.a);
    cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, base.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// A slim bamboo leaf from (x, y) pointing at `angle` degrees (0 right, clockwise on screen).
void Leaf(cairo_t* cr, double x, double y, double len, double angle, Rgba colour) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle * M_PI / 180);
    const double w = len * 0.16;
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -w, len * 0.7, -w * 0.8, len, 0);
    cairo_curve_to(cr, len * 0.7, w * 0.7, len * 0.3, w * 0.9, 0, 0);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A distant stalk of the grove: a flat, pale column with node rings and a few leaves.
void Stalk(cairo_t* cr, Lcg& rng, double x, double w, double h, Rgba colour) {
    cairo_rectangle(cr, x - w / 2, -10, w, h + 20);
    SetColour(cr, colour);
    cairo_fill(cr);
    const Rgba ring = Darken(colour, 0.12);
    cairo_set_line_width(cr, w * 0.12);
    for (double y = 60 + rng.Next() * 120; y < h; y += 150 + rng.Next() * 60) {
        SetColour(cr, ring);
        cairo_move_to(cr, x - w / 2, y);
        cairo_line_to(cr, x + w / 2, y);
        cairo_stroke(cr);
        if (rng.Next() < 0.55) {
            const double side = rng.Next() < 0.5 ? -1 : 1;
            for (int k = 0; k < 3; ++k)
                Leaf(cr, x + side * w * 0.4, y, w * (3.2 + rng.Next()),
                     (side < 0 ? 180 : 0) + side * (18 + k * 22 + rng.Next() * 8), colour);
        }
    }
}

// The grove: a soft green sky with a low sun, pale stalks at both sides (the middle stays clear
// behind the chimes, so portrait screens see open sky), mist and two mossy hills.
void Background(RecipeContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, H("#D9F3EC"), H("#F6F4DE"));
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 5))};
    const double mid = c.w / 2;
    // The sun's glow, high behind the bar.
    CirclePath(cr, mid, c.h * 0.2, c.h * 0.55);
    FillRadial(cr, mid, c.h * 0.2, c.h * 0.55, Rgba{1, 1, 0.93, 0.75}, Rgba{1, 1, 0.93, 0});
    // Two depths of stalks; the farther paler. Nothing within 480 units of the middle.
    const Rgba far = H("#BFE3CF"), near = H("#A5D6B6");
    for (int depth = 0; depth < 2; ++depth) {
        const Rgba col = depth == 0 ? far : near;
        const double w = depth == 0 ? 26 : 40;
        for (double x = 30 + rng.Next() * 60; x < c.w;
             x += (depth == 0 ? 95 : 150) + rng.Next() * 60) {
            if (std::fabs(x - mid) < 480 + depth * 140) continue;
            Stalk(cr, rng, x, w * (0.85 + rng.Next() * 0.3), c.h, col);
        }
    }
    // Mist lying over the stalks' feet.
    cairo_rectangle(cr, 0, c.h * 0.55, c.w, c.h * 0.45);
    FillVertical(cr, c.h * 0.55, c.h * 0.85, Rgba{1, 1, 0.96, 0}, Rgba{1, 1, 0.96, 0.7});
    for (int i = 0; i < 6; ++i) {
        const double x = (i + 0.2 + rng.Next() * 0.6) * c.w / 6;
        Cloud(cr, x, c.h * (0.1 + 0.16 * rng.Next()), 150 + rng.Next() * 90, Rgba{1, 1, 1, 0.55});
    }
    // Two mossy hills close the bottom edge; the outline runs past both edges.
    for (int layer = 0; layer < 2; ++layer) {
        const double base = c.h * (layer == 0 ? 0.8 : 0.88);
        const double amp = c.h * 0.035;
        const auto ridge = [&](double x) {
            return base + amp * std::sin(x / c.w * M_PI * (layer == 0 ? 3.2 : 4.4) + layer * 1.3);
        };
        cairo_move_to(cr, -4, c.h + 4);
        for (double x = -4; x < c.w + 4; x += 6) cairo_line_to(cr, x, ridge(x));
        cairo_line_to(cr, c.w + 4, ridge(c.w + 4));
        cairo_line_to(cr, c.w + 4, c.h + 4);
        cairo_close_path(cr);
        const Rgba col = layer == 0 ? H("#B7E2A4") : H("#98D38A");
        FillVertical(cr, base - amp, c.h, col, Darken(col, 0.06));
    }
    // A few leaves drifting in the air, and sparkles of light.
    for (int i = 0; i < 10; ++i) {
        const double x = rng.Next() * c.w, y = c.h * (0.15 + rng.Next() * 0.55);
        Leaf(cr, x, y, 34 + rng.Next() * 16, rng.Next() * 360, Rgba{0.49, 0.75, 0.45, 0.55});
    }
    for (int i = 0; i < 22; ++i)
        Sparkle(cr, rng.Next() * c.w, rng.Next() * c.h * 0.7, 5 + rng.Next() * 6,
                Rgba{1, 1, 1, 0.8});
}

// The bar the tubes hang from (its lower 40 units, across the width less the end caps' round)
// and above it the two cords that meet in a ring at the top centre. Small knots under the bar
// mark where the five strings are tied (at 125-unit steps from the middle).
void Bar(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double barH = 40, barY = c.h - barH - 2;
    const double ringR = 15, ringY = ringR + 5, mid = c.w / 2;
    const Rgba wood = c.Colour("wood");
    // The cords, behind the bar.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, mid + side * (c.w / 2 - 70), barY + 8);
        cairo_line_to(cr, mid + side * ringR * 0.6, ringY + ringR * 0.7);
    }
    cairo_set_line_width(cr, 5);
    SetColour(cr, H("#B8925E"));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, H("#E8D3A6"));
    cairo_stroke(cr);
    // The ring.
    cairo_new_path(cr);
    CirclePath(cr, mid, ringY, ringR);
    cairo_set_line_width(cr, 7);
    SetColour(cr, H("#C79A4B"));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, H("#F3D98E"));
    cairo_stroke(cr);
    // The bar: a raised wooden block with grain and darker end grain.
    CandyStyle style;
    style.radius = 16;
    style.lip = 7;
    style.shadowBlur = 5;
    style.shadowDy = 4;
    Candy(cr, 6, barY, c.w - 12, barH, wood, c.Shadow(1), style);
    Clipped(
        cr, [&](cairo_t* k) { RoundedRectPath(k, 6, barY, c.w - 12, barH - style.lip, 16); },
        [&] {
            cairo_set_line_width(cr, 1.6);
            SetColour(cr, Alpha(Darken(wood, 0.25), 0.45));
            for (int i = 0; i < 4; ++i) {
                const double y = barY + 8 + i * 6.5;
                cairo_move_to(cr, 20, y);
                for (double x = 20; x < c.w - 20; x += 40)
                    cairo_curve_to(cr, x + 13, y - 2 + i % 2 * 3, x + 27, y + 2 - i % 2 * 3, x + 40,
                                   y);
                cairo_stroke(cr);
            }
            for (double side : {-1.0, 1.0}) {
                EllipsePath(cr, mid + side * (c.w / 2 - 22), barY + (barH - style.lip) / 2, 9, 14);
                SetColour(cr, Alpha(Darken(wood, 0.2), 0.7));
                cairo_fill(cr);
            }
        });
    for (int i = -2; i <= 2; ++i) {
        CirclePath(cr, mid + i * 125, barY + barH - 3, 5);
        SetColour(cr, H("#9C7446"));
        cairo_fill(cr);
    }
}

// One tube, 66 units across inside a 12-unit margin (the collider's width): its top cut on a
// slant (the hole for the string 30 units below the sprite's top, on the axis), node rings down
// its length and a rounded, closed foot. `tint` gives its shade of green.
void Tube(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba green = c.ParamColour("tint", "leaf");
    const double x0 = 12, x1 = c.w - 12, w = x1 - x0;
    const double top = 10, slant = 14, foot = c.h - 10;
    const auto body = [&](cairo_t* k) {
        cairo_move_to(k, x0, top);
        cairo_line_to(k, x1, top + slant);
        cairo_line_to(k, x1, foot - 8);
        cairo_curve_to(k, x1, foot, x1, foot, x1 - 8, foot);
        cairo_line_to(k, x0 + 8, foot);
        cairo_curve_to(k, x0, foot, x0, foot, x0, foot - 8);
        cairo_close_path(k);
    };
    DropShadow(cr, body, 3, 4, 4, c.Shadow(0.25));
    cairo_new_path(cr);
    body(cr);
    FillCylinder(cr, x0, x1, green);
    // The opening of the cut, seen from the side: a thin dark lens along the slant.
    cairo_move_to(cr, x0 + 3, top + 2);
    cairo_curve_to(cr, x0 + w * 0.35, top + slant * 0.2 + 6, x0 + w * 0.7, top + slant * 0.7 + 5,
                   x1 - 2, top + slant);
    cairo_curve_to(cr, x0 + w * 0.7, top + slant * 0.75, x0 + w * 0.35, top + slant * 0.3, x0 + 3,
                   top + 2);
    cairo_close_path(cr);
    SetColour(cr, H("#6E8A3A"));
    cairo_fill(cr);
    // The string's hole.
    CirclePath(cr, c.w / 2, 30, 4);
    SetColour(cr, Alpha(H("#3D4A22"), 0.85));
    cairo_fill(cr);
    // Node rings, evenly spaced below the cut; the last sits above the foot.
    const double span = foot - (top + slant + 40);
    const int nodes = std::max(1, static_cast<int>(std::lround(span / 120)));
    Clipped(cr, body, [&] {
        for (int i = 1; i <= nodes; ++i) {
            const double y = top + slant + 40 + span * i / (nodes + 0.6);
            cairo_rectangle(cr, x0, y - 5, w, 10);
            FillCylinder(cr, x0, x1, Lighten(green, 0.18));
            cairo_set_line_width(cr, 2.5);
            SetColour(cr, Darken(green, 0.32));
            cairo_move_to(cr, x0, y + 5);
            cairo_line_to(cr, x1, y + 5);
            cairo_stroke(cr);
        }
        // A gloss streak down the lit side.
        cairo_rectangle(cr, x0 + w * 0.2, top, w * 0.08, foot - top);
        SetColour(cr, Rgba{1, 1, 1, 0.28});
        cairo_fill(cr);
    });
    // A thin light rim.
    body(cr);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Rgba{1, 1, 1, 0.3});
    cairo_stroke(cr);
}

// A twisted cord running the sprite's height, a little narrower than the sprite.
void String(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double w = c.w * 0.46, x0 = (c.w - w) / 2;
    cairo_rectangle(cr, x0, 0, w, c.h);
    FillCylinder(cr, x0, x0 + w, H("#E2C99A"));
    Clipped(
        cr, [&](cairo_t* k) { cairo_rectangle(k, x0, 0, w, c.h); },
        [&] {
            cairo_set_line_width(cr, w * 0.35);
            SetColour(cr, Alpha(H("#9C7446"), 0.6));
            for (double y = -w; y < c.h + w; y += w * 1.4) {
                cairo_move_to(cr, x0, y);
                cairo_line_to(cr, x0 + w, y + w);
            }
            cairo_stroke(cr);
        });
}

void AddBambooWindChimesRecipes(RecipeTable& t) {
    t["bamboo_background"] = Background;
    t["bamboo_bar"] = Bar;
    t["bamboo_tube"] = Tube;
    t["bamboo_string"] = String;
}

const RecipeFile kBambooWindChimes(AddBambooWindChimesRecipes);

}  // namespace

}  // namespace artgen
