// The pea toy: an open pod (a curved shell with its lighter hollow, a stalk with sepals, a soft
// shadow), a glossy pea, the empty place a pea leaves, a loose pea in flight, the counter's pill
// and a calm linen tablecloth.
//
// The pods lie turned a quarter clockwise in the world (stalk up, tip down), so the pod and the
// peas are drawn upright and turned a quarter the other way into the sprite: the light then
// comes from the upper left on screen, as in every toy.

#include <cmath>
#include <vector>

#include "lcg.h"
#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

Rgba Hex(const char* hex) {
    return *ParseHex(hex);
}

void AddStop(cairo_pattern_t* p, double at, Rgba c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

// Runs `draw` in an upright frame centred on the sprite: u to the right, v down, turned a
// quarter counter-clockwise into the sprite.
void Upright(RecipeContext& c, const std::function<void()>& draw) {
    cairo_save(c.cr);
    cairo_translate(c.cr, c.w / 2, c.h / 2);
    cairo_rotate(c.cr, -M_PI / 2);
    draw();
    cairo_restore(c.cr);
}

// Half the pod's width at v (-len/2 at the stalk, +len/2 at the tip): a full middle, a rounded
// shoulder at the stalk and a longer taper to the tip, swelling a little around each pea.
double PodHalfWidth(double v, double len, double width, double pitch) {
    const double t = (v + len / 2) / len;  // 0 at the stalk, 1 at the tip
    if (t <= 0 || t >= 1) return 0;
    const double shoulder = std::pow(std::sin(M_PI * std::min(t * 1.25, 0.5)), 0.55);
    const double taper = t > 0.6 ? std::pow(std::cos((t - 0.6) / 0.4 * M_PI / 2), 0.8) : 1;
    const double swell = 1 + 0.05 * std::cos(2 * M_PI * (v + len / 2 - 0.5 * pitch) / pitch);
    return width / 2 * shoulder * taper * (t > 0.08 && t < 0.9 ? swell : 1);
}

void PodOutline(cairo_t* cr, double len, double width, double pitch, double inset) {
    const int n = 160;
    std::vector<double> vs, ws;
    for (int i = 0; i <= n; ++i) {
        const double v = -len / 2 + len * i / n;
        vs.push_back(v);
        ws.push_back(std::max(0.0, PodHalfWidth(v, len, width, pitch) - inset));
    }
    cairo_new_sub_path(cr);
    for (int i = 0; i <= n; ++i) cairo_line_to(cr, -ws[i], vs[i]);
    for (int i = n; i >= 0; --i) cairo_line_to(cr, ws[i], vs[i]);
    cairo_close_path(cr);
}

// The open pod, upright: `len` long from the stalk's shoulder to the tip, `width` across.
void Pod(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double len = c.Num("length", 420), width = c.Num("width", 80);
    const double pitch = c.Num("pitch", 54);
    const Rgba shell = c.ParamColour("shell", "leaf");
    const Rgba hollow = c.ParamColour("hollow", "cream");
    Upright(c, [&] {
        // A soft shadow on the cloth, down and to the right.
        DropShadow(
            cr, [&](cairo_t* q) { PodOutline(q, len, width, pitch, 0); }, 7, 9, 8, c.Shadow(0.32));
        // The shell: lit on its left, turning darker to the right.
        PodOutline(cr, len, width, pitch, 0);
        cairo_pattern_t* p = cairo_pattern_create_linear(-width / 2, 0, width / 2, 0);
        AddStop(p, 0, Lighten(shell, 0.25));
        AddStop(p, 0.45, shell);
        AddStop(p, 1, Darken(shell, 0.28));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The hollow inside, lighter; its left wall shaded by the rim above it.
        const double rim = width * 0.13;
        auto inner = [&](cairo_t* q) { PodOutline(q, len * 0.9, width, pitch, rim); };
        inner(cr);
        p = cairo_pattern_create_linear(-width / 2 + rim, 0, width / 2 - rim, 0);
        AddStop(p, 0, Darken(hollow, 0.18));
        AddStop(p, 0.35, hollow);
        AddStop(p, 1, Lighten(hollow, 0.35));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Clipped(cr, inner, [&] {
            // The seam the peas hang from, down the hollow's left side.
            cairo_move_to(cr, -width * 0.16, -len * 0.42);
            cairo_line_to(cr, -width * 0.16, len * 0.42);
            cairo_set_line_width(cr, 2.5);
            SetColour(cr, Alpha(Darken(hollow, 0.3), 0.5));
            cairo_stroke(cr);
        });
        // A thin light line along the lit rim.
        cairo_new_path(cr);
        for (int i = 6; i <= 150; ++i) {
            const double v = -len / 2 + len * i / 160.0;
            cairo_line_to(cr, -PodHalfWidth(v, len, width, pitch) + 3.5, v);
        }
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        SetColour(cr, Rgba{1, 1, 1, 0.45});
        cairo_stroke(cr);
        // The curled tip.
        cairo_move_to(cr, 0, len / 2 - 4);
        cairo_curve_to(cr, 2, len / 2 + 10, 12, len / 2 + 14, 14, len / 2 + 6);
        cairo_set_line_width(cr, 4);
        SetColour(cr, Darken(shell, 0.2));
        cairo_stroke(cr);
        // Sepals over the shoulder, and the stalk.
        const Rgba sepal = Darken(shell, 0.22);
        for (int i = -1; i <= 1; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 0, -len / 2 + 6);
            cairo_rotate(cr, i * 0.75);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, -9, 12, -5, 28, 0, 34);
            cairo_curve_to(cr, 5, 28, 9, 12, 0, 0);
            cairo_restore(cr);
            SetColour(cr, sepal);
            cairo_fill(cr);
        }
        cairo_move_to(cr, 0, -len / 2 + 8);
        cairo_curve_to(cr, -2, -len / 2 - 14, 10, -len / 2 - 24, 16, -len / 2 - 34);
        cairo_set_line_width(cr, 8);
        SetColour(cr, Hex("#5E8F34"));
        cairo_stroke(cr);
        cairo_move_to(cr, -1.5, -len / 2 + 4);
        cairo_curve_to(cr, -3.5, -len / 2 - 14, 7, -len / 2 - 22, 13, -len / 2 - 31);
        cairo_set_line_width(cr, 2.5);
        SetColour(cr, Rgba{1, 1, 1, 0.35});
        cairo_stroke(cr);
    });
}

