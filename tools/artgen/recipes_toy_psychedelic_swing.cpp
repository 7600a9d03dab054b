// The psychedelic swing toy: a calm swirl of colour behind everything, the swing's frame (a bar
// on two splayed legs, a rod down to the hub), the striped rainbow ring that spins about the hub,
// the arm with its little glove, the swing itself (two ropes from the hub to a seat with a clock
// on it), the hub's cap, the loop track with its two zones and the coloured links.
//
// 100 units are one world unit. The swing's picture has the hub at its top middle and the seat
// 400 units below it, as the template's pendulum expects; the ring, the hub and the links are
// centred; the arm's picture starts at the hub's edge and points along +x.

#include <cmath>

#include "lcg.h"
#include "motifs.h"
#include "paint.h"
#include "recipe.h"

namespace artgen {

namespace {

Rgba Hex(const char* hex) {
    return *ParseHex(hex);
}

const Rgba kWhite{1, 1, 1, 1};

// A hue wheel colour (0..1 around), soft and bright: pastel enough to stay calm.
Rgba Hue(double t, double saturation = 0.62, double value = 1.0) {
    t -= std::floor(t);
    const double h = t * 6;
    const int i = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = value * (1 - saturation), q = value * (1 - saturation * f),
                 u = value * (1 - saturation * (1 - f));
    switch (i) {
        case 0: return {value, u, p, 1};
        case 1: return {q, value, p, 1};
        case 2: return {p, value, u, 1};
        case 3: return {p, q, value, 1};
        case 4: return {u, p, value, 1};
        default: return {value, p, q, 1};
    }
}

// The swirl behind the toy: soft spiral bands in turning hues around (cx, cy), over a radial
// glow; low contrast so that the moving pieces stay in front.
void Background(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.Num("centreY", c.h / 2);
    const double reach = std::hypot(c.w, c.h);
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillRadial(cr, cx, cy, reach * 0.6, c.ParamColour("inner", "#FFE6F3"),
               c.ParamColour("outer", "#B9A8F2"));
    const int arms = static_cast<int>(c.Num("arms", 10));
    const double twist = c.Num("twist", 2.6);
    for (int arm = 0; arm < arms; ++arm) {
        const double base = arm * 2 * M_PI / arms;
        const double width = M_PI / arms;
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        for (double t = 0; t <= 1.0001; t += 0.01) {
            const double a = base + t * twist, r = t * reach * 0.7;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        for (double t = 1.0; t >= -0.0001; t -= 0.01) {
            const double a = base + width + t * twist, r = t * reach * 0.7;
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        SetColour(cr, Alpha(Hue(static_cast<double>(arm) / arms + 0.9), 0.22));
        cairo_fill(cr);
    }
    // Dots of light drifting out along the swirl.
    Lcg rng{static_cast<uint32_t>(c.Num("seed", 5))};
    for (int i = 0; i < 140; ++i) {
        const double t = 0.08 + 0.92 * rng.Next();
        const double a = rng.Next() * 2 * M_PI + t * twist, r = t * reach * 0.55;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        Glow(cr, [&](cairo_t* k) { CirclePath(k, x, y, 3 + 6 * t); }, 6,
             Alpha(kWhite, 0.35 + 0.3 * rng.Next()));
    }
    // A soft light in the middle and a faint vignette, so the eye rests on the swing.
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillRadial(cr, cx, cy, 420, Rgba{1, 1, 1, 0.45}, Rgba{1, 1, 1, 0});
    cairo_rectangle(cr, 0, 0, c.w, c.h);
    FillRadial(cr, cx, cy, reach * 0.55, Rgba{1, 1, 1, 0}, c.Shadow(0.18));
}

// A rounded pole from (x0, y0) to (x1, y1): shadow, body and a light streak along it.
void Pole(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgba base,
          Rgba shadow) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    auto path = [&](cairo_t* k) {
        cairo_move_to(k, x0, y0);
        cairo_line_to(k, x1, y1);
    };
    cairo_save(cr);
    cairo_translate(cr, 4, 7);
    path(cr);
    cairo_set_line_width(cr, width + 4);
    SetColour(cr, shadow);
    cairo_stroke(cr);
    cairo_restore(cr);
    path(cr);
    cairo_set_line_width(cr, width);
    SetColour(cr, Darken(base, 0.18));
    cairo_stroke(cr);
    path(cr);
    cairo_set_line_width(cr, width * 0.72);
    SetColour(cr, base);
    cairo_stroke(cr);
    const double len = std::hypot(x1 - x0, y1 - y0);
    const double nx = (y0 - y1) / len, ny = (x1 - x0) / len;
    const double off = width * 0.16;
    cairo_move_to(cr, x0 + nx * off, y0 + ny * off);
    cairo_line_to(cr, x1 + nx * off, y1 + ny * off);
    cairo_set_line_width(cr, width * 0.18);
    SetColour(cr, Alpha(kWhite, 0.55));
    cairo_stroke(cr);
}

// The frame: sprite 720 x 780 whose middle is at world (0, 1.3); the bar's axis at y 4.9, the
// hub at (0, 3.0) and the feet at (+-3.45, -2.4).
void Frame(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const Rgba wood = c.ParamColour("wood", "#F3B27A");
    const Rgba rod = c.ParamColour("rod", "#FFD36B");
    const Rgba shadow = c.Shadow(0.22);
    const double mx = c.w / 2, my = c.h / 2;  // world (0, 1.3)
    auto X = [&](double wx) { return mx + wx * 100; };
    auto Y = [&](double wy) { return my - (wy - 1.3) * 100; };
    Pole(cr, X(-2.85), Y(4.9), X(-3.4), Y(-2.35), 26, wood, shadow);
    Pole(cr, X(2.85), Y(4.9), X(3.4), Y(-2.35), 26, wood, shadow);
    Pole(cr, X(0), Y(4.9), X(0), Y(3.0), 14, rod, shadow);
    Pole(cr, X(-3.0), Y(4.9), X(3.0), Y(4.9), 30, wood, shadow);
    for (double sx : {-1.0, 1.0}) {
        Sphere(cr, X(sx * 3.05), Y(4.9), 21, c.ParamColour("knob", "#FF8FB8"));
        EllipsePath(cr, X(sx * 3.4), Y(-2.38), 30, 9);
        SetColour(cr, c.Shadow(0.18));
        cairo_fill(cr);
    }
}

// The ring: 12 stripes round the hue wheel, a white seam between each, so that its spin reads.
void Ring(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2;
    const double outer = c.Num("outer", 170), inner = c.Num("inner", 125);
    const int stripes = static_cast<int>(c.Num("stripes", 12));
    auto band = [&](cairo_t* k) {
        CirclePath(k, cx, cy, outer);
        cairo_new_sub_path(k);
        cairo_arc_negative(k, cx, cy, inner, 2 * M_PI, 0);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Glow(cr, band, 10, Alpha(kWhite, 0.7));
    for (int i = 0; i < stripes; ++i) {
        const double a0 = i * 2 * M_PI / stripes, a1 = (i + 1) * 2 * M_PI / stripes;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, outer, a0, a1);
        cairo_arc_negative(cr, cx, cy, inner, a1, a0);
        cairo_close_path(cr);
        const Rgba hue = Hue(static_cast<double>(i) / stripes, 0.7, 1.0);
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer);
        const Rgba lo = Darken(hue, 0.12), hi = Lighten(hue, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 0, lo.r, lo.g, lo.b);
        cairo_pattern_add_color_stop_rgb(p, 0.45, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // A swirl mark in every other stripe: a dot that shows the direction of the turn.
        if (i % 2 == 0) {
            const double am = (a0 + a1) / 2, rm = (outer + inner) / 2;
            CirclePath(cr, cx + rm * std::cos(am), cy + rm * std::sin(am), (outer - inner) * 0.16);
            SetColour(cr, Alpha(kWhite, 0.85));
            cairo_fill(cr);
        }
    }
    cairo_set_line_width(cr, 3);
    SetColour(cr, Alpha(kWhite, 0.9));
    for (int i = 0; i < stripes; ++i) {
        const double a = i * 2 * M_PI / stripes;
        cairo_move_to(cr, cx + inner * std::cos(a), cy + inner * std::sin(a));
        cairo_line_to(cr, cx + outer * std::cos(a), cy + outer * std::sin(a));
    }
    cairo_stroke(cr);
    band(cr);
    cairo_set_line_width(cr, 4);
    SetColour(cr, Alpha(kWhite, 0.95));
    cairo_stroke(cr);
}

// The arm: a slim tapered sleeve along +x from the left edge, ending in a round white glove.
void Arm(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cy = c.h / 2;
    const Rgba sleeve = c.ParamColour("sleeve", "grape");
    const double tip = c.w - 24;
    auto sleevePath = [&](cairo_t* k) {
        cairo_move_to(k, 6, cy - 7);
        cairo_line_to(k, tip - 10, cy - 5);
        cairo_line_to(k, tip - 10, cy + 5);
        cairo_line_to(k, 6, cy + 7);
        cairo_close_path(k);
    };
    DropShadow(cr, sleevePath, 2, 4, 3, c.Shadow(0.3));
    sleevePath(cr);
    FillVertical(cr, cy - 7, cy + 7, Lighten(sleeve, 0.3), Darken(sleeve, 0.1));
    auto glove = [&](cairo_t* k) {
        CirclePath(k, tip, cy, 15);
        cairo_new_sub_path(k);
        EllipsePath(k, tip - 4, cy - 14, 5, 7);
    };
    DropShadow(cr, glove, 2, 4, 3, c.Shadow(0.3));
    glove(cr);
    FillVertical(cr, cy - 21, cy + 15, kWhite, Hex("#E9E3F6"));
    CirclePath(cr, tip, cy, 15);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Darken(sleeve, 0.1));
    cairo_stroke(cr);
    // The cuff.
    RoundedRectPath(cr, tip - 22, cy - 9, 8, 18, 4);
    SetColour(cr, c.ParamColour("cuff", "gold"));
    cairo_fill(cr);
}

// A clock face of radius r at (cx, cy): rim, white face, twelve ticks and two hands.
void ClockFace(RecipeContext& c, double cx, double cy, double r) {
    cairo_t* cr = c.cr;
    const Rgba rim = c.ParamColour("rim", "coral");
    DropShadow(cr, [&](cairo_t* k) { CirclePath(k, cx, cy, r); }, 0, 5, 5, c.Shadow(0.3));
    CirclePath(cr, cx, cy, r);
    FillVertical(cr, cy - r, cy + r, Lighten(rim, 0.2), Darken(rim, 0.15));
    CirclePath(cr, cx, cy, r * 0.8);
    FillRadial(cr, cx - r * 0.2, cy - r * 0.25, r, kWhite, Hex("#FFF1DA"));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const Rgba ink = c.Colour("ink");
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        const double r0 = i % 3 == 0 ? r * 0.56 : r * 0.63;
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.7 * std::cos(a), cy + r * 0.7 * std::sin(a));
    }
    cairo_set_line_width(cr, 2.5);
    SetColour(cr, Alpha(ink, 0.75));
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.28, cy - r * 0.3);
    cairo_set_line_width(cr, 4);
    SetColour(cr, ink);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx - r * 0.05, cy - r * 0.55);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    CirclePath(cr, cx, cy, 4);
    SetColour(cr, rim);
    cairo_fill(cr);
    // Gloss on the glass.
    EllipsePath(cr, cx - r * 0.22, cy - r * 0.4, r * 0.36, r * 0.16);
    SetColour(cr, Alpha(kWhite, 0.5));
    cairo_fill(cr);
}

