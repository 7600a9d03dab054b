// The lotus pond: its water (one tile of a surface that repeats without a seam: everything on it
// is periodic over the tile), the floating leaves, their soft shadows and the flowers, drawn in
// white and greys so that the tints the toy multiplies them by (pink, yellow, white) read true.
// 100 units are one world unit; a leaf's outline has radius kLeafRadius about the sprite's centre,
// which the template's circle collider matches.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "lcg.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

constexpr double kTau = 2 * M_PI;
constexpr double kLeafRadius = 110;  // in a 240-unit sprite
constexpr double kNotchHalf = 0.17;  // half the notch's opening, radians

Rgba H(const char* hex) {
    return *ParseHex(hex);
}

// A colour parameter, or the toy's own default when the manifest gives none.
Rgba ParamOr(const RecipeContext& c, const char* key, const char* hex) {
    return c.Text(key, "").empty() ? H(hex) : c.ParamColour(key, "ocean");
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// --- Water

// A caustic network over the tile: bright where a sum of three plane waves crosses zero. Every
// wave `k` has whole numbers of periods across the tile in u and in v, and the warp is periodic
// too, so the pattern joins itself at the edges.
double Caustic(double u, double v, const int (&k)[3][2], double phase) {
    const double wu = u + 0.045 * std::sin(kTau * (2 * v + u) + phase);
    const double wv = v + 0.045 * std::sin(kTau * (2 * u - v) + 1.7 * phase);
    double s = 0;
    for (int i = 0; i < 3; ++i)
        s += std::sin(kTau * (k[i][0] * wu + k[i][1] * wv) + 2.1 * i + phase);
    const double line = Clamp01(1 - std::fabs(s) * 0.9);
    return line * line * line;
}

// Soft, slow light and shade over the tile (periods of one tile or half a tile).
double Swell(double u, double v) {
    return 0.5 + 0.25 * std::sin(kTau * (u + 2 * v) + 0.6) + 0.15 * std::sin(kTau * (2 * u - v)) +
           0.1 * std::cos(kTau * (u - v) * 2 + 1.3);
}

// A ring of ripple around (x, y), drawn again one tile over on every side so that a ring that
// crosses an edge comes back in on the other.
void WrappedRipple(cairo_t* cr, double w, double h, double x, double y, double r, double width,
                   Rgba colour) {
    cairo_set_line_width(cr, width);
    SetColour(cr, colour);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x + dx * w, y + dy * h, r, 0, kTau);
            cairo_stroke(cr);
        }
    }
}

void Water(RecipeContext& c) {
    cairo_surface_t* target = cairo_get_target(c.cr);
    cairo_surface_flush(target);
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    const int stride = cairo_image_surface_get_stride(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const Rgba deep = ParamOr(c, "deep", "#13585C");
    const Rgba shallow = ParamOr(c, "shallow", "#23857C");
    const Rgba light = ParamOr(c, "light", "#9BEBD4");
    // Whole periods across the tile along each wave's direction.
    static constexpr int kLarge[3][2] = {{3, 1}, {-1, 3}, {2, -2}};
    static constexpr int kSmall[3][2] = {{5, 2}, {-2, 5}, {3, -4}};
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            // Pixel centres, as fractions of the tile: pixel w would be pixel 0 again.
            const double u = (px + 0.5) / w, v = (py + 0.5) / h;
            const double swell = Swell(u, v);
            Rgba col = Mix(deep, shallow, swell);
            const double glow =
                0.55 * Caustic(u, v, kLarge, 0.4) + 0.3 * Caustic(u, v, kSmall, 2.3);
            col = Mix(col, light, Clamp01(glow * (0.55 + 0.45 * swell)));
            uint32_t* out = reinterpret_cast<uint32_t*>(data + py * stride) + px;
            const auto byte = [](double x) {
                return static_cast<uint32_t>(Clamp01(x) * 255 + 0.5);
            };
            *out = 0xFF000000u | byte(col.r) << 16 | byte(col.g) << 8 | byte(col.b);
        }
    }
    cairo_surface_mark_dirty(target);

    // A few faint rings where something touched the water a moment ago.
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 7))};
    cairo_t* cr = c.cr;
    for (int i = 0; i < 4; ++i) {
        const double x = rng.Next() * c.w, y = rng.Next() * c.h;
        const double r0 = c.w * (0.05 + 0.05 * rng.Next());
        for (int k = 0; k < 3; ++k)
            WrappedRipple(cr, c.w, c.h, x, y, r0 * (1 + 0.55 * k), c.w * 0.004,
                          Alpha(light, 0.16 - 0.04 * k));
    }
}