// A round glossy pea in its pod, with the little shade it casts into the hollow.
void Pea(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double r = c.Num("radius", 24);
    const Rgba pea = c.ParamColour("pea", "leaf");
    Upright(c, [&] {
        DropShadow(
            cr, [&](cairo_t* q) { CirclePath(q, 0, 0, r); }, 1.5, 2.5, 2, c.Shadow(0.35));
        Sphere(cr, 0, 0, r, pea);
        CirclePath(cr, 0, 0, r - 0.6);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, Alpha(Darken(pea, 0.45), 0.45));
        cairo_stroke(cr);
    });
}

// The place a pea left: a shallow round dent in the hollow, shaded on its upper left and lit on
// its lower right, with the stub it hung from at the seam; its edge fades into the hollow.
void PeaEmpty(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double r = c.Num("radius", 21);
    const Rgba hollow = c.ParamColour("hollow", "cream");
    Upright(c, [&] {
        CirclePath(cr, 0, 0, r + 2);
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, r * 0.2, 0, 0, r + 2);
        AddStop(p, 0, Alpha(Darken(hollow, 0.12), 0.9));
        AddStop(p, 0.8, Alpha(Darken(hollow, 0.08), 0.8));
        AddStop(p, 1, Alpha(hollow, 0));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The dent's shaded and lit walls.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_arc(cr, 0, 0, r - 3, M_PI * 0.85, M_PI * 1.65);
        cairo_set_line_width(cr, 3.5);
        SetColour(cr, Alpha(Darken(hollow, 0.4), 0.45));
        cairo_stroke(cr);
        cairo_arc(cr, 0, 0, r - 3, -M_PI * 0.15, M_PI * 0.65);
        cairo_set_line_width(cr, 3);
        SetColour(cr, Rgba{1, 1, 1, 0.55});
        cairo_stroke(cr);
        // The little stub the pea hung from, at the seam.
        CirclePath(cr, -r * 0.55, 0, 2.6);
        SetColour(cr, Alpha(Darken(hollow, 0.3), 0.8));
        cairo_fill(cr);
    });
}