// The swing: the hub at the top middle, two ropes down to the seat's ends, the seat 400 units
// below the hub and the clock sitting on it.
void Swing(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, seatY = c.Num("seatY", 400);
    const double half = c.Num("seatHalf", 82);
    const Rgba rope = c.ParamColour("rope", "#FFF3D9");
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double sx : {-1.0, 1.0}) {
        const double x1 = cx + sx * (half - 10);
        cairo_move_to(cr, cx + sx * 3, 6);
        cairo_line_to(cr, x1, seatY - 8);
        cairo_set_line_width(cr, 7);
        SetColour(cr, c.Shadow(0.35));
        cairo_stroke(cr);
        cairo_move_to(cr, cx + sx * 3, 6);
        cairo_line_to(cr, x1, seatY - 8);
        cairo_set_line_width(cr, 4.5);
        SetColour(cr, rope);
        cairo_stroke(cr);
        // The twist of the rope.
        const double len = std::hypot(x1 - cx, seatY);
        const double dash[] = {4, 8};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, cx + sx * 3, 6);
        cairo_line_to(cr, x1, seatY - 8);
        cairo_set_line_width(cr, 4.5);
        SetColour(cr, Darken(rope, 0.2));
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        (void)len;
    }
    CandyStyle seat;
    seat.radius = 11;
    seat.lip = 7;
    Candy(cr, cx - half, seatY - 12, 2 * half, 26, c.ParamColour("seat", "#FF8FB8"),
          c.Shadow(0.3), seat);
    ClockFace(c, cx, seatY - 12 - c.Num("clock", 44), c.Num("clock", 44));
}

