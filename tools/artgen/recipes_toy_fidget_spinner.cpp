// The fidget spinner toy: its calm table, the three-lobed spinner, the same spinner averaged over
// a turn (the motion blur of a fast spin) and the hub's cap. The spinner sprites share one
// geometry: 100 units are one world unit, the body is centred in its 480-unit square with its
// first lobe straight up, as the template's arm colliders expect.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

// Lobe centres lie kArm from the middle; kLobe is a lobe's radius, kFillet the radius of the
// hollow between two lobes (its narrowest point is about 70 from the middle).
constexpr double kArm = 145;
constexpr double kLobe = 78;
constexpr double kFillet = 60;
constexpr double kMainBearing = 74;  // the central bearing's outer ring; the hub cap covers most

Rgba H(const char* hex) {
    return *ParseHex(hex);
}

double LobeAngle(int i) {
    return -M_PI / 2 + i * 2 * M_PI / 3;
}

// The trefoil outline around (cx, cy): the lobes' outer arcs joined by concave fillets.
void BodyPath(cairo_t* cr, double cx, double cy) {
    // The fillet's centre on the bisector between two lobes, touching both from outside.
    const double sum = kLobe + kFillet;
    const double dist = (kArm + std::sqrt(kArm * kArm - 4 * (kArm * kArm - sum * sum))) / 2;
    auto lobe = [&](int i, double& x, double& y) {
        x = cx + kArm * std::cos(LobeAngle(i));
        y = cy + kArm * std::sin(LobeAngle(i));
    };
    auto fillet = [&](int i, double& x, double& y) {
        const double a = LobeAngle(i) + M_PI / 3;
        x = cx + dist * std::cos(a);
        y = cy + dist * std::sin(a);
    };
    cairo_new_sub_path(cr);
    for (int i = 0; i < 3; ++i) {
        double lx, ly, fpx, fpy, fnx, fny, nx, ny;
        lobe(i, lx, ly);
        lobe((i + 1) % 3, nx, ny);
        fillet((i + 2) % 3, fpx, fpy);
        fillet(i, fnx, fny);
        cairo_arc(cr, lx, ly, kLobe, std::atan2(fpy - ly, fpx - lx),
                  std::atan2(fny - ly, fnx - lx));
        cairo_arc_negative(cr, fnx, fny, kFillet, std::atan2(ly - fny, lx - fnx),
                           std::atan2(ny - fny, nx - fnx));
    }
    cairo_close_path(cr);
}

// A ball bearing seated in the body: chrome outer ring, a ring of balls, chrome inner race and
// a dark bore. `outer` is the outer ring's radius.
void Bearing(cairo_t* cr, double x, double y, double outer, Rgba accent) {
    DropShadow(
        cr, [&](cairo_t* k) { CirclePath(k, x, y, outer); }, 0, 2, 3, Rgba{0.1, 0.15, 0.3, 0.35});
    CirclePath(cr, x, y, outer);
    FillRadial(cr, x - outer * 0.35, y - outer * 0.35, outer * 1.35, H("#FBFCFF"), H("#8793A8"));
    CirclePath(cr, x, y, outer * 0.82);
    SetColour(cr, H("#3D4658"));
    cairo_fill(cr);
    const int balls = 8;
    const double ring = outer * 0.63, ball = outer * 0.15;
    for (int b = 0; b < balls; ++b) {
        const double a = b * 2 * M_PI / balls + M_PI / balls;
        Sphere(cr, x + ring * std::cos(a), y + ring * std::sin(a), ball, H("#D9DFEA"));
    }
    CirclePath(cr, x, y, outer * 0.44);
    FillRadial(cr, x - outer * 0.15, y - outer * 0.15, outer * 0.6, H("#FFFFFF"), H("#9AA5B8"));
    CirclePath(cr, x, y, outer * 0.26);
    FillRadial(cr, x - outer * 0.08, y - outer * 0.08, outer * 0.3, Lighten(accent, 0.45), accent);
    // The gloss of the ring's upper-left quarter.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, outer * 0.08);
    SetColour(cr, Rgba{1, 1, 1, 0.85});
    cairo_arc(cr, x, y, outer * 0.91, M_PI * 1.05, M_PI * 1.45);
    cairo_stroke(cr);
}

