// The xylophone: a calm music-room wall behind, the wooden frame with its two slanted rails, the
// keys (one recipe, tinted per key), the mallet and the sparkle of a strike. The frame is drawn
// for the toy's layout of eight keys (see the template): key i stands at x = (i - 3.5) * 0.86
// world units, is 4.9 - 0.24 i long, centred on y = 0.63, and rests on the rails at its two
// nodal points, 0.224 of its length from each end.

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

const Rgba kWhite{1, 1, 1, 1};

// The layout the frame is drawn for, in world units.
constexpr double kPitch = 0.86, kLongest = 4.9, kStep = 0.24;
constexpr double kNode = 0.5 - 0.224;  // a nodal point's distance from the key's middle, per length

// The length of a key standing at world x (the keys' lengths run on linearly between them).
double KeyLength(double x) {
    return kLongest - kStep * (x / kPitch + 3.5);
}

// One note glyph of the wallpaper: an oval head, a stem and, when `pair`, a beamed twin.
void Note(cairo_t* cr, double x, double y, double s, bool pair, Rgba colour) {
    SetColour(cr, colour);
    const double dx = pair ? s * 1.4 : 0;
    for (int k = 0; k < (pair ? 2 : 1); ++k) {
        cairo_save(cr);
        cairo_translate(cr, x + k * dx, y);
        cairo_rotate(cr, -0.35);
        EllipsePath(cr, 0, 0, s * 0.42, s * 0.3);
        cairo_restore(cr);
        cairo_fill(cr);
        cairo_rectangle(cr, x + k * dx + s * 0.3, y - s * 1.7, s * 0.12, s * 1.7);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, s * 0.26);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x + s * 0.36, y - s * 1.62);
    if (pair)
        cairo_line_to(cr, x + dx + s * 0.36, y - s * 1.62);
    else
        cairo_curve_to(cr, x + s * 0.9, y - s * 1.3, x + s * 0.8, y - s * 0.9, x + s * 0.7,
                       y - s * 0.8);
    cairo_stroke(cr);
}

// A calm wall: a soft lilac-to-peach gradient, large blurred light discs, a faint staff of
// lines with scattered notes, and a warm floor glow at the bottom. The middle stays quiet behind
// the keys.
void Background(RecipeContext& c) {
    cairo_t* cr = c.cr;
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillVertical(cr, 0, c.h, H("#E6E2FF"), H("#FFEBDD"));
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 7))};
    // Soft light discs.
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Next() * c.w, y = rng.Next() * c.h, r = 40 + rng.Next() * 110;
        Glow(
            cr, [&](cairo_t* k) { CirclePath(k, x, y, r); }, r * 0.5,
            Alpha(i % 2 ? H("#FFFFFF") : H("#FFD9EC"), 0.35));
    }
    // Two faint staves, high and low, where portrait screens show open wall.
    const Rgba staff = Alpha(H("#8C7BC9"), 0.16);
    const double staves[2] = {c.h * 0.16, c.h * 0.8};
    for (double y0 : staves) {
        cairo_set_line_width(cr, 3);
        SetColour(cr, staff);
        for (int l = 0; l < 5; ++l) {
            const double y = y0 + l * 22;
            cairo_move_to(cr, 0, y);
            for (double x = 0; x <= c.w; x += 40)
                cairo_line_to(cr, x, y + std::sin(x / c.w * 6.28 + y0) * 18);
        }
        cairo_stroke(cr);
        for (double x = 90; x < c.w - 60; x += 150 + rng.Next() * 120) {
            const double y = y0 + 10 + rng.Next() * 70 + std::sin(x / c.w * 6.28 + y0) * 18;
            Note(cr, x, y, 26 + rng.Next() * 8, rng.Next() < 0.4, Alpha(H("#8C7BC9"), 0.22));
        }
    }
    // A warm glow rising from the floor.
    cairo_rectangle(cr, 0, c.h * 0.6, c.w, c.h * 0.4);
    FillVertical(cr, c.h * 0.6, c.h, Rgba{1, 0.85, 0.7, 0}, Rgba{1, 0.8, 0.62, 0.35});
}

// The frame, seen from slightly above: a trapezoid of two rails under the keys' nodal points and
// two end pieces, each a rounded beam with a darker side face and a felt strip on top.
void Frame(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2;
    const double x0 = -3.62, x1 = 3.62;  // world x of the rail ends
    // Sprite units from world units (the sprite's middle is at world (0, 0.63)).
    auto X = [&](double wx) { return cx + wx * 100; };
    auto railY = [&](double wx, double side) { return cy - side * kNode * KeyLength(wx) * 100; };
    const double beam = 30, side = 9;
    const Rgba wood = H("#C98A5A");
    auto beams = [&](cairo_t* k, double dy) {
        for (double s : {1.0, -1.0}) {
            cairo_move_to(k, X(x0), railY(x0, s) + dy);
            cairo_line_to(k, X(x1), railY(x1, s) + dy);
        }
        cairo_move_to(k, X(x0) - 8, railY(x0, 1) + dy);
        cairo_line_to(k, X(x0) - 8, railY(x0, -1) + dy);
        cairo_move_to(k, X(x1) + 8, railY(x1, 1) + dy);
        cairo_line_to(k, X(x1) + 8, railY(x1, -1) + dy);
    };
    auto stroke = [&](double width, Rgba colour, double dy) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_width(cr, width);
        beams(cr, dy);
        SetColour(cr, colour);
        cairo_stroke(cr);
    };
    // A soft shadow on the floor (the mask takes the stroked beams), then the side faces, the
    // tops and a light edge.
    DropShadow(
        cr,
        [&](cairo_t* k) {
            cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(k, beam);
            beams(k, 0);
            cairo_stroke(k);
        },
        6, 16, 12, c.Shadow(0.28));
    stroke(beam, Darken(wood, 0.3), side);
    stroke(beam, wood, 0);
    stroke(beam * 0.55, Lighten(wood, 0.22), -beam * 0.14);
    // Felt strips along the rails where the keys rest.
    cairo_set_line_width(cr, 9);
    SetColour(cr, H("#C0435A"));
    for (double s : {1.0, -1.0}) {
        cairo_move_to(cr, X(x0 + 0.05), railY(x0 + 0.05, s));
        cairo_line_to(cr, X(x1 - 0.05), railY(x1 - 0.05, s));
    }
    cairo_stroke(cr);
    // Round knobs on the four corners.
    for (double wx : {x0, x1})
        for (double s : {1.0, -1.0}) {
            const double kx = X(wx) + (wx < 0 ? -8 : 8), ky = railY(wx, s);
            CirclePath(cr, kx, ky + 4, 21);
            SetColour(cr, Darken(wood, 0.35));
            cairo_fill(cr);
            Sphere(cr, kx, ky, 19, H("#B5784C"));
        }
}