void Hub(RecipeContext& c) {
    const double cx = c.w / 2, cy = c.h / 2;
    DropShadow(c.cr, [&](cairo_t* k) { CirclePath(k, cx, cy, 22); }, 0, 4, 4, c.Shadow(0.35));
    Sphere(c.cr, cx, cy, 22, c.ParamColour("cap", "gold"));
}

// One link: a glossy ring of colour.
void Link(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2, r = c.Num("radius", 19);
    const Rgba hue = c.ParamColour("colour", "sky");
    auto ring = [&](cairo_t* k) {
        CirclePath(k, cx, cy, r);
        cairo_new_sub_path(k);
        cairo_arc_negative(k, cx, cy, r * 0.45, 2 * M_PI, 0);
    };
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    DropShadow(cr, ring, 1, 3, 2.5, c.Shadow(0.35));
    ring(cr);
    FillRadial(cr, cx - r * 0.35, cy - r * 0.4, r * 1.5, Lighten(hue, 0.55), Darken(hue, 0.12));
    ring(cr);
    cairo_set_line_width(cr, 1.5);
    SetColour(cr, Alpha(kWhite, 0.8));
    cairo_stroke(cr);
    EllipsePath(cr, cx - r * 0.35, cy - r * 0.62, r * 0.32, r * 0.14);
    SetColour(cr, Alpha(kWhite, 0.75));
    cairo_fill(cr);
}

