// Recipes of the wood-cube toy: the cubes seen from above (three woods), the soft shadow each
// cube casts twice, and the felt mat they slide on (portrait and landscape).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lcg.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

// A cube's top face filling the sprite: a chamfered rim around a lighter face, wood grain, a
// small knot, the bevel's light upper-left and dark lower-right edges, a gloss and a thin outline.
void WoodCubeFace(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba wood = c.ParamColour("wood", "wood");
    const double s = std::min(c.w, c.h), r = s * 0.16, inset = s * 0.085;
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 3))};
    auto body = [&](cairo_t* k) { RoundedRectPath(k, 0.5, 0.5, s - 1, s - 1, r); };
    auto face = [&](cairo_t* k) {
        RoundedRectPath(k, inset, inset, s - 2 * inset, s - 2 * inset, r * 0.6);
    };
    // The chamfer: darker than the face, lit from the upper left.
    body(cr);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, s, s);
    const Rgba light = Lighten(wood, 0.3), dark = Darken(wood, 0.3);
    cairo_pattern_add_color_stop_rgba(edge, 0, light.r, light.g, light.b, 1);
    cairo_pattern_add_color_stop_rgba(edge, 1, dark.r, dark.g, dark.b, 1);
    cairo_set_source(cr, edge);
    cairo_fill(cr);
    cairo_pattern_destroy(edge);

    face(cr);
    FillVertical(cr, inset, s - inset, Lighten(wood, 0.2), Darken(wood, 0.04));
    Clipped(cr, face, [&] {
        // Grain: long soft waves across the face, some darker, some lighter.
        const double phase = rng.Next() * 6.28;
        for (int i = 0; i < 9; ++i) {
            const double y = s * (0.08 + 0.105 * i + 0.03 * rng.Next());
            cairo_move_to(cr, 0, y);
            for (double x = 0; x <= s; x += s / 24)
                cairo_line_to(cr, x,
                              y + s * 0.025 * std::sin(x / s * 4.2 + phase + i * 0.5) +
                                  s * 0.012 * std::sin(x / s * 11 + i));
            cairo_set_line_width(cr, s * (0.008 + 0.012 * rng.Next()));
            SetColour(cr, i % 3 == 1 ? Alpha(Lighten(wood, 0.5), 0.35)
                                     : Alpha(Darken(wood, 0.35), 0.22 + 0.1 * rng.Next()));
            cairo_stroke(cr);
        }
        // A small knot with its rings.
        const double kx = s * (0.3 + 0.4 * rng.Next()), ky = s * (0.3 + 0.4 * rng.Next());
        for (int ring = 0; ring < 3; ++ring) {
            EllipsePath(cr, kx, ky, s * (0.035 + 0.03 * ring), s * (0.02 + 0.018 * ring));
            cairo_set_line_width(cr, s * 0.01);
            SetColour(cr, Alpha(Darken(wood, 0.4), 0.35 - 0.08 * ring));
            cairo_stroke(cr);
        }
        // Gloss on the upper half.
        cairo_rectangle(cr, 0, 0, s, s * 0.5);
        FillVertical(cr, 0, s * 0.5, Rgba{1, 1, 1, 0.22}, Rgba{1, 1, 1, 0});
    });
    // The face's edge: a light line along the top, the chamfer's crease below.
    face(cr);
    cairo_set_line_width(cr, s * 0.012);
    SetColour(cr, Alpha(Darken(wood, 0.3), 0.45));
    cairo_stroke(cr);
    body(cr);
    cairo_set_line_width(cr, s * 0.018);
    SetColour(cr, Darken(wood, 0.42));
    cairo_stroke(cr);
}

// A soft shadow of a cube: the cube's rounded square (param "cube", units) blurred into the margin
// around it, at the strength "alpha". The strength is baked in rather than set by the renderer's
// colour: SDL's software blender copies unmodulated pictures several times faster.
void WoodCubeShadow(RecipeContext& c) {
    const double cube = c.Num("cube", c.w * 0.8);
    const double x = (c.w - cube) / 2, y = (c.h - cube) / 2;
    auto square = [&](cairo_t* k) { RoundedRectPath(k, x, y, cube, cube, cube * 0.16); };
    Glow(c.cr, square, (c.w - cube) * 0.25, c.Shadow(c.Num("alpha", 0.9)));
}

// The felt mat: a calm sage gradient, the felt's fine fleck, a soft vignette and a stitched
// seam inset from the edges.
void WoodCubeMat(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba top = c.ParamColour("top", "cream"), bottom = c.ParamColour("bottom", "mint");
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, top, bottom);
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 5))};
    const double unit = std::min(c.w, c.h);
    // Large, faint patches of light, as felt that is not quite even.
    for (int i = 0; i < 10; ++i) {
        const double px = rng.Next() * c.w, py = rng.Next() * c.h, pr = unit * (0.2 + 0.25 * rng.Next());
        CirclePath(cr, px, py, pr);
        FillRadial(cr, px, py, pr, Rgba{1, 1, 1, 0.12}, Rgba{1, 1, 1, 0});
    }
    // Fleck: short fibres, light and dark.
    const int fibres = int(c.w * c.h / 90);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < fibres; ++i) {
        const double fx = rng.Next() * c.w, fy = rng.Next() * c.h, a = rng.Next() * 6.28;
        const double len = 1.5 + 2.5 * rng.Next();
        cairo_move_to(cr, fx, fy);
        cairo_line_to(cr, fx + std::cos(a) * len, fy + std::sin(a) * len);
        cairo_set_line_width(cr, 0.8);
        SetColour(cr, rng.Next() < 0.5 ? Rgba{1, 1, 1, 0.16} : Alpha(Darken(bottom, 0.4), 0.08));
        cairo_stroke(cr);
    }
    // Vignette: the mat darkens a little towards its rim.
    const double cx = c.w / 2, cy = c.h / 2, far = std::hypot(cx, cy);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_pattern_t* v = cairo_pattern_create_radial(cx, cy, unit * 0.35, cx, cy, far);
    const Rgba rim = Darken(bottom, 0.35);
    cairo_pattern_add_color_stop_rgba(v, 0, rim.r, rim.g, rim.b, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, rim.r, rim.g, rim.b, 0.22);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
    // The seam: a soft groove with a dashed light stitch in it.
    const double in = unit * 0.045, radius = unit * 0.06;
    RoundedRectPath(cr, in, in, c.w - 2 * in, c.h - 2 * in, radius);
    cairo_set_line_width(cr, unit * 0.012);
    SetColour(cr, Alpha(Darken(bottom, 0.3), 0.25));
    cairo_stroke(cr);
    RoundedRectPath(cr, in, in, c.w - 2 * in, c.h - 2 * in, radius);
    const double dash[2] = {unit * 0.018, unit * 0.014};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, unit * 0.005);
    SetColour(cr, Rgba{1, 1, 1, 0.7});
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void AddWoodCubeRecipes(RecipeTable& t) {
    t["wood_cube_face"] = WoodCubeFace;
    t["wood_cube_shadow"] = WoodCubeShadow;
    t["wood_cube_mat"] = WoodCubeMat;
}

const RecipeFile kWoodCube(AddWoodCubeRecipes);

}  // namespace

}  // namespace artgen