// A loose pea in the air: the pea with its shadow fallen further away on the cloth.
void LoosePea(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double r = c.Num("radius", 24);
    const Rgba pea = c.ParamColour("pea", "leaf");
    Upright(c, [&] {
        DropShadow(
            cr, [&](cairo_t* q) { CirclePath(q, 0, 0, r * 0.9); }, 7, 9, 5, c.Shadow(0.28));
        Sphere(cr, 0, 0, r, pea);
        CirclePath(cr, 0, 0, r - 0.6);
        cairo_set_line_width(cr, 1.2);
        SetColour(cr, Alpha(Darken(pea, 0.45), 0.45));
        cairo_stroke(cr);
    });
}

// The counter's pill: cream and raised, a pea at its left end; the number is drawn over it.
void Counter(RecipeContext& c) {
    cairo_t* cr = c.cr;
    Candy(cr, 6, 6, c.w - 12, c.h - 14, c.Colour("cream"), c.Colour("shadow"),
          CandyStyle{.radius = (c.h - 14) / 2,
                     .lip = 6,
                     .shadowBlur = 6,
                     .shadowDy = 4,
                     .shadowAlpha = 0.3,
                     .gloss = 0.3});
    const double r = (c.h - 14) * 0.3, cx = 6 + (c.h - 14) / 2, cy = 6 + (c.h - 20) / 2;
    DropShadow(
        cr, [&](cairo_t* q) { CirclePath(q, cx, cy, r); }, 2, 3, 3, c.Shadow(0.3));
    Sphere(cr, cx, cy, r, c.ParamColour("pea", "leaf"));
}

// A calm linen tablecloth: warm cream, a faint wide check in sage, the weave's fine threads and
// a soft darkening towards the edges.
void Linen(RecipeContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, c.ParamColour("top", "cream"), c.ParamColour("bottom", "cream"));
    const Rgba check = c.ParamColour("check", "hill");
    const double cell = c.Num("cell", 110);
    const double band = cell * 0.42;
    // Bands centred on the sprite, so the middle of every screen shape looks the same.
    for (double x = c.w / 2 - band / 2 - std::ceil(c.w / 2 / cell) * cell; x < c.w; x += cell) {
        cairo_rectangle(cr, x, 0, band, c.h);
        SetColour(cr, Alpha(check, 0.12));
        cairo_fill(cr);
    }
    for (double y = c.h / 2 - band / 2 - std::ceil(c.h / 2 / cell) * cell; y < c.h; y += cell) {
        cairo_rectangle(cr, 0, y, c.w, band);
        SetColour(cr, Alpha(check, 0.12));
        cairo_fill(cr);
    }
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 9))};
    cairo_set_line_width(cr, 0.8);
    for (int i = 0; i < 900; ++i) {
        const bool across = rng.Next() < 0.5;
        const double at = rng.Next() * (across ? c.h : c.w);
        const double from = rng.Next() * (across ? c.w : c.h), span = 30 + rng.Next() * 160;
        if (across) {
            cairo_move_to(cr, from, at);
            cairo_line_to(cr, from + span, at);
        } else {
            cairo_move_to(cr, at, from);
            cairo_line_to(cr, at, from + span);
        }
        SetColour(cr, rng.Next() < 0.5 ? Rgba{1, 1, 1, 0.22} : Alpha(Hex("#B59E74"), 0.12));
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillRadial(cr, c.w / 2, c.h / 2, std::hypot(c.w, c.h) / 2, Rgba{1, 1, 1, 0}, c.Shadow(0.1));
}

void AddPeaRecipes(RecipeTable& t) {
    t["pea_pod"] = Pod;
    t["pea_pea"] = Pea;
    t["pea_empty"] = PeaEmpty;
    t["pea_loose"] = LoosePea;
    t["pea_counter"] = Counter;
    t["pea_linen"] = Linen;
}

const RecipeFile kPea(AddPeaRecipes);

}  // namespace

}  // namespace artgen