// The loop track: a stadium groove (outer face `outer`, island `island`, straights 2 * `half`
// long; world units) centred in the sprite, the F1 zone's dots on the top run and the F2 zone's
// gold chevrons on the bottom run, both at x = `zone`.
void Track(RecipeContext& c) {
    cairo_t* cr = c.cr;
    const double cx = c.w / 2, cy = c.h / 2;
    const double half = c.Num("half", 1.9) * 100, outer = c.Num("outer", 1.45) * 100;
    const double island = c.Num("island", 0.85) * 100, wall = 20;
    auto stadium = [&](cairo_t* k, double r) {
        cairo_new_sub_path(k);
        cairo_arc(k, cx + half, cy, r, -M_PI / 2, M_PI / 2);
        cairo_arc(k, cx - half, cy, r, M_PI / 2, 3 * M_PI / 2);
        cairo_close_path(k);
    };
    const Rgba rim = c.ParamColour("rim", "#FFFFFF");
    const Rgba floor = c.ParamColour("floor", "#6A4FB8");
    // The rim, raised a little over the swirl.
    DropShadow(cr, [&](cairo_t* k) { stadium(k, outer + wall); }, 0, 6, 8, c.Shadow(0.3));
    stadium(cr, outer + wall);
    FillVertical(cr, cy - outer - wall, cy + outer + wall, rim, Hex("#E6DDFB"));
    // The groove.
    stadium(cr, outer);
    FillVertical(cr, cy - outer, cy + outer, Alpha(floor, 0.9), Alpha(Darken(floor, 0.2), 0.9));
    // Faint lane lines along the groove: the loop the links follow.
    const double mid = (outer + island) / 2;
    stadium(cr, mid);
    const double dash[] = {10, 14};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Alpha(kWhite, 0.28));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    const double zone = cx + c.Num("zone", -0.9) * 100;
    // F1: three soft dots across the top run.
    for (int i = -1; i <= 1; ++i) {
        Glow(cr, [&](cairo_t* k) { CirclePath(k, zone, cy - mid + i * 18, 5); }, 4,
             Alpha(Hex("#9FF3FF"), 0.9));
        CirclePath(cr, zone, cy - mid + i * 18, 4);
        SetColour(cr, Hex("#DDFBFF"));
        cairo_fill(cr);
    }
    // F2: gold chevrons pointing along the run.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 3; ++i) {
        const double x = zone - 16 + i * 16, y = cy + mid;
        cairo_move_to(cr, x - 6, y - 16);
        cairo_line_to(cr, x + 6, y);
        cairo_line_to(cr, x - 6, y + 16);
        cairo_set_line_width(cr, 6);
        SetColour(cr, Alpha(c.Colour("gold"), 0.55 + 0.2 * i));
        cairo_stroke(cr);
    }
    // The island, a raised candy shape.
    DropShadow(cr, [&](cairo_t* k) { stadium(k, island); }, 0, 5, 6, c.Shadow(0.35));
    stadium(cr, island);
    FillVertical(cr, cy - island, cy + island, rim, Hex("#E9DFFF"));
    stadium(cr, island - 14);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - half - island, 0, cx + half + island, 0);
    for (int i = 0; i <= 6; ++i) {
        const Rgba h = Hue(i / 6.0, 0.45, 1.0);
        cairo_pattern_add_color_stop_rgba(p, i / 6.0, h.r, h.g, h.b, 0.85);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    stadium(cr, island - 14);
    cairo_set_line_width(cr, 2);
    SetColour(cr, Alpha(kWhite, 0.9));
    cairo_stroke(cr);
}

void AddPsychedelicSwingRecipes(RecipeTable& t) {
    t["swing_background"] = Background;
    t["swing_frame"] = Frame;
    t["swing_ring"] = Ring;
    t["swing_arm"] = Arm;
    t["swing_swing"] = Swing;
    t["swing_hub"] = Hub;
    t["swing_link"] = Link;
    t["swing_track"] = Track;
}

const RecipeFile kPsychedelicSwing(AddPsychedelicSwingRecipes);

}  // namespace

}  // namespace artgen