// The whole spinner (without the hub cap) around (cx, cy).
void Spinner(RecipeContext& c, double cx, double cy) {
    cairo_t* cr = c.cr;
    const Rgba body = c.ParamColour("colour", "ocean");
    auto path = [&](cairo_t* k) { BodyPath(k, cx, cy); };
    // A soft halo rather than an offset shadow: the sprite turns, the light does not.
    DropShadow(cr, path, 0, 0, 12, c.Shadow(0.38));
    path(cr);
    FillRadial(cr, cx, cy, kArm + kLobe, Lighten(body, 0.28), Darken(body, 0.12));
    // The lip: a darker band just inside the outline, then the gloss on each lobe's crown.
    path(cr);
    cairo_set_line_width(cr, 7);
    SetColour(cr, Alpha(Darken(body, 0.3), 0.55));
    cairo_stroke(cr);
    path(cr);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Rgba{1, 1, 1, 0.55});
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        const double a = LobeAngle(i);
        const double x = cx + kArm * std::cos(a), y = cy + kArm * std::sin(a);
        cairo_set_line_width(cr, 9);
        SetColour(cr, Rgba{1, 1, 1, 0.45});
        cairo_arc(cr, x, y, kLobe - 11, a - 0.95, a + 0.35);
        cairo_stroke(cr);
    }
    const Rgba accents[3] = {c.Colour("coral"), c.Colour("sunny"), c.Colour("leaf")};
    for (int i = 0; i < 3; ++i) {
        const double a = LobeAngle(i);
        Bearing(cr, cx + kArm * std::cos(a), cy + kArm * std::sin(a), 52, accents[i]);
    }
    Bearing(cr, cx, cy, kMainBearing, c.Colour("grape"));
}

void SpinnerBody(RecipeContext& c) {
    Spinner(c, c.w / 2, c.h / 2);
}

// The spinner averaged over a whole turn: for each distance from the middle, the mean colour
// of that circle of the still picture. Drawn over a fast spin it stands for what the eye sees.
void SpinnerBlur(RecipeContext& c) {
    cairo_surface_t* target = cairo_get_target(c.cr);
    const int w = cairo_image_surface_get_width(target);
    const int h = cairo_image_surface_get_height(target);
    cairo_surface_t* still = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* k = cairo_create(still);
    cairo_matrix_t m;
    cairo_get_matrix(c.cr, &m);
    cairo_set_matrix(k, &m);
    RecipeContext sc{k, c.def, c.palette, c.fonts, c.w, c.h};
    Spinner(sc, c.w / 2, c.h / 2);
    cairo_destroy(k);
    cairo_surface_flush(still);

    const unsigned char* src = cairo_image_surface_get_data(still);
    const int stride = cairo_image_surface_get_stride(still);
    const double ox = w / 2.0, oy = h / 2.0;
    const int bins = static_cast<int>(std::ceil(std::hypot(ox, oy) * 2)) + 2;  // half pixels
    std::vector<double> sum(bins * 4, 0.0);
    for (int b = 0; b < bins; ++b) {
        const double r = b / 2.0;
        const int samples = std::max(16, static_cast<int>(2 * M_PI * r * 2));
        for (int s = 0; s < samples; ++s) {
            const double a = s * 2 * M_PI / samples;
            const int x = static_cast<int>(std::floor(ox + r * std::cos(a)));
            const int y = static_cast<int>(std::floor(oy + r * std::sin(a)));
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            uint32_t px;
            std::copy_n(src + y * stride + x * 4, 4, reinterpret_cast<unsigned char*>(&px));
            for (int ch = 0; ch < 4; ++ch) sum[b * 4 + ch] += (px >> (ch * 8)) & 0xFF;
        }
        for (int ch = 0; ch < 4; ++ch) sum[b * 4 + ch] /= samples;
    }
    cairo_surface_flush(target);
    unsigned char* dst = cairo_image_surface_get_data(target);
    const int dstStride = cairo_image_surface_get_stride(target);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double r = std::hypot(x + 0.5 - ox, y + 0.5 - oy) * 2;
            const int b0 = std::min(static_cast<int>(r), bins - 2);
            const double t = std::clamp(r - b0, 0.0, 1.0);
            uint32_t px = 0;
            for (int ch = 0; ch < 4; ++ch) {
                const double v = sum[b0 * 4 + ch] * (1 - t) + sum[(b0 + 1) * 4 + ch] * t;
                px |= uint32_t(std::clamp(std::lround(v), 0L, 255L)) << (ch * 8);
            }
            std::copy_n(reinterpret_cast<unsigned char*>(&px), 4, dst + y * dstStride + x * 4);
        }
    }
    cairo_surface_mark_dirty(target);
    cairo_surface_destroy(still);
}