// --- Leaf

// The leaf's outline: a circle with a narrow notch cut to its centre, opening towards `notch`.
void LeafPath(cairo_t* cr, double cx, double cy, double r, double notch) {
    cairo_new_sub_path(cr);
    // The notch's inner end is rounded a little, as a real leaf's is.
    cairo_arc(cr, cx, cy, r * 0.06, notch + M_PI / 2, notch - M_PI / 2 + kTau);
    cairo_arc(cr, cx, cy, r, notch + kNotchHalf, notch + kTau - kNotchHalf);
    cairo_close_path(cr);
}

void Leaf(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = kLeafRadius * c.w / 240;
    const double notch = c.Num("notch", 35) * M_PI / 180;
    const Rgba leaf = c.ParamColour("leaf", "leaf");
    auto path = [&](cairo_t* k) { LeafPath(k, cx, cy, r, notch); };

    path(cr);
    FillRadial(cr, cx - r * 0.2, cy - r * 0.25, r * 1.15, Lighten(leaf, 0.3), Darken(leaf, 0.18));
    // Veins: from the centre out, curving slightly, none across the notch.
    Clipped(cr, path, [&] {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        const int veins = 13;
        for (int i = 0; i < veins; ++i) {
            const double a =
                notch + kNotchHalf + 0.2 + i * (kTau - 2 * kNotchHalf - 0.4) / (veins - 1);
            const double bend = 0.12;
            cairo_move_to(cr, cx + r * 0.1 * std::cos(a), cy + r * 0.1 * std::sin(a));
            cairo_curve_to(
                cr, cx + r * 0.45 * std::cos(a + bend), cy + r * 0.45 * std::sin(a + bend),
                cx + r * 0.75 * std::cos(a + bend), cy + r * 0.75 * std::sin(a + bend),
                cx + r * 0.93 * std::cos(a + bend * 0.4), cy + r * 0.93 * std::sin(a + bend * 0.4));
            cairo_set_line_width(cr, r * 0.045);
            SetColour(cr, Alpha(Darken(leaf, 0.25), 0.25));
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, r * 0.022);
            SetColour(cr, Alpha(Lighten(leaf, 0.6), 0.6));
            cairo_stroke(cr);
        }
        // A soft darker band inside the edge, then the lighter rim on the edge itself.
        path(cr);
        cairo_set_line_width(cr, r * 0.16);
        SetColour(cr, Alpha(Darken(leaf, 0.2), 0.22));
        cairo_stroke(cr);
        // Gloss on the upper left, where the light comes from.
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * 0.78, M_PI * 1.02, M_PI * 1.42);
        cairo_set_line_width(cr, r * 0.1);
        SetColour(cr, Rgba{1, 1, 1, 0.22});
        cairo_stroke(cr);
    });
    path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, r * 0.04);
    SetColour(cr, Alpha(Lighten(leaf, 0.55), 0.95));
    cairo_stroke(cr);
    CirclePath(cr, cx, cy, r * 0.07);
    FillRadial(cr, cx, cy, r * 0.07, Lighten(leaf, 0.6), Lighten(leaf, 0.2));
}

