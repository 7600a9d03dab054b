// The firework toy: a calm night sky with stars and a moon, a rounded city skyline standing on
// the bottom edge, and the glowing dots the sparks and rockets are drawn with.

#include <algorithm>
#include <cmath>

#include "lcg.h"
#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

void AddStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// The night: deep blue at the top, a softer violet blue towards the horizon with a faint warm
// glow of the city, scattered stars (a few of them twinkles) and a soft crescent moon.
void Sky(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba top = c.ParamColour("top", "ink");
    const Rgba middle = c.ParamColour("middle", "ink");
    const Rgba bottom = c.ParamColour("bottom", "grape");
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, c.h);
    AddStop(p, 0, top);
    AddStop(p, 0.55, middle);
    AddStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);

    // The city's glow along the horizon.
    const Rgba glow = c.ParamColour("glow", "grape");
    cairo_save(cr);
    cairo_translate(cr, c.w / 2, c.h);
    cairo_scale(cr, c.w * 0.6, c.h * 0.32);
    CirclePath(cr, 0, 0, 1);
    FillRadial(cr, 0, 0, 1, Alpha(glow, 0.45), Alpha(glow, 0));
    cairo_restore(cr);

    Lcg rng{static_cast<uint32_t>(c.Num("seed", 9))};
    for (int i = 0; i < 260; ++i) {
        const double x = rng.Next() * c.w;
        // Denser high up, thinning towards the glow.
        const double y = std::pow(rng.Next(), 1.6) * c.h * 0.8;
        const double r = 1.2 + rng.Next() * rng.Next() * 2.6;
        const double a = (0.35 + 0.6 * rng.Next()) * (1 - y / c.h);
        CirclePath(cr, x, y, r * 2.2);
        FillRadial(cr, x, y, r * 2.2, Rgba{1, 1, 1, a * 0.9}, Rgba{0.8, 0.85, 1, 0});
        CirclePath(cr, x, y, r * 0.7);
        SetColour(cr, Rgba{1, 1, 1, std::min(1.0, a * 1.2)});
        cairo_fill(cr);
    }
    for (int i = 0; i < 16; ++i) {
        const double x = rng.Next() * c.w, y = rng.Next() * c.h * 0.55;
        Sparkle(cr, x, y, 7 + rng.Next() * 6, Rgba{1, 0.97, 0.88, 0.8});
    }

    // The moon, upper right of the middle so that it shows in portrait too.
    const double mx = c.Num("moonX", 0.57) * c.w, my = c.Num("moonY", 0.2) * c.h, mr = 44;
    Glow(
        cr, [&](cairo_t* q) { CirclePath(q, mx, my, mr * 1.1); }, 40, Rgba{1, 0.95, 0.8, 0.35});
    cairo_push_group(cr);
    CirclePath(cr, mx, my, mr);
    FillRadial(cr, mx - mr * 0.3, my - mr * 0.3, mr * 1.3, Rgba{1, 0.973, 0.886, 1},
               Rgba{0.953, 0.867, 0.651, 1});
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    CirclePath(cr, mx + mr * 0.45, my - mr * 0.2, mr * 0.86);
    SetColour(cr, Rgba{0, 0, 0, 1});
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

// A row of rounded buildings of a few heights before low far hills, dark enough that the
// letters and the sparks stand out, with warm windows lit here and there.
void Skyline(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba far = c.ParamColour("far", "ink");
    const Rgba near = c.ParamColour("near", "ink");
    const Rgba window = c.ParamColour("window", "sunny");
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 21))};

    // Far hills.
    cairo_move_to(cr, 0, c.h);
    for (double x = 0; x <= c.w + 1; x += 8) {
        const double y = c.h * 0.42 + std::sin(x / 260.0) * 22 + std::sin(x / 97.0 + 1.3) * 9;
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, c.w, c.h);
    cairo_close_path(cr);
    FillVertical(cr, c.h * 0.3, c.h, Lighten(far, 0.08), far);

    // Buildings, side by side with small gaps.
    double x = -20;
    while (x < c.w) {
        const double w = 70 + rng.Next() * 90;
        const double h = c.h * (0.25 + rng.Next() * 0.6);
        const double y = c.h - h;
        const double r = std::min(18.0, w * 0.2);
        const double shade = rng.Next() * 0.25;
        const Rgba body = Mix(near, far, shade);
        RoundedRectPath(cr, x, y, w, h + r, r);
        FillVertical(cr, y, c.h, Lighten(body, 0.06), body);
        // A thin light edge on the roof, from the fireworks' glow above.
        RoundedRectPath(cr, x + 1.5, y + 1.5, w - 3, h + r, r - 1);
        cairo_set_line_width(cr, 2);
        SetColour(cr, Alpha(Lighten(far, 0.35), 0.35));
        cairo_stroke(cr);
        // Windows: rounded, in a grid, some of them lit.
        const double ww = 10, wh = 13, gap = 9;
        const int cols = std::max(1, static_cast<int>((w - 24) / (ww + gap)));
        const double left = x + (w - (cols * ww + (cols - 1) * gap)) / 2;
        for (double wy = y + 22; wy < c.h - 20; wy += wh + gap) {
            for (int k = 0; k < cols; ++k) {
                if (rng.Next() > 0.3) continue;
                RoundedRectPath(cr, left + k * (ww + gap), wy, ww, wh, 3);
                SetColour(cr, Alpha(window, 0.45 + 0.45 * rng.Next()));
                cairo_fill(cr);
            }
        }
        x += w + 6 + rng.Next() * 14;
    }

    // Soft round trees along the front.
    for (double tx = 10; tx < c.w; tx += 50 + rng.Next() * 80) {
        const double tr = 18 + rng.Next() * 16;
        CirclePath(cr, tx, c.h - tr * 0.6, tr);
        SetColour(cr, Darken(near, 0.35));
        cairo_fill(cr);
    }
}

// A glowing dot: a hot white core with a soft halo fading to nothing at the rim. The particles
// colour it.
void Glowdot(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = std::min(c.w, c.h) / 2;
    const double core = c.Num("core", 0.22);
    CirclePath(cr, cx, cy, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    const Rgba tint = c.ParamColour("tint", "paper");
    AddStop(p, 0, Alpha(tint, 1));
    AddStop(p, core, Alpha(tint, 0.95));
    AddStop(p, core + (1 - core) * 0.35, Alpha(tint, 0.4));
    AddStop(p, 1, Alpha(tint, 0));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void AddFireworkRecipes(RecipeTable& t) {
    t["firework_sky"] = Sky;
    t["firework_skyline"] = Skyline;
    t["firework_glowdot"] = Glowdot;
}

const RecipeFile kFirework(AddFireworkRecipes);

}  // namespace

}  // namespace artgen