// One key, upright, seen from slightly above: a glossy lacquered bar with its front face
// showing at the bottom, a soft shadow on the rails, a faint grain and two brass pins at its
// nodal points.
void Key(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba tint = c.ParamColour("tint", "coral");
    const double pad = 6, w = c.w - 2 * pad, h = c.h - 2 * pad - 6;
    const double x = pad, y = pad;
    CandyStyle s{.radius = w * 0.32,
                 .lip = 14,
                 .shadowBlur = 7,
                 .shadowDy = 6,
                 .shadowAlpha = 0.34,
                 .gloss = 0.0,
                 .rim = true};
    Candy(cr, x, y, w, h, tint, c.Colour("shadow"), s);
    auto face = [&](cairo_t* k) { RoundedRectPath(k, x, y, w, h - s.lip, s.radius); };
    Clipped(cr, face, [&] {
        // Grain: a few long, faint strokes.
        Lcg rng{static_cast<uint32_t>(c.Num("seed", 3))};
        cairo_set_line_width(cr, 2);
        SetColour(cr, Alpha(Darken(tint, 0.4), 0.12));
        for (int i = 0; i < 5; ++i) {
            const double gx = x + w * (0.15 + 0.7 * rng.Next());
            cairo_move_to(cr, gx, y);
            cairo_curve_to(cr, gx + 6, y + h * 0.3, gx - 6, y + h * 0.7, gx + 3, y + h);
        }
        cairo_stroke(cr);
        // A long highlight down the left of the face: the bar is rounded across.
        RoundedRectPath(cr, x + w * 0.14, y + 10, w * 0.2, h - s.lip - 20, w * 0.1);
        SetColour(cr, Rgba{1, 1, 1, 0.36});
        cairo_fill(cr);
    });
    // The brass pins at the nodal points.
    for (double f : {0.224, 1 - 0.224}) {
        const double py = y + (h - s.lip) * f;
        CirclePath(cr, x + w / 2, py + 2, 8);
        SetColour(cr, Alpha(Darken(tint, 0.5), 0.5));
        cairo_fill(cr);
        Sphere(cr, x + w / 2, py, 7, H("#F2C45A"));
    }
}

// The mallet: a felt head (the ball the finger holds) with its shadow on the keys below, and a
// wooden handle running off to the lower right. The head is the sprite's middle.
void Mallet(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.Num("radius", 30);
    const double ex = c.w - 36, ey = c.h - 36;
    auto handle = [&](cairo_t* k, double dx, double dy) {
        cairo_set_line_cap(k, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(k, 13);
        cairo_move_to(k, cx + dx, cy + dy);
        cairo_line_to(k, ex + dx, ey + dy);
    };
    // The shadows fall down and to the right: the mallet floats above the keys.
    DropShadow(
        cr,
        [&](cairo_t* k) {
            CirclePath(k, cx, cy, r);
            cairo_fill(k);
            handle(k, 0, 0);
            cairo_stroke(k);
        },
        10, 14, 8, c.Shadow(0.35));
    cairo_new_path(cr);
    handle(cr, 0, 0);
    SetColour(cr, H("#A86B3C"));
    cairo_stroke(cr);
    handle(cr, -2, -2);
    cairo_set_line_width(cr, 5);
    SetColour(cr, H("#D9A06A"));
    cairo_stroke(cr);
    // A collar where the handle meets the head.
    CirclePath(cr, cx + r * 0.78, cy + r * 0.78, 8);
    SetColour(cr, H("#7D4A2A"));
    cairo_fill(cr);
    Sphere(cr, cx, cy, r, c.ParamColour("head", "paper"));
    CirclePath(cr, cx, cy, r);
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Alpha(H("#4B3A5A"), 0.35));
    cairo_stroke(cr);
}

// One sparkle of a strike: a soft round glow with a four-pointed star, white so that each
// particle's colour tints it.
void Spark(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.w / 2;
    CirclePath(cr, cx, cy, r);
    FillRadial(cr, cx, cy, r, Rgba{1, 1, 1, 0.75}, Rgba{1, 1, 1, 0});
    Sparkle(cr, cx, cy, r * 0.92, kWhite);
    CirclePath(cr, cx, cy, r * 0.16);
    SetColour(cr, kWhite);
    cairo_fill(cr);
}

void AddXylophoneRecipes(RecipeTable& t) {
    t["xylophone_background"] = Background;
    t["xylophone_frame"] = Frame;
    t["xylophone_key"] = Key;
    t["xylophone_mallet"] = Mallet;
    t["xylophone_spark"] = Spark;
}

const RecipeFile kXylophone(AddXylophoneRecipes);

}  // namespace

}  // namespace artgen