// The leaf's shadow on the water: the same outline, blurred, in the shared shadow tint deepened
// towards the water's own dark.
void LeafShadow(RecipeContext& c) {
    const double cx = c.w / 2, cy = c.h / 2, r = kLeafRadius * c.w / 280;
    const double notch = c.Num("notch", 35) * M_PI / 180;
    const Rgba tint = Mix(c.Colour("shadow"), H("#06282C"), 0.6);
    DropShadow(
        c.cr, [&](cairo_t* k) { LeafPath(k, cx, cy, r, notch); }, 0, 0, c.w * 0.04,
        Alpha(tint, c.Num("alpha", 0.55)));
}

// --- Flower

void PetalPath(cairo_t* cr, double cx, double cy, double angle, double len, double width) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, width, -len * 0.25, width * 0.8, -len * 0.8, 0, -len);
    cairo_curve_to(cr, -width * 0.8, -len * 0.8, -width, -len * 0.25, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Layered petals in white and soft greys around a golden heart. The greys give the petals their
// shape; multiplied by a tint they become its light and dark.
void Flower(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w * 0.46;
    DropShadow(
        cr, [&](cairo_t* k) { CirclePath(k, cx, cy, r * 0.8); }, r * 0.04, r * 0.1, r * 0.14,
        c.Shadow(0.35));
    struct Ring {
        int n;
        double len, width, turn;
        double edge, base;  // grey at the petal's tip and at its root
    };
    const Ring rings[] = {{9, 1.0, 0.4, 0.0, 0.82, 0.97},
                          {9, 0.8, 0.36, 0.5, 0.88, 1.0},
                          {6, 0.56, 0.3, 0.25, 0.93, 1.0}};
    for (const Ring& ring : rings) {
        for (int i = 0; i < ring.n; ++i) {
            const double a = (i + ring.turn) * kTau / ring.n;
            PetalPath(cr, cx, cy, a, r * ring.len, r * ring.len * ring.width);
            FillRadial(cr, cx, cy, r * ring.len, Rgba{ring.base, ring.base, ring.base, 1},
                       Rgba{ring.edge, ring.edge, ring.edge, 1}, true);
            cairo_set_line_width(cr, r * 0.022);
            SetColour(cr, Rgba{0.62, 0.6, 0.64, 0.55});
            cairo_stroke_preserve(cr);
            // The crease down the petal's middle.
            cairo_new_path(cr);
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, -r * ring.len * 0.2);
            cairo_line_to(cr, 0, -r * ring.len * 0.8);
            cairo_restore(cr);
            cairo_set_line_width(cr, r * 0.018);
            SetColour(cr, Rgba{0.7, 0.68, 0.72, 0.35});
            cairo_stroke(cr);
        }
    }
    // The seed pod with its pits, and a ring of stamens.
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 3))};
    for (int i = 0; i < 16; ++i) {
        const double a = i * kTau / 16 + rng.Next() * 0.2;
        CirclePath(cr, cx + r * 0.24 * std::cos(a), cy + r * 0.24 * std::sin(a), r * 0.035);
        SetColour(cr, H("#FFD85A"));
        cairo_fill(cr);
    }
    CirclePath(cr, cx, cy, r * 0.19);
    FillRadial(cr, cx - r * 0.05, cy - r * 0.05, r * 0.22, H("#FFF3A6"), H("#F2B93B"));
    for (int i = 0; i < 6; ++i) {
        const double a = i * kTau / 6 + 0.3;
        CirclePath(cr, cx + r * 0.1 * std::cos(a), cy + r * 0.1 * std::sin(a), r * 0.025);
        SetColour(cr, H("#D98F2B"));
        cairo_fill(cr);
    }
}

void AddLotusRecipes(RecipeTable& t) {
    t["lotus_water"] = Water;
    t["lotus_leaf"] = Leaf;
    t["lotus_leaf_shadow"] = LeafShadow;
    t["lotus_flower"] = Flower;
}

const RecipeFile kLotus(AddLotusRecipes);

}  // namespace

}  // namespace artgen