// The cap over the central bearing, held still by the finger while the body turns under it.
void SpinnerHub(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.Num("radius", 58);
    const Rgba cap = c.ParamColour("colour", "gold");
    DropShadow(
        cr, [&](cairo_t* k) { CirclePath(k, cx, cy, r); }, 0, 6, 7, c.Shadow(0.4));
    CirclePath(cr, cx, cy, r);
    SetColour(cr, c.Colour("goldDeep"));
    cairo_fill(cr);
    CirclePath(cr, cx, cy - 3, r - 5);
    FillRadial(cr, cx - r * 0.3, cy - r * 0.4, r * 1.25, Lighten(cap, 0.55), cap);
    // A shallow dimple for the thumb.
    CirclePath(cr, cx, cy - 2, r * 0.5);
    FillRadial(cr, cx + r * 0.12, cy + r * 0.15, r * 0.6, Lighten(cap, 0.35),
               Darken(c.Colour("goldDeep"), 0.05));
    cairo_set_line_width(cr, 2.5);
    CirclePath(cr, cx, cy - 2, r * 0.5);
    SetColour(cr, Rgba{1, 1, 1, 0.5});
    cairo_stroke(cr);
    // The gloss on the upper half.
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.18, cy - r * 0.5);
    cairo_scale(cr, r * 0.5, r * 0.22);
    CirclePath(cr, 0, 0, 1);
    cairo_restore(cr);
    SetColour(cr, Rgba{1, 1, 1, 0.6});
    cairo_fill(cr);
    cairo_set_line_width(cr, 3);
    CirclePath(cr, cx, cy - 3, r - 6);
    SetColour(cr, Rgba{1, 1, 1, 0.45});
    cairo_stroke(cr);
}

// The table: a calm sky-to-blush gradient, a round felt mat under the spinner and a few soft
// dots of light, spread so that every screen shape shows some.
void SpinnerTable(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, c.Colour("bgTop"), c.Colour("bgBottom"));
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillRadial(cr, cx, cy, c.w * 0.55, Rgba{1, 1, 1, 0.45}, Rgba{1, 1, 1, 0});
    uint32_t seed = static_cast<uint32_t>(c.Num("seed", 5));
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / double(1u << 24);
    };
    for (int i = 0; i < 34; ++i) {
        const double x = next() * c.w, y = next() * c.h;
        if (std::hypot(x - cx, y - cy) < c.Num("mat", 285) + 40) continue;
        const double r = 10 + next() * 34;
        const Rgba tint =
            i % 3 == 0 ? c.Colour("paper") : (i % 3 == 1 ? c.Colour("sky") : c.Colour("pink"));
        CirclePath(cr, x, y, r);
        FillRadial(cr, x, y, r, Alpha(tint, 0.35), Alpha(tint, 0));
        if (i % 5 == 0) Sparkle(cr, x, y, r * 0.45, Rgba{1, 1, 1, 0.7});
    }
    const double mat = c.Num("mat", 285);
    DropShadow(
        cr, [&](cairo_t* k) { CirclePath(k, cx, cy, mat); }, 0, 10, 18, c.Shadow(0.2));
    CirclePath(cr, cx, cy, mat);
    FillVertical(cr, cy - mat, cy + mat, Lighten(c.Colour("track"), 0.45), c.Colour("track"));
    cairo_set_line_width(cr, 3);
    SetColour(cr, Rgba{1, 1, 1, 0.8});
    CirclePath(cr, cx, cy, mat - 4);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Alpha(c.Colour("grape"), 0.12));
    for (double ring = mat - 40; ring > 60; ring -= 46) {
        CirclePath(cr, cx, cy, ring);
        cairo_stroke(cr);
    }
}

void AddFidgetSpinnerRecipes(RecipeTable& t) {
    t["spinner_table"] = SpinnerTable;
    t["spinner_body"] = SpinnerBody;
    t["spinner_blur"] = SpinnerBlur;
    t["spinner_hub"] = SpinnerHub;
}

const RecipeFile kFidgetSpinner(AddFidgetSpinnerRecipes);

}  // namespace

}  // namespace artgen
